#pragma once
// An ad mediation a test scripts by hand: it says ready when told, counts what the game
// asks of it, and delivers the events the test fires (twice, out of order: as a real
// network's SDK may).
#include <string>
#include <vector>

#include "platform/services/ads.hpp"

namespace vw::test {

class ScriptedAds : public AdMediation {
  public:
    bool interstitial_ready = false, video_ready = false, promotion_ready = false,
         splash_ready = false;
    int init_calls = 0;
    std::vector<std::string> calls;

    void set_consent(bool) override {}
    void set_us_privacy_limit(bool) override {}
    void set_age_restricted(bool) override {}
    void init(std::string_view) override { ++init_calls; }
    bool is_initialized() const override { return init_calls > 0; }
    void set_debug_logging(bool) override {}
    void load_banner(std::string_view p, BannerSize, BannerPosition) override {
        calls.push_back("load_banner " + std::string(p));
    }
    void display_banner(std::string_view p) override {
        calls.push_back("display " + std::string(p));
    }
    void hide_banner(std::string_view p) override { calls.push_back("hide " + std::string(p)); }
    bool is_interstitial_ready() const override { return interstitial_ready; }
    void show_interstitial() override { calls.push_back("show_interstitial"); }
    bool is_rewarded_video_available() const override { return video_ready; }
    void show_rewarded_video() override { calls.push_back("show_rewarded_video"); }
    bool is_promotion_ready() const override { return promotion_ready; }
    void show_promotion(float, float, float, float, float) override {
        calls.push_back("show_promotion");
    }
    void hide_promotion() override { calls.push_back("hide_promotion"); }
    void load_splash(std::string_view p) override {
        calls.push_back("load_splash " + std::string(p));
    }
    bool is_splash_ready(std::string_view) const override { return splash_ready; }
    void show_splash(std::string_view) override { calls.push_back("show_splash"); }

    // Delivers an event to the listeners now, as the frame's delivery would.
    template <class F>
    void fire(F f) {
        notify(f);
    }
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

}  // namespace vw::test
