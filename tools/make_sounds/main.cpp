// Writes every clip the game plays into data/audio/ (or the folder given):
//   make_sounds [OUTPUT_DIR]
// The same program always writes the same bytes, so the committed clips are its output.
#include <cstdio>
#include <filesystem>

#include "sounds.hpp"
#include "wav_writer.hpp"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::path(VOLTWAY_DATA_DIR) / "audio";
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::size_t total = 0;
    for (const vw::sound::Sound& s : vw::sound::all_sounds()) {
        std::vector<std::uint8_t> bytes = vw::sound::wav_file(s.samples);
        fs::path file = dir / (s.name + ".wav");
        if (!vw::sound::write_file(file.string(), bytes)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", file.c_str());
            return 1;
        }
        total += bytes.size();
        std::printf("%-14s %6.2f s%s\n", s.name.c_str(),
                    double(s.samples.size()) / vw::sound::kRate, s.loop ? "  loop" : "");
    }
    std::printf("make_sounds: %.2f MB in %s\n", total / 1e6, dir.c_str());
    return 0;
}
