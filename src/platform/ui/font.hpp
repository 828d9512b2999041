#pragma once
// A TrueType font rasterised into atlases, one per pixel size, each a UiImage the renderer
// draws glyphs from. Covers printable ASCII, Latin-1 and a few symbols; anything else is
// drawn as '?'.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/values.hpp"
#include "platform/ui/draw_list.hpp"
#include "platform/ui/image_ids.hpp"

namespace vw {

class Log;

struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels from the pen on the baseline, y down
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
};

class FontAtlas {
  public:
    int pixel_size = 0;
    float ascent = 0;   // pixels above the baseline
    float descent = 0;  // pixels below it (positive)
    float line_height = 0;
    UiImage image;

    const Glyph& glyph(char32_t codepoint) const;

  private:
    friend class Font;
    std::vector<Glyph> glyphs_;
};

class Font {
  public:
    // False when the file is missing or is not a font.
    bool load(const std::string& file);
    // The atlas for text `pixel_size` pixels high, made on first use.
    const FontAtlas& atlas(int pixel_size, UiImageIds& ids);
    // Whether `codepoint` is drawn as itself: one of the atlases' characters, with an outline
    // in this font (anything else shows as '?').
    bool has_glyph(char32_t codepoint) const;
    static bool in_atlas(char32_t codepoint);

    static constexpr int kMinPixels = 4;
    static constexpr int kMaxPixels = 160;

  private:
    std::vector<unsigned char> data_;
    std::shared_ptr<void> info_;  // stbtt_fontinfo, kept out of this header
    std::vector<std::unique_ptr<FontAtlas>> atlases_;
};

// Fonts by asset path. The bundled DejaVu Sans is the font of every text that names none.
class FontCache {
  public:
    static constexpr const char* kDefault = "fonts/DejaVuSans";

    FontCache(std::string data_dir, Log& log, UiImageIds& ids)
        : data_dir_(std::move(data_dir)), log_(log), ids_(ids) {}
    // Null, logged once, when the font cannot be read.
    Font* get(const Asset& font);
    const FontAtlas* atlas(const Asset& font, int pixel_size);

  private:
    std::string data_dir_;
    std::string default_path_ = kDefault;
    Log& log_;
    UiImageIds& ids_;
    std::unordered_map<std::string, std::unique_ptr<Font>> fonts_;  // null: failed
};

}  // namespace vw
