// RIFF/WAVE reader for the PCM files the game ships: 8-bit unsigned or 16-bit signed
// samples, mono or stereo, plain or "extensible" headers. Anything else is refused with a
// reason rather than played as noise.
#include <cstring>

#include "platform/audio/clip.hpp"
#include "platform/core/text.hpp"

namespace vw {

namespace {

// Little-endian and built byte by byte, so it depends on neither alignment nor the host's byte
// order. The caller must have checked that four bytes are there.
std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t u16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

// Walks the chunks once and returns at the first data chunk, so the format chunk has to come
// before it. On false, `error` holds the reason and `out` is untouched, since it is written only
// after the checks have passed.
bool decode_wav(std::span<const std::uint8_t> bytes, AudioClip& out, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool have_format = false;
    int channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        std::uint32_t size = u32(chunk + 4);
        std::size_t body = pos + 8;
        std::size_t available = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) {
                error = "truncated format chunk";
                return false;
            }
            const std::uint8_t* f = bytes.data() + body;
            std::uint16_t format = u16(f);
            // An extensible header keeps the real code in the first two bytes of its sub-format,
            // at offset 24, so the body must reach 26 bytes.
            if (format == kFormatExtensible && size >= 26) format = u16(f + 24);  // sub-format
            if (format != kFormatPcm) {
                error = cat("format ", format, " is not PCM");
                return false;
            }
            channels = u16(f + 2);
            rate = u32(f + 4);
            bits = u16(f + 14);
            if (channels != 1 && channels != 2) {
                error = cat(channels, " channels are not supported (1 or 2)");
                return false;
            }
            // This also protects the arithmetic below: a depth under 8 would make frame_bytes 0,
            // and the remainder would divide by zero.
            if (bits != 8 && bits != 16) {
                error = cat(bits, "-bit samples are not supported (8 or 16)");
                return false;
            }
            if (rate < 1000 || rate > 192000) {
                error = cat("sample rate ", rate, " is out of range");
                return false;
            }
            have_format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!have_format) {
                error = "data chunk before the format chunk";
                return false;
            }
            // Writers that stream sometimes leave the size unset; take what is there.
            std::size_t n = size <= available ? size : available;
            const std::uint8_t* d = bytes.data() + body;
            std::size_t frame_bytes = std::size_t(channels) * (bits / 8);
            // Drops a frame cut off at the end: 1003 bytes of 16-bit stereo, at 4 bytes a frame,
            // become 1000, which gives 500 samples or 250 frames.
            n -= n % frame_bytes;
            out.channels = channels;
            out.sample_rate = int(rate);
            out.samples.resize(n / (bits / 8));
            // Both widths end up as signed 16-bit. 8-bit data is centred on 128: 128 becomes 0, 0
            // becomes -32768 and 255 becomes 32512.
            if (bits == 16)
                for (std::size_t i = 0; i < out.samples.size(); ++i)
                    out.samples[i] = std::int16_t(u16(d + 2 * i));
            else
                for (std::size_t i = 0; i < out.samples.size(); ++i)
                    out.samples[i] = std::int16_t((int(d[i]) - 128) * 256);
            return true;
        }
        // Chunks are padded to an even size.
        std::size_t next = body + std::size_t(size) + (size & 1u);
        // Where std::size_t is 32 bits wide, a huge size can wrap the sum; stopping when `next`
        // does not advance rules out an endless loop.
        if (next <= pos) break;
        pos = next;
    }
    error = have_format ? "no data chunk" : "no format chunk";
    return false;
}

}  // namespace vw
