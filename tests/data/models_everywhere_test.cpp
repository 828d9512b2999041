// The shipped data draws every object the player meets from its model: vehicles, traffic,
// the arena's cars, pick-ups and the props of the maps. Boxes and other primitives stay only
// for ground and terrain (flat or walkable pieces with colliders), see-through effects (a
// spinning rotor's blur, a head light's shaft) and the arena's name tags.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kData = fs::path(VOLTWAY_DATA_DIR);

// Terrain the maps draw as shaped ground, and the free rides' edge walls, by object name (or
// its start). Solids one can stand on (the free rides' platforms, the island's hills and the
// pads' pillars) are not terrain: they have models.
bool is_terrain(const std::string& name) {
    static const char* const kTerrain[] = {"Ground", "Scenery",    "Streets",        "Backdrop",
                                           "Pit ",   "WaterLevel", "Floor",          "Walls",
                                           "Ring",   "Turntable",  "Prize Platform", "Wall "};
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

// Calls fn(file, object) for the top objects of every shipped scene and template the game
// plays (not the benchmark's and the tests' own); returns how many files it read.
template <typename Fn>
int for_each_shipped(Fn fn) {
    int files = 0;
    for (const char* dir : {"scenes", "resources"})
        for (const auto& e : fs::recursive_directory_iterator(kData / dir)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            const std::string rel = fs::relative(e.path(), kData).generic_string();
            if (rel.find("Bench") != std::string::npos || rel.find("Test") != std::string::npos)
                continue;
            std::ifstream in(e.path());
            const json j = json::parse(in, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << rel;
            ++files;
            if (j.contains("objects"))
                for (const json& o : j["objects"]) fn(rel, o);
            else
                fn(rel, j);
        }
    return files;
}

std::string listed(std::vector<std::string> items) {
    std::sort(items.begin(), items.end());
    std::string list;
    for (const std::string& b : items) list += "\n  " + b;
    return list;
}

TEST(ShippedData, DrawsNoBoxWhereAnObjectShouldHaveAModel) {
    std::vector<std::string> boxes;
    const int files =
        for_each_shipped([&](const std::string& rel, const json& o) { walk(o, rel, boxes); });
    EXPECT_GT(files, 50);
    EXPECT_TRUE(boxes.empty()) << "drawn with primitives, not a model:" << listed(boxes);
}

// Counts the renderers marked as detail below `o`, and lists those that are more than
// decoration: an object with anything but its model, or with a collider below it, would
// leave a pick-up unseen or an invisible wall on the low quality level.
void walk_details(const json& o, const std::string& where, int& details,
                  std::vector<std::string>& wrong) {
    if (!o.is_object()) return;
    const std::string path = where + "/" + o.value("name", "?");
    bool detail = false;
    if (o.contains("components") && o["components"].is_array())
        for (const json& c : o["components"])
            if (c.is_object() && c.value("type", "") == "ModelRenderer" && c.value("detail", false))
                detail = true;
    if (detail) {
        ++details;
        const std::string text = o.dump();
        if (o["components"].size() != 1 || text.find("Collider") != std::string::npos)
            wrong.push_back(path);
    }
    if (o.contains("children") && o["children"].is_array())
        for (const json& c : o["children"]) walk_details(c, path, details, wrong);
}

TEST(ShippedData, EveryDressedMapHasPropsTheLowLevelLeavesOutAndNothingElse) {
    std::map<std::string, int> details;
    std::vector<std::string> wrong;
    for_each_shipped(
        [&](const std::string& rel, const json& o) { walk_details(o, rel, details[rel], wrong); });
    for (const char* map : {"Town_Highway", "Village_Highway", "Desert_Highway", "Jungle_Highway",
                            "Town_FreeRide", "Village_FreeRide", "Helicopter"})
        EXPECT_GT(details[std::string("scenes/") + map + ".json"], 0) << map;
    EXPECT_TRUE(wrong.empty()) << "marked as detail but more than decoration:" << listed(wrong);
}

}  // namespace
