#pragma once
// Draws test scenes through the real renderer into a small hidden window (SDL's offscreen
// driver: EGL on Mesa, no display needed) and reads the pictures back from PNG files.
// One window serves every test of a program: opening one costs more than drawing.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/display.hpp"
#include "support/test_world.hpp"

namespace vw::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    int brightness() const { return (r + g + b) / 3; }
};

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    Rgb at(int x, int y) const;  // from the top left
    int distinct_colours() const;
};

// True when each channel is within `tolerance` of the expected value.
::testing::AssertionResult near_colour(Rgb actual, Rgb expected, int tolerance);

class RenderTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 160, kHeight = 120;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // Loads `scene_json` as the active scene, runs `frames` frames and returns the last
    // one's picture, as written to `png_name` in the test's temporary folder.
    Picture draw(const std::string& scene_json, int frames = 1, const std::string& png_name = "");
    // Runs one more frame of the loaded scene and returns its picture.
    Picture redraw(const std::string& png_name = "");

    static TestWorld& world() { return *world_; }
    static Display& display() { return *display_; }

  private:
    static TestWorld* world_;
    static Display* display_;
    static std::string* error_;
};

}  // namespace vw::test
