#pragma once
// The notice the player sees while the profile cannot be saved (a full disk, a read-only or
// missing folder): drawn by the UI over everything, every frame while saving fails, so that
// the player knows before quitting that progress is at risk. It goes again once saving works.
namespace vw {

class Imgui;
class Preferences;

// Draws the notice when `prefs` says saving fails; true when it drew it.
bool draw_save_notice(Imgui& gui, const Preferences& prefs);

inline constexpr const char* kSaveNoticeText =
    "Progress cannot be saved right now. The game keeps trying; what you win meanwhile may be "
    "lost when you quit.";

}  // namespace vw
