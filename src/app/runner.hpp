#pragma once
#include "app/options.hpp"

namespace vw {

// Runs the game as the command line says; returns the process exit status.
int run(const Options& options);

// The first scene of the build.
inline constexpr const char* kStartupScene = "Startup";

}  // namespace vw
