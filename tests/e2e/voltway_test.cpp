// The voltway program itself, run headless as a player's machine or a test rig would run it.
// Scenes come from tests/e2e/data (a small in-game interface); every run gets its own
// folder, profile and $XDG_DATA_HOME, so nothing touches the developer's own profile.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_dir.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kRepo = fs::path(VOLTWAY_DATA_DIR).parent_path();
const fs::path kFixture = kRepo / "tests/e2e/data";

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_text(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

struct Result {
    bool exited = false;  // false: killed by a signal
    int status = -1;
    std::string out, err;
};

struct Limits {
    rlim_t file_size = RLIM_INFINITY;  // bytes any one file may grow to
};

class Voltway : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* bin = std::getenv("VOLTWAY_BIN");
        ASSERT_TRUE(bin && *bin) << "set VOLTWAY_BIN to the voltway program (ctest does)";
        bin_ = fs::absolute(bin).string();  // runs start in their own folder
    }

    fs::path at(const std::string& name) const { return dir_ / name; }

    // Runs voltway with `args` in the test's folder and waits for it.
    Result run(const std::vector<std::string>& args, Limits limits = {}) {
        const int n = runs_++;
        const std::string out = at("stdout." + std::to_string(n)).string();
        const std::string err = at("stderr." + std::to_string(n)).string();
        std::vector<std::string> env_text = {"XDG_DATA_HOME=" + at("xdg").string(),
                                             "HOME=" + at("home").string()};
        for (char** e = environ; *e; ++e) {
            std::string_view v = *e;
            if (!v.starts_with("XDG_DATA_HOME=") && !v.starts_with("HOME="))
                env_text.emplace_back(v);
        }
        std::vector<char*> argv = {bin_.data()}, envp;
        std::vector<std::string> arg_text = args;
        for (std::string& a : arg_text) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : env_text) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string cwd = dir_.string();

        pid_t pid = fork();
        if (pid == 0) {
            // Only calls that are safe between fork and exec.
            int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || chdir(cwd.c_str()) != 0)
                _exit(126);
            if (limits.file_size != RLIM_INFINITY) {
                rlimit r{limits.file_size, limits.file_size};
                setrlimit(RLIMIT_FSIZE, &r);
                signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
            }
            alarm(120);  // a hung run ends instead of hanging the suite
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        Result r;
        int ws = 0;
        if (pid < 0 || waitpid(pid, &ws, 0) != pid) {
            ADD_FAILURE() << "could not run " << bin_;
            return r;
        }
        r.exited = WIFEXITED(ws);
        r.status = r.exited ? WEXITSTATUS(ws) : -WTERMSIG(ws);
        if (r.exited && r.status >= 126) ADD_FAILURE() << "could not start " << bin_;
        r.out = read_text(out);
        r.err = read_text(err);
        return r;
    }

    // The usual headless run of the fixture's Dashboard scene with a fresh profile.
    std::vector<std::string> dashboard(const std::string& profile, std::vector<std::string> more) {
        std::vector<std::string> a = {"--headless", "--data",    kFixture.string(),   "--scene",
                                      "Dashboard",  "--profile", at(profile).string()};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }

    json dump(const std::string& name) {
        json j = json::parse(read_text(at(name)), nullptr, false);
        EXPECT_TRUE(j.is_object()) << name << " is not a JSON object";
        return j;
    }

    static const json& object(const json& d, const std::string& path) {
        static const json none;
        for (const json& o : d["objects"])
            if (o["path"] == path) return o;
        ADD_FAILURE() << "no object " << path << " in the dump";
        return none;
    }
    static json component(const json& d, const std::string& path, const std::string& type) {
        return object(d, path)["components"].value(type, json());
    }

    std::string bin_;
    const vw::test::TempDir tmp_{"vw-e2e"};
    const fs::path dir_ = tmp_.path();
    int runs_ = 0;
};

#define EXPECT_MENTIONS(text, part)                                                               \
    EXPECT_NE(std::string(text).find(part), std::string::npos) << "no \"" << (part) << "\" in:\n" \
                                                               << (text)

constexpr const char* kControls = "InGameUI/Canvas/Gameplay/Controls/";

