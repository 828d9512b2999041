/*
 * Adds up the time between successive marks per pass and prints the means on destruction.
 */
#include "platform/render/pass_clock.hpp"

#include <cstdio>
#include <cstdlib>

#include "platform/render/gl.hpp"

namespace vw {

// Only the variable's presence counts, not its value.
PassClock::PassClock() : on_(std::getenv("VW_PASS_TIMES") != nullptr) {}

PassClock::~PassClock() {
    if (!on_ || frames_ == 0) return;
    // In the order of Pass, which indexes both arrays.
    static const char* const names[count] = {"shadows", "surfaces", "sky+glass+trails+flares",
                                             "copy",    "lights",   "upscale",
                                             "ui",      "swap"};
    std::fprintf(stderr, "pass times, mean of %ld frames drawn:\n", frames_);
    for (int i = 0; i < count; ++i)
        std::fprintf(stderr, "pass %-24s %7.3f ms\n", names[i], total_ms_[i] / frames_);
}

void PassClock::start() {
    if (!on_) return;
    // Work queued earlier must not be charged to the first pass.
    glFinish();
    last_ = std::chrono::steady_clock::now();
}

void PassClock::mark(Pass pass) {
    if (!on_) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    // Time since the previous mark, whichever pass that was.
    total_ms_[pass] += std::chrono::duration<double, std::milli>(now - last_).count();
    last_ = now;
}

}  // namespace vw
