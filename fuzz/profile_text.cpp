// Text read back from the profile: the stored reward time and the chosen scene name. A
// profile edited by hand or written by a broken build must never crash the game or reach
// outside the data folder.
#include <string>

#include "platform/core/engine.hpp"
#include "state/profile.hpp"
#include "state/profile_keys.hpp"
#include "support/fuzz_host.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string s = vw::fuzz::text(data, size);
    auto t = vw::profile::parse_stored_time(s);
    // Whatever parses survives a write and a read back.
    if (t && vw::profile::parse_stored_time(vw::profile::format_stored_time(*t)) != t)
        __builtin_trap();
    (void)vw::profile::high_score_key(s);
    (void)vw::fuzz::host().engine().scene_exists(s);
    return 0;
}
