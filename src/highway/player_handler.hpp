#pragma once
// The run controller, added by the scene's vehicle spawner to the player's vehicle in every
// play scene. It drains the battery with speed and warns when it runs low, collects
// batteries, coins and the arena's prize box, pays over-speed coins, scores near misses on
// the highway, ends the run (empty battery, a crash into traffic, a dead zone, the prize
// box), credits the coins, records the map's best score and shows the end panels.
//
// Speeds are in the game's speed unit (|velocity| × 3); energy runs 0..100; times are
// seconds of scaled game time.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/values.hpp"
#include "ui/menu_targets.hpp"

namespace vw {

class AudioSource;
class CarController;
class MenuHandlerGameplay;
class Rigidbody;
class WheelCollider;
enum class GameType : int;

// Why a run ended, as the end of the run tells the player.
VW_ENUM(EndReason, none, crashed, battery_empty, out_of_bounds);

class PlayerHandler : public Component, public PlayerRun {
  public:
    // Pick-ups are recognised by their tag, which is the name of one of these values.
    enum class collectableAttributes : int {
        Battery = 0,
        TwentyFiveCoins = 1,
        FiftyCoins = 2,
        HundredCoins = 3,
        FiveHundredCoins = 4
    };

    // The over-speed and near-miss threshold, in speed units.
    static constexpr float kFastSpeed = 50;
    // Below this charge the low-battery warning fires and the slow drain takes over.
    static constexpr float kLowEnergy = 5;

    Ref<GameObject> player;  // the object tagged "Player"
    Ref<Rigidbody> playerRigid;
    Ref<CarController> playerCarController;  // highway runs only
    float speed = 0;                         // speed units, sampled by the display every 0.14 s
    int totalCoins = 0;                      // pick-ups, near misses, the prize and banked streaks
    float totalEnergy = 100;                 // 0..100
    float overSpeedCoins = 0;                // the over-speed streak in progress
    bool gameover = false;
    EndReason endReason = EndReason::none;  // set by the first end of the run
    Prefab takenPointsLabel;                // "Taken Points"
    Ref<GameObject> introCam;               // "Intro Camera", when the scene has one
    int luckyNumber = 0;                    // the prize box's last draw, 0..99
    LayerMask trafficCarsLayer;             // the near-miss probes see these layers only
    // Name of what the probes of each side last saw; empty while that side is clear.
    std::string currentTrafficCarNameLeft;
    std::string currentTrafficCarNameRight;
    int nearMisses = 0;
    int combo = 0;
    float comboTime = 0;
    Ref<AudioSource> nearMissAudio;
    std::vector<Asset> nearMissClips;
    Ref<GameObject> canvas;  // the driving display, where near-miss labels appear

    // The prize of a prize-box draw of 0..99.
    static int prize_for(int lucky_number);
    // The tag's pick-up kind; false for any other tag.
    static bool collectable_of(std::string_view tag, collectableAttributes& kind);

    void GiveCoinsToPlayer();
    bool run_over() const override { return gameover; }
    void credit_and_end() override {
        GiveCoinsToPlayer();
        gameover = true;
    }
    void HighScore(std::string_view activeScene);
    Sequence GameOver(bool win);
    Sequence GameWin();
    void StartGameWin();  // the arena's "GameWin" message
    void SoundEffects(const Asset& sfxClip);
    void TakenPointsLabel(int points);

    void HighwayInit();
    void CreateNearMissSoundEffect();
    void CheckNearMiss();
    void NearMissSoundEffect();
    void NearMissPoints();

    // Everything of the run's creation happens here, when the spawner adds the component.
    void awake() override;
    void update() override;
    void on_trigger_enter(Collider& other) override;
    void on_collision_enter(const Collision& collision) override;

  private:
    Sequence DelayedDisplay();
    Sequence CheckBattery();
    void energy_step(float dt);
    // Starts the game-over sequence, remembering why when this is the run's first end.
    void end_run(EndReason why);
    // The display a new run starts from: the interface outlives runs, so what the last run
    // left on it (its streak figure, its best-score badge, its end line) goes.
    void reset_display();
    void show_end_reason();
    void collect(GameObject& pickup, collectableAttributes kind);
    void collect_prize_box(GameObject& box);
    void show_over_speed_bar();
    void end_panel(bool win);
    void remove_lens_flares();
    void side_probe(float side, std::string& name, bool& occupied);
    void near_miss();
    // The scene's mode, as its vehicle spawner declares it.
    GameType game_type() const;
    bool highway_mode() const;
    bool arena_mode() const;
    Rigidbody* rigid() const;

    void spawn_points_label(GameObject* at, int points);
    void prepare_effects();
    void prepare_points_labels(GameObject* canvas);

    // True when the vehicle has wheels and none of them has touched the ground for longer
    // than a jump lasts: a fall pays no over-speed coins.
    bool long_airborne(float dt);

    int traffic_layer_ = -1;                  // "TrafficCar"
    std::vector<Ref<WheelCollider>> wheels_;  // the vehicle's wheels; none on a helicopter
    float airborne_ = 0;                      // s since a wheel last touched the ground
    // Whether each side's probes saw traffic last frame (a traffic object may be unnamed).
    bool left_occupied_ = false;
    bool right_occupied_ = false;
    // The sources heard when the run ended, silenced with the end panel.
    std::vector<AudioSource*> end_found_;
    std::vector<Ref<AudioSource>> end_sources_;
    std::vector<Ref<GameObject>> spare_labels_;  // points labels made so far, shown or hidden
};

// Shows or hides the game-over panel's best-score badge.
void show_best_score_badge(MenuHandlerGameplay& ui, bool on);

}  // namespace vw
