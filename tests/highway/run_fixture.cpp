/*
 * Builds the small highway world in which the run tests drive, from one JSON scene with a game
 * type, a highway handler, the in-game display and the player's car. RunWorld sets the scene
 * preference, loads the scene and only then adds the PlayerHandler and the RunProbe to the car.
 * Tests move the car with drive(), put obstacles in its way with box(), and read the outcome from
 * the handler, the probe, the car's children or the labels on the display. On destruction, logged
 * errors that the test did not announce become failures.
 */
#include "run_fixture.hpp"

#include "platform/ui/text.hpp"

namespace vw::test {

// Makes the probe's methods callable by name. The strings are what a sender looks up, so they must
// stay equal to the names it uses.
VW_COMPONENT(RunProbe) {
    t.op("Crashed", &RunProbe::Crashed);
    t.op("DisableController", &RunProbe::DisableController);
    t.op("EnableLowBattery", &RunProbe::EnableLowBattery);
    t.op("DisableLowBattery", &RunProbe::DisableLowBattery);
}

// Keeps the energy as it stands at the moment of contact, one entry for each trigger entered,
// whichever collider it was. Without a PlayerHandler on the object nothing is recorded.
void RunProbe::on_trigger_enter(Collider&) {
    if (auto* run = game_object().get_component<PlayerHandler>())
        energy_at_trigger.push_back(run->totalEnergy);
}

namespace {

// Spelling of the mode for the spawner's `_gameType` field. Any mode other than highway and arena
// is written as free roam.
const char* mode_name(GameType mode) {
    switch (mode) {
        case GameType::highwayMode:
            return "highwayMode";
        case GameType::arenaMode:
            return "arenaMode";
        default:
            return "freeRoamMode";
    }
}

// `extra` goes directly after the opening bracket and before the spawner, so it must be empty or
// end with a comma, or the JSON will not parse. The spawner is disabled: it carries the game type,
// while the car is part of the scene. The car has no gravity and cannot rotate, so it needs no
// ground and keeps facing +z. Its controller is disabled too, so a test can set the speed it
// reports.
std::string scene_json(GameType mode, const std::string& extra) {
    return std::string(R"({"objects": [)") + extra + R"(
  {"name": "Spawner", "components": [
     {"type": "SceneVehicleSpawner", "enabled": false, "_gameType": ")" +
           mode_name(mode) + R"("}]},
  {"name": "Highway", "components": [
     {"type": "HighwayHandler", "trafficCarsLayer": ["TrafficCar"],
      "nearMissClips": [{"asset": "audio/near_miss_1"}]}]},
  {"name": "InGameUI", "layer": "UI", "components": [{"type": "MenuHandlerGameplay",
     "totalEnergyBar": {"ref": "InGameUI/Gameplay/EnergyBar"},
     "totalPointsLabel": {"ref": "InGameUI/Gameplay/Coins"},
     "overSpeedBar": {"ref": "InGameUI/Gameplay/OverSpeed"},
     "Enery_Bar": {"ref": "InGameUI/Gameplay/EnergyBar"},
     "Coins_Bar": {"ref": "InGameUI/Gameplay/Coins"},
     "gameplayCanvas": {"ref": "InGameUI/Gameplay"},
     "Other_Control": {"ref": "InGameUI/Gameplay/Controls"},
     "gasPedalUI": {"ref": "InGameUI/Gameplay/Controls/Pedal"},
     "brakePedalUI": {"ref": "InGameUI/Gameplay/Controls/Pedal"},
     "leftArrowUI": {"ref": "InGameUI/Gameplay/Controls/Pedal"},
     "rightArrowUI": {"ref": "InGameUI/Gameplay/Controls/Pedal"},
     "gameoverCanvas": {"ref": "InGameUI/GameOver"},
     "highScorelabel": {"ref": "InGameUI/GameOver/HighScore"},
     "yourscoretext": {"ref": "InGameUI/GameOver/YourScore"},
     "BestScoreImg": {"ref": "InGameUI/GameOver/Best"},
     "looseLabel": {"ref": "InGameUI/Loose"},
     "winLabel": {"ref": "InGameUI/Win"},
     "Vehicle_List_Arena": {"ref": "InGameUI/ArenaList"},
     "LoadingTransition": {"ref": "InGameUI/Loading"},
     "optionsMenu": {"ref": "InGameUI/Options"},
     "soundSprite": {"ref": "InGameUI/Options/Sound"},
     "batterySFX": {"asset": "audio/battery"},
     "coinsSFX": {"asset": "audio/coins"},
     "lowBatterySFX": {"asset": "audio/low_battery"}}],
   "children": [
     {"name": "Gameplay", "children": [
       {"name": "EnergyBar", "components": [{"type": "Slider"}]},
       {"name": "Coins", "components": [{"type": "Text"}]},
       {"name": "OverSpeed", "components": [{"type": "Animator"}],
        "children": [{"name": "Value", "components": [{"type": "Text"}]}]},
       {"name": "Controls", "children": [
         {"name": "Pedal", "components": [{"type": "DriveButton"}]}]}]},
     {"name": "GameOver", "active": false, "children": [
       {"name": "HighScore", "components": [{"type": "Text"}]},
       {"name": "YourScore", "components": [{"type": "Text"}]},
       {"name": "Best", "components": [{"type": "Image", "enabled": false}]}]},
     {"name": "Loose", "active": false},
     {"name": "Win", "active": false},
     {"name": "ArenaList", "active": false},
     {"name": "Loading", "components": [{"type": "Animator"}]},
     {"name": "Options", "active": false, "children": [
       {"name": "Sound", "components": [{"type": "Image"}]}]}]},
  {"name": "Car", "tag": "Player", "layer": "Vehicle", "components": [
     {"type": "Rigidbody", "mass": 1000, "use_gravity": false, "constraints": ["FreezeRotation"]},
     {"type": "BoxCollider", "size": [1, 1, 2]},
     {"type": "CarController", "enabled": false,
      "engineStartClip": {"asset": "audio/horn"}}]}
]})";
}

}  // namespace

