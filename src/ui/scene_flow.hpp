#pragma once
// The pieces every scene change shares: the main menu's name, how long the loading cover
// stays closed before a load is asked for, and the cover itself (the "transition" bool of
// the in-game interface's LoadingTransition).
#include <string_view>

namespace vw {

class Engine;

inline constexpr std::string_view kMainMenuScene = "MainMenu";
// Scaled seconds between closing the cover and asking for the next scene: the cover's own
// animation takes half of that.
inline constexpr double kCoverSeconds = 2.0;

// Closes (true) or opens (false) the loading cover of the live in-game interface. Logged
// as an error when there is no interface, since then nothing hides the load.
void set_loading_cover(Engine& engine, bool closed);

// Asks for an asynchronous load of `scene`. When that scene cannot be entered (no such
// scene, an empty choice, bad data) the cover opens again, so that the player is left
// where they were instead of in front of a black screen; returns false then.
bool load_behind_cover(Engine& engine, std::string_view scene);

}  // namespace vw
