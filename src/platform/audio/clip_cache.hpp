#pragma once
// Clips by asset path, loaded once: "audio/coin" is data/audio/coin.wav (or .ogg). A path
// that names nothing readable is logged once, as an error naming the file, and stays
// unplayable.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/audio/clip.hpp"

namespace vw {

class AudioBackend;
class Log;

struct LoadedClip {
    AudioClip clip;
    std::uint32_t buffer = 0;  // the backend's copy
};

// "audio/low_battery" -> "low_battery": the name a clip goes by in the game.
std::string clip_name(std::string_view asset_path);
// The same name as a view into `asset_path`, for lookups that must not allocate.
std::string_view clip_stem(std::string_view asset_path);

class ClipCache {
  public:
    ClipCache(std::string data_dir, Log& log, AudioBackend& backend);
    ~ClipCache();
    ClipCache(const ClipCache&) = delete;
    ClipCache& operator=(const ClipCache&) = delete;

    // Null for an empty path and for one that failed to load.
    const LoadedClip* get(std::string_view asset_path);
    std::size_t size() const { return clips_.size(); }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unique_ptr<LoadedClip> load(std::string_view asset_path);

    std::string data_dir_;
    Log& log_;
    AudioBackend& backend_;
    // A null entry remembers a failure, so it is reported once.
    std::unordered_map<std::string, std::unique_ptr<LoadedClip>, Hash, std::equal_to<>> clips_;
};

}  // namespace vw
