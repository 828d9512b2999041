/*
 * Feeds key, mouse, gamepad and script calls into an Input, runs advance(), and checks what the
 * queries then report for that frame. Held state lasts as long as the press, while the down and up
 * edges show for a single advance(). The two table-driven tests build a fresh Input per case, so
 * no press leaks from one case into the next. The last test checks that dropping device input
 * leaves a script's button held.
 */
#include <gtest/gtest.h>

#include "platform/input/input.hpp"

namespace vw {
namespace {

constexpr float kFrame = 0.02f;

// Expected answers after one advance(). All three can be true together, when press and release
// fall within the same frame.
struct Frame {
    bool held, down, up;
};

TEST(InputButtons, AKeyIsDownForExactlyOneFrame) {
    struct Case {
        const char* what;
        // Called before every frame with a 1-based number, so each case picks the frames it acts
        // on.
        void (*feed)(Input&, int frame);  // before frame `frame` runs
        // Its length also sets how many frames run; a trailing all-false entry checks that the up
        // edge does not repeat.
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"held over frames 1..3",
         [](Input& in, int f) {
             if (f == 1) in.set_key("Space", true);
             if (f == 4) in.set_key("Space", false);
         },
         {{true, true, false},
          {true, false, false},
          {true, false, false},
          {false, false, true},
          {false, false, false}}},
        {"tapped by a script",
         [](Input& in, int f) {
             if (f == 2) in.tap_key("Space");
         },
         {{false, false, false}, {true, true, true}, {false, false, false}}},
        {"pressed and released by the device between two frames",
         [](Input& in, int f) {
             // Both calls land before the first advance(), when the key is already up again, yet
             // frame 1 must still report the press.
             if (f == 1) {
                 in.set_key("Space", true);
                 in.set_key("Space", false);
             }
         },
         {{true, true, true}, {false, false, false}}},
        {"key repeat while held adds nothing",
         [](Input& in, int f) {
             // Never released, so frame 4 is still held; down stays false on frames 2 and 3
             // although true is fed again.
             if (f <= 3) in.set_key("Space", true);
         },
         {{true, true, false}, {true, false, false}, {true, false, false}, {true, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input in;
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            c.feed(in, static_cast<int>(f) + 1);
            in.advance(kFrame);
            const Frame& e = c.frames[f];
            EXPECT_EQ(in.get_key("Space"), e.held) << "frame " << f + 1;
            EXPECT_EQ(in.get_key_down("Space"), e.down) << "frame " << f + 1;
            EXPECT_EQ(in.get_key_up("Space"), e.up) << "frame " << f + 1;
        }
    }
}

TEST(InputButtons, DevicesReachTheNamedButtonsAndTheBackKey) {
    struct Case {
        const char* what;
        void (*press)(Input&, bool down);
        // Both false for the left mouse button, which must reach neither target.
        bool fire2, escape;
    };
    const Case cases[] = {
        {"Left Alt", [](Input& in, bool d) { in.set_key("Left Alt", d); }, true, false},
        {"right mouse button", [](Input& in, bool d) { in.set_mouse_button(1, d); }, true, false},
        {"gamepad X", [](Input& in, bool d) { in.set_gamepad_button("x", d); }, true, false},
        {"a script", [](Input& in, bool d) { in.set_button("Fire2", d); }, true, false},
        {"Escape", [](Input& in, bool d) { in.set_key("Escape", d); }, false, true},
        {"gamepad B", [](Input& in, bool d) { in.set_gamepad_button("b", d); }, false, true},
        {"gamepad Back", [](Input& in, bool d) { in.set_gamepad_button("back", d); }, false, true},
        {"the Android back key", [](Input& in, bool d) { in.set_key("AC Back", d); }, false, true},
        {"left mouse button", [](Input& in, bool d) { in.set_mouse_button(0, d); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input in;
        c.press(in, true);
        in.advance(kFrame);
        EXPECT_EQ(in.get_button("Fire2"), c.fire2);
        EXPECT_EQ(in.get_button_down("Fire2"), c.fire2);
        EXPECT_EQ(in.get_key_down("Escape"), c.escape);
        // Nothing new is fed: the hold persists but the down edge must be gone.
        in.advance(kFrame);
        EXPECT_EQ(in.get_button("Fire2"), c.fire2);
        EXPECT_FALSE(in.get_button_down("Fire2"));
        c.press(in, false);
        in.advance(kFrame);
        EXPECT_FALSE(in.get_button("Fire2"));
        // A source that never pressed Fire2 must not produce its up edge either.
        EXPECT_EQ(in.get_button_up("Fire2"), c.fire2);
    }
}

TEST(InputButtons, LosingFocusLetsGoOfEverythingTheDevicesHeld) {
    Input in;
    in.set_key("W", true);
    in.set_mouse_position({200, 100});
    in.set_mouse_button(0, true);
    in.set_button("Fire2", true);  // a script's, not a device's
    in.advance(kFrame);
    ASSERT_TRUE(in.get_key("W"));
    ASSERT_TRUE(in.pointers().at(0).down);
    in.release_devices();
    in.advance(kFrame);
    EXPECT_FALSE(in.get_key("W"));
    EXPECT_TRUE(in.get_key_up("W"));
    EXPECT_TRUE(in.pointers().at(0).released);
    // The release keeps the pointer at its last position instead of resetting it.
    EXPECT_EQ(in.pointers().at(0).position, (Vec2{200, 100}));
    EXPECT_TRUE(in.get_button("Fire2"));
}

}  // namespace
}  // namespace vw
