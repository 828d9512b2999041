/*
 * Runs the game's ads locally: a load is a deadline on the engine clock, and an ad is a screen
 * taken from the service hub. Calls change the state at once, but listener calls and application
 * pauses are queued, and tick() delivers them in the order they were queued. tick() first finishes
 * due loads and the rewarded countdown, so their events go out in the same tick. One full-screen
 * ad can be open at a time, while banners and the promotion keep state of their own. init() comes
 * first: until it has succeeded, banner and splash loads are refused.
 */
#include "platform/services/local_ads.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/services/service_hub.hpp"
#include "platform/services/service_screen.hpp"
#include "platform/ui/rect_layout.hpp"

namespace vw {

namespace {
// The three full-screen formats share the first screen, so opening an ad must reset whatever the
// one before left there. Banners have one screen for each size.
constexpr const char* kAdScreen = "Services/AdScreen";
constexpr const char* kBannerScreen = "Services/Banner";
constexpr const char* kMedRectScreen = "Services/MedRect";
constexpr const char* kPromotionScreen = "Services/PromotionAd";

// Rounds to the nearest microsecond, so 2.5 s becomes 2500000 and small errors in the double do
// not shorten a deadline.
std::int64_t micros(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * 1e6));
}

const char* unit_name(LocalAds::Showing s) {
    switch (s) {
        case LocalAds::Showing::interstitial:
            return "interstitial";
        case LocalAds::Showing::rewarded_video:
            return "rewarded_video";
        case LocalAds::Showing::splash:
            return "splash";
        case LocalAds::Showing::none:
            break;
    }
    return "none";
}

// True for an empty text too, since all_of over nothing is true.
bool blank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}
}  // namespace

LocalAds::LocalAds(ServiceHub& hub) : hub_(hub), settings_(hub.config().ads) {}

// Every deadline in this class is set and compared on this one clock, in microseconds. A new timer
// has to use it as well.
std::int64_t LocalAds::now_us() const {
    return hub_.engine().time().unscaled_time_us();
}

// Listeners are not called from inside the method that caused the event, so they find its state
// change complete and may call back into this class. Event lambdas run later and must capture
// copies, not references to arguments.
void LocalAds::post(Event e) {
    queue_.push_back([this, e = std::move(e)] { notify(e); });
}

// Goes through the same queue as the events, which keeps the pause in step with them even when an
// ad opens and closes between two ticks.
void LocalAds::post_pause(bool paused) {
    queue_.push_back([this, paused] { hub_.engine().application_pause(paused); });
}

void LocalAds::trace(std::string_view what) const {
    if (debug_) hub_.engine().log().info(cat("ads: ", what));
}

// Only the first call counts, even if it ended in failure. The outcome, including a blank key, is
// reported by tick_loads() after the configured delay.
void LocalAds::init(std::string_view app_key) {
    ++init_calls_;
    if (init_ != Init::none) {
        hub_.engine().log().info("ads: initialisation asked again; the first one stands");
        return;
    }
    // Only whether there is a key is kept: the key itself stays out of memory dumps and logs.
    key_ok_ = !blank(app_key);
    init_ = Init::pending;
    init_due_us_ = now_us() + micros(settings_.init_seconds);
}

// A slot goes from idle to loading to ready, and showing a full-screen ad makes it idle again.
// Asking again while it is loading or ready changes nothing, so repeated requests do not push the
// deadline back.
void LocalAds::start_load(Slot& s) {
    if (s.loading || s.ready) return;
    s.loading = true;
    s.due_us = now_us() + micros(settings_.load_seconds);
}

// True once for each load, on the first check at or after the deadline. Callers post their
// "loaded" event on that result, so it goes out once.
bool LocalAds::finish_load(Slot& s) {
    if (!s.loading || now_us() < s.due_us) return false;
    s.loading = false;
    s.ready = true;
    return true;
}

// ---- banners

LocalAds::Banner* LocalAds::banner(std::string_view placement) {
    for (Banner& b : banners_)
        if (b.placement == placement) return &b;
    return nullptr;
}
const LocalAds::Banner* LocalAds::banner(std::string_view placement) const {
    // The cast only lets both versions share one search, which writes nothing. The result is const
    // again for the caller.
    return const_cast<LocalAds*>(this)->banner(placement);
}

