/*
 * The host is built on the first call and then kept, so whatever one input changes in it, the next
 * input sees.
 */
#include "support/fuzz_host.hpp"

#include <memory>

namespace vw::fuzz {

Host& host() {
    static std::unique_ptr<Host> h = [] {
        HostOptions o;
        o.quiet = true;
        auto made = std::make_unique<Host>(o);
        made->engine().log().set_sink([](LogLevel, std::string_view) {});
        return made;
    }();
    return *h;
}

}  // namespace vw::fuzz
