/*
 * Reduces each path to an identity that does not depend on its spelling, then looks for two
 * options that share one. clashing_files lists the profile and its companions first, then the
 * options that were given, and asks same_file about pairs until one matches. It changes nothing on
 * disk, so it can run before any output is opened.
 */
#include "app/same_file.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "platform/core/text.hpp"

namespace vw {

namespace fs = std::filesystem;

namespace {

// A file that does not exist yet is known by where it would be made.
std::string future_place(const std::string& path) {
    std::error_code ec;
    const fs::path p(path);
    fs::path parent = p.parent_path();
    // A bare "p.db" has an empty parent; "." sends it to the current directory, where "./p.db"
    // ends up too.
    if (parent.empty()) parent = ".";
    const fs::path folder = fs::weakly_canonical(fs::absolute(parent, ec), ec);
    return (folder / p.filename()).lexically_normal().string();
}

}  // namespace

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    // stat follows symbolic links, so a link reports the device and inode of its target.
    const bool ea = ::stat(a.c_str(), &sa) == 0, eb = ::stat(b.c_str(), &sb) == 0;
    if (ea && eb) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (ea != eb) return false;
    return future_place(a) == future_place(b);
}

std::string clashing_files(const Options& o, const std::string& profile) {
    std::vector<std::pair<std::string, std::string>> named;  // option, path
    // These four entries must stay first and stay four: the comparison below starts at index 4.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        named.emplace_back(cat("--profile", *suffix ? " (its " : "", suffix, *suffix ? ")" : ""),
                           profile + suffix);
    if (!o.dump.empty()) named.emplace_back("--dump", o.dump);
    if (!o.record.empty()) named.emplace_back("--record", o.record);
    if (!o.screenshot.empty()) named.emplace_back("--screenshot", o.screenshot);
    if (!o.input_script.empty()) named.emplace_back("--input", o.input_script);
    // The profile's own files are not compared with each other.
    for (std::size_t i = 4; i < named.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            if (!same_file(named[i].second, named[j].second)) continue;
            // --input is added last, so when present it is always entry i, and the test for
            // --record as its partner needs no mirror case.
            const bool reads = named[i].first == "--input";
            return cat(named[j].first, " and ", named[i].first, " name the same file (",
                       named[i].second, "); ",
                       reads && named[j].first == "--record"
                           ? "the recording would replace the script"
                           : "nothing is written over it");
        }
    return "";
}

}  // namespace vw
