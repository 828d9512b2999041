// Scene files: any text must come back as a scene or as errors naming the file, never a crash.
#include <string>
#include <vector>

#include "platform/core/scene_loader.hpp"
#include "support/fuzz_host.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vw::SceneLoader& loader = vw::fuzz::host().engine().loader();
    std::vector<std::string> errors;
    auto scene = loader.parse_scene_text(vw::fuzz::text(data, size), "fuzz.json", errors);
    // A scene that parsed cleanly carries no errors, and a rejected one says why.
    if (!scene && errors.empty()) __builtin_trap();
    return 0;
}