void LocalAds::load_banner(std::string_view placement, BannerSize size, BannerPosition position) {
    std::string p(placement);
    // Refusals are queued like any other event, so the listener hears of them on a tick and not
    // during this call.
    if (!is_initialized())
        return post([p](AdListener& l) { l.on_banner_load_failed(p, "not initialised"); });
    if (blank(placement))
        return post([p](AdListener& l) { l.on_banner_load_failed(p, "no placement id"); });
    // A loaded banner shows itself, as the mediation's banners do, unless it was hidden
    // (or shown) before: the last request for a placement wins, whenever it came.
    Banner* b = banner(placement);
    // A new entry starts as wanted. For a known placement the wanted flag is left alone, so a hide
    // that came before the load still holds.
    if (!b) b = &banners_.emplace_back(Banner{p, size, position, {}, true, false});
    b->size = size;
    b->position = position;
    start_load(b->slot);
}

// May come before the load. The entry then only records the wish, with default size and position
// that load_banner() later overwrites, and nothing is visible until the slot is ready.
void LocalAds::display_banner(std::string_view placement) {
    Banner* b = banner(placement);
    if (!b) b = &banners_.emplace_back(Banner{std::string(placement), {}, {}, {}, true, false});
    b->displayed = true;
    refresh_banner_screens();
}

// An unknown placement gets an entry too, marked as not wanted, so that a later load does not
// bring it up. A loaded banner keeps its slot, and display_banner() can show it again without
// another load.
void LocalAds::hide_banner(std::string_view placement) {
    Banner* b = banner(placement);
    if (!b) b = &banners_.emplace_back(Banner{std::string(placement), {}, {}, {}, false, false});
    b->displayed = false;
    refresh_banner_screens();
}

bool LocalAds::banner_displayed(std::string_view placement) const {
    const Banner* b = banner(placement);
    return b && b->displayed && b->slot.ready;
}

// Works out both banner screens afresh from the list instead of tracking changes, so it can be
// called after any change to a banner.
void LocalAds::refresh_banner_screens() {
    for (BannerSize size : {BannerSize::standard, BannerSize::medium_rectangle}) {
        const Banner* shown = nullptr;
        // No early exit: when several banners of one size are wanted and loaded, the last in the
        // list gets the screen.
        for (const Banner& b : banners_)
            if (b.size == size && b.displayed && b.slot.ready) shown = &b;
        const bool wide = size == BannerSize::standard;
        ServiceScreen* s = hub_.screen(wide ? kBannerScreen : kMedRectScreen);
        if (!s) continue;
        if (shown) {
            s->set_text("Canvas/Panel/Label",
                        wide ? settings_.banner_text : settings_.medium_rect_text);
            // Top or bottom as asked: the panel's anchors follow the position.
            if (Transform* panel = s->transform().find("Canvas/Panel"))
                if (auto* r = panel->game_object().get_component<RectLayout>()) {
                    float y = shown->position == BannerPosition::top ? 1.0f : 0.0f;
                    // The pivot moves with the anchors, so the panel's own top or bottom edge
                    // rests on that edge and the panel stays inside it.
                    r->anchor_min.y = r->anchor_max.y = r->pivot.y = y;
                }
            s->on_action = [this](std::string_view a) {
                if (a != "click") return;
                for (const Banner& b : banners_)
                    if (b.displayed && b.slot.ready) {
                        std::string p = b.placement;
                        post([p](AdListener& l) { l.on_banner_clicked(p); });
                    }
            };
        }
        s->game_object().set_active(shown != nullptr);
    }
}

// ---- full-screen ads

