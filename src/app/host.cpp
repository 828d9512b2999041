#include "app/host.hpp"

#include <filesystem>

#include "platform/audio/audio_system.hpp"
#include "platform/nav/nav_system.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/services/service_hub.hpp"
#include "platform/ui/ui_system.hpp"

namespace vw {

// Commits the profile once per frame at most, and at pause.
class Host::StoreSystem : public EngineSystem {
  public:
    explicit StoreSystem(Preferences& p) : prefs_(p) {}
    void end_frame() override { prefs_.commit_frame(); }
    void application_pause(bool paused) override {
        if (paused) prefs_.commit_frame();
    }

  private:
    Preferences& prefs_;
};

Host::Host(const HostOptions& o) {
    EngineConfig config;
    config.data_dir = o.data_dir;
    config.seed = o.seed;
    config.headless = o.headless;
    engine_ = std::make_unique<Engine>(config);
    engine_->log().set_quiet(o.quiet);
    store_log_.set_quiet(o.quiet);
    store_log_.set_sink(
        [this](LogLevel level, std::string_view line) { engine_->log().write(level, line); });
    prefs_ = std::make_unique<Preferences>(store_log_);
    if (!o.profile_path.empty()) profile_ok_ = prefs_->open(o.profile_path);
    input_ = std::make_unique<Input>(&engine_->time());
    store_system_ = std::make_unique<StoreSystem>(*prefs_);
    engine_->set_prefs(prefs_.get());
    engine_->set_input(input_.get());
    engine_->add_system(input_.get());
    // After input, so pointer presses reach buttons in the frame they happen.
    ui_ = std::make_unique<UiSystem>(*engine_, *input_);
    engine_->add_system(ui_.get());
    engine_->add_system(store_system_.get());
    // Headless runs (tests, benchmarks, the autopilot) never open a sound device.
    audio_ = std::make_unique<AudioSystem>(*engine_,
                                           o.headless ? AudioOutput::silent : AudioOutput::device);
    engine_->add_system(audio_.get());
    physics_ = std::make_unique<PhysicsWorld>(*engine_);
    engine_->set_physics(physics_.get());
    engine_->add_system(physics_.get());
    // After physics: agents follow where the step has put their cars.
    nav_ = std::make_unique<NavSystem>(*engine_);
    engine_->add_system(nav_.get());
    // After the UI, so that a press on a service's screen is heard in the same frame.
    ServiceHubOptions so;
    so.data_dir = o.data_dir;
    if (!o.profile_path.empty())
        so.state_dir = std::filesystem::path(o.profile_path).parent_path().string();
    so.record_links_only = o.headless;
    services_ = std::make_unique<ServiceHub>(*engine_, *prefs_, so);
    engine_->add_system(services_.get());
}

Host::~Host() {
    // Components may write the profile as they are destroyed; the store outlives them.
    engine_.reset();
    store_log_.set_sink({});  // from here on, straight to standard error
    prefs_->commit_frame();
    prefs_->flush();
}

}  // namespace vw
