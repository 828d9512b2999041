#pragma once
// Test clips: WAV files written into a scratch data folder, so the tests play exactly the
// lengths they check.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace vw::test {

inline void put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
inline void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Byte by byte, like the numbers: g++ 12 at -O3 inlines a range insert into the vector's
// first (four-byte) buffer and warns that the tail copy of its other branch, which never
// runs, would write past it (-Wstringop-overflow).
inline void put_tag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(tag[i]));
}

struct WavSpec {
    int rate = 22050;
    int channels = 1;
    int bits = 16;
    unsigned format = 1;  // PCM
};

// A RIFF/WAVE image holding `data` as the sample bytes.
inline std::vector<std::uint8_t> wav_bytes(const WavSpec& s,
                                           const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> b;
    put_tag(b, "RIFF");
    put32(b, std::uint32_t(4 + 8 + 16 + 8 + data.size()));
    put_tag(b, "WAVE");
    put_tag(b, "fmt ");
    put32(b, 16);
    put16(b, s.format);
    put16(b, unsigned(s.channels));
    put32(b, std::uint32_t(s.rate));
    put32(b, std::uint32_t(s.rate * s.channels * s.bits / 8));
    put16(b, unsigned(s.channels * s.bits / 8));
    put16(b, unsigned(s.bits));
    put_tag(b, "data");
    put32(b, std::uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// A mono 16-bit sine of `seconds` at 22050 Hz.
inline std::vector<std::uint8_t> sine_wav(double seconds, double hz = 440, double amplitude = 0.5) {
    std::vector<std::uint8_t> data;
    int n = int(std::lround(seconds * 22050));
    for (int i = 0; i < n; ++i)
        put16(data, unsigned(std::int16_t(
                        std::lround(amplitude * 32767 * std::sin(2 * M_PI * hz * i / 22050.0)))) &
                        0xFFFF);
    return wav_bytes({}, data);
}

inline void write_file(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A scratch data folder with audio/half (0.5 s), audio/one (1 s) and audio/two (2 s).
class ScratchData {
  public:
    ScratchData() {
        write_file(dir_ / "audio/half.wav", sine_wav(0.5));
        write_file(dir_ / "audio/one.wav", sine_wav(1.0));
        write_file(dir_ / "audio/two.wav", sine_wav(2.0));
        std::filesystem::create_directories(dir_ / "scenes");
    }
    std::string path() const { return dir_.string(); }

  private:
    const TempDir tmp_{"vw-audio"};
    const std::filesystem::path dir_ = tmp_.path();
};

}  // namespace vw::test
