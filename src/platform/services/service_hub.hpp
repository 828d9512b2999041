#pragma once
// The services a game reaches outside itself: ad mediation, the social network, the
// leaderboard and links out of the game. The hub is the engine system through which
// components find them (ServiceHub::of(engine)); it runs each service once a frame and
// delivers queued events at the start of the frame, on the main thread.
//
// By default the hub holds the built-in local services, set up from data/services.json.
// Any of them can be replaced (a real SDK, a test's double) with set_ads() and its kin.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/system.hpp"
#include "platform/services/ads.hpp"
#include "platform/services/leaderboard.hpp"
#include "platform/services/services_config.hpp"
#include "platform/services/social.hpp"

namespace vw {

class Engine;
class GameObject;
class Preferences;
class ServiceScreen;

struct ServiceHubOptions {
    std::string data_dir;
    // Where the services keep what they write (the social login, the app-event log); empty
    // keeps everything in memory.
    std::string state_dir;
    // Links out of the game are only recorded, never opened (headless runs and tests).
    bool record_links_only = true;
};

class ServiceHub : public EngineSystem {
  public:
    ServiceHub(Engine& engine, Preferences& prefs, ServiceHubOptions options);
    ~ServiceHub() override;

    // The hub of the engine's host; null in a bare engine.
    static ServiceHub* of(Engine& engine);

    const ServicesConfig& config() const { return config_; }
    void set_config(const ServicesConfig& c) { config_ = c; }
    const ServiceHubOptions& options() const { return options_; }
    Engine& engine() { return engine_; }
    Preferences& prefs() { return prefs_; }

    AdMediation& ads() { return *ads_; }
    Social& social() { return *social_; }
    Leaderboard& leaderboard() { return *leaderboard_; }
    void set_ads(std::unique_ptr<AdMediation> a) { ads_ = std::move(a); }
    void set_social(std::unique_ptr<Social> s) { social_ = std::move(s); }
    void set_leaderboard(std::unique_ptr<Leaderboard> l) { leaderboard_ = std::move(l); }

    // Runs `event` at the start of the next frame, after the frame's input; events posted
    // while delivering wait for the frame after.
    void post(std::function<void()> event);

    // Opens a link out of the game in the desktop's browser (or only records it). False,
    // logged, when it is not a URL or cannot be opened.
    bool open_link(std::string_view url);
    const std::vector<std::string>& opened_links() const { return opened_links_; }

    // The built-in services' screens: one copy of the template at resource path `path`,
    // kept across scene loads and inactive until shown. Null (logged) when the template
    // is missing or has no ServiceScreen at its root.
    ServiceScreen* screen(std::string_view path);

    // Where pictures from the services are kept as files for the UI to show.
    std::string picture_dir() const;

    void begin_frame() override;

  private:
    struct Screen {
        std::string path;
        Ref<GameObject> object;
    };

    Engine& engine_;
    Preferences& prefs_;
    ServiceHubOptions options_;
    ServicesConfig config_;
    std::unique_ptr<AdMediation> ads_;
    std::unique_ptr<Social> social_;
    std::unique_ptr<Leaderboard> leaderboard_;
    std::vector<std::function<void()>> queue_, delivering_;
    std::vector<std::string> opened_links_;
    std::vector<Screen> screens_;
};

}  // namespace vw
