#pragma once
// Shared pieces of the engine core tests: a trace that probe components write their hooks
// into (so a test can read the order things ran in), and a data folder of a test's own for
// scenes and templates read from disk.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/host.hpp"
#include "platform/core/component.hpp"

namespace vw::test {

// Lines like "Car.start", in the order they were written. Probes are made by the registry's
// factory, so they cannot be handed a trace; they all write to this one.
inline std::vector<std::string>& trace() {
    static std::vector<std::string> lines;
    return lines;
}
inline void note(const Component& c, std::string_view what) {
    trace().push_back(c.game_object().name() + "." + std::string(what));
}

// A fresh data/ with scenes/ and resources/, removed again with the object.
class TempData {
  public:
    TempData() {
        std::string pattern = testing::TempDir() + "vw_core_XXXXXX";
        if (::mkdtemp(pattern.data())) root_ = pattern;
        EXPECT_FALSE(root_.empty()) << "mkdtemp failed";
        std::filesystem::create_directories(root_ + "/scenes");
        std::filesystem::create_directories(root_ + "/resources");
        write("layers.json", R"({ "layers": { "8": "Vehicle", "9": "TrafficCar" } })");
    }
    ~TempData() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempData(const TempData&) = delete;
    TempData& operator=(const TempData&) = delete;

    const std::string& root() const { return root_; }
    void write(const std::string& relative, std::string_view text) const {
        std::filesystem::path p = root_ + "/" + relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    void scene(const std::string& name, std::string_view text) const {
        write("scenes/" + name + ".json", text);
    }
    void resource(const std::string& path, std::string_view text) const {
        write("resources/" + path + ".json", text);
    }
    HostOptions options() const {
        HostOptions o;
        o.data_dir = root_;
        o.quiet = true;
        return o;
    }

  private:
    std::string root_;
};

}  // namespace vw::test
