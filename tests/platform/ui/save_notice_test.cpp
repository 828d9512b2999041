// The notice over everything while the profile cannot be saved, gone once saving works.
#include "platform/ui/save_notice.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/store/preferences.hpp"
#include "support/temp_dir.hpp"
#include "ui_fixture.hpp"

namespace vw {
namespace {

namespace fs = std::filesystem;

TEST(SaveNotice, ShowsWhileSavingFailsAndGoesWhenItWorks) {
    const test::TempDir tmp("vw-save-notice");
    const fs::path dir = tmp.path();
    std::ofstream(dir / "blocker") << "a file where the profile's folder should be";

    test::UiWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}]}]})"));
    w.step();
    const std::size_t quiet = test::quads(w.drawn()).size();

    w.log().set_sink([](LogLevel, std::string_view) {});  // the one line saying why
    EXPECT_FALSE(w.prefs().open((dir / "blocker/profile.db").string()));
    w.step();
    const std::vector<UiRect> failing = test::quads(w.drawn());
    ASSERT_GT(failing.size(), quiet + 10) << "a box and its words";
    // A band across the top, clear of the middle of the screen where the menus are.
    const UiRect& box = failing[quiet];
    EXPECT_LT(box.y + box.h, 720 / 4.0f);
    EXPECT_GT(box.w, 1280 / 3.0f);

    fs::remove(dir / "blocker");
    EXPECT_TRUE(w.prefs().open((dir / "blocker").string()));
    w.step();
    EXPECT_EQ(test::quads(w.drawn()).size(), quiet);
}

}  // namespace
}  // namespace vw
