#pragma once
// The profile: every key the game keeps in the preferences store, spelled as stored (the
// high-score keys really end in "HighScoe", and the reward day really is "day"; stored
// profiles depend on these names).
#include <string>
#include <string_view>

namespace vw::profile {

// int keys
inline constexpr std::string_view PlayerCoins = "PlayerCoins";
inline constexpr std::string_view CarIndex = "CarIndex";
inline constexpr std::string_view TownHighScoe = "TownHighScoe";
inline constexpr std::string_view VillageHighScoe = "VillageHighScoe";
inline constexpr std::string_view DesertHighScoe = "DesertHighScoe";
inline constexpr std::string_view JungleHighScoe = "JungleHighScoe";
inline constexpr std::string_view HeliHighScoe = "HeliHighScoe";
inline constexpr std::string_view TotalHighwayPlays = "TotalHighwayPlays";
inline constexpr std::string_view TotalArenaPlays = "TotalArenaPlays";
inline constexpr std::string_view FreeRoamPlays = "FreeRoamPlays";
inline constexpr std::string_view ControllerType = "ControllerType";
inline constexpr std::string_view LensFlares = "LensFlares";
inline constexpr std::string_view PlayerVolume = "PlayerVolume";
inline constexpr std::string_view day = "day";
inline constexpr std::string_view START = "START";
// string keys
inline constexpr std::string_view SceneIndex = "SceneIndex";
inline constexpr std::string_view LastRewarded = "LastRewarded";

// Key families: the prefix followed at once by the index in plain decimal digits.
inline constexpr std::string_view OwnedCarIndex = "OwnedCarIndex";
inline constexpr std::string_view OwnedModeIndex = "OwnedModeIndex";
std::string owned_car_key(int vehicle_index);
std::string owned_mode_key(int mode_index);

// The high-score key of a play scene; empty for scenes that keep no best score.
std::string_view high_score_key(std::string_view scene_name);

}  // namespace vw::profile