TEST_F(Voltway, DumpHoldsTheClockTheSceneItsFieldsAndTheProfile) {
    Result r = run(dashboard(
        "p.db", {"--frames", "100", "--pref", "PlayerCoins=162", "--pref", "Debt=-2147483648",
                 "--pref-str", "SceneIndex=Town_Highway", "--dump", "out.json"}));
    ASSERT_EQ(r.status, 0) << r.err;
    json d = dump("out.json");
    EXPECT_EQ(d["scene"], "Dashboard");
    EXPECT_EQ(d["frame"], 100);
    EXPECT_EQ(d["time"], 2.0);
    EXPECT_EQ(d["errors"], 0);
    EXPECT_EQ(
        d["profile"],
        (json{{"PlayerCoins", 162}, {"Debt", -2147483648LL}, {"SceneIndex", "Town_Highway"}}));

    const json& canvas = object(d, "InGameUI/Canvas");
    EXPECT_EQ(canvas["layer"], "UI");
    EXPECT_EQ(canvas["active"], true);
    json menu = canvas["components"]["MenuHandlerGameplay"];
    // References are object paths, unset ones null.
    EXPECT_EQ(menu["totalEnergyBar"], "InGameUI/Canvas/Gameplay/EnergyBar");
    EXPECT_EQ(menu["gasPedalUI"], std::string(kControls) + "Gas");
    EXPECT_EQ(menu["AIBoardLabels"],
              (json{"InGameUI/Canvas/GameOver/HighScore", "InGameUI/Canvas/GameOver/YourScore"}));
    EXPECT_EQ(menu["boostUI"], nullptr);
    EXPECT_EQ(menu["SkipIntroCanvas"], nullptr);
    EXPECT_EQ(menu["optionsMenuOn"], false);

    EXPECT_EQ(component(d, "InGameUI/Canvas/Gameplay/EnergyBar", "Slider")["value"], 0.75);
    EXPECT_EQ(component(d, "InGameUI/Canvas/Gameplay/Coins", "Text")["text"], "162");
    EXPECT_EQ(component(d, "InGameUI/Canvas/Gameplay/OverSpeed", "Animator")["bools"],
              json::parse(R"([{"name": "BarEnabled", "value": 0}])"));
    EXPECT_EQ(object(d, "InGameUI/Canvas/Gameplay/OverSpeed")["position"], (json{120, -40, 0}));
    // Template copies: the template's values, and an override where the scene gives one.
    EXPECT_EQ(component(d, std::string(kControls) + "Gas", "DriveButton")["sensitivity"], 0.5);
    EXPECT_EQ(component(d, std::string(kControls) + "Brake", "DriveButton")["sensitivity"], 0.25);
    EXPECT_EQ(component(d, std::string(kControls) + "Brake", "Button")["on_click"][0]["target"],
              std::string(kControls) + "Brake");
    // Inactive objects are dumped too.
    EXPECT_EQ(object(d, "InGameUI/Canvas/GameOver/Retry")["active"], false);
}

TEST_F(Voltway, AScriptedRunGivesTheSameDumpEveryTime) {
    write_text(at("run.json"), R"([
        {"t": 0.5, "click": "InGameUI/Canvas/Gameplay/Controls/Gas"},
        {"frame": 51, "click": {"calls": "DriveButton.OnPress",
                                "where": {"DriveButton.sensitivity": 0.25}}},
        {"t": 1.0, "key": "Escape"},
        {"t": 1.5, "axis": "Vertical", "value": 1}
    ])");
    for (const char* name : {"a", "b"}) {
        Result r = run(
            dashboard(std::string(name) + ".db", {"--seed", "7", "--input", "run.json", "--frames",
                                                  "100", "--dump", std::string(name) + ".json"}));
        ASSERT_EQ(r.status, 0) << r.err;
    }
    EXPECT_EQ(read_text(at("a.json")), read_text(at("b.json")));

    // The clicks landed on the frames the script says: Gas pressed from frame 26 rises
    // 0.5/s for 75 frames, Brake pressed from frame 51 rises 0.25/s for 50 frames.
    json d = dump("a.json");
    EXPECT_EQ(d["errors"], 0);
    json gas = component(d, std::string(kControls) + "Gas", "DriveButton");
    json brake = component(d, std::string(kControls) + "Brake", "DriveButton");
    json left = component(d, std::string(kControls) + "Left", "DriveButton");
    EXPECT_EQ(gas["pressing"], true);
    EXPECT_NEAR(gas["input"].get<double>(), 0.75, 0.002);
    EXPECT_EQ(brake["pressing"], true);
    EXPECT_NEAR(brake["input"].get<double>(), 0.25, 0.002);
    EXPECT_EQ(left["pressing"], false);
    EXPECT_EQ(left["input"], 0.0);
}

