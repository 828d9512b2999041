// The shipped data draws every object the player meets from its model: vehicles, traffic,
// the arena's cars, pick-ups and the props of the maps. Boxes and other primitives stay only
// for ground and terrain (flat or walkable pieces with colliders), see-through effects (a
// spinning rotor's blur, a head light's shaft) and the arena's name tags.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kData = fs::path(VOLTWAY_DATA_DIR);

// Terrain the maps draw as shaped ground, and the free rides' edge walls, by object name (or
// its start).
bool is_terrain(const std::string& name) {
    static const char* const kTerrain[] = {"Ground",     "Scenery", "Streets",        "Deck",
                                           "Backdrop",   "Pit ",    "Tier ",          "Pillar",
                                           "WaterLevel", "Floor",   "Walls",          "Ring",
                                           "Turntable",  "Tower",   "Prize Platform", "Wall "};
    for (const char* t : kTerrain)
        if (name.rfind(t, 0) == 0) return true;
    return false;
}

bool is_effect(const json& renderer, const std::string& name) {
    if (name == "Name Tag") return true;
    // See-through: a blur or a beam, not a body.
    const json* m = renderer.contains("material") ? &renderer["material"] : nullptr;
    return m && m->contains("color") && (*m)["color"].is_array() && (*m)["color"].size() == 4 &&
           (*m)["color"][3].get<double>() < 1.0;
}

void walk(const json& o, const std::string& file, std::vector<std::string>& boxes) {
    if (!o.is_object()) return;
    const std::string name = o.value("name", "?");
    if (o.contains("components") && o["components"].is_array())
        for (const json& c : o["components"])
            if (c.is_object() && c.value("type", "") == "MeshRenderer" && !is_terrain(name) &&
                !is_effect(c, name))
                boxes.push_back(file + ": " + name);
    if (o.contains("children") && o["children"].is_array())
        for (const json& c : o["children"]) walk(c, file, boxes);
}

TEST(ShippedData, DrawsNoBoxWhereAnObjectShouldHaveAModel) {
    std::vector<std::string> boxes;
    int files = 0;
    for (const char* dir : {"scenes", "resources"})
        for (const auto& e : fs::recursive_directory_iterator(kData / dir)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            const std::string rel = fs::relative(e.path(), kData).generic_string();
            // The benchmark's and the tests' own scenes are not played.
            if (rel.find("Bench") != std::string::npos || rel.find("Test") != std::string::npos)
                continue;
            std::ifstream in(e.path());
            const json j = json::parse(in, nullptr, false);
            ASSERT_FALSE(j.is_discarded()) << rel;
            ++files;
            if (j.contains("objects"))
                for (const json& o : j["objects"]) walk(o, rel, boxes);
            else
                walk(j, rel, boxes);
        }
    EXPECT_GT(files, 50);
    std::sort(boxes.begin(), boxes.end());
    std::string list;
    for (const std::string& b : boxes) list += "\n  " + b;
    EXPECT_TRUE(boxes.empty()) << "drawn with primitives, not a model:" << list;
}

}  // namespace
