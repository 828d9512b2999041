/*
 * Builds a plain text list from the settings and the counts kept in the profile, then puts it on
 * one shared screen that serves both scores and achievements.
 */
#include "platform/services/local_leaderboard.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/services/service_hub.hpp"
#include "platform/services/service_screen.hpp"
#include "platform/store/preferences.hpp"

namespace vw {

namespace {
constexpr const char* kLeaderboardScreen = "Services/Leaderboard";
}

void LocalLeaderboard::show() {
    const LeaderboardSettings& lb = hub_.config().leaderboard;
    text_.clear();
    for (const BoardSettings& b : lb.boards)
        text_ += cat(b.title, "    ", hub_.prefs().get_int(b.profile_key), "\n");
    open(lb.title);
}

void LocalLeaderboard::show_achievements() {
    const AchievementSettings& list = hub_.config().achievements;
    text_.clear();
    for (const Achievement& a : list.list) {
        const int count = hub_.prefs().get_int(a.profile_key);
        // A count at or past its goal reads DONE; otherwise progress is shown, so 3 of 10 gives "3
        // / 10". A negative count is shown as 0.
        if (count >= a.goal)
            text_ += cat(a.title, "    DONE\n");
        else
            text_ += cat(a.title, "    ", count < 0 ? 0 : count, " / ", a.goal, "\n");
    }
    if (list.list.empty()) text_ = "Nothing to earn yet.";
    open(list.title);
}

// Expects text_ to be filled already. The texts and the close handler are set before the screen is
// activated, so it does not appear with the previous list.
void LocalLeaderboard::open(const std::string& title) {
    showing_ = true;
    if (ServiceScreen* s = hub_.screen(kLeaderboardScreen)) {
        s->set_text("Canvas/Panel/Title", title);
        s->set_text("Canvas/Panel/Scores", text_);
        s->on_action = [this](std::string_view a) {
            if (a == "close") hide();
        };
        s->game_object().set_active(true);
    }
}

void LocalLeaderboard::hide() {
    showing_ = false;
    if (ServiceScreen* s = hub_.screen(kLeaderboardScreen)) s->game_object().set_active(false);
}

}  // namespace vw
