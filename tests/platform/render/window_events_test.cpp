// What the window tells the game: keys and the mouse reach Input by SDL's names and in the
// UI's pixels, focus and minimising pause and resume the game's components, closing quits.
// Events are pushed into SDL's queue as the window system would deliver them.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/reflect.hpp"
#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"
#include "render_fixture.hpp"

namespace vw {

// Counts the pause and resume calls it is given.
class PauseProbe : public Component {
  public:
    int pauses = 0, resumes = 0;
    void on_application_pause(bool paused) override { ++(paused ? pauses : resumes); }
};
VW_COMPONENT(PauseProbe) {}

namespace test {
namespace {

class WindowEventsTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(world().load(R"({"objects": [{"name": "P", "components": [
            {"type": "PauseProbe"}, {"type": "Camera"}]}]})"));
        world().step();
        display().pump();  // whatever the window said on its own so far
        probe = &world().component<PauseProbe>("P");
        probe->pauses = probe->resumes = 0;
    }
    void push_window(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(display().window().sdl());
        SDL_PushEvent(&e);
    }
    void push_key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    PauseProbe* probe = nullptr;
};

TEST_F(WindowEventsTest, LosingFocusOrMinimisingPausesOnceAndComingBackResumes) {
    push_window(SDL_WINDOWEVENT_FOCUS_LOST);
    push_window(SDL_WINDOWEVENT_MINIMIZED);  // still away: no second pause
    ASSERT_TRUE(display().pump());
    EXPECT_EQ(probe->pauses, 1);
    EXPECT_FALSE(display().showing());
    world().step();
    EXPECT_EQ(display().renderer().stats().cameras, 0) << "nothing drawn while minimised";

    push_window(SDL_WINDOWEVENT_RESTORED);
    push_window(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(display().pump());
    EXPECT_EQ(probe->resumes, 1);
    EXPECT_TRUE(display().showing());
}

TEST_F(WindowEventsTest, KeysAndTheMouseReachInputAndFocusLossLetsThemGo) {
    push_key(SDLK_w, true);
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 40;
    m.motion.y = 30;
    SDL_PushEvent(&m);
    display().pump();
    world().step();
    Input& in = world().input();
    EXPECT_TRUE(in.get_key("W"));
    ASSERT_FALSE(in.pointers().empty());
    // The hidden window has as many pixels as screen units.
    EXPECT_EQ(in.pointers()[0].position, (Vec2{40, 30}));

    push_window(SDL_WINDOWEVENT_FOCUS_LOST);
    display().pump();
    world().step();
    EXPECT_FALSE(in.get_key("W")) << "a key held while the window went away is not stuck";
}

// Last in the suite: a closed window stays closed (every suite gets a window of its own).
TEST_F(WindowEventsTest, ClosingTheWindowQuits) {
    push_window(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(display().pump());
    EXPECT_TRUE(world().engine().quit_requested());
}

}  // namespace
}  // namespace test
}  // namespace vw
