#pragma once
// The built-in ad mediation. It behaves like a real one without a network: initialisation
// answers after a short delay, ads become ready a moment after they are asked for, and a
// shown ad is a screen over the game that the player closes. A full-screen ad covers the
// application as a real one does: the game hears a pause when it opens and a resume when it
// closes. A rewarded video counts down and pays its reward only when it has run to the end.
//
// Timing runs on unscaled time, so a paused game still loads its ads. Tests drive the
// player's side through close() and click(), or through the screens' buttons.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/services/ads.hpp"
#include "platform/services/services_config.hpp"

namespace vw {

class ServiceHub;
class ServiceScreen;

class LocalAds : public AdMediation {
  public:
    enum class Showing { none, interstitial, rewarded_video, splash };

    explicit LocalAds(ServiceHub& hub);

    void set_consent(bool given) override { consent_ = given; }
    void set_us_privacy_limit(bool limited) override { us_limit_ = limited; }
    void set_age_restricted(bool restricted) override { age_restricted_ = restricted; }
    void init(std::string_view app_key) override;
    bool is_initialized() const override { return init_ == Init::done; }
    void set_debug_logging(bool on) override { debug_ = on; }

    void load_banner(std::string_view placement, BannerSize size, BannerPosition position) override;
    void display_banner(std::string_view placement) override;
    void hide_banner(std::string_view placement) override;

    bool is_interstitial_ready() const override { return interstitial_.ready; }
    void show_interstitial() override;
    bool is_rewarded_video_available() const override { return rewarded_.ready; }
    void show_rewarded_video() override;
    bool is_promotion_ready() const override { return promotion_.ready; }
    void show_promotion(float width, float height, float scale_x, float scale_y,
                        float angle) override;
    void hide_promotion() override;

    void load_splash(std::string_view placement) override;
    bool is_splash_ready(std::string_view placement) const override;
    void show_splash(std::string_view placement) override;

    void tick() override;

    // ---- the player's side, and what a test reads
    Showing showing() const { return showing_; }
    bool promotion_showing() const { return promotion_showing_; }
    // The player closes the full-screen ad (or the promotion panel when only it shows).
    void close();
    // The player taps the ad.
    void click();
    bool banner_displayed(std::string_view placement) const;
    bool consent() const { return consent_; }
    bool us_privacy_limit() const { return us_limit_; }
    bool age_restricted() const { return age_restricted_; }
    bool debug_logging() const { return debug_; }
    int init_calls() const { return init_calls_; }
    // Seconds of the rewarded video still to run (0 when none shows).
    double rewarded_seconds_left() const;

  private:
    enum class Init { none, pending, done, failed };
    // One ad that loads: ready once `due_us` has passed.
    struct Slot {
        bool loading = false, ready = false;
        std::int64_t due_us = 0;
    };
    struct Banner {
        std::string placement;
        BannerSize size = BannerSize::standard;
        BannerPosition position = BannerPosition::top;
        Slot slot;
        bool displayed = false;  // wanted on screen (shows once loaded)
        bool impression_sent = false;
    };
    struct Splash {
        std::string placement;
        Slot slot;
    };
    using Event = std::function<void(AdListener&)>;

    std::int64_t now_us() const;
    // Everything the game hears waits for the next frame, in the order it happened.
    void post(Event e);
    void post_pause(bool paused);
    void trace(std::string_view what) const;
    void start_load(Slot& s);
    bool finish_load(Slot& s);
    void tick_loads();
    void tick_rewarded();
    Banner* banner(std::string_view placement);
    const Banner* banner(std::string_view placement) const;
    void refresh_banner_screens();
    void open_full_screen(Showing kind, const std::string& title, const std::string& placement);
    void screen_action(std::string_view action);
    std::string privacy_line() const;
    double revenue() const;

    ServiceHub& hub_;
    const AdSettings& settings_;
    bool consent_ = false, us_limit_ = false, age_restricted_ = false, debug_ = false;
    Init init_ = Init::none;
    bool key_ok_ = false;
    std::int64_t init_due_us_ = 0;
    int init_calls_ = 0;

    Slot interstitial_, rewarded_, promotion_;
    std::vector<Banner> banners_;
    std::vector<Splash> splashes_;

    Showing showing_ = Showing::none;
    std::string showing_placement_;
    std::int64_t rewarded_end_us_ = 0;
    bool reward_paid_ = false;
    bool promotion_showing_ = false;
    int countdown_shown_ = -1;

    std::vector<std::function<void()>> queue_, delivering_;
};

}  // namespace vw