TEST_F(Voltway, AScriptClickThatFindsNothingFailsTheRunButTheDumpIsWritten) {
    write_text(at("run.json"), R"([
        {"t": 0.2, "click": "InGameUI/Canvas/GameOver/Retry"},
        {"t": 0.4, "click": "InGameUI/Nowhere", "optional": true},
        {"t": 0.6, "click": "InGameUI/Canvas/Gameplay/Controls/Gas"}
    ])");
    Result r =
        run(dashboard("p.db", {"--input", "run.json", "--frames", "50", "--dump", "out.json"}));
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_MENTIONS(r.err, "event [0]");
    EXPECT_MENTIONS(r.err, "InGameUI/Canvas/GameOver/Retry");  // inactive: not clickable
    json d = dump("out.json");
    EXPECT_EQ(d["frame"], 50);
    EXPECT_EQ(d["errors"], 1);  // the optional click that found nothing is no error
    // The run went on after the failure.
    EXPECT_EQ(component(d, std::string(kControls) + "Gas", "DriveButton")["pressing"], true);
}

TEST_F(Voltway, TheProfileCarriesOverToTheNextRun) {
    Result first = run(dashboard(
        "p.db", {"--frames", "1", "--pref", "PlayerCoins=162", "--pref-str", "PlayerName=Ada"}));
    ASSERT_EQ(first.status, 0) << first.err;
    Result second = run(dashboard("p.db", {"--frames", "1", "--dump", "out.json"}));
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(dump("out.json")["profile"], (json{{"PlayerCoins", 162}, {"PlayerName", "Ada"}}));

    // Without --profile, the profile lives under $XDG_DATA_HOME.
    auto plain = [](std::vector<std::string> more) {
        std::vector<std::string> a = {
            "--headless", "--data", kFixture.string(), "--scene", "Dashboard", "--frames", "0"};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    ASSERT_EQ(run(plain({"--pref", "DailyReward=3"})).status, 0);
    EXPECT_TRUE(fs::exists(at("xdg/voltway/profile.db")));
    ASSERT_EQ(run(plain({"--dump", "plain.json"})).status, 0);
    EXPECT_EQ(dump("plain.json")["profile"], (json{{"DailyReward", 3}}));
}

TEST_F(Voltway, BadCommandLinesScriptsAndScenesFailWithAMessage) {
    Result r = run({"--headless", "--bogus"});
    EXPECT_EQ(r.status, 2);
    EXPECT_MENTIONS(r.err, "--bogus");
    EXPECT_MENTIONS(r.err, "usage:");

    r = run({"--headless", "--frames", "10", "--seconds", "1"});
    EXPECT_EQ(r.status, 2);
    EXPECT_MENTIONS(r.err, "--seconds");

    r = run(dashboard("p.db", {"--input", "missing.json", "--frames", "1"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_MENTIONS(r.err, "missing.json");

    write_text(at("bad.json"), R"([{"t": 0, "key": "Escape"}, {"t": 1, "wiggle": true}])");
    r = run(dashboard("p.db", {"--input", "bad.json", "--frames", "1"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_MENTIONS(r.err, "bad.json: event [1]");

    r = run({"--headless", "--data", kFixture.string(), "--scene", "Nowhere_Highway", "--profile",
             at("p.db").string(), "--frames", "1"});
    EXPECT_TRUE(r.exited);
    EXPECT_NE(r.status, 0);
    EXPECT_MENTIONS(r.err, "Nowhere_Highway");

    // A folder that cannot even be looked at is one line and a bad command line, not an
    // exception from the file system.
    for (const bool check : {false, true}) {
        r = run({"--headless", check ? "--check-data" : "--frames", check ? "--headless" : "1",
                 "--data", at(std::string(5000, 'd')).string()});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_MENTIONS(r.err, "cannot be inspected: File name too long");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// --dump, --record and --input over the profile or each other, however the paths are spelt:
// refused before anything is written, so the profile stays as it was.
TEST_F(Voltway, OutputFilesNamingTheProfileOrEachOtherAreRefused) {
    ASSERT_EQ(run(dashboard("p.db", {"--frames", "1", "--pref", "PlayerCoins=55"})).status, 0);
    const std::string profile = read_text(at("p.db"));
    fs::create_directories(at("sub"));
    fs::create_symlink(at("p.db"), at("link.db"));
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    const Case cases[] = {
        {{"--dump", "./p.db"}, "--profile and --dump name the same file"},
        {{"--dump", "sub/../p.db"}, "--profile and --dump name the same file"},
        {{"--record", "link.db"}, "--profile and --record name the same file"},
        {{"--dump", "p.db-wal"}, "--profile (its -wal) and --dump"},
        {{"--input", at("p.db").string()}, "--profile and --input name the same file"},
        {{"--dump", "new.json", "--record", "sub/../new.json"}, "--dump and --record"},
        {{"--record", "r.json", "--input", "./r.json"}, "--record and --input"},
        {{"--screenshot", "./p.db", "--at", "0"}, "--profile and --screenshot"},
    };
    write_text(at("r.json"), "[]");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        Result r = run(dashboard("p.db", [&] {
            std::vector<std::string> a = c.args;
            a.insert(a.end(), {"--frames", "1", "--pref", "PlayerCoins=1"});
            return a;
        }()));
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_MENTIONS(r.err, c.said);
        EXPECT_TRUE(read_text(at("p.db")) == profile) << "the profile was written";
        EXPECT_FALSE(fs::exists(at("new.json")));
        EXPECT_EQ(read_text(at("r.json")), "[]");
    }
}

TEST_F(Voltway, BenchPrintsFrameTimesAsTheLastLineOfOutput) {
    Result r = run(dashboard("p.db", {"--seconds", "1", "--bench"}));
    ASSERT_EQ(r.status, 0) << r.err;
    std::string out = r.out;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    json b = json::parse(out.substr(out.rfind('\n') + 1), nullptr, false);
    ASSERT_TRUE(b.is_object()) << r.out;
    EXPECT_EQ(b["frames"], 50);
    const json& us = b["frame_us"];
    ASSERT_TRUE(us["median"].is_number() && us["p99"].is_number() && us["max"].is_number()) << b;
    EXPECT_GT(us["median"].get<double>(), 0);
    EXPECT_LE(us["median"].get<double>(), us["p99"].get<double>());
    EXPECT_LE(us["p99"].get<double>(), us["max"].get<double>());
    EXPECT_GT(b["peak_rss_mb"].get<double>(), 1);

    r = run(dashboard("p.db", {"--frames", "0", "--bench"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json::parse(r.out)["frames"], 0);
}

TEST_F(Voltway, CheckDataNamesTheFileObjectAndField) {
    write_text(at("data/scenes/Good.json"), R"({"objects": [{"name": "Road"}]})");
    write_text(at("data/scenes/Broken.json"), R"({"objects": [{"name": "Menu", "children": [
        {"name": "Bar", "components": [{"type": "Slider", "value": "high"}]}]}]})");
    write_text(at("data/resources/UI/Bad.json"),
               R"({"name": "Bad", "components": [{"type": "Sparkle"}]})");
    // Models: a damaged file, and a good one without the node asked for.
    const fs::path models = kRepo / "fuzz" / "corpus" / "model_file";
    fs::create_directories(at("data/models"));
    fs::copy_file(models / "truncated.glb", at("data/models/broken.glb"));
    fs::copy_file(models / "vehicle.glb", at("data/models/car.glb"));
    write_text(at("data/scenes/Cars.json"), R"({"objects": [
        {"name": "Wreck", "components": [{"type": "ModelRenderer", "model": {"asset": "models/broken.glb"}}]},
        {"name": "Car", "components": [{"type": "ModelRenderer", "model": {"asset": "models/car"}, "node": "Body"}],
         "children": [{"name": "Rotor", "components": [{"type": "ModelRenderer", "node": "Rotor_Main"}]}]}]})");
    Result r = run({"--check-data", "--data", at("data").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_MENTIONS(r.err, "Cars.json: /Wreck/ModelRenderer: ");
    EXPECT_MENTIONS(r.err, "broken.glb: says it is");
    EXPECT_MENTIONS(r.err, "Cars.json: /Car/Rotor/ModelRenderer: ");
    EXPECT_MENTIONS(r.err, "car.glb has no node \"Rotor_Main\"");
    EXPECT_MENTIONS(r.err, "Broken.json: /Menu/Bar/Slider.value");
    EXPECT_MENTIONS(r.err, "Bad.json");
    EXPECT_MENTIONS(r.err, "Sparkle");
    EXPECT_EQ(r.err.find("Good.json"), std::string::npos) << r.err;

    r = run({"--check-data", "--data", (kRepo / "data").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    r = run({"--check-data", "--data", kFixture.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // A mistyped folder is not "nothing wrong".
    r = run({"--check-data", "--data", at("no-such-data").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_MENTIONS(r.err, "no-such-data");

    // Each of these passed the check before, and failed only in play (or never).
    struct Bad {
        const char* file;
        std::string text;  // "" makes a folder of that name
        const char* said;
    };
    const Bad bad[] = {
        {"services.json", R"({"ads": {"app_key": )", "services.json: malformed JSON at line 1"},
        {"services.json", R"({"ads": {}})", "services.json: ads.app_key: missing"},
        {"scenes/Folder.json", "", "scenes/Folder.json: is a folder, not a file"},
        {"scenes/Named.json", R"({"objects": [{"name": 5}]})",
         "Named.json: /?: \"name\" must be a text"},
        {"scenes/Shop.json",
         R"({"objects": [{"name": "Shop", "components": [{"type": "ShowroomHandler",
             "vehiclePrices": [0, 500, -20]}]}]})",
         "Shop.json: /Shop/ShowroomHandler.vehiclePrices[2]: a price cannot be negative, got -20"},
        {"scenes/Coins.json",
         R"({"objects": [{"name": "Coins", "components": [{"type": "CoinsPooling"}]}]})",
         "Coins.json: /Coins/CoinsPooling.trafficCarsSpawnLines: a coin pool needs at least one "
         "lane marker"},
        {"scenes/Cut.json", "{\"objects\": [],\n\"x\": }",
         "Cut.json: malformed JSON at line 2, column 6"},
        {"scenes/Rpm.json",
         R"({"objects": [{"name": "Car", "components": [{"type": "CarController",
             "engineRPM": 3000}]}]})",
         "Rpm.json: /Car: CarController.engineRPM is run-time state, not a setting"},
        {"scenes/Loud.json",
         R"({"objects": [{"name": "Horn", "components": [{"type": "AudioSource",
             "volume": 1.5}]}]})",
         "Loud.json: /Horn/AudioSource.volume: 1.5 is outside 0..1"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.file);
        const fs::path data = at(std::string("bad-") + std::to_string(&b - bad));
        write_text(data / "scenes/Good.json", R"({"objects": [{"name": "Road"}]})");
        if (b.text.empty())
            fs::create_directories(data / b.file);
        else
            write_text(data / b.file, b.text);
        r = run({"--check-data", "--data", data.string()});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_MENTIONS(r.err, b.said);
    }
}

