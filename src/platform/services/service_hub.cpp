/*
 * Owns the built-in ads, social and leaderboard services and gives them what they share: settings,
 * preferences, screens and an event queue. begin_frame() drives them, ticking each service before
 * delivering queued events. Screens are created from templates on first use and then found again
 * by path.
 */
#include "platform/services/service_hub.hpp"

#include <unistd.h>

#include <filesystem>

#include "platform/core/engine.hpp"
#include "platform/core/scene_loader.hpp"
#include "platform/core/text.hpp"
#include "platform/services/local_ads.hpp"
#include "platform/services/local_leaderboard.hpp"
#include "platform/services/local_social.hpp"
#include "platform/services/service_screen.hpp"
#include "platform/services/url.hpp"

namespace vw {

ServiceHub::ServiceHub(Engine& engine, Preferences& prefs, ServiceHubOptions options)
    : engine_(engine), prefs_(prefs), options_(std::move(options)) {
    // A data folder without settings (a tool's, a test's) simply has no services; settings
    // that are there but wrong are an error.
    const std::string file = options_.data_dir + "/services.json";
    std::string error;
    if (!std::filesystem::exists(file))
        engine_.log().info(cat("services: no ", file, "; ads, sharing and store links are off"));
    else if (!load_services_config(file, config_, error))
        engine_.log().error(cat("services: ", error, "; ads, sharing and store links are off"));
    // Created after the settings are loaded, because the LocalSocial constructor already reads its
    // account file name from them.
    ads_ = std::make_unique<LocalAds>(*this);
    social_ = std::make_unique<LocalSocial>(*this);
    leaderboard_ = std::make_unique<LocalLeaderboard>(*this);
}

ServiceHub::~ServiceHub() = default;

ServiceHub* ServiceHub::of(Engine& engine) {
    return engine.system<ServiceHub>();
}

void ServiceHub::post(std::function<void()> event) {
    queue_.push_back(std::move(event));
}

// In record-only mode each link counts as opened. Otherwise a link is recorded only if it could be
// opened, so opened_links_ holds no failed ones.
bool ServiceHub::open_link(std::string_view url) {
    if (options_.record_links_only) {
        opened_links_.emplace_back(url);
        engine_.log().info(cat("services: link ", url, " (recorded, not opened)"));
        return true;
    }
    if (!open_url(engine_.log(), url)) return false;
    opened_links_.emplace_back(url);
    return true;
}

// Returns the kept screen while its object still has a ServiceScreen, and otherwise builds a new
// one into the same entry. A failure gives null and leaves the entry without a new object, so
// callers must check the result.
ServiceScreen* ServiceHub::screen(std::string_view path) {
    Screen* s = nullptr;
    for (Screen& each : screens_)
        if (each.path == path) s = &each;
    if (s && s->object)
        if (auto* screen = s->object->get_component<ServiceScreen>()) return screen;
    if (!s) {
        screens_.push_back({std::string(path), {}});
        s = &screens_.back();
    }
    Prefab prefab = engine_.load_template(path);
    GameObject* o = prefab ? engine_.instantiate(prefab) : nullptr;
    ServiceScreen* screen = o ? o->get_component<ServiceScreen>() : nullptr;
    if (!screen) {
        engine_.log().error(
            cat("services: no screen template \"", path, "\" with a ServiceScreen at its root"));
        if (o) engine_.destroy(*o);
        return nullptr;
    }
    // Starts inactive so that the caller can fill in texts and handlers before showing it, and is
    // kept across scene loads.
    o->set_active(false);
    engine_.dont_destroy_on_load(*o);
    s->object = Ref<GameObject>(o);
    return screen;
}

std::string ServiceHub::picture_dir() const {
    if (!options_.state_dir.empty()) return options_.state_dir + "/pictures";
    // A run without a profile folder keeps them for this process only.
    return (std::filesystem::temp_directory_path() / cat("voltway-pictures-", getpid())).string();
}

void ServiceHub::begin_frame() {
    ads_->tick();
    social_->tick();
    leaderboard_->tick();
    // Swapping first means an event posted by a running handler goes to queue_ and waits for the
    // next frame, and the list being looped over does not grow. What the ticks above post still
    // goes out in this frame.
    delivering_.swap(queue_);
    for (auto& e : delivering_) e();
    delivering_.clear();
}

}  // namespace vw
