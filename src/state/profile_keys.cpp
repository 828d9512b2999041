/*
 * Builds or looks up the stored key names that depend on a vehicle, mode or scene.
 */
#include "state/profile_keys.hpp"

#include "platform/core/text.hpp"

namespace vw::profile {

std::string owned_car_key(int vehicle_index) {
    // Index 3 gives "OwnedCarIndex3". The cast turns a negative index into a large positive
    // number, so no minus sign enters the key.
    return cat(OwnedCarIndex, static_cast<unsigned>(vehicle_index));
}

std::string owned_mode_key(int mode_index) {
    return cat(OwnedModeIndex, static_cast<unsigned>(mode_index));
}

std::string_view high_score_key(std::string_view scene) {
    struct Row {
        std::string_view scene, key;
    };
    static constexpr Row table[] = {
        {"Town_Highway", TownHighScoe},     {"Village_Highway", VillageHighScoe},
        {"Desert_Highway", DesertHighScoe}, {"Jungle_Highway", JungleHighScoe},
        {"Helicopter", HeliHighScoe},
    };
    // Names must match exactly, including case; an unlisted scene gets an empty key, which
    // record_high_score takes as nothing to write.
    for (const Row& r : table)
        if (r.scene == scene) return r.key;
    return {};
}

}  // namespace vw::profile