// The preference is written before the load, so a component that reads it while loading gets the
// test's value. The handler is added last, when the highway handler and the display already exist.
// After a failed load neither component is added.
RunWorld::RunWorld(RunOptions options) {
    world_.prefs().set_string("SceneIndex", options.scene_index);
    if (!world_.load(scene_json(options.mode, options.extra_objects), options.scene)) {
        ADD_FAILURE() << world_.errors().front();
        return;
    }
    GameObject& vehicle = car();
    handler_ = &vehicle.add_component<PlayerHandler>();
    probe_ = &vehicle.add_component<RunProbe>();
}

RunWorld::~RunWorld() {
    // A run that logs an error it was not expected to has met bad data or a missing
    // receiver: fail where it happens rather than in a later symptom.
    for (const std::string& e : world_.logged_errors()) {
        // An error is expected if one of the listed parts occurs anywhere in its text. An empty
        // part would therefore accept every error.
        bool expected = false;
        for (const std::string& part : expected_errors_)
            if (e.find(part) != std::string::npos) expected = true;
        if (!expected) ADD_FAILURE() << "unexpected error: " << e;
    }
}

// Sets the velocity again before each frame, so drag or a collision in one frame does not slow the
// next, and sideways or vertical motion is cleared. drive(20, 30) is 30 frames at 20 m/s along +z.
// A car without a body is just stepped.
void RunWorld::drive(float mps, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (auto* body = car().get_component<Rigidbody>()) body->set_velocity({0, 0, mps});
        world_.step();
    }
}

// Creates an obstacle or trigger at run time. Only a kinematic box gets a Rigidbody; the others
// are a bare collider. The engine keeps the object, and the caller may move it through the
// returned reference.
GameObject& RunWorld::box(const std::string& name, Vec3 position, Vec3 size,
                          const std::string& layer, const std::string& tag, bool trigger,
                          bool kinematic) {
    GameObject& o = engine().create_object(name);
    o.set_tag(tag);
    o.set_layer(engine().layers().index_of(layer));
    o.transform().set_position(position);
    auto& collider = o.add_component<BoxCollider>();
    collider.size = size;
    collider.is_trigger = trigger;
    if (kinematic) o.add_component<Rigidbody>().is_kinematic = true;
    return o;
}

// Counts direct children only. Destroyed objects are skipped because they can still be in the
// child list, and inactive ones because they are not on show.
int RunWorld::car_children_named(std::string_view name) {
    int n = 0;
    for (Transform* child : car().transform().children())
        if (!child->game_object().destroyed() && child->game_object().active_self() &&
            child->game_object().name() == name)
            ++n;
    return n;
}

// Texts of the "Taken Points" labels now showing, in child order: two near misses in one frame
// give "100" and "100". A label without a Text still adds an entry, so the number of labels stays
// right and the mismatch is visible in the failure.
std::vector<std::string> RunWorld::labels() {
    std::vector<std::string> out;
    for (Transform* child : ui("Gameplay").transform().children()) {
        GameObject& o = child->game_object();
        if (o.destroyed() || !o.active_self() || o.name() != "Taken Points") continue;
        Text* text = o.get_component_in_children<Text>();
        out.push_back(text ? text->text : "(no text)");
    }
    return out;
}

}  // namespace vw::test
