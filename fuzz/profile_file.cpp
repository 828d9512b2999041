// The profile database itself, as bytes: a damaged file is moved aside and the game starts
// afresh, a usable one (whatever shape its prefs table has) opens and takes a write; neither
// may crash. The image is vetted in memory, exactly as a file is after its log is applied:
// through a file every input costs an fsync and a writer thread, and the fuzzer crawled.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/store/profile_db.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<vw::store::Row> rows;
    std::string why;
    if (vw::store::ProfileDb::vet_image(data, size, rows, why)) {
        // Whatever opened must have taken the write and give it back.
        bool found = false;
        for (const vw::store::Row& r : rows)
            if (const auto* n = std::get_if<std::int32_t>(&r.value); n && r.key == "PlayerCoins")
                found = *n == 7;
        if (!found) __builtin_trap();
    } else if (why.empty()) {
        __builtin_trap();  // a refusal says why
    }
    return 0;
}
