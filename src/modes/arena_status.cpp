/*
 * Shows the player's battery charge, the rivals left and a stuck countdown while an arena match is
 * running. update() finds the arena and the player, decides whether the panel is visible, and then
 * passes values to three display methods. Each of these remembers the last whole number it showed
 * and leaves the interface alone until that number changes.
 */
#include "modes/arena_status.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "highway/player_handler.hpp"
#include "modes/arena_handler.hpp"
#include "modes/stuck_reset.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace vw {

VW_COMPONENT(ArenaStatus) {
    t.field("panel", &ArenaStatus::panel);
    t.field("batteryLabel", &ArenaStatus::batteryLabel);
    t.field("batteryFill", &ArenaStatus::batteryFill);
    t.field("rivalsLabel", &ArenaStatus::rivalsLabel);
    t.field("notice", &ArenaStatus::notice);
}

namespace {
constexpr float kAmberBelow = 35;  // charge
constexpr float kRedBelow = 12;
constexpr float kNoticeAfter = 1.5f;  // s stuck before the countdown shows

// "<prefix><n><suffix>" formatted on the stack: labels change a few times a second at most,
// and only then is the text copied.
void show(Text* label, const char* prefix, int n, const char* suffix) {
    // The prefix is cut at 40 characters, which leaves at least 8 for the number, and the suffix
    // is cut at the end of the buffer. No terminator is needed, as the view carries its length.
    if (!label) return;
    char buf[64];
    char* p = buf;
    for (const char* c = prefix; *c && p < buf + 40; ++c) *p++ = *c;
    p = std::to_chars(p, buf + 48, n).ptr;
    for (const char* c = suffix; *c && p < buf + sizeof buf; ++c) *p++ = *c;
    const std::string_view text(buf, static_cast<std::size_t>(p - buf));
    if (label->text != text) label->text.assign(text);
}
}  // namespace

bool ArenaStatus::find_parts() {
    Engine& e = engine();
    if (!arena_)
        if (GameObject* h = e.find("Arena Handler"))
            arena_ = Ref<ArenaHandler>(h->get_component<ArenaHandler>());
    // The player's three handles are refreshed together, so that they belong to the same object.
    // StuckReset is optional and does not affect the result.
    if (!player_ || !run_) {
        player_ = Ref<GameObject>(e.find_with_tag("Player"));
        run_ = Ref<PlayerHandler>(player_ ? player_->get_component<PlayerHandler>() : nullptr);
        stuck_ = Ref<StuckReset>(player_ ? player_->get_component<StuckReset>() : nullptr);
    }
    return arena_ && run_;
}

void ArenaStatus::update() {
    GameObject* p = panel.get();
    if (!p) return;
    // find_parts() must stay first: the tests after it dereference arena_ and run_.
    const bool on = find_parts() && arena_->match_started() && !run_->gameover;
    if (p->active_self() != on) p->set_active(on);
    if (!on) return;
    show_battery(run_->totalEnergy);
    show_rivals(*arena_);
    show_notice(stuck_.get());
}

void ArenaStatus::show_battery(float energy) {
    // Rounding up keeps 0 % for an empty battery: an energy of 0.2 shows as 1 %.
    const int charge = static_cast<int>(std::ceil(std::clamp(energy, 0.0f, 100.0f)));
    if (charge == shown_charge_) return;
    shown_charge_ = charge;
    show(batteryLabel.get(), "BATTERY  ", charge, " %");
    if (Image* fill = batteryFill.get()) {
        fill->fill_amount = float(charge) / 100;
        // Red is tested first because any charge below 12 is also below 35.
        fill->color = energy < kRedBelow     ? Color{0.9f, 0.2f, 0.15f, 1}
                      : energy < kAmberBelow ? Color{0.95f, 0.7f, 0.15f, 1}
                                             : Color{0.24f, 0.81f, 0.35f, 1};
    }
}

void ArenaStatus::show_rivals(const ArenaHandler& arena) {
    const int total = static_cast<int>(arena.aiCar.size());
    // Reports can outnumber the cars: 5 against a total of 4 shows 0, not -1.
    const int left = std::max(0, total - arena.diedAICars);
    if (left == shown_left_) return;
    shown_left_ = left;
    char suffix[24] = " / ";
    // Stops one short of the end, so the zero that show() looks for stays in place.
    std::to_chars(suffix + 3, suffix + sizeof suffix - 1, total);
    show(rivalsLabel.get(), "RIVALS LEFT  ", left, suffix);
}

void ArenaStatus::show_notice(const StuckReset* stuck) {
    // A value of -1 means no notice and clears the label; otherwise 3.2 seconds left shows as 4.
    const int countdown = stuck && stuck->stuckTime > kNoticeAfter
                              ? static_cast<int>(std::ceil(stuck->seconds_left()))
                              : -1;
    if (countdown == shown_countdown_) return;
    shown_countdown_ = countdown;
    if (Text* label = notice.get()) {
        if (countdown < 0)
            label->text.clear();
        else
            show(label, "STUCK - BACK TO THE START IN ", countdown, " s");
    }
}

}  // namespace vw
