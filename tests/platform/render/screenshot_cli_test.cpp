// `voltway --screenshot FILE --at S`, and what the program says when it cannot draw.
#include <stb_image.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "render_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vw::test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string err;
};

class ScreenshotCli : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();  // skips where there is no GL ES 3 at all
        if (IsSkipped()) return;
        const char* bin = std::getenv("VOLTWAY_BIN");
        if (!bin || !*bin) GTEST_SKIP() << "VOLTWAY_BIN is not set (ctest sets it)";
        bin_ = bin;
    }

    // Runs voltway with its own profile folder; `env_options` are env(1)'s, such as -u NAME.
    Outcome run(const std::string& args, const std::string& env_options = "") {
        const fs::path err = dir_ / "stderr.txt";
        std::string cmd = "cd '" + dir_.string() + "' && env " + env_options + " XDG_DATA_HOME='" +
                          dir_.string() + "' '" + bin_ + "' " + args + " >/dev/null 2>'" +
                          err.string() + "'";
        int raw = std::system(cmd.c_str());
        Outcome r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream in(err);
        std::stringstream ss;
        ss << in.rdbuf();
        r.err = ss.str();
        return r;
    }

    std::string bin_;
    const TempDir tmp_{"vw-shot"};
    const fs::path dir_ = tmp_.path();
};

TEST_F(ScreenshotCli, HeadlessRunWritesThePictureOfThatMomentAndStops) {
    const fs::path png = dir_ / "bench.png";
    // Under the sanitizers, started from this program (which holds a GL context of its own),
    // the leak checker's tracer itself faults on this run's exit, reading a stale dynamic-TLS
    // slot of the GL driver's; the same command from a shell checks clean, and the end-to-end
    // tests check the game's exits for leaks. Here only the picture is tested.
    Outcome r = run("--headless --scene BenchHighway --size 160x90 --screenshot '" + png.string() +
                        "' --at 0.5",
                    "LSAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(r.status, 0) << r.err;
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load(png.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << "no PNG at " << png;
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 90);
    Picture p;
    p.width = w;
    p.height = h;
    p.rgba.assign(px, px + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(px);
    EXPECT_GT(p.distinct_colours(), 100) << "a road, traffic and a sky, not a blank";
}

TEST_F(ScreenshotCli, ARunThatEndsFirstSaysSoAndFails) {
    Outcome r = run("--headless --scene BenchHighway --size 64x64 --frames 5 --screenshot '" +
                    (dir_ / "late.png").string() + "' --at 3");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("before --at"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "late.png"));

    r = run("--headless --size 64x64 --screenshot '" + (dir_ / "no/such/dir.png").string() +
            "' --at 0");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

TEST_F(ScreenshotCli, NoDisplayForAWindowIsOneClearLineAndAFailure) {
    Outcome r = run("--frames 1", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("OpenGL ES 3.0"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << "says what to do instead";
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
}  // namespace vw::test
