/*
 * Turns the command line into options and runs them; a parse error prints the usage and exits with
 * 2.
 */
#include <cstdio>

#include "app/options.hpp"
#include "app/runner.hpp"

int main(int argc, char** argv) {
    vw::ParseResult r = vw::parse_options(argc, argv);
    if (!r.error.empty()) {
        std::fprintf(stderr, "voltway: %s\n%s", r.error.c_str(), vw::usage());
        return 2;
    }
    return vw::run(r.options);
}
