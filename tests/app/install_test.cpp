// Installing: `cmake --install` lays out the binary, the data, a desktop entry and an icon
// under a prefix, and the installed binary plays from its own data wherever the prefix is.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/runner.hpp"
#include "platform/core/text.hpp"
#include "support/temp_dir.hpp"

namespace vw {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, not an exception, so a missing installed file
// shows up as a failed find or compare in the caller.
std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Members are initialised in the order they are declared, so tmp must stay above path, which reads
// it.
struct Scratch {
    const test::TempDir tmp{"vw-install"};
    const fs::path path = tmp.path();
};

TEST(Install, DataIsFoundBesideTheBinaryOrUnderItsPrefix) {
    Scratch s;
    const fs::path prefix = s.path / "usr", portable = s.path / "portable";
    // Only directories are created, no binary and no data files, so the lookup has to work from
    // the paths alone.
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/voltway/data/scenes");
    fs::create_directories(portable / "data/scenes");
    fs::create_directories(s.path / "bare");
    struct Case {
        std::string given, binary, expected;
    };
    // The "bare" folder has no data beside it or under a share folder, so the lookup must fall
    // back to the built-in directory, as it must when the binary's path is unknown.
    const Case cases[] = {
        {"/my/data", (prefix / "bin/voltway").string(), "/my/data"},  // --data wins
        {"", (prefix / "bin/voltway").string(), (prefix / "share/voltway/data").string()},
        {"", (portable / "voltway").string(), (portable / "data").string()},
        {"", (s.path / "bare/voltway").string(), VOLTWAY_DATA_DIR},  // the build tree
        {"", "", VOLTWAY_DATA_DIR},
    };
    for (const Case& c : cases) EXPECT_EQ(find_data_dir(c.given, c.binary), c.expected) << c.binary;
}

TEST(Install, InstalledGameChecksAndPlaysFromThePrefix) {
    const char* bin = std::getenv("VOLTWAY_BIN");
    ASSERT_NE(bin, nullptr);
    Scratch s;
    // Two steps up from the binary is taken as the build tree: /b/app/voltway gives /b. The binary
    // must therefore sit exactly one folder below the build root.
    const fs::path build = fs::path(bin).parent_path().parent_path();
    // The space makes the quotes around each path in the commands below necessary.
    const fs::path prefix = s.path / "prefix with space";
    const fs::path log = s.path / "log";
    // Each command overwrites the log, so a failure message shows the output of the latest command
    // only.
    auto sh = [&](const std::string& cmd) {
        return std::system(cat(cmd, " >'", log.string(), "' 2>&1").c_str());
    };
    ASSERT_EQ(sh(cat("cmake --install '", build.string(), "' --prefix '", prefix.string(), "'")), 0)
        << read_text(log);
    const fs::path installed = prefix / "bin/voltway";
    ASSERT_TRUE(fs::exists(installed));
    EXPECT_TRUE(fs::exists(prefix / "share/voltway/data/scenes/MainMenu.json"));
    EXPECT_FALSE(fs::exists(prefix / "share/voltway/data/install"));
    const std::string desktop = read_text(prefix / "share/applications/voltway.desktop");
    EXPECT_NE(desktop.find("Exec=voltway"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("Icon=voltway"), std::string::npos) << desktop;
    const std::string icon = read_text(prefix / "share/icons/hicolor/256x256/apps/voltway.png");
    // A PNG file starts with these eight bytes. With a missing icon, substr on the empty string
    // gives an empty string, so the comparison fails without throwing.
    EXPECT_EQ(icon.substr(0, 8), "\x89PNG\r\n\x1a\n");

    // The output must name the data directory under the prefix; otherwise a binary that fell back
    // to the build tree's data would pass unnoticed.
    ASSERT_EQ(sh(cat("'", installed.string(), "' --check-data")), 0) << read_text(log);
    EXPECT_NE(read_text(log).find((prefix / "share/voltway/data").string()), std::string::npos)
        << read_text(log);
    ASSERT_EQ(sh(cat("'", installed.string(), "' --headless --scene Town_Highway --frames 20",
                     " --profile '", (s.path / "p.db").string(), "'")),
              0)
        << read_text(log);
}

}  // namespace
}  // namespace vw
