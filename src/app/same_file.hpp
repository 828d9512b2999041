#pragma once
// Files named on the command line compared as files, not as strings: "p.db", "./p.db",
// "dir/../p.db" and a link to it are one file, and writing a dump or a recording over the
// profile (or over each other, or over the script being read) must be refused before anything
// is written.
#include <string>

#include "app/options.hpp"

namespace vw {

// The first pair of --profile (the file and its -wal, -shm and -journal), --dump, --record,
// --screenshot and --input that name one file, as a message; "" when they are all different.
// `profile` is the profile path the run will use (the default one when --profile is not given).
std::string clashing_files(const Options& o, const std::string& profile);

// Whether two paths name the same file: the same device and inode when both exist, the same
// canonical folder and name when neither does yet.
bool same_file(const std::string& a, const std::string& b);

}  // namespace vw
