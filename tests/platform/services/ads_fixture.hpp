/*
 * Runs the ad service inside a test world and turns its callbacks into plain strings that a test
 * can search and compare by position. AdsWorld shortens the service's delays, then registers one
 * HeardLog twice, as the ads' listener and as an engine system, so that ad events and application
 * pauses land in the same list. A test calls init() or ready() first, asks for ads, steps the
 * world and then reads the log. Impressions go to a list of their own and have no place in that
 * order.
 */
#pragma once
// A headless game with the built-in ad mediation, and a log of what the game hears from it
// (events and the application's pauses and resumes, in one order).
#include <string>
#include <vector>

#include "platform/core/system.hpp"
#include "platform/services/ads.hpp"
#include "platform/services/local_ads.hpp"
#include "platform/services/service_hub.hpp"
#include "support/test_world.hpp"

namespace vw::test {

class HeardLog : public AdListener, public EngineSystem {
  public:
    std::vector<std::string> heard;
    std::vector<ImpressionData> impressions;

    void application_pause(bool paused) override { add(paused ? "pause" : "resume"); }
    void on_init_success() override { add("init_success"); }
    void on_init_error(std::string_view why) override { add("init_error " + std::string(why)); }
    void on_rewarded_video_availability(bool a) override { add(a ? "video_ready" : "video_gone"); }
    void on_rewarded_video_opened() override { add("video_opened"); }
    void on_rewarded_video_ended() override { add("video_ended"); }
    void on_rewarded_video_rewarded() override { add("video_rewarded"); }
    void on_rewarded_video_closed() override { add("video_closed"); }
    void on_rewarded_video_show_failed(std::string_view) override { add("video_show_failed"); }
    void on_interstitial_ready() override { add("interstitial_ready"); }
    void on_interstitial_opened() override { add("interstitial_opened"); }
    void on_interstitial_clicked() override { add("interstitial_clicked"); }
    void on_interstitial_closed() override { add("interstitial_closed"); }
    void on_interstitial_show_failed(std::string_view) override { add("interstitial_show_failed"); }
    // The flag is dropped: a call with false is logged as promotion_ready too.
    void on_promotion_availability(bool) override { add("promotion_ready"); }
    void on_banner_loaded(std::string_view p) override { add("banner_loaded " + std::string(p)); }
    void on_banner_load_failed(std::string_view p, std::string_view why) override {
        add("banner_load_failed " + std::string(p) + ": " + std::string(why));
    }
    void on_splash_loaded(std::string_view) override { add("splash_loaded"); }
    void on_splash_shown(std::string_view) override { add("splash_shown"); }
    void on_splash_closed(std::string_view) override { add("splash_closed"); }
    void on_impression(const ImpressionData& d) override { impressions.push_back(d); }

    // Compares whole entries: "banner_loaded" alone does not find "banner_loaded Top".
    bool has(const std::string& what) const {
        for (const auto& h : heard)
            if (h == what) return true;
        return false;
    }
    // Position of `what` in what was heard, or -1.
    int at(const std::string& what) const {
        // The first match wins, so a test that checks the order of a second showing has to clear
        // heard before it.
        for (std::size_t i = 0; i < heard.size(); ++i)
            if (heard[i] == what) return int(i);
        return -1;
    }

  private:
    void add(std::string s) { heard.push_back(std::move(s)); }
};

class AdsWorld {
  public:
    explicit AdsWorld(const std::string& scene = R"({"objects": []})") {
        world.load(scene);
        hub = ServiceHub::of(world.engine());
        ServicesConfig c = hub->config();
        c.ads.init_seconds = 0.5;
        c.ads.load_seconds = 1.0;
        c.ads.rewarded_seconds = 5.0;
        hub->set_config(c);
        ads = dynamic_cast<LocalAds*>(&hub->ads());
        ads->add_listener(&log);
        world.engine().add_system(&log);
    }
    // This body runs before the members are destroyed, and log, declared last, is the first of
    // them to go. Both registrations are undone here so that neither the engine nor the ads are
    // left with a pointer to it.
    ~AdsWorld() {
        world.engine().remove_system(&log);
        ads->remove_listener(&log);
    }
    // Initialised, with the full-screen formats loaded.
    void ready() {
        // Initialisation takes 0.5 s and the loads after it 1.0 s, so 1.6 s passes the 1.5 s
        // needed with a little to spare.
        ads->init("test-key");
        world.step_seconds(1.6);
    }
    GameObject* screen(const char* path) { return world.engine().find(path); }

    TestWorld world;
    ServiceHub* hub = nullptr;
    LocalAds* ads = nullptr;
    HeardLog log;
};

}  // namespace vw::test
