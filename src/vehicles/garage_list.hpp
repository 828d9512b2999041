#pragma once
// The garage's list of every vehicle in catalogue order, each row with its name and its price
// (or OWNED). The row of the vehicle on show is lit; vehicles the chosen mode does not take
// are dimmed. A press on a row puts that vehicle on show (rows bind Show with their index).
//
// Each row has a "Name" and a "Price" text below it and an image of its own.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace vw {

class GarageList : public Component {
  public:
    std::vector<Ref<GameObject>> rows;  // by vehicle index
    Color rowColor{0.06f, 0.09f, 0.16f, 0.85f};
    Color currentColor{0.95f, 0.76f, 0.07f, 0.95f};
    Color textColor{1, 1, 1, 1};
    Color currentTextColor{0.04f, 0.07f, 0.13f, 1};
    Color dimTextColor{0.5f, 0.55f, 0.65f, 1};
    Color ownedColor{0.45f, 0.85f, 0.5f, 1};

    void Show(int index);

    void update() override;

  private:
    void paint(int index, int state);

    std::vector<int> painted_;  // what each row shows now, as the bits of paint()
};

}  // namespace vw
