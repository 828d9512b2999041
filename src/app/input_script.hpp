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
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vw {

class Host;
class Button;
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

  private:
    bool apply(Host& host, const ScriptEvent& e);
    Button* find_button(Host& host, const ScriptEvent& e, std::string& why);

    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
    bool failed_ = false;
    std::string file_;
};

}  // namespace vw
