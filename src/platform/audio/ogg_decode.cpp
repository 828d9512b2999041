// Ogg Vorbis through stb_vorbis (Debian's libstb carries the implementation).
#include <cstdlib>
#include <limits>

#include "platform/audio/clip.hpp"
#include "platform/core/text.hpp"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace vw {

// stb_vorbis allocates pcm with malloc, so each return after the decode frees it. `out` is written
// only once the stream is accepted.
bool decode_ogg(std::span<const std::uint8_t> bytes, AudioClip& out, std::string& error) {
    // The decoder takes its length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > std::size_t(std::numeric_limits<int>::max())) {
        error = "file too large";
        return false;
    }
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &pcm);
    if (frames < 0 || !pcm) {
        std::free(pcm);
        error = "not a readable Ogg Vorbis stream";
        return false;
    }
    if (channels != 1 && channels != 2) {
        std::free(pcm);
        error = cat(channels, " channels are not supported (1 or 2)");
        return false;
    }
    out.channels = channels;
    out.sample_rate = rate;
    // frames counts samples per channel: 1000 stereo frames are 2000 values to copy.
    out.samples.assign(pcm, pcm + std::size_t(frames) * channels);
    std::free(pcm);
    return true;
}

}  // namespace vw
