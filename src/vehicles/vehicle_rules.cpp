#include "vehicles/vehicle_rules.hpp"

#include <algorithm>

#include "state/profile.hpp"

namespace vw {

bool mode_allows(const std::vector<int>& forbidden, const std::vector<int>& allowed, int index) {
    if (std::find(forbidden.begin(), forbidden.end(), index) != forbidden.end()) return false;
    return allowed.empty() || std::find(allowed.begin(), allowed.end(), index) != allowed.end();
}

bool owns_vehicle(const Preferences& prefs, int index) {
    // The first vehicle is everybody's, even before the garage has written that down.
    return index == 0 || profile::owns_car(prefs, index);
}

}  // namespace vw
