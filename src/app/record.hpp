#pragma once
// Records a session as an input script (--record FILE): every call that fed the input, by the
// frame it came before, the buttons clicked directly (by scripts and the monkey) and, in a
// window, each frame's real duration and size. `--input FILE` with the same --seed, --scene
// and starting profile plays it back to the same dump.
//
// The file is written as the session goes, one event a line, each frame's lines flushed when
// the frame ends: a session that crashes still leaves a recording that replays up to the
// crash (the reader accepts a recording cut short).
#include <cstdint>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace vw {

class Button;
class Host;
struct InputEvent;

class SessionRecorder {
  public:
    SessionRecorder(Host& host, std::string path);  // taps the host's input from now on
    ~SessionRecorder();                             // finishes the file if finish() was not called

    // Creates the file; false with `error` naming it when it cannot be written.
    bool open(std::string& error);
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    void clicked(const Button& button);
    void autopilot_engaged();
    // Where the session's calendar starts, in seconds since 1970.
    void calendar_start(std::int64_t seconds);
    // The real time the frame that just ran took (only recorded when it was not 1/50 s);
    // the frame's lines go to the file now.
    void frame_ran(std::int64_t real_us);
    // The window's size before the next frame; recorded when it changes.
    void screen_size(int width, int height);

    // Ends the list and closes the file; false with `error` when anything failed to write.
    bool finish(std::string& error);
    std::size_t size() const { return written_ + pending_.size(); }

  private:
    void fed(const InputEvent& event);
    nlohmann::json& add();
    void write_pending();

    Host& host_;
    std::string path_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    nlohmann::json pending_ = nlohmann::json::array();  // this frame's events
    std::size_t written_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace vw