void LocalAds::open_full_screen(Showing kind, const std::string& title,
                                const std::string& placement) {
    // Callers have already checked that no other full-screen ad is open and have used up the slot.
    // The screen may be missing: the state and events go on without it, so the countdown still
    // runs and close() still works.
    ServiceScreen* s = hub_.screen(kAdScreen);
    showing_ = kind;
    showing_placement_ = placement;
    reward_paid_ = false;
    // No real countdown value is -1, so the first tick writes the text whatever number it starts
    // with.
    countdown_shown_ = -1;
    if (s) {
        s->set_text("Canvas/Title", title);
        s->set_text("Canvas/Body", privacy_line());
        s->set_text("Canvas/Countdown", "");
        s->set_text("Canvas/Close/Label", settings_.close_label);
        s->on_action = [this](std::string_view a) { screen_action(a); };
        s->game_object().set_active(true);
    }
    // The ad covers the application: the game goes to the background until it closes.
    post_pause(true);
    // Queued after the pause and before the caller's own opened event, so listeners hear of the
    // impression first.
    ImpressionData imp{unit_name(kind), placement, revenue()};
    post([imp](AdListener& l) { l.on_impression(imp); });
}

void LocalAds::show_interstitial() {
    if (showing_ != Showing::none || !interstitial_.ready)
        return post([](AdListener& l) { l.on_interstitial_show_failed("no interstitial ready"); });
    // The ad is used up on opening. close() starts loading the next one, so no second interstitial
    // is ready while this one is up.
    interstitial_.ready = false;
    open_full_screen(Showing::interstitial, settings_.interstitial_title, "");
    post([](AdListener& l) { l.on_interstitial_opened(); });
    trace("interstitial opened");
}

void LocalAds::show_rewarded_video() {
    if (showing_ != Showing::none || !rewarded_.ready)
        return post([](AdListener& l) { l.on_rewarded_video_show_failed("no video ready"); });
    rewarded_.ready = false;
    open_full_screen(Showing::rewarded_video, settings_.rewarded_title, "");
    // Counted from the opening. The reward flag was cleared by open_full_screen(), so the next
    // tick starts the countdown afresh.
    rewarded_end_us_ = now_us() + micros(settings_.rewarded_seconds);
    // One event for three calls keeps them together: nothing queued elsewhere can come between
    // them.
    post([](AdListener& l) {
        l.on_rewarded_video_availability(false);
        l.on_rewarded_video_opened();
        l.on_rewarded_video_started();
    });
    trace("rewarded video opened");
}

void LocalAds::show_splash(std::string_view placement) {
    std::string p(placement);
    auto it = std::find_if(splashes_.begin(), splashes_.end(),
                           [&](const Splash& s) { return s.placement == placement; });
    // An unknown placement fails just like one that is not loaded yet. After a splash has been
    // shown, load_splash() has to be called again, because close() does not reload it.
    if (showing_ != Showing::none || it == splashes_.end() || !it->slot.ready)
        return post([p](AdListener& l) { l.on_splash_show_failed(p, "no splash ready"); });
    it->slot.ready = false;
    open_full_screen(Showing::splash, settings_.splash_title, p);
    post([p](AdListener& l) { l.on_splash_shown(p); });
    trace("splash shown");
}

// Serves the screen's close button and direct calls alike. With no full-screen ad open it closes
// the promotion, if there is one.
void LocalAds::close() {
    if (showing_ == Showing::none) {
        if (promotion_showing_) hide_promotion();
        return;
    }
    // Copied before the state is cleared, since the events and the trace below still need the kind
    // and the placement.
    const Showing was = showing_;
    const std::string placement = showing_placement_;
    showing_ = Showing::none;
    if (ServiceScreen* s = hub_.screen(kAdScreen)) s->game_object().set_active(false);
    // Back in the application first, as the platform resumes it before the ad reports.
    post_pause(false);
    switch (was) {
        case Showing::interstitial:
            post([](AdListener& l) { l.on_interstitial_closed(); });
            start_load(interstitial_);
            break;
        case Showing::rewarded_video:
            // Closing before the reward is due pays nothing: tick_rewarded() stops once no video
            // is showing. With a 5 s video closed after 4 s, the listener gets the closed event
            // but no reward.
            post([](AdListener& l) { l.on_rewarded_video_closed(); });
            start_load(rewarded_);
            break;
        case Showing::splash:
            post([placement](AdListener& l) { l.on_splash_closed(placement); });
            break;
        case Showing::none:
            break;
    }
    trace(cat(unit_name(was), " closed"));
}

