// The sound generator: the same output every run, and data/audio/ is what it makes now
// (a change to a sound without regenerating the files shows up here).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "sounds.hpp"
#include "wav_writer.hpp"

namespace vw::sound {
namespace {

std::vector<std::uint8_t> read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MakeSounds, SameBytesEveryRunAndTheCommittedClipsAreItsOutput) {
    std::vector<Sound> first = all_sounds(), second = all_sounds();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(first[i].name);
        std::vector<std::uint8_t> made = wav_file(first[i].samples);
        ASSERT_EQ(made, wav_file(second[i].samples));

        std::vector<std::uint8_t> committed =
            read(VOLTWAY_DATA_DIR "/audio/" + first[i].name + ".wav");
        ASSERT_EQ(committed.size(), made.size()) << "run make_sounds and commit data/audio/";
        // Header alike; samples alike to a step or two (another libm may round differently).
        ASSERT_TRUE(std::equal(made.begin(), made.begin() + 44, committed.begin()));
        int worst = 0;
        for (std::size_t b = 44; b + 1 < made.size(); b += 2) {
            int m = std::int16_t(made[b] | made[b + 1] << 8);
            int c = std::int16_t(committed[b] | committed[b + 1] << 8);
            worst = std::max(worst, std::abs(m - c));
        }
        EXPECT_LE(worst, 2) << "run make_sounds and commit data/audio/";
    }
}

}  // namespace
}  // namespace vw::sound
