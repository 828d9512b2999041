#pragma once
// The three quality buttons of the graphics menu and what makes their choice count.
//
// The level is kept in the profile under "GraphicsQuality" (0 low, 1 medium, 2 high; absent
// or out of range reads as high, the look the maps are made for). `GraphicsQualitySetting`
// sits next to the renderer's `RenderQuality` on the in-game interface, which lives through
// every scene, and hands it the stored level each frame; the renderer then lowers its render
// scale, draw distance and number of lights to that level's (see RenderQuality).
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/values.hpp"
#include "platform/render/render_settings.hpp"

namespace vw {

class Engine;
class Image;

inline constexpr std::string_view kGraphicsQualityKey = "GraphicsQuality";

// The stored level, read as above.
QualityLevel stored_quality(Engine& engine);

// A quality button: pressing it stores its level; its image shows onSprite while its level
// is the stored one and, otherwise, the picture it had when the button was created.
class GraphicsQualityButton : public Component {
  public:
    Ref<Image> sprite;  // the button's own image
    Asset offSprite;    // the image's picture when the button is created
    Asset onSprite;     // the look while its level is the stored one

    void Check();

    void awake() override;
    void update() override;

  protected:
    explicit GraphicsQualityButton(QualityLevel level) : level_(level) {}

  private:
    QualityLevel level_;
};

class GraphicsLow : public GraphicsQualityButton {
  public:
    GraphicsLow() : GraphicsQualityButton(QualityLevel::low) {}
};

class GraphicsMedium : public GraphicsQualityButton {
  public:
    GraphicsMedium() : GraphicsQualityButton(QualityLevel::medium) {}
};

class GraphicsHigh : public GraphicsQualityButton {
  public:
    GraphicsHigh() : GraphicsQualityButton(QualityLevel::high) {}
};

// Gives the renderer's RenderQuality on the same object the stored level.
class GraphicsQualitySetting : public Component {
  public:
    Ref<RenderQuality> quality;  // unset: the RenderQuality on this object

    void awake() override;
    void update() override;
};

}  // namespace vw
