#pragma once
// Reads and writes of the profile that several components share. Each is a read of the
// stored value immediately followed by the write: no balance is ever cached across frames.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vw {
class Engine;
class Preferences;
}  // namespace vw

namespace vw::profile {

// Writes `value` under `key` only when the key is absent (first-launch defaults).
void seed_int(Preferences& prefs, std::string_view key, std::int32_t value);
// A vehicle or mode counts as owned when its key exists, whatever its value.
bool owns_car(const Preferences& prefs, int vehicle_index);
bool mode_unlocked(const Preferences& prefs, int mode_index);
// Adds a run's coins: the stored balance plus the whole coins, as a float, plus the
// fractional over-speed coins, truncated toward zero.
void credit_run_coins(Preferences& prefs, int whole_coins, float over_speed_coins);
// The sound switch both menus share: flips "PlayerVolume" and the listener's volume with it.
// Returns whether sound is now on.
bool toggle_sound(Engine& engine);
// Writes the run's total under the scene's high-score key when strictly better. Returns
// whether it wrote.
bool record_high_score(Preferences& prefs, std::string_view scene_name, int total);

// The daily reward's stored time: the local clock's 100-nanosecond ticks as plain decimal
// digits. Anything else -- empty, a sign, spaces, letters, a number past 64 bits -- reads as
// "never taken", so a damaged value makes the reward available once and the next reward
// writes a good value over it; a player is never locked out of rewards by a bad profile.
std::optional<std::uint64_t> parse_stored_time(std::string_view text);
std::string format_stored_time(std::uint64_t ticks);

}  // namespace vw::profile