// A full-screen ad takes the click before a promotion does. With neither open, nothing is posted.
void LocalAds::click() {
    switch (showing_) {
        case Showing::interstitial:
            return post([](AdListener& l) { l.on_interstitial_clicked(); });
        case Showing::rewarded_video:
            return post([](AdListener& l) { l.on_rewarded_video_clicked(); });
        case Showing::splash: {
            // A copy, because another ad may have replaced the placement by the time the event is
            // delivered.
            std::string p = showing_placement_;
            return post([p](AdListener& l) { l.on_splash_clicked(p); });
        }
        case Showing::none:
            if (promotion_showing_) post([](AdListener& l) { l.on_promotion_clicked(); });
            return;
    }
}

// The shared handler of the full-screen and promotion screens. Other action names are ignored.
void LocalAds::screen_action(std::string_view action) {
    if (action == "close") close();
    if (action == "click") click();
}

double LocalAds::rewarded_seconds_left() const {
    if (showing_ != Showing::rewarded_video || reward_paid_) return 0;
    // The deadline can pass before a tick has paid the reward, and the clamp keeps that moment
    // from reading as negative.
    return std::max<double>(0, double(rewarded_end_us_ - now_us()) / 1e6);
}

void LocalAds::tick_rewarded() {
    if (showing_ != Showing::rewarded_video || reward_paid_) return;
    ServiceScreen* s = hub_.screen(kAdScreen);
    if (now_us() >= rewarded_end_us_) {
        // Set before the events go out and checked at the top, so each video pays once however
        // long it stays open. The ad does not close by itself after that.
        reward_paid_ = true;
        post([](AdListener& l) {
            l.on_rewarded_video_ended();
            l.on_rewarded_video_rewarded();
        });
        if (s) s->set_text("Canvas/Countdown", "Reward earned");
        trace("rewarded video rewarded");
        return;
    }
    // The text changes once a second, not every frame.
    int left = static_cast<int>(std::ceil(rewarded_seconds_left()));
    // Rounded up, so 4.2 s left reads 5 and 0.3 s left still reads 1. Comparing with the last
    // number written skips the frames where the text would be the same.
    if (s && left != countdown_shown_) {
        countdown_shown_ = left;
        s->set_text("Canvas/Countdown", cat("Reward in ", left, " s"));
    }
}

// ---- promotion ads and splash ads

void LocalAds::show_promotion(float width, float height, float scale_x, float scale_y,
                              float /*angle*/) {
    // The slot stays ready after this, unlike the full-screen formats, so a hidden promotion can
    // be shown again without a load. The game is not paused either.
    if (!promotion_.ready)
        return post([](AdListener& l) { l.on_promotion_show_failed("no promotion ready"); });
    ServiceScreen* s = hub_.screen(kPromotionScreen);
    if (s) {
        if (Transform* panel = s->transform().find("Canvas/Panel"))
            if (auto* r = panel->game_object().get_component<RectLayout>()) {
                // The two scale values place the panel as fractions from the left and from the
                // top, while anchors count upwards, hence the 1 minus. (0.25, 0.25) gives the
                // anchor (0.25, 0.75), and values outside 0 to 1 stop at the edge.
                r->anchor_min = r->anchor_max = {std::clamp(scale_x, 0.0f, 1.0f),
                                                 1 - std::clamp(scale_y, 0.0f, 1.0f)};
                // The panel's top left corner is what sits on the anchor.
                r->pivot = {0, 1};
                r->size_delta = {width, height};
            }
        s->set_text("Canvas/Panel/Title", settings_.promotion_title);
        s->on_action = [this](std::string_view a) { screen_action(a); };
        s->game_object().set_active(true);
    }
    promotion_showing_ = true;
    post([](AdListener& l) { l.on_promotion_shown(); });
    ImpressionData imp{"promotion", "", revenue()};
    post([imp](AdListener& l) { l.on_impression(imp); });
}

