#pragma once
// Which vehicle a mode lets the player drive, and which one to start when the stored choice
// cannot be: the garage opens on it and the play scene's spawner falls back to it, so a
// stale or edited profile never puts a helicopter on a highway or a car on the helipad.
#include <vector>

namespace vw {

class Preferences;

// A mode's lists: a vehicle is allowed when `forbidden` does not name it and `allowed` is
// empty or names it.
bool mode_allows(const std::vector<int>& forbidden, const std::vector<int>& allowed, int index);

// The vehicle to start among 0..count-1, where `allowed(i)` says whether the mode takes
// vehicle i. In order of preference: `stored` when the player owns it and it is allowed;
// the first owned allowed vehicle; `stored` when it is allowed (nothing owned fits the mode:
// the player has not bought one yet); the first allowed vehicle; -1 when none is allowed.
template <class Allowed>
int choose_vehicle(const Preferences& prefs, int stored, int count, Allowed allowed);

bool owns_vehicle(const Preferences& prefs, int index);

template <class Allowed>
int choose_vehicle(const Preferences& prefs, int stored, int count, Allowed allowed) {
    const bool stored_ok = stored >= 0 && stored < count && allowed(stored);
    if (stored_ok && owns_vehicle(prefs, stored)) return stored;
    for (int i = 0; i < count; ++i)
        if (allowed(i) && owns_vehicle(prefs, i)) return i;
    if (stored_ok) return stored;
    for (int i = 0; i < count; ++i)
        if (allowed(i)) return i;
    return -1;
}

}  // namespace vw
