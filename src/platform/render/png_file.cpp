/*
 * Checks a picture's size against its buffer, then hands it to stb_image_write.
 */
#include "platform/render/png_file.hpp"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

#include "platform/core/text.hpp"

namespace vw {

bool write_png(const std::string& path, const std::vector<std::uint8_t>& rgba, int w, int h,
               std::string& error) {
    // The cast makes the product size_t, so large pictures do not overflow int.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * h * 4) {
        error = cat("no picture to write to ", path);
        return false;
    }
    // Cleared so that an older failure's reason is not reported.
    errno = 0;
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        error = cat("cannot write ", path, errno ? cat(": ", std::strerror(errno)) : "");
        return false;
    }
    return true;
}

}  // namespace vw
