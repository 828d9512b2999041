#pragma once
// Hides the top banner while the panel that carries it is active, and shows the banner again
// when the panel goes away (even if it had never been shown before).
#include "platform/core/component.hpp"

namespace vw {

class ShowBanner : public Component {
  public:
    void on_enable() override;
    void on_disable() override;
};

}  // namespace vw