TEST_F(Voltway, AProfileThatCannotBeSavedAtQuitIsReportedNotACrash) {
    // The last commit happens as the program ends; a full disk makes it fail then, and the
    // store's report must still have somewhere to go.
    Limits small_disk;
    small_disk.file_size = 32 * 1024;
    Result r = run(
        dashboard("p.db", {"--frames", "0", "--pref-str", "Garage=" + std::string(100'000, 'x')}),
        small_disk);
    EXPECT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.err.find("AddressSanitizer"), std::string::npos) << r.err;
    EXPECT_MENTIONS(r.err, "cannot save");
    // And the run does not end as a success: it says what was not saved.
    EXPECT_EQ(r.status, 1);
    EXPECT_MENTIONS(r.err, "voltway: the profile could not be saved to " + at("p.db").string());
    EXPECT_MENTIONS(r.err, "is lost: Garage");

    // No usable place at all (the path is a folder): the session ran on memory, and says so.
    fs::create_directories(at("folder.db"));
    r = run(dashboard("folder.db", {"--frames", "2", "--pref", "PlayerCoins=9"}));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_MENTIONS(r.err, "the profile could not be saved to " + at("folder.db").string());
    EXPECT_MENTIONS(r.err, "PlayerCoins");
}

// The menu's way to a highway map, as a player taps it: play, the highway mode, a map, and
// the garage opens with the showroom.
std::string to_garage(const char* map, double t = 0.6) {
    auto at = [&](double dt) { return std::to_string(t + dt); };
    return R"({"t": )" + at(0) + R"(, "click": "Menu/PlayBtn"},
        {"t": )" +
           at(0.3) + R"(, "click": "Menu/GameModesPanel/Mode0"},
        {"t": )" +
           at(0.6) + R"(, "click": "Menu/HighwayStagesPanel/)" + map + R"("},)";
}

// The start-up's promotion opens 2 s in and holds game time until the player closes it (its
// close button shows 2 s later); then the interstitial of the start shows a second of game
// time later and holds it again until closed.
const std::string kClosePromotionAndAd = R"(
        {"t": 4.1, "click": "FullSizePromo/FullScreenCarousel/CloseBtn"},
        {"t": 5.3, "click": "AdScreen/Canvas/Close", "optional": true},)";

// The game as a player starts it: the start-up scene hands over to the main menu, the menu
// starts a highway map behind the loading cover, the autopilot drives, and the pause panel
// leads back to the menu with the run's coins credited. The same script is run twice: once
// stopped while paused (to read the run), once through to the menu.
TEST_F(Voltway, FromStartUpThroughAHighwayRunAndBackToTheMainMenu) {
    write_text(at("flow.json"), "[" + to_garage("Town_Highway") + R"(
        {"t": 2.0, "click": "Menu/VehicleMenu/selectButton"},)" +
                                    kClosePromotionAndAd + R"(
        {"t": 5.0, "autopilot": true},
        {"t": 15.0, "click": "InGameUI/Canvas/Gameplay/Pause"},
        {"t": 16.0, "click": {"calls": "MenuHandlerGameplay.MainMenu"}},
        {"t": 17.3, "click": "AdScreen/Canvas/Close", "optional": true}
    ])");
    auto game = [&](const std::string& name, int frames) {
        std::vector<std::string> a = {"--headless", "--seed", "3", "--pref", "PlayerCoins=100"};
        a.insert(a.end(),
                 {"--profile", at(name + ".db").string(), "--input", at("flow.json").string(),
                  "--frames", std::to_string(frames), "--dump", at(name + ".json").string()});
        return a;
    };
    Result paused = run(game("paused", 790));
    ASSERT_EQ(paused.status, 0) << paused.err;
    Result left = run(game("left", 1000));
    ASSERT_EQ(left.status, 0) << left.err;

    json p = dump("paused.json");
    EXPECT_EQ(p["scene"], "Town_Highway");
    EXPECT_EQ(p["errors"], 0);
    EXPECT_EQ(p["profile"]["SceneIndex"], "Town_Highway");
    EXPECT_EQ(p["profile"]["PlayerCoins"], 100);  // nothing credited while the run goes on
    EXPECT_EQ(component(p, "InGameUI/Canvas", "MenuHandlerGameplay")["optionsMenuOn"], true);
    json run_state;
    int interfaces = 0;
    for (const json& o : p["objects"]) {
        if (o["components"].contains("PlayerHandler")) run_state = o["components"]["PlayerHandler"];
        if (o["components"].contains("GUI_Controller")) ++interfaces;
    }
    EXPECT_EQ(interfaces, 1);  // the scene's own interface gave way to the kept one
    ASSERT_TRUE(run_state.is_object());
    const int coins = run_state["totalCoins"].get<int>();
    const float over = run_state["overSpeedCoins"].get<float>();
    EXPECT_GT(coins, 0);

    json d = dump("left.json");
    EXPECT_EQ(d["scene"], "MainMenu");
    EXPECT_EQ(d["errors"], 0);
    EXPECT_EQ(d["profile"]["SceneIndex"], "Town_Highway");
    EXPECT_EQ(d["profile"]["TotalHighwayPlays"], 1);
    EXPECT_EQ(d["profile"]["PlayerCoins"], static_cast<int>(float(100 + coins) + over));
    json ui = component(d, "InGameUI/Canvas", "MenuHandlerGameplay");
    EXPECT_EQ(ui["optionsMenuOn"], false);
    EXPECT_EQ(object(d, "InGameUI/Canvas/Gameplay")["active"], false);
    EXPECT_EQ(component(d, "InGameUI/Loading", "Animator")["state"], "Revealed");
    EXPECT_EQ(object(d, "InGameUI/Loading/Cover")["active"], false);
    // The menu the player is back in shows the credited balance.
    EXPECT_EQ(component(d, "Menu/Bar/Coins/coinsLabel", "Text")["text"],
              std::to_string(d["profile"]["PlayerCoins"].get<int>()));
}

