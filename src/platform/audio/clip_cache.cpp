/*
 * Turns asset paths into decoded clips held for the life of the cache. get() answers from the map
 * or calls load(), which checks the path, tries the possible files, decodes the first one it can
 * read and uploads it to the backend. Failures are stored as null entries, so a bad path costs one
 * disk search and one log line.
 */
#include "platform/audio/clip_cache.hpp"

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/backend.hpp"
#include "platform/core/log.hpp"
#include "platform/core/text.hpp"

namespace vw {

namespace {

bool read_bytes(const std::string& file, std::vector<std::uint8_t>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // tellg() gives -1 on failure, which must not reach resize() as a huge unsigned size.
    if (size < 0) return false;
    in.seekg(0);
    out.resize(std::size_t(size));
    return bool(in.read(reinterpret_cast<char*>(out.data()), size));
}

// Asset paths come from scene data: keep them inside the data folder.
bool inside_data(std::string_view p) {
    // A leading slash would make the path absolute, and a zero byte would cut the name short when
    // the file is opened.
    if (p.empty() || p.front() == '/' || p.find('\\') != p.npos || p.find('\0') != p.npos)
        return false;
    // Whole path parts are compared, so "audio/../x" is refused while "take..2" is accepted.
    for (const auto& part : std::filesystem::path(p))
        if (part == "..") return false;
    return true;
}

bool ends_with(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

std::string clip_name(std::string_view asset_path) {
    return std::string(clip_stem(asset_path));
}

std::string_view clip_stem(std::string_view asset_path) {
    std::size_t slash = asset_path.rfind('/');
    std::string_view stem = slash == asset_path.npos ? asset_path : asset_path.substr(slash + 1);
    // Only these two endings are removed: "audio/coin.wav" gives "coin", but "audio/coin.v2" gives
    // "coin.v2".
    if (ends_with(stem, ".wav") || ends_with(stem, ".ogg")) stem.remove_suffix(4);
    return stem;
}

ClipCache::ClipCache(std::string data_dir, Log& log, AudioBackend& backend)
    : data_dir_(std::move(data_dir)), log_(log), backend_(backend) {}

ClipCache::~ClipCache() {
    for (auto& [path, c] : clips_)
        if (c) backend_.release(c->buffer);
}

const LoadedClip* ClipCache::get(std::string_view asset_path) {
    if (asset_path.empty()) return nullptr;
    if (auto it = clips_.find(asset_path); it != clips_.end()) return it->second.get();
    // Entries are not erased and each clip has its own allocation, so the returned pointer stays
    // valid as the map grows. Sources rely on this by keeping it between frames.
    auto [it, added] = clips_.emplace(std::string(asset_path), load(asset_path));
    return it->second.get();
}

std::unique_ptr<LoadedClip> ClipCache::load(std::string_view asset_path) {
    if (!inside_data(asset_path)) {
        log_.error(cat("audio clip \"", asset_path, "\" is not a path inside the data folder"));
        return nullptr;
    }
    std::string base = cat(data_dir_, "/", asset_path);
    // A path may name its file exactly, or leave the extension to us.
    std::vector<std::string> candidates;
    if (ends_with(asset_path, ".wav") || ends_with(asset_path, ".ogg"))
        candidates = {base};
    else
        candidates = {base + ".wav", base + ".ogg"};

    for (const std::string& file : candidates) {
        std::vector<std::uint8_t> bytes;
        // Only an unreadable file moves on to the next candidate. A .wav that opens but fails to
        // decode ends the search, even if an .ogg lies beside it.
        if (!read_bytes(file, bytes)) continue;
        auto loaded = std::make_unique<LoadedClip>();
        std::string why;
        bool ok = ends_with(file, ".ogg") ? decode_ogg(bytes, loaded->clip, why)
                                          : decode_wav(bytes, loaded->clip, why);
        if (!ok) {
            log_.error(cat(file, ": ", why));
            return nullptr;
        }
        loaded->clip.name = clip_name(asset_path);
        loaded->buffer = backend_.upload(loaded->clip);
        return loaded;
    }
    log_.error(cat("audio clip \"", asset_path, "\": no ",
                   candidates.size() == 1 ? candidates[0] : base + ".wav or .ogg"));
    return nullptr;
}

}  // namespace vw
