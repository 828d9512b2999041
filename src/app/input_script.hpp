#pragma once
// A timed input script: a JSON list of events, each at `t` unscaled seconds since launch or
// at `frame` N, fed into the game as a player would.
//   [ { "t": 0.5, "axis": "Vertical", "value": 1 },
//     { "t": 1.0, "button": "Fire2", "down": true },
//     { "t": 1.2, "key": "Escape" },
//     { "t": 2.0, "tilt": [0.3, 0, 0] },
//     { "t": 3.0, "click": "InGameUI/OptionsMenu/Resume" },
//     { "t": 4.0, "click": { "calls": "SelectScene.OnClick",
//                            "where": { "SelectScene.sceneName": "Town_Highway" } } } ]
// A recorded session (--record) adds the window's devices as they reported, by frame:
//     { "frame": 12, "mouse": [640, 360] }, { "frame": 12, "mouse_button": 0, "down": true },
//     { "frame": 13, "pointer": 1, "at": [80, 600], "down": true }, { "frame": 14,
//     "pointer_removed": 1 }, { "frame": 15, "pad_axis": "leftx", "value": -0.4 },
//     { "frame": 15, "pad_button": "b", "down": true }, { "frame": 16, "sensor": [0, 0, -1] },
//     { "frame": 16, "mouse_motion": [3, -1] }, { "frame": 16, "wheel": [0, 1] },
//     { "frame": 17, "clear_axis": "Vertical" }, { "frame": 17, "clear": true },
//     { "frame": 18, "release": true }, { "frame": 18, "focus": false },
//     { "frame": 18, "frame_us": 20480 },
//     { "frame": 1, "screen": [1280, 720] }
// Events that feed the input are InputEvents (platform/input/input_event_json.hpp reads and
// writes them); clicks, the autopilot and what a recording says about its window and clock
// are the script's own.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vw {

class Host;
class Button;
class SessionRecorder;
struct ScriptEvent;

class InputScript {
  public:
    InputScript();
    ~InputScript();
    InputScript(InputScript&&) noexcept;
    InputScript& operator=(InputScript&&) noexcept;

    // Parses the script; on failure returns false with `error` naming the event and field.
    bool parse(const std::string& text, const std::string& file, std::string& error);
    bool load(const std::string& path, std::string& error);

    // Feeds every event that is due before the next frame. Returns false once any event
    // failed (a click that found no button); the failure is logged.
    bool feed(Host& host);
    bool failed() const { return failed_; }
    bool finished() const;
    std::size_t size() const;
    // The real duration of frame N in a recorded window session, else `otherwise`.
    std::int64_t frame_us(std::int64_t frame, std::int64_t otherwise) const;
    bool has_frame_times() const { return !frame_us_.empty(); }
    // The script was a recording cut short (its session crashed); it holds every whole event.
    bool cut_short() const { return cut_short_; }
    // Clicks and the autopilot do not pass through the input; the recorder hears of them here.
    void set_recorder(SessionRecorder* recorder) { recorder_ = recorder; }

  private:
    bool apply(Host& host, const ScriptEvent& e);
    Button* find_button(Host& host, const ScriptEvent& e, std::string& why);

    std::vector<ScriptEvent> events_;
    std::unordered_map<std::int64_t, std::int64_t> frame_us_;
    std::size_t next_ = 0;
    bool failed_ = false;
    std::string file_;
    SessionRecorder* recorder_ = nullptr;
    bool cut_short_ = false;
};

}  // namespace vw
