#pragma once
// The shop on the vehicle menu. Every frame it follows the vehicle on show in the showroom:
// fills the four performance bars, decides whether the chosen mode allows that vehicle (the arena
// and free ride share one forbidden list, highway runs have their own, the helicopter mode
// takes only the vehicles on its allow-list), and offers either the buy button with the
// price or, for an owned and allowed vehicle, the select button. Vehicle 0 is always owned.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/values.hpp"
#include "vehicles/character_bars.hpp"

namespace vw {

class Camera;
class Image;
class Showroom;
class Text;

class ShowroomHandler : public Component {
  public:
    // (vw::Engine is spelled out: the engine-power bar below is named Engine.)
    static ShowroomHandler* Instance(vw::Engine& engine);

    std::vector<int> arenaForbiddenCarIDs;     // not selectable in the arena and free ride
    std::vector<int> highwayForbiddenCarIDs;   // not selectable in highway runs
    std::vector<int> helicopterAllowedCarIDs;  // the only ones selectable in helicopter mode

    Ref<GameObject> selectButton;
    Ref<GameObject> cantSelectThisVehicle;  // "not in this mode" notice
    Ref<GameObject> buyThisVehicle;         // the buy button with its price
    Ref<GameObject> notEnoughCoins;         // its first text element carries the message
    Ref<Text> priceLabel;

    // The performance bars, filled 0..1.
    Ref<Image> Speed;
    Ref<Image> Acceleration;
    Ref<Image> Engine;
    Ref<Image> Handling;
    std::vector<CharacterSpecs> Spec;  // by vehicle index

    int playerCoins = 0;             // PlayerCoins, read every frame
    int carIndex = 0;                // the showroom's carIndex, read every frame
    std::vector<int> vehiclePrices;  // coins, by vehicle index
    bool forbidden = false;          // the vehicle on show may not be selected in this mode
    // Unset: the camera of the showroom's garage.
    Ref<Camera> showroomCamera;

    void BuyVehicle();
    void BusSpec(int index);

    // Whether vehicle `index` is forbidden in the mode the showroom's flags name, walking
    // the lists as the shop does every frame. `before` is what an empty list leaves.
    bool forbidden_in_mode(const Showroom& room, int index, bool before) const;

    void awake() override;
    void on_enable() override;
    void update() override;

  private:
    void show_mode_rules(const Showroom& room);
    void show_offer();
    const int* price_of(int index);

    // The last vehicle whose missing bars or price was logged, so a gap in the data is
    // reported once and not every frame.
    int spec_reported_ = -1;
    int price_reported_ = -1;
    bool showroom_reported_ = false;
};

}  // namespace vw
