// The monkey: it catches a broken profile and an error line, and a seeded run through every
// scene stays clean and plays the same way twice.
#include "app/monkey.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "support/temp_dir.hpp"
#include "support/test_world.hpp"

namespace vw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::TestWorld;

TEST(Monkey, InconsistentProfileOrAnErrorLineStopsIt) {
    struct Case {
        const char* what;
        void (*spoil)(TestWorld&);
        const char* mention;
    };
    const Case cases[] = {
        {"coins below 0", [](TestWorld& w) { w.prefs().set_int("PlayerCoins", -1); },
         "PlayerCoins is -1"},
        {"day past 6", [](TestWorld& w) { w.prefs().set_int("day", 7); }, "day is 7"},
        {"day below 0", [](TestWorld& w) { w.prefs().set_int("day", -1); }, "day is -1"},
        {"an error", [](TestWorld& w) { w.log().error("Arena: no spawn point"); },
         "no spawn point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        ASSERT_TRUE(w.load(R"({"objects": []})"));
        w.prefs().set_int("PlayerCoins", 0);
        w.prefs().set_int("day", 6);
        Monkey m(1, 10, {});
        ASSERT_TRUE(m.check(w.host()));
        c.spoil(w);
        EXPECT_FALSE(m.check(w.host()));
        EXPECT_NE(m.summary().find(c.mention), std::string::npos) << m.summary();
    }
}

// A quit button as the main menu's exit dialog has one.
struct QuitProbe : Component {
    void Exit() { engine().quit(); }
};
VW_COMPONENT(QuitProbe) {
    t.op("Exit", &QuitProbe::Exit);
}

// Drags land anywhere: one that ended over the exit dialog's "Yes" quit the session, which
// then reported success with its actions left.
TEST(Monkey, NeverPressesQuitEvenWhenADragEndsOnIt) {
    TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [
      {"name": "Exit", "components": [{"type": "Canvas"}, {"type": "Image"},
         {"type": "Button", "on_click": [{"target": {"ref": "Exit"}, "calls": "QuitProbe.Exit"}]},
         {"type": "QuitProbe"}]}]})"))
        << w.errors().front();
    Monkey m(3, 300, {});
    while (!m.done()) {
        m.act(w.host(), nullptr);
        w.step();
        ASSERT_FALSE(w.engine().quit_requested()) << "after " << m.actions_done() << " actions";
    }
    EXPECT_NE(m.summary().find("\"drags\":"), std::string::npos);
    EXPECT_NE(m.summary().find("\"actions\":300"), std::string::npos) << m.summary();
}

std::string read_text(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The smoke version of the soak's full run: a few hundred actions, every scene visited.
TEST(Monkey, SeededRunVisitsEverySceneCleanlyAndRepeatsItself) {
    const char* bin = std::getenv("VOLTWAY_BIN");
    ASSERT_NE(bin, nullptr);
    const test::TempDir tmp("vw-monkey-test");
    const fs::path dir = tmp.path();
    json summaries[2], dumps[2];
    for (int i = 0; i < 2; ++i) {
        fs::create_directories(dir / cat("run", i));
        const fs::path out = dir / cat("out", i), err = dir / cat("err", i);
        const std::string cmd =
            // A chosen scene, as after a first run: "Continue" on a first launch has nothing to
            // load.
            cat(bin,
                " --headless --monkey 11 --monkey-actions 400 --pref-str SceneIndex=Town_Highway "
                "--profile ",
                // Each run in a folder of its own: the social login the monkey may make is kept
                // next to the profile, and the second run must start as the first did.
                (dir / cat("run", i) / "p.db").string(), " --dump ",
                (dir / cat("d", i, ".json")).string(), " >", out.string(), " 2>", err.string());
        ASSERT_EQ(std::system(cmd.c_str()), 0) << read_text(err) << read_text(out);
        std::istringstream lines(read_text(out));
        for (std::string l; std::getline(lines, l);)
            if (l.starts_with("{\"monkey\"")) summaries[i] = json::parse(l)["monkey"];
        dumps[i] = json::parse(read_text(dir / cat("d", i, ".json")));
    }
    const json& s = summaries[0];
    EXPECT_EQ(s["problem"], "");
    EXPECT_EQ(s["actions"], 400);
    EXPECT_GT(s["clicks"].get<int>(), 50);
    EXPECT_GT(s["drags"].get<int>(), 0);
    EXPECT_GT(s["backs"].get<int>(), 0);
    // Every scene of the data a player reaches, from the start-up scene on: the start-up
    // scene's own hand-over to the menu once swallowed the first hop, to the arena.
    EXPECT_EQ(s["actions_planned"], 400);
    EXPECT_EQ(s["scenes_missed"], json::array()) << s.dump();
    for (const char* scene : {"Startup", "MainMenu", "Arena", "Helicopter", "Town_Highway",
                              "Village_FreeRide", "Jungle_Highway"})
        EXPECT_NE(std::find(s["scenes_visited"].begin(), s["scenes_visited"].end(), scene),
                  s["scenes_visited"].end())
            << scene << " in " << s.dump();
    EXPECT_EQ(dumps[0]["errors"], 0);
    EXPECT_EQ(summaries[0], summaries[1]);
    EXPECT_TRUE(dumps[0] == dumps[1]) << "the same seed played differently";
}

}  // namespace
}  // namespace vw
