#pragma once
// Where a frame's drawing time goes, pass by pass. Off unless VW_PASS_TIMES is set in the
// environment: then each pass is waited for (glFinish) and timed, which slows the frame, and
// the mean per drawn frame of each pass is printed on standard error when the renderer goes.
// Meant for a software rasteriser, whose time is all on the CPU.
#include <chrono>

namespace vw {

class PassClock {
  public:
    enum Pass { shadows, surfaces, sky_glass_trails, copy, lights, upscale, ui, swap, count };
    PassClock();
    ~PassClock();
    // The frame's drawing starts.
    void start();
    // `pass` has just been issued; waits for it and adds its time.
    void mark(Pass pass);
    // One more frame drawn (held frames are not counted).
    void frame_drawn() {
        if (on_) ++frames_;
    }

  private:
    bool on_ = false;
    double total_ms_[count] = {};
    long frames_ = 0;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace vw
