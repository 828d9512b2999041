// The profile database itself, as bytes on disk: a damaged file is moved aside and the game
// starts afresh, a usable one opens; neither may crash.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.hpp"
#include "platform/store/preferences.hpp"
#include "support/fuzz_host.hpp"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Removed again when the run ends, however many inputs it tried.
    struct TempDir {
        fs::path path = fs::temp_directory_path() / ("vw-fuzz-profile-" + std::to_string(getpid()));
        ~TempDir() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static const TempDir temp;
    const fs::path& dir = temp.path;
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "profile.db").string();
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    vw::Log log;
    log.set_sink([](vw::LogLevel, std::string_view) {});
    vw::Preferences prefs(log);
    if (prefs.open(path)) {
        // Whatever opened must take a write and keep it.
        prefs.set_int("PlayerCoins", 7);
        prefs.commit_frame();
        prefs.flush();
        if (prefs.get_int("PlayerCoins") != 7) __builtin_trap();
        (void)prefs.entries();
    }
    return 0;
}
