/*
 * Decodes a sprite's PNG on the first request and answers later ones from the map, failures
 * included.
 */
#include "platform/ui/sprite_cache.hpp"

#include <stb_image.h>

#include "platform/core/log.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/asset_file.hpp"

namespace vw {

const UiImage* SpriteCache::get(const Asset& sprite) {
    if (sprite.path.empty()) return nullptr;
    // A stored null is a hit too, so a failed file is neither reopened nor logged again.
    if (auto it = images_.find(sprite.path); it != images_.end()) return it->second.get();
    std::string file = asset_file(data_dir_, sprite.path, ".png");
    int w = 0, h = 0, n = 0;
    std::unique_ptr<UiImage> image;
    if (unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4)) {
        image = std::make_unique<UiImage>();
        image->id = ids_.next();
        image->width = w;
        image->height = h;
        // stb_image was asked for 4 channels, so the size ignores n; the cast comes first to keep
        // the product out of int.
        image->rgba.assign(px, px + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(px);
    } else {
        log_.error(cat("sprite \"", sprite.path, "\": cannot read ", file, " (",
                       stbi_failure_reason(), ")"));
    }
    return images_.emplace(sprite.path, std::move(image)).first->second.get();
}

}  // namespace vw
