// The soak's smoke version: a few seconds of game time per scene of tools/soak_scenes.txt,
// the menu loop and a short monkey, through the same script `make soak` runs for an hour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/text.hpp"
#include "support/temp_dir.hpp"

namespace vw {
namespace {

namespace fs = std::filesystem;

TEST(Soak, ShortSoakOfEverySceneIsClean) {
    const char* bin = std::getenv("VOLTWAY_BIN");
    ASSERT_NE(bin, nullptr);
    const test::TempDir tmp("vw-soak-test");
    const fs::path out = tmp.file("soak");
    const std::string cmd =
        cat("SOAK_SECONDS=6 SOAK_JOBS=3 SOAK_MONKEY_ACTIONS=150 SOAK_OUT=", out.string(),
            " tools/soak.sh ", bin, " >", out.string(), ".table 2>&1");
    const int status = std::system(cmd.c_str());
    std::ifstream in(out.string() + ".table");
    std::ostringstream table;
    table << in.rdbuf();
    EXPECT_EQ(status, 0) << table.str();
    for (const char* run : {"Town_Highway", "Town_FreeRide", "menu_loop", "monkey"})
        EXPECT_NE(table.str().find(run), std::string::npos) << run << "\n" << table.str();
    EXPECT_EQ(table.str().find("FAILED"), std::string::npos) << table.str();
}

}  // namespace
}  // namespace vw
