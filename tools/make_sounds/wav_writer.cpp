/*
 * Builds a whole WAV image in memory, header first and then samples, and separately writes a byte
 * vector to disk. Numeric fields all pass through put16, low byte first, whatever the host's byte
 * order.
 */
#include "wav_writer.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace vw::sound {

namespace {
void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
void tag(std::vector<std::uint8_t>& b, const char* t) {
    // Byte by byte: g++ 12 misreads a ranged insert here as an overflow at -O3.
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(t[i]));
}
}  // namespace

std::vector<std::uint8_t> wav_file(const Samples& samples) {
    std::uint32_t data_bytes = std::uint32_t(samples.size() * 2);
    std::vector<std::uint8_t> b;
    b.reserve(44 + data_bytes);
    tag(b, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    put32(b, 36 + data_bytes);
    tag(b, "WAVE");
    tag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, kRate);
    put32(b, kRate * 2);
    put16(b, 2);
    put16(b, 16);
    tag(b, "data");
    put32(b, data_bytes);
    for (float s : samples) {
        // Clamping first keeps the result within 16 bits; -1.0 becomes -32767, stored as bytes 01
        // 80.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0);
        put16(b, std::uint32_t(std::uint16_t(std::int16_t(v))));
    }
    return b;
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open also returns false, since the stream keeps its error state through the write.
    return bool(out);
}

}  // namespace vw::sound
