#pragma once
// The holder of the full-size cross-promotion panel. Created once per run of the
// application (later copies remove themselves), it opens the panel two seconds after it is
// created and records the screen's size for the carousel's full-screen form. While the
// panel is open it covers the game, and game time stands still.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/time.hpp"

namespace vw {

class Canvas;

class ShowCrossPromInt : public Component {
  public:
    static ShowCrossPromInt* Instance(Engine& engine);

    // The canvas that holds the full-size panel; set to the screen's size in pixels.
    Ref<Canvas> _canasScale;
    // Screen width and height in pixels at creation.
    Vec2 _cScale{};
    Ref<GameObject> FullSizeAd;

    void ShowCrossPromInterstitial();
    void showad();

    void awake() override;
    void update() override;
    void on_destroy() override;

  private:
    TimeHold cover_;
};

}  // namespace vw
