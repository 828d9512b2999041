#pragma once
// Records a session as an input script (--record FILE): every call that fed the input, by the
// frame it came before, the buttons clicked directly (by scripts and the monkey) and, in a
// window, each frame's real duration. `--input FILE` with the same --seed, --scene and
// starting profile plays it back to the same dump.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace vw {

class Button;
class Host;
struct InputFeed;

class SessionRecorder {
  public:
    explicit SessionRecorder(Host& host);  // taps the host's input from now on
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    void clicked(const Button& button);
    void autopilot_engaged();
    // The real time the frame that just ran took; only recorded when it was not 1/50 s.
    void frame_ran(std::int64_t real_us);
    // The window's size before the next frame; recorded when it changes.
    void screen_size(int width, int height);

    bool write(const std::string& path, std::string& error) const;
    std::size_t size() const { return events_.size(); }

  private:
    void fed(const InputFeed& feed);
    nlohmann::json& add();

    Host& host_;
    nlohmann::json events_ = nlohmann::json::array();
    int width_ = 0, height_ = 0;
};

}  // namespace vw
