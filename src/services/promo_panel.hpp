#pragma once
// Opens and closes a promotion panel from its buttons (the full-size promotion's close
// button, a menu's "more games" button).
#include "platform/core/component.hpp"

namespace vw {

class PromoPanel : public Component {
  public:
    Ref<GameObject> panel;

    void Open();
    void Close();
};

}  // namespace vw
