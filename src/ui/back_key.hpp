#pragma once
// The back key (Escape, the Android back key, a gamepad's B or Back) belongs to what lies on
// top. A full-screen service (an ad, a login or share dialog, the leaderboard) keeps it: its
// own buttons close it, and nothing under it may move. An open promotion panel closes on it.
// Only a press neither took reaches the menus (going back) or a run (pause and resume).
namespace vw {

class Engine;

// True when the back key went down this frame and nothing on top took it.
bool back_key_for_menus(Engine& engine);

}  // namespace vw
