/*
 * Cuts, scales, loads and stores pictures held as rows of 4-byte RGBA pixels, each row following
 * the last without padding.
 */
#include "platform/services/picture.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "platform/core/text.hpp"

namespace vw {

Picture crop_picture(const Picture& p, int x, int y, int w, int h) {
    Picture out;
    // Negative sizes become 0 before the multiplication; converted to an unsigned size they would
    // ask for an enormous buffer.
    out.width = std::max(0, w);
    out.height = std::max(0, h);
    out.rgba.assign(std::size_t(out.width) * out.height * 4, 0);
    for (int row = 0; row < out.height; ++row)
        for (int col = 0; col < out.width; ++col) {
            int sx = x + col, sy = y + row;
            // Pixels outside the source keep the zero fill. Cropping 4 columns from x = -2 leaves
            // columns 0 and 1 transparent and copies source columns 0 and 1 into columns 2 and 3.
            if (sx < 0 || sy < 0 || sx >= p.width || sy >= p.height) continue;
            std::copy_n(&p.rgba[(std::size_t(sy) * p.width + sx) * 4], 4,
                        &out.rgba[(std::size_t(row) * out.width + col) * 4]);
        }
    return out;
}

Picture scale_picture(const Picture& p, int w, int h) {
    Picture out;
    out.width = std::max(0, w);
    out.height = std::max(0, h);
    out.rgba.assign(std::size_t(out.width) * out.height * 4, 0);
    if (p.width <= 0 || p.height <= 0) return out;
    for (int row = 0; row < out.height; ++row)
        for (int col = 0; col < out.width; ++col) {
            // Rounds down, so the index stays below the source width: from 2 to 4 columns, the
            // sources are 0, 0, 1, 1. The 64-bit product keeps large sizes from overflowing an
            // int.
            int sx = int(std::int64_t(col) * p.width / out.width);
            int sy = int(std::int64_t(row) * p.height / out.height);
            std::copy_n(&p.rgba[(std::size_t(sy) * p.width + sx) * 4], 4,
                        &out.rgba[(std::size_t(row) * out.width + col) * 4]);
        }
    return out;
}

bool read_picture(const std::string& file, Picture& out, std::string& error) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb convert every picture to RGBA, whatever channels the file has; `n`
    // receives the file's own count.
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!px) {
        error = cat(file, ": not a readable picture (", stbi_failure_reason(), ")");
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(px, px + std::size_t(w) * h * 4);
    stbi_image_free(px);
    return true;
}

bool picture_sprite(const Picture& p, const std::string& dir, Asset& out, std::string& error) {
    // The hash and the PNG writer rely on the buffer holding exactly width x height x 4 bytes.
    if (p.width <= 0 || p.height <= 0 || p.rgba.size() != std::size_t(p.width) * p.height * 4) {
        error = "an empty or malformed picture";
        return false;
    }
    // FNV-1a over the size and the pixels.
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&](std::uint8_t b) { hash = (hash ^ b) * 1099511628211ull; };
    // The size is mixed in, low byte first, so a 2 x 8 and a 4 x 4 picture with equal bytes are
    // hashed from different input.
    for (int v : {p.width, p.height})
        for (int i = 0; i < 4; ++i) mix(std::uint8_t(v >> (8 * i)));
    for (std::uint8_t b : p.rgba) mix(b);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    char name[32];
    std::snprintf(name, sizeof name, "pic-%016llx.png", static_cast<unsigned long long>(hash));
    std::string file = (std::filesystem::path(dir) / name).string();
    // A file already there under this name is reused without being rewritten.
    if (!std::filesystem::exists(file) &&
        !stbi_write_png(file.c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4)) {
        error = cat(file, ": cannot be written");
        return false;
    }
    out = Asset{std::filesystem::absolute(file).string()};
    return true;
}

}  // namespace vw