// A whole visit: the garage sells the second vehicle for coins, the player selects it and
// starts, drives flat out until a crash into traffic ends the run, and the game-over panel
// leads back to the main menu. The profile then holds everything the visit earned and
// chose. (The autopilot would restart an ended run by itself, so a held throttle drives
// here: the end panel then waits for the player.)
TEST_F(Voltway, BuyingAVehicleAndPlayingItToTheEndIsAllKept) {
    write_text(at("visit.json"), "[" + to_garage("Town_Highway") + R"(
        {"t": 1.8, "click": "Showroom/Garage/Arrows/Next"},
        {"t": 2.2, "click": "Menu/VehicleMenu/buyThisVehicle"},
        {"t": 2.4, "click": "Menu/VehicleMenu/confirmPurchase/Dialog/Yes"},
        {"t": 2.8, "click": "Menu/VehicleMenu/selectButton"},)" +
                                     kClosePromotionAndAd + R"(
        {"t": 6.0, "axis": "Vertical", "value": 1},
        {"t": 35.0, "click": "InGameUI/Canvas/GameOver/MainMenu"},
        {"t": 36.3, "click": "AdScreen/Canvas/Close", "optional": true}
    ])");
    Result r = run({"--headless", "--seed", "3", "--pref", "PlayerCoins=2000", "--profile",
                    at("visit.db").string(), "--input", at("visit.json").string(), "--frames",
                    "1900", "--dump", at("visit.json.out").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    json d = dump("visit.json.out");
    EXPECT_EQ(d["scene"], "MainMenu");
    EXPECT_EQ(d["errors"], 0);
    const json& profile = d["profile"];
    EXPECT_EQ(profile["OwnedCarIndex1"], 1);
    EXPECT_EQ(profile["CarIndex"], 1);
    EXPECT_EQ(profile["SceneIndex"], "Town_Highway");
    EXPECT_EQ(profile["TotalHighwayPlays"], 1);
    ASSERT_TRUE(profile.contains("TownHighScoe"));
    const int best = profile["TownHighScoe"].get<int>();
    EXPECT_GT(best, 0);
    // 2000 less the vehicle's 1500, plus the run: its score is its coins, credited once.
    const int coins = profile["PlayerCoins"].get<int>();
    EXPECT_GE(coins, 500 + best);
    EXPECT_LT(coins, 500 + best + 200);  // the over-speed coins on top, never a second credit
    EXPECT_EQ(component(d, "Menu/MainMenuPanel/BestRuns/TownHiscoe", "Text")["text"],
              std::to_string(best));
}

// The helicopter mode bought and no helicopter yet: the garage opens on the first one, its
// START cannot be pressed and nothing starts. A stored helicopter started straight on a
// highway map spawns a car instead.
TEST_F(Voltway, TheGarageAndTheSpawnerStartOnlyWhatTheModeAllows) {
    write_text(at("heli.json"), R"([
        {"t": 0.6, "click": "Menu/PlayBtn"},
        {"t": 0.9, "click": "Menu/GameModesPanel/Mode3"},
        {"t": 1.4, "click": "Menu/VehicleMenu/selectButton", "optional": true},
        {"t": 1.5, "click": "Menu/VehicleMenu/StartLocked", "optional": true}
    ])");
    Result r = run({"--headless", "--pref", "OwnedModeIndex3=1", "--profile",
                    at("heli.db").string(), "--input", at("heli.json").string(), "--seconds", "5",
                    "--dump", at("heli.out").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    json d = dump("heli.out");
    EXPECT_EQ(d["scene"], "MainMenu");
    EXPECT_EQ(d["profile"]["SceneIndex"], "Helicopter");
    EXPECT_FALSE(d["profile"].contains("CarIndex"));
    EXPECT_EQ(component(d, "Showroom", "Showroom")["carIndex"], 14);
    EXPECT_EQ(component(d, "Menu/VehicleMenu/StartLocked/Reason", "Text")["text"],
              "BUY IT TO DRIVE IT");
    EXPECT_EQ(component(d, "Menu/VehicleMenu/VehicleName", "Text")["text"], "CHOPPER");

    Result h = run({"--headless", "--scene", "Town_Highway", "--pref", "CarIndex=17", "--pref",
                    "OwnedCarIndex17=1", "--profile", at("road.db").string(), "--frames", "5",
                    "--dump", at("road.out").string()});
    ASSERT_EQ(h.status, 0) << h.err;
    json road = dump("road.out");
    std::vector<std::string> players;
    for (const json& o : road["objects"])
        if (o["tag"] == "Player") players.push_back(o["path"].get<std::string>());
    ASSERT_EQ(players.size(), 1u) << testing::PrintToString(players);
    EXPECT_EQ(players[0], "Sahin");
    EXPECT_EQ(road["profile"]["CarIndex"], 17);  // the stored choice is left as it was
}

// Restart from the pause panel: the same map loads again with the same choice, the coins
// of the run so far are credited, and the new run counts as a second play.
TEST_F(Voltway, RestartFromThePausePanelPlaysTheSameMapAgain) {
    write_text(at("restart.json"), "[" + to_garage("Village_Highway") + R"(
        {"t": 2.0, "click": "Menu/VehicleMenu/selectButton"},)" +
                                       kClosePromotionAndAd + R"(
        {"t": 5.0, "autopilot": true},
        {"t": 12.0, "click": "InGameUI/Canvas/Gameplay/Pause"},
        {"t": 12.5, "click": "InGameUI/Canvas/OptionsMenu/Restart"},
        {"t": 13.8, "click": "AdScreen/Canvas/Close", "optional": true}
    ])");
    Result r =
        run({"--headless", "--seed", "5", "--profile", at("r.db").string(), "--input",
             at("restart.json").string(), "--frames", "800", "--dump", at("r.json").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    json d = dump("r.json");
    EXPECT_EQ(d["scene"], "Village_Highway");
    EXPECT_EQ(d["errors"], 0);
    EXPECT_EQ(d["profile"]["SceneIndex"], "Village_Highway");
    EXPECT_EQ(d["profile"]["TotalHighwayPlays"], 2);
    EXPECT_GT(d["profile"]["PlayerCoins"].get<int>(), 0);
    EXPECT_EQ(component(d, "InGameUI/Canvas", "MenuHandlerGameplay")["optionsMenuOn"], false);
    EXPECT_EQ(object(d, "InGameUI/Canvas/Gameplay")["active"], true);
    // A fresh run that is under way: the clock runs again after the paused restart.
    json run_state;
    for (const json& o : d["objects"])
        if (o["components"].contains("PlayerHandler")) run_state = o["components"]["PlayerHandler"];
    ASSERT_TRUE(run_state.is_object());
    EXPECT_EQ(run_state["gameover"], false);
    EXPECT_LT(run_state["totalEnergy"].get<float>(), 100.0f);
}

// The steering scheme chosen in the menu's settings holds in the next launch of the game with
// the same profile, and there the on-screen gas pedal, held by the mouse, and tilting drive
// the shipped car on the highway together.
TEST_F(Voltway, TheSteeringSchemeHoldsInTheNextLaunchWhereThePedalAndTiltDrive) {
    write_text(at("choose.json"), R"([
        {"t": 0.6, "click": "Menu/Bar/Options"},
        {"t": 0.9, "click": "Menu/OptionsMenu/Panel/Tilt"}
    ])");
    Result first =
        run({"--headless", "--profile", at("p.db").string(), "--input", at("choose.json").string(),
             "--seconds", "1.2", "--dump", at("first.json").string()});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(dump("first.json")["profile"]["ControllerType"], 1);

    // The gas pedal sits 90 px in from the bottom right corner of the 1280x720 interface.
    write_text(at("drive.json"), R"([
        {"t": 1.0, "tilt": [0.25, 0, -0.97]},
        {"t": 1.0, "mouse": [1190, 630]},
        {"t": 1.0, "mouse_button": 0, "down": true}
    ])");
    Result second =
        run({"--headless", "--scene", "Town_Highway", "--pref-str", "SceneIndex=Town_Highway",
             "--profile", at("p.db").string(), "--input", at("drive.json").string(), "--seconds",
             "6", "--dump", at("second.json").string()});
    ASSERT_EQ(second.status, 0) << second.err;
    json d = dump("second.json");
    EXPECT_EQ(d["errors"], 0);
    json car;
    for (const json& o : d["objects"])
        if (o["components"].contains("CarController")) car = o["components"]["CarController"];
    ASSERT_TRUE(car.is_object());
    EXPECT_EQ(car["useAccelerometerForSteer"], true);
    EXPECT_NEAR(car["steerInput"].get<float>(), 0.5f, 0.01f);
    EXPECT_NEAR(car["motorInput"].get<float>(), 1.0f, 0.01f);
    EXPECT_GT(car["speed"].get<float>(), 45) << "well past the 20 the highway keeps by itself";
}

