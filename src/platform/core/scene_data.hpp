#pragma once
// Parsed and checked scene and template data, ready to be instantiated any number of
// times. Only the engine layer sees this (it holds JSON values).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

struct FieldAssign {
    const FieldInfo* field = nullptr;
    nlohmann::json value;
    std::string base;  // object path that {"ref": ...} paths in `value` are relative to
    std::string file;  // where the value was written, for messages
};

struct ComponentDesc {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldAssign> fields;
};

struct NodeDesc {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{};
    Quat rotation{};
    Vec3 scale = Vec3::one();
    int parent = -1;   // index of the parent node; parents come before children
    std::string path;  // from the scene's roots, or relative to a template's root ("")
    std::vector<ComponentDesc> components;
};

struct PrefabData {
    std::string file;
    std::vector<NodeDesc> nodes;
    std::unordered_map<std::string, int> by_path;
};

}  // namespace vw
