// Input scripts come from players' bug reports: any text is a script or one clear error.
#include <string>

#include "app/input_script.hpp"
#include "support/fuzz_host.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vw::InputScript script;
    std::string error;
    if (!script.parse(vw::fuzz::text(data, size), "fuzz.json", error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    // Feeding a parsed script into a live game must not crash either, whatever it clicks.
    vw::Host& host = vw::fuzz::host();
    host.input().clear();
    for (int i = 0; i < 4 && !script.finished(); ++i) script.feed(host);
    host.input().clear();
    return 0;
}
