// Where the profile lives and what happens to its files outside SQLite.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/core/text.hpp"
#include "platform/store/profile_db.hpp"

namespace vw {

std::string default_profile_path() {
    // Only an absolute XDG_DATA_HOME counts; a relative one would follow the working folder.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return cat(xdg, "/voltway/profile.db");
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || !*home) return "profile.db";
    return cat(home, "/.local/share/voltway/profile.db");
}

namespace store {

namespace {

bool make_parent_dirs(const std::string& path, std::string& error) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string dir = path.substr(0, slash);
        if (::mkdir(dir.c_str(), 0700) == 0) continue;
        struct stat st {};
        if (errno == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        error = cat("cannot create folder ", dir, ": ",
                    errno == EEXIST ? "a file is in the way" : std::strerror(errno));
        return false;
    }
    return true;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

bool prepare_profile_file(const std::string& path, std::string& error) {
    if (!make_parent_dirs(path, error)) return false;
    // Created here rather than by SQLite so the coins never sit world-readable, not even for
    // the moment between creation and a chmod. SQLite gives -wal and -shm the same mode.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ok = false;
    } else if (ok && (st.st_mode & 07777) != 0600 && ::fchmod(fd, 0600) != 0) {
        error = cat("cannot make it private (mode 0600): ", std::strerror(errno));
        ok = false;
    }
    ::close(fd);
    return ok;
}

std::string move_profile_aside(const std::string& path, std::string& error) {
    const std::string stem = cat(path, ".corrupt-", static_cast<long long>(std::time(nullptr)));
    std::string aside = stem;
    for (int n = 2; exists(aside) || exists(aside + "-wal"); ++n) aside = cat(stem, '-', n);
    // Companions first: SQLite would replay a leftover -wal into the fresh profile, so if any
    // of them cannot move, the main file stays where it is and no fresh profile is made.
    for (const char* suffix : {"-wal", "-shm", "-journal", ""}) {
        const std::string from = path + suffix;
        if (::rename(from.c_str(), (aside + suffix).c_str()) != 0 && errno != ENOENT) {
            error = cat("cannot rename ", from, ": ", std::strerror(errno));
            return "";
        }
    }
    return aside;
}

}  // namespace store
}  // namespace vw
