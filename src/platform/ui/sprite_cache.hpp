#pragma once
// Pictures by asset path ({"asset": "textures/gas_pedal"}: data/textures/gas_pedal.png),
// read once and kept for the life of the UI, so a drawn sprite is never read twice.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/values.hpp"
#include "platform/ui/draw_list.hpp"
#include "platform/ui/image_ids.hpp"

namespace vw {

class Log;

class SpriteCache {
  public:
    SpriteCache(std::string data_dir, Log& log, UiImageIds& ids)
        : data_dir_(std::move(data_dir)), log_(log), ids_(ids) {}

    // Null for no sprite, and (logged once) for a picture that cannot be read.
    const UiImage* get(const Asset& sprite);

  private:
    std::string data_dir_;
    Log& log_;
    UiImageIds& ids_;
    std::unordered_map<std::string, std::unique_ptr<UiImage>> images_;  // null: failed
};

}  // namespace vw