void LocalAds::hide_promotion() {
    // Keeps the hidden event to one for each time the promotion was up, even when hide is called
    // twice.
    if (!promotion_showing_) return;
    promotion_showing_ = false;
    if (ServiceScreen* s = hub_.screen(kPromotionScreen)) s->game_object().set_active(false);
    post([](AdListener& l) { l.on_promotion_hidden(); });
}

void LocalAds::load_splash(std::string_view placement) {
    std::string p(placement);
    if (!is_initialized())
        return post([p](AdListener& l) { l.on_splash_load_failed(p, "not initialised"); });
    if (blank(placement))
        return post([p](AdListener& l) { l.on_splash_load_failed(p, "no placement id"); });
    auto it = std::find_if(splashes_.begin(), splashes_.end(),
                           [&](const Splash& s) { return s.placement == placement; });
    if (it == splashes_.end()) {
        splashes_.push_back({p, {}});
        // push_back invalidates the iterator, so it is taken again before the slot is used.
        it = splashes_.end() - 1;
    }
    start_load(it->slot);
}

bool LocalAds::is_splash_ready(std::string_view placement) const {
    for (const Splash& s : splashes_)
        if (s.placement == placement) return s.slot.ready;
    return false;
}

// ---- the frame

std::string LocalAds::privacy_line() const {
    // Without consent, for a restricted age or under the US limit, only contextual ads.
    const bool personal = consent_ && !age_restricted_ && !us_limit_;
    return personal ? "Personalised ad" : "Contextual ad - no personal data used";
}

// Must test the same three flags as privacy_line(), or the amount reported would not match the
// kind of ad named on the screen.
double LocalAds::revenue() const {
    const bool personal = consent_ && !age_restricted_ && !us_limit_;
    return personal ? 0.002 : 0.001;
}

void LocalAds::tick_loads() {
    // Leaving the pending state in either branch makes this run once. Loads started here are
    // checked by the lines below in the same tick, so a load time of zero finishes at once.
    if (init_ == Init::pending && now_us() >= init_due_us_) {
        if (key_ok_) {
            init_ = Init::done;
            post([](AdListener& l) { l.on_init_success(); });
            // Full-screen formats load themselves once the mediation is up.
            start_load(interstitial_);
            start_load(rewarded_);
            start_load(promotion_);
        } else {
            init_ = Init::failed;
            post([](AdListener& l) { l.on_init_error("no application key"); });
        }
    }
    if (finish_load(interstitial_)) post([](AdListener& l) { l.on_interstitial_ready(); });
    if (finish_load(rewarded_)) post([](AdListener& l) { l.on_rewarded_video_availability(true); });
    if (finish_load(promotion_)) post([](AdListener& l) { l.on_promotion_availability(true); });
    // The screens are refreshed once after the loop, when every slot due in this tick is ready,
    // and not once for each banner.
    bool banners_changed = false;
    for (Banner& b : banners_)
        if (finish_load(b.slot)) {
            banners_changed = true;
            std::string p = b.placement;
            post([p](AdListener& l) { l.on_banner_loaded(p); });
            // The flag stays with the entry, so a placement reports no second impression from
            // here.
            if (b.displayed && !b.impression_sent) {
                b.impression_sent = true;
                ImpressionData imp{"banner", p, revenue()};
                post([imp](AdListener& l) { l.on_impression(imp); });
            }
        }
    if (banners_changed) refresh_banner_screens();
    for (Splash& s : splashes_)
        if (finish_load(s.slot)) {
            std::string p = s.placement;
            post([p](AdListener& l) { l.on_splash_loaded(p); });
        }
}

void LocalAds::tick() {
    tick_loads();
    tick_rewarded();
    // Events may call back into this class and queue more. Those land in the emptied queue and
    // wait for the next tick, so the list being walked does not change and a listener that keeps
    // posting cannot hold up the frame. An event must not call tick() itself, as that would swap
    // the list during the walk.
    delivering_.swap(queue_);
    for (auto& e : delivering_) e();
    // Needed before the next swap, which would otherwise put events already delivered back into
    // the queue.
    delivering_.clear();
}

}  // namespace vw
