/*
 * Loads TrueType files and rasterises them with stb_truetype into coverage-only atlases, one per
 * requested pixel size. FontCache maps an asset path to a Font, a Font keeps the file's bytes and
 * its atlases, and a FontAtlas looks up glyphs. They share one glyph order, defined by
 * glyph_index, and the pack ranges in Font::atlas have to follow it. An atlas can only be made
 * after load has succeeded, so FontCache keeps a null instead of a font that failed.
 */
#include "platform/ui/font.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/log.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/asset_file.hpp"

namespace vw {

namespace {

// The characters of every atlas, in glyph order: ASCII, Latin-1, then single extras.
constexpr char32_t kAsciiFirst = 32, kAsciiLast = 126;
constexpr char32_t kLatinFirst = 160, kLatinLast = 255;
// The typographic punctuation texts are written with: dashes, curly quotes, bullet, ellipsis,
// the euro, arrows and the minus sign.
constexpr char32_t kExtras[] = {0x2013 /* – */,      0x2014 /* — */, 0x2018 /* ‘ */, 0x2019 /* ’ */,
                                0x201C /* “ */,      0x201D /* ” */, 0x2022 /* • */, 0x2026 /* … */,
                                0x20AC /* € */,      0x2190,         0x2191,         0x2192,
                                0x2193 /* arrows */, 0x2212 /* − */};
constexpr int kAsciiCount = kAsciiLast - kAsciiFirst + 1;
constexpr int kLatinCount = kLatinLast - kLatinFirst + 1;
constexpr int kGlyphCount = kAsciiCount + kLatinCount + static_cast<int>(std::size(kExtras));

// The character's place in the glyph order, or -1. There are 95 ASCII and 96 Latin-1 places, so
// 'A' (65) gives 33, U+00A0 gives 95 and the first extra gives 191.
int glyph_index(char32_t c) {
    if (c >= kAsciiFirst && c <= kAsciiLast) return static_cast<int>(c - kAsciiFirst);
    if (c >= kLatinFirst && c <= kLatinLast) return kAsciiCount + static_cast<int>(c - kLatinFirst);
    for (int i = 0; i < static_cast<int>(std::size(kExtras)); ++i)
        if (kExtras[i] == c) return kAsciiCount + kLatinCount + i;
    return -1;
}

}  // namespace

bool Font::in_atlas(char32_t codepoint) {
    return glyph_index(codepoint) >= 0;
}

bool Font::has_glyph(char32_t codepoint) const {
    const auto* info = static_cast<const stbtt_fontinfo*>(info_.get());
    if (!info || !in_atlas(codepoint)) return false;
    // The space has an outline-free glyph of its own; index 0 is the font's "missing" box.
    return stbtt_FindGlyphIndex(info, static_cast<int>(codepoint)) != 0;
}

const Glyph& FontAtlas::glyph(char32_t c) const {
    int i = glyph_index(c);
    // '?' is itself an ASCII entry, so the fallback index is valid for any input.
    return glyphs_[static_cast<std::size_t>(i >= 0 ? i : glyph_index(U'?'))];
}

bool Font::load(const std::string& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // The stream was opened at its end, so the position is the file's size.
    data_.resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(data_.data()), static_cast<std::streamsize>(data_.size()));
    if (!in) return false;
    // stb_truetype keeps a pointer to the bytes instead of copying them, so data_ has to live
    // unchanged as long as info_ is used. info_ is set only on success, which is what has_glyph
    // checks.
    auto info = std::make_shared<stbtt_fontinfo>();
    if (data_.empty() ||
        !stbtt_InitFont(info.get(), data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)))
        return false;
    info_ = info;
    return true;
}

