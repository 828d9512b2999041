/*
 * Keeps one world and one display for a whole suite and turns rendered frames into pixels that
 * tests can compare. Suite set-up opens the display on the world's engine and input, and each test
 * skips if that gave no display. Drawing loads a scene, steps it to just before the wanted frame,
 * then leaves the last step to redraw, which takes the picture through a PNG file.
 */
#include "render_fixture.hpp"

#include <stb_image.h>

#include <set>

#include "platform/render/renderer.hpp"

namespace vw::test {

TestWorld* RenderTest::world_ = nullptr;
Display* RenderTest::display_ = nullptr;
std::string* RenderTest::error_ = nullptr;

Rgb Picture::at(int x, int y) const {
    // Rows are stored one after another, four bytes a pixel: (2, 1) in a picture 160 wide starts
    // at byte 648. The point must lie inside the picture, as nothing here checks it.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

int Picture::distinct_colours() const {
    std::set<std::uint32_t> seen;
    // Alpha is left out of the key, and an empty picture counts 0.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        seen.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
    return static_cast<int>(seen.size());
}

::testing::AssertionResult near_colour(Rgb a, Rgb e, int tol) {
    if (std::abs(a.r - e.r) <= tol && std::abs(a.g - e.g) <= tol && std::abs(a.b - e.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << a.r << ", " << a.g << ", " << a.b << "), expected (" << e.r << ", "
           << e.g << ", " << e.b << ") within " << tol;
}

void RenderTest::SetUpTestSuite() {
    world_ = new TestWorld();
    error_ = new std::string();
    WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.visible = false;
    display_ = Display::open(world_->engine(), world_->input(), o, *error_).release();
}

void RenderTest::TearDownTestSuite() {
    // The display goes first, since it was opened on the world's engine and input.
    delete display_;
    delete world_;
    delete error_;
    display_ = nullptr;
    world_ = nullptr;
    error_ = nullptr;
}

void RenderTest::SetUp() {
    // Only a machine with no GL ES 3 at all skips; a broken renderer fails.
    if (!display_) GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here: " << *error_;
}

Picture RenderTest::draw(const std::string& scene_json, int frames, const std::string& png_name) {
    if (!world_->load(scene_json)) {
        for (const std::string& e : world_->errors()) ADD_FAILURE() << e;
        return {};
    }
    // For 5 frames, 4 run here and redraw runs the fifth.
    if (frames > 1) world_->step(frames - 1);
    return redraw(png_name);
}

Picture RenderTest::redraw(const std::string& png_name) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string path =
        testing::TempDir() + (png_name.empty() ? std::string(info->name()) + ".png" : png_name);
    Renderer& r = display_->renderer();
    // Asked for before the step, so that this frame is the one written.
    r.request_screenshot(path, 0);
    display_->pump();
    world_->step();
    Picture p;
    EXPECT_EQ(r.screenshot_state(), Renderer::Shot::written) << r.screenshot_error();
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
    if (!data) {
        ADD_FAILURE() << "cannot read back " << path;
        return {};
    }
    p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 4);
    stbi_image_free(data);
    return p;
}

}  // namespace vw::test
