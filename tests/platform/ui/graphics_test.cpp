// How texts and pictures turn into quads: wrapping and alignment, fills, sprites.
#include <stb_image_write.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/ui/image_fill.hpp"
#include "platform/ui/text.hpp"
#include "support/temp_dir.hpp"
#include "ui_fixture.hpp"

namespace vw {
namespace {

std::string label_scene(const std::string& text_fields, float width) {
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Label", "components": [{"type": "RectLayout", "anchor_min": [0, 1], "anchor_max": [0, 1],
           "pivot": [0, 1], "anchored_position": [100, -100], "size_delta": [)" +
           std::to_string(width) + R"(, 200]}, {"type": "Text", )" + text_fields + "}]}]}]}";
}

struct Bounds {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    std::vector<int> lines;  // glyphs on each line (spaces draw none)
};

Bounds bounds(const std::vector<UiRect>& glyphs) {
    Bounds b;
    float last_x = 1e9f;
    for (const UiRect& g : glyphs) {
        b.left = std::min(b.left, g.x), b.top = std::min(b.top, g.y);
        b.right = std::max(b.right, g.x + g.w), b.bottom = std::max(b.bottom, g.y + g.h);
        if (g.x < last_x) b.lines.push_back(0);  // left of the one before: a new line
        ++b.lines.back();
        last_x = g.x;
    }
    return b;
}

TEST(Text, GlyphsWrapBetweenWordsAndAlignInTheRect) {
    const std::string words = R"("text": "Highway best 12345", "font_size": 24)";
    struct Case {
        std::string fields;
        float width;
        std::vector<int> lines;
        float left_within;  // how far from the rect's left edge the text may start
    };
    const Case cases[] = {
        {words + R"(, "alignment": "upper_left")", 600, {16}, 3},
        {words + R"(, "alignment": "upper_left")", 100, {7, 4, 5}, 3},  // a word a line
        {words + R"(, "alignment": "upper_left", "wrap": false)", 100, {16}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields + " in " + std::to_string(c.width));
        test::UiWorld w;
        ASSERT_TRUE(w.load(label_scene(c.fields, c.width))) << w.errors().front();
        w.step();
        Bounds b = bounds(test::quads(w.drawn(), true));
        EXPECT_EQ(b.lines, c.lines);
        EXPECT_NEAR(b.left, 100, c.left_within);
        EXPECT_GE(b.top, 100);
        EXPECT_LT(b.top, 110);
        if (c.fields.find("false") == std::string::npos) {
            EXPECT_LE(b.right, 100 + c.width);
        }
        EXPECT_TRUE(w.logged_errors().empty());
    }
    // Centred in both directions, one line sits about the middle of the 600x200 rect.
    test::UiWorld w;
    ASSERT_TRUE(w.load(label_scene(words + R"(, "alignment": "middle_center")", 600)));
    w.step();
    Bounds b = bounds(test::quads(w.drawn(), true));
    EXPECT_NEAR((b.left + b.right) / 2, 400, 2);
    EXPECT_NEAR((b.top + b.bottom) / 2, 200, 6);
}

TEST(Text, TheFontFollowsTheCanvasScale) {
    // At twice the reference resolution a label is drawn from a twice-as-large atlas.
    test::UiWorld w;
    ASSERT_TRUE(w.load(label_scene(R"("text": "Go", "font_size": 20)", 300)));
    w.ui().set_screen_size(2560, 1440);
    w.step();
    ASSERT_FALSE(w.drawn().batches.empty());
    const UiImage* atlas = w.drawn().batches.back().image;
    ASSERT_NE(atlas, nullptr);
    const FontAtlas* big = w.ui().fonts().atlas({}, 40);
    EXPECT_EQ(atlas, &big->image);
}

TEST(ImageFill, FillAmountRevealsPartOfThePicture) {
    const UiRect r{100, 100, 200, 100};
    struct Case {
        ImageFill method;
        bool reverse;
        float amount;
        std::vector<UiRect> quads;
    };
    const Case cases[] = {
        {ImageFill::horizontal, false, 0.25f, {{100, 100, 50, 100}}},
        {ImageFill::horizontal, true, 0.25f, {{250, 100, 50, 100}}},
        {ImageFill::vertical, false, 0.3f, {{100, 170, 200, 30}}},  // up from the bottom
        {ImageFill::vertical, true, 0.3f, {{100, 100, 200, 30}}},
        {ImageFill::horizontal, false, 0, {}},
        {ImageFill::radial, false, 1, {{100, 100, 200, 100}}},
        // A quarter clockwise from twelve o'clock: to the top right corner, then down to the
        // middle of the right edge.
        {ImageFill::radial, false, 0.25f, {{200, 100, 100, 50}, {200, 100, 100, 50}}},
        {ImageFill::radial, true, 0.25f, {{100, 100, 100, 50}, {100, 100, 100, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + (c.reverse ? " reversed " : " ") +
                     std::to_string(c.amount));
        UiDrawList list;
        add_filled(list, r, {0, 0, 1, 1}, {1, 1, 1, 1}, nullptr, c.method, c.amount, c.reverse);
        std::vector<UiRect> got = test::quads(list);
        ASSERT_EQ(got.size(), c.quads.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_RECT_NEAR(got[i], c.quads[i].x, c.quads[i].y, c.quads[i].w, c.quads[i].h);
    }
    // Texture coordinates follow the revealed part.
    UiDrawList list;
    add_filled(list, r, {0, 0, 1, 1}, {1, 1, 1, 1}, nullptr, ImageFill::horizontal, 0.25f, false);
    EXPECT_FLOAT_EQ(list.vertices[1].u, 0.25f);
}

TEST(ImageFill, ASpriteIsReadOnceAndAMissingOneIsReported) {
    const test::TempDir tmp("voltway-ui-sprite-test");
    const std::filesystem::path dir = tmp.path();
    const unsigned char px[2 * 1 * 4] = {255, 0, 0, 255, 0, 0, 255, 128};
    ASSERT_TRUE(stbi_write_png((dir / "pedal.png").c_str(), 2, 1, 4, px, 8));
    const std::string pedal = (dir / "pedal").string();

    test::UiWorld w;
    ASSERT_TRUE(
        w.load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Gas", "components": [{"type": "Image", "sprite": {"asset": ")" +
               pedal + R"("}}]},
        {"name": "Brake", "components": [{"type": "Image", "sprite": {"asset": "textures/no_such_picture"}}]}]}]})"));
    w.step(3);
    const UiImage* img = w.ui().sprites().get(Asset{pedal});
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->width, 2);
    EXPECT_EQ(img->rgba[4 * 1 + 2], 255);
    EXPECT_EQ(img->rgba[4 * 1 + 3], 128);
    ASSERT_EQ(w.drawn().batches.size(), 2u);
    EXPECT_EQ(w.drawn().batches[0].image, img);
    EXPECT_EQ(w.drawn().batches[1].image, nullptr);  // drawn as a plain rectangle
    ASSERT_EQ(w.logged_errors().size(), 1u);         // once, not every frame
    EXPECT_NE(w.logged_errors()[0].find("textures/no_such_picture"), std::string::npos);
}

}  // namespace
TEST(Preload, AHiddenPanelsPictureAndFontAreReadWhenTheSceneLoads) {
    // What a panel shows is read on the scene's first frame, not inside the frame the panel
    // opens in (a win board late in a match): nothing made later shows up as a newer image.
    const test::TempDir tmp("voltway-ui-preload-test");
    const std::filesystem::path dir = tmp.path();
    const unsigned char px[4] = {0, 255, 0, 255};
    ASSERT_TRUE(stbi_write_png((dir / "board.png").c_str(), 1, 1, 4, px, 4));
    const std::string board = (dir / "board").string();

    test::UiWorld w;
    ASSERT_TRUE(
        w.load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Win", "active": false, "children": [
          {"name": "Board", "components": [{"type": "Image", "sprite": {"asset": ")" +
               board + R"("}}]},
          {"name": "Label", "components": [{"type": "Text", "text": "WIN", "font_size": 37}]}]}]}]})"));
    w.step();
    const std::uint32_t made_later = w.ui().fonts().atlas({}, 61)->image.id;
    const UiImage* picture = w.ui().sprites().get(Asset{board});
    ASSERT_NE(picture, nullptr);
    EXPECT_LT(picture->id, made_later);
    EXPECT_LT(w.ui().fonts().atlas({}, 37)->image.id, made_later);
}

}  // namespace vw
