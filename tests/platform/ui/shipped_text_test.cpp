// Every character the shipped data writes on screen is drawn from the bundled font as
// itself, never as the '?' stand-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/ui/font.hpp"
#include "platform/ui/image_ids.hpp"
#include "platform/ui/text_layout.hpp"

namespace vw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

Font bundled_font() {
    Font f;
    EXPECT_TRUE(f.load("data/fonts/DejaVuSans.ttf"));
    return f;
}

// Every string value in the document, decoded (JSON escapes such as \u2014 included).
void collect(const json& j, std::set<std::string>& out) {
    if (j.is_string()) {
        out.insert(j.get<std::string>());
    } else if (j.is_structured()) {
        for (const json& v : j) collect(v, out);
    }
}

TEST(ShippedText, EveryCharacterInTheDataHasAGlyphInTheBundledFont) {
    Font font = bundled_font();
    int files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator("data")) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        ++files;
        std::ifstream in(e.path());
        std::set<std::string> texts;
        collect(json::parse(in), texts);
        for (const std::string& s : texts)
            for (std::size_t i = 0; i < s.size();) {
                const char32_t c = next_codepoint(s, i);
                EXPECT_TRUE(font.has_glyph(c))
                    << e.path().string() << ": U+" << std::hex << std::uppercase
                    << static_cast<unsigned>(c) << " in \"" << s << "\" has no glyph";
            }
    }
    EXPECT_GT(files, 20);
}

TEST(ShippedText, TheEmDashOfTheMapTitleIsDrawnAsItselfNotAsAQuestionMark) {
    Font font = bundled_font();
    UiImageIds ids;
    const FontAtlas& atlas = font.atlas(40, ids);
    const std::string title = "HIGHWAY  \u2014  CHOOSE A MAP";
    std::size_t i = 9;  // past "HIGHWAY  "
    EXPECT_EQ(next_codepoint(title, i), U'\u2014');
    EXPECT_EQ(i, 12u);  // three bytes of UTF-8
    const Glyph& dash = atlas.glyph(U'\u2014');
    const Glyph& unknown = atlas.glyph(U'?');
    EXPECT_NE(&dash, &unknown);
    EXPECT_GT(dash.advance, unknown.advance);  // an em dash is a full em wide
    // A character outside the atlas still falls back, and the test above would name it.
    EXPECT_EQ(&atlas.glyph(U'\u4E2D'), &unknown);
    EXPECT_FALSE(font.has_glyph(U'\u4E2D'));
}

}  // namespace
}  // namespace vw
