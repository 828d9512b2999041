// Runs a fuzz target over every file of the folders (or files) named on the command line,
// so that `make test` replays the corpora, found crashers included, without libFuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// A target need not define this hook: the weak symbol is then null, which is why main tests it
// before the call.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fs = std::filesystem;

namespace {

// False means only that the file could not be opened. The target's return value is ignored,
// because a broken promise traps and ends the whole process.
bool replay(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "replay: %s cannot be read\n", file.c_str());
        return false;
    }
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::size_t files = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        fs::path p = argv[i];
        std::error_code ec;
        // With ec passed, a missing path is simply not a directory; it falls to the else branch,
        // where replay reports it and the exit code becomes 1.
        if (fs::is_directory(p, ec)) {
            std::vector<fs::path> inputs;
            for (const auto& e : fs::recursive_directory_iterator(p))
                if (e.is_regular_file()) inputs.push_back(e.path());
            // Directory iteration has no fixed order; sorting makes each replay run the same
            // sequence.
            std::sort(inputs.begin(), inputs.end());
            // replay(f) stands left of && so that it still runs after an earlier file has failed.
            for (const fs::path& f : inputs) ok = replay(f) && ok, ++files;
        } else {
            ok = replay(p) && ok;
            ++files;
        }
    }
    if (files == 0) {
        std::fprintf(stderr, "replay: no inputs (an empty corpus tests nothing)\n");
        return 1;
    }
    std::printf("replay: %zu input(s) ran clean\n", files);
    return ok ? 0 : 1;
}
