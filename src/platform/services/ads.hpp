#pragma once
// The ad-mediation service the game talks to: privacy flags, initialisation with the
// application key, banners, interstitials, rewarded videos, promotion ads and splash ads.
// Every event reaches the listeners on the main thread, at the start of a frame, never from
// inside the call that caused it. A real mediation SDK can stand behind this interface; the
// built-in one is LocalAds.
#include <string>
#include <string_view>
#include <vector>

namespace vw {

enum class BannerSize { standard, medium_rectangle };
enum class BannerPosition { top, bottom };

// What the mediation reports about a shown ad (its revenue report).
struct ImpressionData {
    std::string ad_unit;    // "interstitial", "rewarded_video", "banner", "splash", "promotion"
    std::string placement;  // placement id, empty where the format has none
    double revenue = 0;     // in the account's currency
};

// Handlers of the mediation's events; each does nothing unless overridden.
class AdListener {
  public:
    virtual ~AdListener() = default;
    virtual void on_init_success() {}
    virtual void on_init_error(std::string_view /*why*/) {}

    virtual void on_rewarded_video_availability(bool /*available*/) {}
    virtual void on_rewarded_video_opened() {}
    virtual void on_rewarded_video_started() {}
    virtual void on_rewarded_video_ended() {}
    virtual void on_rewarded_video_rewarded() {}
    virtual void on_rewarded_video_clicked() {}
    virtual void on_rewarded_video_closed() {}
    virtual void on_rewarded_video_show_failed(std::string_view /*why*/) {}

    virtual void on_interstitial_ready() {}
    virtual void on_interstitial_load_failed(std::string_view /*why*/) {}
    virtual void on_interstitial_opened() {}
    virtual void on_interstitial_clicked() {}
    virtual void on_interstitial_closed() {}
    virtual void on_interstitial_show_failed(std::string_view /*why*/) {}

    virtual void on_promotion_availability(bool /*available*/) {}
    virtual void on_promotion_shown() {}
    virtual void on_promotion_clicked() {}
    virtual void on_promotion_hidden() {}
    virtual void on_promotion_show_failed(std::string_view /*why*/) {}

    virtual void on_banner_loaded(std::string_view /*placement*/) {}
    virtual void on_banner_load_failed(std::string_view /*placement*/, std::string_view /*why*/) {}
    virtual void on_banner_clicked(std::string_view /*placement*/) {}

    virtual void on_splash_loaded(std::string_view /*placement*/) {}
    virtual void on_splash_load_failed(std::string_view /*placement*/, std::string_view /*why*/) {}
    virtual void on_splash_shown(std::string_view /*placement*/) {}
    virtual void on_splash_show_failed(std::string_view /*placement*/, std::string_view /*why*/) {}
    virtual void on_splash_clicked(std::string_view /*placement*/) {}
    virtual void on_splash_closed(std::string_view /*placement*/) {}

    virtual void on_impression(const ImpressionData&) {}
    virtual void on_impression_error(std::string_view /*why*/) {}
};

class AdMediation {
  public:
    virtual ~AdMediation() = default;

    // Privacy, before initialisation.
    virtual void set_consent(bool given) = 0;
    virtual void set_us_privacy_limit(bool limited) = 0;
    virtual void set_age_restricted(bool restricted) = 0;

    // The key identifies the game's account; it is never written to a log.
    virtual void init(std::string_view app_key) = 0;
    virtual bool is_initialized() const = 0;
    virtual void set_debug_logging(bool on) = 0;

    virtual void load_banner(std::string_view placement, BannerSize size,
                             BannerPosition position) = 0;
    virtual void display_banner(std::string_view placement) = 0;
    virtual void hide_banner(std::string_view placement) = 0;

    virtual bool is_interstitial_ready() const = 0;
    virtual void show_interstitial() = 0;

    virtual bool is_rewarded_video_available() const = 0;
    virtual void show_rewarded_video() = 0;

    virtual bool is_promotion_ready() const = 0;
    // A panel of width x height canvas units; its left and top edges at scale_x and scale_y
    // of the screen; angle in degrees (the built-in service draws it upright).
    virtual void show_promotion(float width, float height, float scale_x, float scale_y,
                                float angle) = 0;
    virtual void hide_promotion() = 0;

    virtual void load_splash(std::string_view placement) = 0;
    virtual bool is_splash_ready(std::string_view placement) const = 0;
    virtual void show_splash(std::string_view placement) = 0;

    // Listeners stay subscribed until removed; one added twice is called once.
    void add_listener(AdListener* l);
    void remove_listener(AdListener* l);

    // Runs once a frame on the main thread (the built-in service's clock and screens).
    virtual void tick() {}

  protected:
    // Calls `event` on every listener, now. Implementations call it only from tick() or
    // from delivery of what they queued, never inside a call from the game.
    template <class F>
    void notify(F&& event) {
        // A copy: a handler may unsubscribe itself (or another listener) as it runs.
        std::vector<AdListener*> now = listeners_;
        for (AdListener* l : now)
            if (subscribed(l)) event(*l);
    }
    bool subscribed(AdListener* l) const;

  private:
    std::vector<AdListener*> listeners_;
};

}  // namespace vw