// The window loses the player and gets it back (a "focus" event is what a recorded session
// holds for it): the run is paused under its panel and stays so; Escape then resumes it.
TEST_F(Voltway, ARunLeftForAnotherWindowWaitsPausedUntilThePlayerResumes) {
    write_text(at("away.json"), R"([
        {"t": 2.0, "focus": false},
        {"t": 2.5, "focus": true},
        {"t": 5.0, "key": "Escape"}
    ])");
    auto game = [&](const char* seconds, const char* out) {
        return run({"--headless", "--scene", "Town_Highway", "--pref-str",
                    "SceneIndex=Town_Highway", "--profile", at("p.db").string(), "--input",
                    at("away.json").string(), "--seconds", seconds, "--dump", at(out).string()});
    };
    ASSERT_EQ(game("4.5", "away.out").status, 0);
    ASSERT_EQ(game("6", "back.out").status, 0);
    json away = dump("away.out"), back = dump("back.out");
    EXPECT_EQ(component(away, "InGameUI/Canvas", "MenuHandlerGameplay")["optionsMenuOn"], true);
    EXPECT_EQ(object(away, "InGameUI/Canvas/OptionsMenu")["active"], true);
    EXPECT_EQ(component(back, "InGameUI/Canvas", "MenuHandlerGameplay")["optionsMenuOn"], false);
    // The game clock stood still from 2 s to 5 s of the run.
    EXPECT_LT(back["time"].get<double>(), 3.1);
    EXPECT_EQ(back["errors"], 0);
}

}  // namespace
