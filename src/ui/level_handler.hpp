#pragma once
// The modes panel's locks: a mode is playable once owned (its key exists); the first two
// are owned from the first start. A locked mode shows its "Price Label" child and ignores
// touches.
#include <vector>

#include "platform/core/component.hpp"

namespace vw {

class LevelHandler : public Component {
  public:
    std::vector<Ref<GameObject>> modes;  // by mode index

    // Marks mode `index` owned (no coins are taken here) and refreshes the panel.
    void Purchase(int index);
    void Check();

    void awake() override;
    void start() override;
};

}  // namespace vw
