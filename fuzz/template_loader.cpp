// Template files, the other half of the data: the same promise as scenes.
#include <string>
#include <vector>

#include "platform/core/scene_loader.hpp"
#include "support/fuzz_host.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vw::SceneLoader& loader = vw::fuzz::host().engine().loader();
    std::vector<std::string> errors;
    auto prefab =
        loader.parse_template_text(vw::fuzz::text(data, size), "Fuzz/Template.json", errors);
    if (!prefab && errors.empty()) __builtin_trap();
    return 0;
}
