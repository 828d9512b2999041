#pragma once
// A decoded sound: 16-bit samples, interleaved when stereo. Clips come from data/<path>.wav
// (PCM, 8 or 16 bits) or data/<path>.ogg (Ogg Vorbis) and are shared through ClipCache.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vw {

struct AudioClip {
    std::string name;  // the file's stem: "audio/coin" is "coin"
    int sample_rate = 0;
    int channels = 0;  // 1 or 2
    std::vector<std::int16_t> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
    // Seconds at pitch 1.
    double length() const { return sample_rate > 0 ? double(frames()) / sample_rate : 0.0; }
};

// Both fill `out` (except its name) and return true, or return false with the reason in
// `error` ("24-bit samples are not supported").
bool decode_wav(std::span<const std::uint8_t> bytes, AudioClip& out, std::string& error);
bool decode_ogg(std::span<const std::uint8_t> bytes, AudioClip& out, std::string& error);

}  // namespace vw
