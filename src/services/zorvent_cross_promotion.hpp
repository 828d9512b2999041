#pragma once
// Link buttons to another title's store page; the button passes the title's package id.
#include <string_view>

#include "platform/core/component.hpp"

namespace vw {

class ZorventCrossPromotion : public Component {
  public:
    void CrosspromotionGame(std::string_view bundleId);
};

}  // namespace vw
