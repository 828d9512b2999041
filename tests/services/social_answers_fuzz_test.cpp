// The social answers' fuzz target, run over its seed corpus and over generated answers
// that are too deep, too large or mangled, so that every test run covers it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// The target itself, built into this test program.
#include "../../fuzz/social_answers.cpp"

namespace vw {
namespace {

namespace fs = std::filesystem;

int feed(const std::string& input) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()),
                                  input.size());
}

std::vector<std::string> corpus() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(fs::path(VOLTWAY_DATA_DIR) / ".." / "fuzz" /
                                                "corpus" / "social_answers")) {
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        out.push_back(s.str());
    }
    return out;
}

TEST(SocialAnswersFuzz, EverySeedRunsThrough) {
    const std::vector<std::string> seeds = corpus();
    ASSERT_GE(seeds.size(), 10u);
    for (const std::string& s : seeds) EXPECT_EQ(feed(s), 0);
}

TEST(SocialAnswersFuzz, DeepHugeAndMangledAnswersRunThrough) {
    std::vector<std::string> inputs = {
        std::string(1 << 20, '['),  // deep, never closed
        "{\"data\":" + std::string(300000, '[') + std::string(300000, ']') + "}",
        "{\"data\":[" + std::string((1 << 20) + 16, ' ') + "]}",         // over the size limit
        "{\"data\":[{\"name\":\"" + std::string(900000, 'x') + "\"}]}",  // one huge name
    };
    // Truncations and byte flips of every seed, from a fixed seed so a failure repeats.
    std::mt19937 rng(4711);
    for (const std::string& s : corpus()) {
        if (s.size() > 4096) continue;
        for (int i = 0; i < 12 && !s.empty(); ++i) {
            std::string m = s;
            if (i % 3 == 0)
                m.resize(rng() % m.size());
            else
                m[rng() % m.size()] = static_cast<char>(rng());
            inputs.push_back(m);
        }
    }
    for (const std::string& in : inputs) EXPECT_EQ(feed(in), 0);
}

}  // namespace
}  // namespace vw
