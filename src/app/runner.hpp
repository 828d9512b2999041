#pragma once
#include "app/options.hpp"

namespace vw {

// Runs the game as the command line says; returns the process exit status.
int run(const Options& options);

// Where the game data is: `given` (--data) when set; else next to an installed binary
// (<prefix>/bin/voltway finds <prefix>/share/voltway/data), then a data/ folder beside the
// binary, then the source tree it was built from.
std::string find_data_dir(const std::string& given, const std::string& binary_path);

// The first scene of the build.
inline constexpr const char* kStartupScene = "Startup";

}  // namespace vw
