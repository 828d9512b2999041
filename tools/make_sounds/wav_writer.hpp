#pragma once
// 16-bit mono PCM WAV, the format the game's clip loader reads.
#include <cstdint>
#include <string>
#include <vector>

#include "synth.hpp"

namespace vw::sound {

// Rounds to 16 bits (clamped); the same samples always give the same bytes.
std::vector<std::uint8_t> wav_file(const Samples& samples);
bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace vw::sound
