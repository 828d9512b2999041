// The computer-driven car's start-up, its steps, its target choice and what it meets:
// brake zones, dead zones and crashes.
#include "modes/ai_car_controller.hpp"

#include <cstddef>

#include "modes/brake_zone.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/sound_object.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/nav/nav_agent.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/lens_flare.hpp"
#include "platform/render/light.hpp"
#include "platform/ui/text.hpp"
#include "ui/menu_handler_gameplay.hpp"

namespace vw {

VW_COMPONENT(AICarController) {
    using A = AICarController;
    t.field("rigid", &A::rigid).state();
    t.field("FrontLeftWheelCollider", &A::FrontLeftWheelCollider);
    t.field("FrontRightWheelCollider", &A::FrontRightWheelCollider);
    t.field("RearLeftWheelCollider", &A::RearLeftWheelCollider);
    t.field("RearRightWheelCollider", &A::RearRightWheelCollider);
    t.field("antiRoll", &A::antiRoll).unit("N").range(0, 1e7);
    t.field("waypoint", &A::waypoint).state();
    t.field("raycastLayers", &A::raycastLayers);
    t.field("wideRayDistance", &A::wideRayDistance).unit("m").range(0, 1000);
    t.field("tightRayDistance", &A::tightRayDistance).unit("m").range(0, 1000);
    t.field("newInputSteer", &A::newInputSteer).state();
    t.field("raycasting", &A::raycasting).state();
    t.field("resetTime", &A::resetTime).state().unit("s");
    t.field("COM", &A::COM);
    t.field("reversing", &A::reversing).state();
    t.field("steerInput", &A::steerInput).state();
    t.field("motorInput", &A::motorInput).state();
    t.field("brakeInput", &A::brakeInput).state();
    t.field("navigator", &A::navigator).state();
    t.field("navigatorObject", &A::navigatorObject).state();
    t.field("_wheelTypeChoise", &A::_wheelTypeChoise);
    t.field("engineTorqueCurve", &A::engineTorqueCurve);
    t.field("engineTorque", &A::engineTorque).unit("N·m").range(0, 1e6);
    t.field("brakeTorque", &A::brakeTorque).unit("N·m").range(0, 1e6);
    t.field("minEngineRPM", &A::minEngineRPM).unit("rpm").range(0, 100000);
    t.field("maxEngineRPM", &A::maxEngineRPM).unit("rpm").range(0, 100000);
    t.field("maxSpeed", &A::maxSpeed);
    t.field("speed", &A::speed).state().unit("speed units");
    t.field("engineRPM", &A::engineRPM).state().unit("rpm");
    t.field("steerAngle", &A::steerAngle).unit("degrees").range(0, 90);
    t.field("highSpeedSteerAngle", &A::highSpeedSteerAngle).unit("degrees").range(0, 90);
    t.field("highSpeedSteerAngleAtSpeed", &A::highSpeedSteerAngleAtSpeed)
        .unit("speed units")
        .range(0, 1000);
    t.field("defsteerAngle", &A::defsteerAngle).state().unit("degrees");
    t.field("currentGear", &A::currentGear).state();
    t.field("totalGears", &A::totalGears).range(1, 20);
    t.field("gearShiftRate", &A::gearShiftRate);
    t.field("gearSpeed", &A::gearSpeed);
    t.field("acceleration", &A::acceleration).state().unit("m/s²");
    t.field("lastVelocity", &A::lastVelocity).state().unit("m/s");
    t.field("engineAudio", &A::engineAudio).state();
    t.field("engineClip", &A::engineClip);
    t.field("crashClips", &A::crashClips);
    t.field("AIName", &A::AIName);
    t.field("AIIndex", &A::AIIndex).state();
    t.field("canControl", &A::canControl);
    t.field("allCars", &A::allCars).state();
    // start() passes these two names to invoke_repeating() as strings, so a rename has to be made
    // in both places.
    t.op("RandomizeTarget", &A::RandomizeTarget);
    t.op("ResetTime", &A::ResetTime);
}

namespace {
constexpr float kMaxAngularSpeed = 3;  // rad/s
constexpr float kTargetPeriod = 6;     // s between target choices
constexpr float kResetPeriod = 3;      // s between clearings of the stuck counter
// The impact must be above this; exactly 5 stays silent.
constexpr float kCrashSpeed = 5;       // m/s of impact for a crash sound
// The agent the car steers by: slow and wide, so its desired velocity reads as a direction
// (length at most 1), and the least important, so it gives way to every other agent.
constexpr float kAgentRadius = 1, kAgentSpeed = 1, kAgentHeight = 1;
constexpr int kAgentPriority = 99;

// Crash sounds: a finished one is woken for the next, and a scrum of bumps beyond three at
// once takes the voice that has played longest; all made when the car starts, so a bump
// mid-match builds nothing.
constexpr int kCrashVoices = 3;
// One description serves both start(), which prepares the voices, and on_collision_enter(), which
// plays them. Keeping them the same lets a crash reuse a prepared voice.
SoundObject crash_sound() {
    return {.name = "crashSound",
            .volume = 0.35f,
            .min_distance = 5,
            .spatial_blend = 1,
            .reuse = true,
            .max_voices = kCrashVoices};
}
}  // namespace

// Builds what the car needs before its steps may run: sounds, the navigation agent, body settings,
// the list of rivals and the repeating calls. started_ is set last, and until then update() and
// fixed_update() do nothing. Without a Rigidbody the error is logged and setup goes on, but
// fixed_update() keeps returning early.
void AICarController::start() {
    Engine& e = engine();
    rigid = Ref<Rigidbody>(game_object().get_component<Rigidbody>());
    // Starts silent and looping, and is kept for the life of the car instead of being destroyed
    // when finished, because engineAudio goes on referring to it.
    engineAudio = Ref<AudioSource>(&create_sound_object(game_object(), engineClip,
                                                        {.name = "engineSound",
                                                         .volume = 0,
                                                         .min_distance = 5,
                                                         .spatial_blend = 1,
                                                         .loop = true,
                                                         .destroy_when_finished = false}));

    // The voices are prepared with the first clip only, and any clip may be picked later, so the
    // loop below preloads every one.
    if (!crashClips.empty())
        prepare_sound_object(game_object(), crashClips.front(), crash_sound(), kCrashVoices);
    for (const Asset& clip : crashClips) preload_clip(e, clip);

    // The agent sits on a child object at the car's origin, not on the car itself, so that the
    // agent and the Rigidbody are not on the same object.
    GameObject& nav_object = e.create_object("Navigator", &game_object());
    nav_object.transform().set_local_position({});
    NavMeshAgent& agent = nav_object.add_component<NavMeshAgent>();
    agent.radius = kAgentRadius;
    agent.speed = kAgentSpeed;
    agent.height = kAgentHeight;
    agent.avoidance_priority = kAgentPriority;
    navigatorObject = Ref<GameObject>(&nav_object);
    navigator = Ref<NavMeshAgent>(&agent);

    if (Rigidbody* body = rigid.get()) {
        // The marker's local position is scaled by the car's own scale: a marker 0.5 below the
        // origin on a car scaled by 2 puts the centre of mass 1 below.
        if (COM)
            body->set_center_of_mass(
                COM->transform().local_position().scaled(transform().local_scale()));
        body->max_angular_velocity = kMaxAngularSpeed;
    } else {
        e.log().error(cat(game_object().path(), ": AICarController needs a Rigidbody"));
    }
    // Keeps the configured angle, so the original stays available if steerAngle is changed while
    // driving.
    defsteerAngle = steerAngle;
    // Has to come before RandomizeTarget is scheduled, as that chooses from allCars and its first
    // call has no delay.
    find_cars();
    remove_lens_flares();
    wheel_layer_ = e.layers().index_of("Wheel");
    invoke_repeating("RandomizeTarget", 0, kTargetPeriod);
    invoke_repeating("ResetTime", kResetPeriod, kResetPeriod);
    // White marks the car as still in the match; on_trigger_enter() turns the label red when it
    // goes out.
    board_colour({1, 1, 1, 1});
    started_ = true;
}

// Lists the bodies this car may chase. The car leaves itself out by comparing names, so another
// car with the same name is left out too, and cars in one match need distinct names to target each
// other. Bodies with a parent are skipped, which keeps out parts attached to other objects. The
// list is a snapshot: cars that appear later are not added.
void AICarController::find_cars() {
    std::vector<Rigidbody*> bodies;
    engine().find_objects_of_type(bodies);
    allCars.clear();
    for (Rigidbody* b : bodies)
        if (b->game_object().name() != game_object().name() && !b->transform().parent())
            allCars.emplace_back(b);
}

void AICarController::remove_lens_flares() {
    std::vector<Light*> lights;
    game_object().get_components_in_children(lights, true);
    // Only the flare component is destroyed; the light on the same object stays.
    for (Light* light : lights)
        if (LensFlare* flare = light->game_object().get_component<LensFlare>())
            engine().destroy(*flare);
}

void AICarController::board_colour(Color c) {
    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(engine());
    // AIIndex may be negative or beyond the board's labels; the car then simply has no label to
    // colour. The sign is tested first because the cast would turn a negative index into a huge
    // one.
    if (!ui || AIIndex < 0 || std::size_t(AIIndex) >= ui->AIBoardLabels.size()) return;
    if (Text* label = ui->AIBoardLabels[std::size_t(AIIndex)].get()) label->color = c;
}

// Picks evenly among the active cars in two passes, one to count them and one to walk to the
// chosen one. With three active and a pick of 1, the first lowers it to 0 and the second is taken.
// If none is active, the old waypoint stays.
void AICarController::RandomizeTarget() {
    // The player's vehicle is always among the active ones while the match runs.
    int active = 0;
    for (const Ref<Rigidbody>& car : allCars)
        if (car && car->game_object().active_in_hierarchy()) ++active;
    if (active == 0) return;
    int pick = engine().random().range(0, active - 1);
    for (const Ref<Rigidbody>& car : allCars) {
        if (!car || !car->game_object().active_in_hierarchy()) continue;
        if (pick-- == 0) {
            waypoint = Ref<GameObject>(&car->game_object());
            return;
        }
    }
}

// The driving steps need canControl, and navigation() also needs a target. anti_roll() stands
// outside that check, so it still acts on a car that is not allowed to drive.
void AICarController::fixed_update() {
    if (!started_ || !rigid) return;
    if (canControl) {
        engine_step();
        if (waypoint) navigation();
        obstacle_rays();
        stuck_check();
    }
    anti_roll();
}

void AICarController::update() {
    if (!started_) return;
    shift_gears();
}

// Puts the car out of the match when it touches a dead zone. The active check at the top makes a
// second contact harmless, so LevelProgress is sent once per exit. The label and the message are
// handled before the car is deactivated, and a missing arena object is logged but still lets the
// car go out.
void AICarController::on_trigger_enter(Collider& other) {
    if (!game_object().active_in_hierarchy()) return;  // already out, with more contacts due
    if (!other.game_object().compare_tag("DeadZone")) return;
    board_colour({1, 0, 0, 1});
    if (GameObject* arena = engine().find("Arena Handler"))
        engine().send_message(*arena, "LevelProgress");
    else
        engine().log().error(cat(game_object().path(), ": no \"Arena Handler\" to report to"));
    game_object().set_active(false);
}

void AICarController::on_trigger_stay(Collider& other) {
    // Full brake at or above the zone's target speed and none below it, decided afresh on each
    // report: with a target of 60, 60 brakes and 59 releases.
    if (BrakeZone* zone = other.game_object().get_component<BrakeZone>())
        brakeInput = speed >= zone->targetSpeed ? 1.0f : 0.0f;
}

void AICarController::on_trigger_exit(Collider& other) {
    // Staying is recognised by the component but leaving by the tag, so a zone needs both for the
    // brake to be released on exit.
    if (other.game_object().compare_tag("BrakeZone")) brakeInput = 0;
}

// Plays a random crash sound for hard hits on the bodywork. Touches by the car's own wheels are
// ignored, judged by the first contact only; if the Wheel layer index is negative, that filter is
// off and wheel contacts sound as well.
void AICarController::on_collision_enter(const Collision& collision) {
    if (collision.contacts.empty() || crashClips.empty()) return;
    if (collision.relative_velocity.length() <= kCrashSpeed) return;
    const Collider* own = collision.contacts.front().this_collider;
    if (own && wheel_layer_ >= 0 && own->game_object().layer() == wheel_layer_) return;
    // The early return for an empty clip list keeps this upper bound from becoming -1.
    const int pick = engine().random().range(0, int(crashClips.size()) - 1);
    create_sound_object(game_object(), crashClips[std::size_t(pick)], crash_sound());
}

}  // namespace vw
