#pragma once
// One headless game shared by every input of a fuzz run: building the engine per input
// would spend the run on start-up instead of on the parser.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/host.hpp"

namespace vw::fuzz {

// A quiet host with no profile file whose log swallows every line.
Host& host();

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace vw::fuzz
