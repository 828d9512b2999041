#pragma once
// Shared pieces of the engine core tests: a trace that probe components write their hooks
// into (so a test can read the order things ran in), and a data folder of a test's own for
// scenes and templates read from disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/host.hpp"
#include "platform/core/component.hpp"
#include "support/temp_dir.hpp"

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
        std::filesystem::create_directories(root() + "/scenes");
        std::filesystem::create_directories(root() + "/resources");
        write("layers.json", R"({ "layers": { "8": "Vehicle", "9": "TrafficCar" } })");
    }

    const std::string& root() const { return dir_.path(); }
    void write(const std::string& relative, std::string_view text) const {
        std::filesystem::path p = dir_.file(relative);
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
        o.data_dir = root();
        o.quiet = true;
        return o;
    }

  private:
    TempDir dir_{"vw-core"};
};

}  // namespace vw::test
