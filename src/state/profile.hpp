#pragma once
// Reads and writes of the profile that several components share. Each is a read of the
// stored value immediately followed by the write: no balance is ever cached across frames.
#include <cstdint>
#include <string_view>

namespace vw {
class Preferences;
}

namespace vw::profile {

// Writes `value` under `key` only when the key is absent (first-launch defaults).
void seed_int(Preferences& prefs, std::string_view key, std::int32_t value);
// A vehicle or mode counts as owned when its key exists, whatever its value.
bool owns_car(const Preferences& prefs, int vehicle_index);
bool mode_unlocked(const Preferences& prefs, int mode_index);
// Adds a run's coins: the stored balance plus the whole coins, as a float, plus the
// fractional over-speed coins, truncated toward zero.
void credit_run_coins(Preferences& prefs, int whole_coins, float over_speed_coins);
// Writes the run's total under the scene's high-score key when strictly better. Returns
// whether it wrote.
bool record_high_score(Preferences& prefs, std::string_view scene_name, int total);

}  // namespace vw::profile