const FontAtlas& Font::atlas(int pixel_size, UiImageIds& ids) {
    // Clamped before the search, so that sizes out of range share one atlas: 200 finds or makes
    // the one for 160.
    pixel_size = std::clamp(pixel_size, kMinPixels, kMaxPixels);
    for (auto& a : atlases_)
        if (a->pixel_size == pixel_size) return *a;

    auto atlas = std::make_unique<FontAtlas>();
    atlas->pixel_size = pixel_size;
    const auto* info = static_cast<const stbtt_fontinfo*>(info_.get());
    float scale = stbtt_ScaleForPixelHeight(info, static_cast<float>(pixel_size));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    // The metrics come in font units and descent is normally negative. Hence the sign change for
    // the field, and the subtraction that adds it to the line height: 1900, -500 and a gap of 0
    // make 2400 units before scaling.
    atlas->ascent = ascent * scale;
    atlas->descent = -descent * scale;
    atlas->line_height = (ascent - descent + gap) * scale;

    std::vector<stbtt_packedchar> packed(kGlyphCount);
    std::vector<int> extras(std::begin(kExtras), std::end(kExtras));
    // The three ranges write into consecutive slices of packed, in the order glyph_index counts.
    // Changing one without the other would show wrong characters.
    stbtt_pack_range ranges[3] = {};
    ranges[0] = {static_cast<float>(pixel_size),
                 static_cast<int>(kAsciiFirst),
                 nullptr,
                 kAsciiCount,
                 packed.data(),
                 0,
                 0};
    ranges[1] = {static_cast<float>(pixel_size),
                 static_cast<int>(kLatinFirst),
                 nullptr,
                 kLatinCount,
                 packed.data() + kAsciiCount,
                 0,
                 0};
    ranges[2] = {static_cast<float>(pixel_size),
                 0,
                 extras.data(),
                 static_cast<int>(extras.size()),
                 packed.data() + kAsciiCount + kLatinCount,
                 0,
                 0};

    // The smallest square power of two the glyphs fit in, starting from a guess at their
    // area (a glyph covers about a third of its em square) so the first try usually fits.
    std::vector<unsigned char> alpha;
    // At 14 pixels this is 205 * 16 * 16 * 0.35 = 18368, more than 128 * 128 = 16384, so the first
    // try is 256.
    const float area = kGlyphCount * (pixel_size + 2.0f) * (pixel_size + 2.0f) * 0.35f;
    int side = 64;
    while (static_cast<float>(side) * side < area) side *= 2;
    for (;; side *= 2) {
        // Cleared for each try, since a failed one leaves glyphs behind. The 1 passed to
        // stbtt_PackBegin is the empty pixel between glyphs, which keeps neighbours from bleeding
        // in when the texture is filtered.
        alpha.assign(static_cast<std::size_t>(side) * side, 0);
        stbtt_pack_context ctx;
        if (!stbtt_PackBegin(&ctx, alpha.data(), side, side, 0, 1, nullptr)) break;
        int ok = stbtt_PackFontRanges(&ctx, data_.data(), 0, ranges, 3);
        stbtt_PackEnd(&ctx);
        if (ok || side >= 4096) break;
    }

    atlas->image.id = ids.next();
    atlas->image.width = atlas->image.height = side;
    atlas->image.alpha = std::move(alpha);
    atlas->glyphs_.resize(kGlyphCount);
    for (int i = 0; i < kGlyphCount; ++i) {
        float x = 0, y = 0;
        stbtt_aligned_quad q;
        // Each glyph starts with the pen at 0, and the call moves x on by the advance, so x
        // afterwards is the advance itself. The last argument, 0, keeps fractional positions.
        stbtt_GetPackedQuad(packed.data(), side, side, i, &x, &y, &q, 0);
        atlas->glyphs_[i] = {q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, x};
    }
    atlases_.push_back(std::move(atlas));
    // The atlases are held by pointer, so references returned earlier stay valid when the vector
    // grows.
    return *atlases_.back();
}

Font* FontCache::get(const Asset& font) {
    const std::string& path = font.path.empty() ? default_path_ : font.path;
    if (auto it = fonts_.find(path); it != fonts_.end()) return it->second.get();
    auto f = std::make_unique<Font>();
    std::string file = asset_file(data_dir_, path, ".ttf");
    if (!f->load(file)) {
        log_.error(cat("font \"", path, "\": cannot read ", file, " as a TrueType font"));
        f.reset();
    }
    // A failed font is stored as null too; later calls find that entry and neither read the file
    // nor log again.
    return fonts_.emplace(path, std::move(f)).first->second.get();
}

const FontAtlas* FontCache::atlas(const Asset& font, int pixel_size) {
    Font* f = get(font);
    return f ? &f->atlas(pixel_size, ids_) : nullptr;
}

}  // namespace vw
