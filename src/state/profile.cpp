#include "state/profile.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/audio/audio_listener.hpp"
#include "platform/core/engine.hpp"
#include "platform/store/preferences.hpp"
#include "state/profile_keys.hpp"

namespace vw::profile {

void seed_int(Preferences& prefs, std::string_view key, std::int32_t value) {
    if (!prefs.has_key(key)) prefs.set_int(key, value);
}

bool owns_car(const Preferences& prefs, int vehicle_index) {
    return prefs.has_key(owned_car_key(vehicle_index));
}

bool mode_unlocked(const Preferences& prefs, int mode_index) {
    return prefs.has_key(owned_mode_key(mode_index));
}

void credit_run_coins(Preferences& prefs, int whole_coins, float over_speed_coins) {
    // As integers first, then through a float: balances above 2^24 lose their lowest
    // digits, as they always have. A sum past the 32-bit range stops at its end instead
    // of wrapping round to a negative balance.
    std::int64_t sum = std::int64_t{prefs.get_int(PlayerCoins)} + whole_coins;
    sum = std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX);
    double total = std::trunc(static_cast<double>(static_cast<float>(sum) + over_speed_coins));
    total = std::clamp<double>(total, INT32_MIN, INT32_MAX);
    prefs.set_int(PlayerCoins, static_cast<std::int32_t>(total));
}

bool toggle_sound(Engine& engine) {
    Preferences& prefs = engine.prefs();
    const bool turn_on = prefs.get_int(PlayerVolume) == 0;
    prefs.set_int(PlayerVolume, turn_on ? 1 : 0);
    AudioListener::set_volume(engine, turn_on ? 1.0f : 0.0f);
    return turn_on;
}

bool record_high_score(Preferences& prefs, std::string_view scene_name, int total) {
    std::string_view key = high_score_key(scene_name);
    if (key.empty() || prefs.get_int(key) >= total) return false;
    prefs.set_int(key, total);
    return true;
}

std::optional<std::uint64_t> parse_stored_time(std::string_view text) {
    // from_chars alone would take a leading '-' as a wrapped negative for some types and
    // stop quietly at the first non-digit; only an all-digit text is a time.
    if (text.empty() || text.size() > 20) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t ticks = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), ticks);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return ticks;
}

std::string format_stored_time(std::uint64_t ticks) {
    return std::to_string(ticks);
}

}  // namespace vw::profile
