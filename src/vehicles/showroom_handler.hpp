#pragma once
// The shop on the vehicle menu. Every frame it follows the vehicle on show in the showroom:
// fills the four performance bars, decides whether the chosen mode allows that vehicle (the arena
// and free ride share one forbidden list, highway runs have their own, the helicopter mode
// takes only the vehicles on its allow-list), and offers either the buy button with the
// price or, for an owned and allowed vehicle, the select button. Vehicle 0 is always owned.
//
// It also tells the player what is going on: the name of the vehicle on show, why it cannot
// be started (not bought yet, or not for this mode, with the vehicles that are), a question
// before any coins are spent, and a word once a purchase went through.
#include <string>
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

    // ---- what the garage says
    std::vector<std::string> vehicleNames;  // by vehicle index, as the player reads them
    Ref<Text> nameLabel;                    // the name of the vehicle on show
    Ref<Text> notAllowedLabel;              // the not-allowed notice's text: which ones fit
    Ref<GameObject> startLocked;            // a START that cannot be pressed, and why
    Ref<Text> startLockedReason;
    Ref<GameObject> confirmPurchase;  // "buy it for so many coins?", yes or no
    Ref<Text> confirmMessage;
    Ref<GameObject> purchaseDone;  // shown for purchaseDoneSeconds after a purchase
    Ref<Text> purchaseDoneMessage;
    float purchaseDoneSeconds = 4;  // seconds of unscaled time

    // Buys the vehicle on show at once (no question asked).
    void BuyVehicle();
    void BusSpec(int index);
    // The buy button: with too few coins the shortfall notice, else the question.
    void AskToBuy();
    // The question's answers. Yes buys the vehicle the question named, if it is still the
    // one on show.
    void ConfirmPurchase();
    void CancelPurchase();
    // The not-enough-coins notice's button: a rewarded video, as the menu offers one.
    void GetCoins();

    // The name the player reads for vehicle `index`.
    const std::string& display_name(int index) const;

    // Whether vehicle `index` is forbidden in the mode the showroom's flags name, walking
    // the lists as the shop does every frame. `before` is what an empty list leaves.
    bool forbidden_in_mode(const Showroom& room, int index, bool before) const;

    void awake() override;
    void on_enable() override;
    void update() override;

  private:
    void show_mode_rules(const Showroom& room);
    void show_offer();
    void show_name();
    void explain_not_allowed(const Showroom& room);
    void follow_notices();
    const int* price_of(int index);

    int asked_ = -1;        // the vehicle the open question is about
    float done_left_ = 0;   // seconds the purchase notice still shows
    int shown_index_ = -1;  // the vehicle whose name and notices are on screen
    int explained_ = -1;    // vehicle and mode the not-allowed text was written for
    int explained_mode_ = -1;

    // The last vehicle whose missing bars or price was logged, so a gap in the data is
    // reported once and not every frame.
    int spec_reported_ = -1;
    int price_reported_ = -1;
    bool showroom_reported_ = false;
};

}  // namespace vw
