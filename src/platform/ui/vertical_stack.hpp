#pragma once
// Lays its children out one below the other, from the top, in their order: a list whose
// entries are added at run time (the friends of the social panel) reads as a list instead of
// a pile. Each child keeps its own height (its RectLayout's size_delta.y) and x; only the
// y of its anchored position is set, after every frame's updates.
#include "platform/core/component.hpp"

namespace vw {

class VerticalStack : public Component {
  public:
    float spacing = 0;  // canvas units between two children

    void late_update() override;
};

}  // namespace vw
