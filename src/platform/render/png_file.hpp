#pragma once
// PNG files of pictures in memory (RGBA, rows from the top).
#include <cstdint>
#include <string>
#include <vector>

namespace vw {

bool write_png(const std::string& path, const std::vector<std::uint8_t>& rgba, int width,
               int height, std::string& error);

}  // namespace vw
