// Creation, the start-up sequences, the sound sources, the messages and the crash sound.
#include "modes/chopper_controller.hpp"

#include "modes/water_level.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/sound_object.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/ui_system.hpp"
#include "ui/drive_button.hpp"
#include "ui/menu_handler_gameplay.hpp"

namespace vw {

VW_COMPONENT(ChopperController) {
    using C = ChopperController;
    t.field("rigid", &C::rigid).state();
    t.field("demoGUI", &C::demoGUI);
    t.field("dashBoard", &C::dashBoard);
    t.field("canControl", &C::canControl);
    t.field("mobileController", &C::mobileController);
    t.field("gyroTiltMultiplier", &C::gyroTiltMultiplier);
    t.field("gasPedal", &C::gasPedal);
    t.field("brakePedal", &C::brakePedal);
    t.field("leftArrow", &C::leftArrow);
    t.field("rightArrow", &C::rightArrow);
    t.field("engineRunning", &C::engineRunning).state();
    t.field("inputEnabled", &C::inputEnabled);
    t.field("mouseHeld", &C::mouseHeld).state();
    t.field("invertedControls", &C::invertedControls);
    t.field("motorInput", &C::motorInput).state();
    t.field("rollInput", &C::rollInput).state();
    t.field("yawInput", &C::yawInput).state();
    t.field("pitchInput", &C::pitchInput).state();
    t.field("pitchAngle", &C::pitchAngle).state().unit("degrees");
    t.field("rollAngle", &C::rollAngle).state().unit("degrees");
    t.field("altitudeSpeed", &C::altitudeSpeed).state().unit("m/s");
    t.field("altitudeSpeedIndicator", &C::altitudeSpeedIndicator).state().unit("pixels");
    t.field("yawSpeed", &C::yawSpeed).state().unit("rad/s");
    // Holds the pitch angle, not a rate: the engine step stores the signed Euler angle here and
    // levels against it. rollSpeed does the same for roll.
    t.field("pitchSpeed", &C::pitchSpeed).state().unit("degrees");
    t.field("rollSpeed", &C::rollSpeed).state().unit("degrees");
    // Eased towards pitchAngle × LinearTorque in each input step: with the default 750, a steady 4
    // degrees of pitch heads for 3000 N.
    t.field("fallG", &C::fallG).state().unit("N");
    t.field("rollG", &C::rollG).state().unit("N");
    t.field("guiWidth", &C::guiWidth);
    t.field("COM", &C::COM);
    t.field("WaterLevel", &C::WaterLevel);
    t.field("altitude", &C::altitude).state().unit("m");
    t.field("airSpeed", &C::airSpeed).state().unit("speed units");
    t.field("gyro", &C::gyro).state().unit("degrees");
    t.field("EngineTorque", &C::EngineTorque).unit("N").range(0, 1e6);
    t.field("idleEngineTorque", &C::idleEngineTorque).unit("N").range(0, 1e6);
    t.field("YawTorque", &C::YawTorque).unit("N·m").range(0, 1e6);
    t.field("RollTorque", &C::RollTorque).unit("N·m").range(0, 1e6);
    t.field("PitchTorque", &C::PitchTorque).unit("N·m").range(0, 1e6);
    t.field("LinearTorque", &C::LinearTorque).unit("N").range(0, 1e6);
    t.field("MaxRaisingSpeed", &C::MaxRaisingSpeed).unit("m/s").range(0, 1000);
    t.field("MaxYawSpeed", &C::MaxYawSpeed).unit("rad/s").range(0, 100);
    // A damping factor rather than a speed: with no yaw input the torque is −(yawSpeed × this), so
    // 0.5 rad/s at the default 500 gives −250 N·m.
    t.field("deaccelerationYawSpeed", &C::deaccelerationYawSpeed).unit("N·m·s").range(0, 1e6);
    t.field("MainPropellerSpinning", &C::MainPropellerSpinning);
    t.field("TailPropellerSpinning", &C::TailPropellerSpinning);
    t.field("MainPropeller", &C::MainPropeller);
    t.field("TailPropeller", &C::TailPropeller);
    t.field("PropellerRPM", &C::PropellerRPM).unit("degrees per step");
    t.field("engineBootTime", &C::engineBootTime).unit("s").range(0, 60);
    t.field("EngineStart", &C::EngineStart).state();
    t.field("EngineStartSound", &C::EngineStartSound);
    t.field("EngineIdle", &C::EngineIdle).state();
    t.field("EngineIdleSound", &C::EngineIdleSound);
    t.field("EngineHard", &C::EngineHard).state();
    t.field("EngineHardSound", &C::EngineHardSound);
    t.field("EngineHardG", &C::EngineHardG).state();
    t.field("EngineHardGSound", &C::EngineHardGSound);
    t.field("EngineCrash", &C::EngineCrash).state();
    t.field("EngineCrashSound", &C::EngineCrashSound);
    t.field("altitudeIndicator", &C::altitudeIndicator);
    t.field("arrowIndicator", &C::arrowIndicator);
    t.field("altitudeScale", &C::altitudeScale);
    // Both operations only flip canControl. Without it the engine step adds no lift or torque, but
    // the input step still applies the travel forces from tilt.
    t.op("EnableController", &C::EnableController);
    t.op("DisableController", &C::DisableController);
    t.op("MobileGUI", &C::MobileGUI);
}

namespace {
// Well above the default MaxYawSpeed of 1 rad/s, so the yaw limit acts first and this cap bounds
// spins from other causes.
constexpr float kMaxAngularSpeed = 5;  // rad/s
constexpr int kSolverIterations = 12;  // the sledge rests on the ground without jitter
constexpr float kSoundMinDistance = 5;
constexpr float kReadoutInset = 200;  // pixels the debug readout sits left of the centre

Ref<AudioSource> source_ref(AudioSource* s) {
    return Ref<AudioSource>(s);
}
}  // namespace

// Without a rigid body the rest of the set-up still runs, start-up sounds included; the input and
// engine steps then return early on the empty reference.
void ChopperController::awake() {
    Engine& e = engine();
    MobileGUI();
    rigid = Ref<Rigidbody>(game_object().get_component<Rigidbody>());
    if (Rigidbody* body = rigid.get()) {
        // The marker's local position does not include this object's own scale, so it is
        // multiplied in: a marker at y −0.5 under a scale of 2 gives −1. With no marker the body's
        // centre of mass is left alone.
        if (GameObject* com = COM.get())
            body->set_center_of_mass(
                com->transform().local_position().scaled(transform().local_scale()));
        body->max_angular_velocity = kMaxAngularSpeed;
        body->solver_iterations = kSolverIterations;
    } else {
        e.log().error(game_object().path() +
                      ": ChopperController needs a Rigidbody; it will not fly");
    }
    // A template cannot point at the scene's water, so the scene's marker is taken instead.
    if (!WaterLevel)
        if (vw::WaterLevel* water = e.find_object_of_type<vw::WaterLevel>())
            WaterLevel = Ref<GameObject>(&water->game_object());
    // Without a UI system a width of 1280 stands in, which makes guiWidth 1280 × 0.5 − 200 = 440.
    const UiSystem* ui = e.system<UiSystem>();
    const float screen_width = ui ? static_cast<float>(ui->screen_width()) : 1280.0f;
    guiWidth = screen_width * 0.5f - kReadoutInset;
    start_sequence("StartEngine", StartEngine());
}

// Runs at creation and again whenever pilot input is read, so the references follow the current
// gameplay menu. With no menu the old references stay, and an empty one reads as 0 in the pilot's
// input.
void ChopperController::MobileGUI() {
    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(engine());
    if (!ui) return;
    gasPedal = ui->gasPedalUI;
    brakePedal = ui->brakePedalUI;
    leftArrow = ui->leftArrowUI;
    rightArrow = ui->rightArrowUI;
}

// Init is started alongside, not awaited, so both wait engineBootTime from about the same moment
// and the loops begin roughly as lift becomes available. engineRunning is set even if control was
// taken away meanwhile; the engine step checks both flags.
Sequence ChopperController::StartEngine() {
    start_sequence("Init", Init());
    co_await wait(engineBootTime);
    engineRunning = true;
}

Sequence ChopperController::Init() {
    // A one-shot that removes its own sound when finished, so EngineStart must not be counted on
    // after the start-up.
    if (EngineStartSound)
        EngineStart = source_ref(CreateAudioSource("engineStartSound", kSoundMinDistance, 1,
                                                   EngineStartSound, false, true, true));
    // canControl has to be read after this wait; read before it, a switch-off during the start-up
    // would be missed and the loops would begin at full volume.
    co_await wait(engineBootTime);
    // A helicopter switched off during the start-up keeps its loops silent.
    const float volume = canControl ? 1.0f : 0.0f;
    // The three loops start together and are told apart by their clips. A loop with no clip is
    // skipped and its reference stays empty, so users of these references must check them.
    if (EngineIdleSound)
        EngineIdle = source_ref(CreateAudioSource("engineIdleSound", kSoundMinDistance, volume,
                                                  EngineIdleSound, true, true, false));
    if (EngineHardSound)
        EngineHard = source_ref(CreateAudioSource("engineHardSound", kSoundMinDistance, volume,
                                                  EngineHardSound, true, true, false));
    if (EngineHardGSound)
        EngineHardG = source_ref(CreateAudioSource("engineHardGSound", kSoundMinDistance, volume,
                                                   EngineHardGSound, true, true, false));
}

// The three trailing flags are easy to swap at a call: false, true, true is a one-shot that cleans
// up after itself, while true, true, false is a loop that stays. The result is never null.
AudioSource* ChopperController::CreateAudioSource(std::string_view audioName, float minDistance,
                                                  float volume, const Asset& audioClip, bool loop,
                                                  bool playNow, bool destroyAfterFinished) {
    AudioSource& s = create_sound_object(game_object(), audioClip,
                                         {.name = audioName,
                                          .volume = volume,
                                          .min_distance = minDistance,
                                          .spatial_blend = 1,
                                          .loop = loop,
                                          .play = playNow,
                                          .destroy_when_finished = destroyAfterFinished});
    return &s;
}

// The hold is worked out afresh on each update, so code that pauses the clock or takes the
// controls need not free the mouse itself: a time scale of 0 is enough.
void ChopperController::update() {
    hold_mouse(canControl && inputEnabled && engine().time().time_scale() > 0);
}

// A disabled component gets no more updates to let the mouse go, so it is released here.
void ChopperController::on_disable() {
    hold_mouse(false);
}

// Acts only on a change, so calling it repeatedly is cheap, and a helicopter that never took the
// mouse does not release it for someone else. Change mouseHeld only here, or it stops matching the
// real capture.
void ChopperController::hold_mouse(bool on) {
    if (on == mouseHeld) return;
    mouseHeld = on;
    engine().input().capture_mouse(on);
}

// Input comes first because it refreshes the throttle and steering values that the engine step
// turns into forces; swapped, the helicopter would fly on the previous step's input. The input
// step needs dt for smoothing: at 0.02 s the travel forces close 2% of their gap per step.
void ChopperController::fixed_update() {
    const float dt = engine().time().fixed_delta_time();
    input_step(dt);
    engine_step();
    sound_step(dt);
    visual_step(dt);
}

// The limit is exclusive, so exactly 5 m/s stays silent. The full relative speed counts, not just
// the part into the surface, so a fast graze sounds too, with or without the pilot in control.
// EngineCrash then refers to the newest knock, while earlier sounds remove themselves when done.
void ChopperController::on_collision_enter(const Collision& collision) {
    if (collision.relative_velocity.length() <= kCrashSpeed || !EngineCrashSound) return;
    // Every hard knock is heard, even while the last one still plays.
    EngineCrash = source_ref(
        CreateAudioSource("crashSound", kSoundMinDistance, 1, EngineCrashSound, false, true, true));
}

}  // namespace vw
