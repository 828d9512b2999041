#pragma once
// Reading field values from scene data and writing them back out (the dump), driven by the
// registry's type descriptions.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/reflect.hpp"

namespace vw {

class LayerTable;
class SceneLoader;

struct ApplyContext {
    // Resolves {"ref": path} (already joined with the assignment's base). Returns the
    // object, or nullptr with `error` set. In check mode, `check_ref` is used instead.
    std::function<GameObject*(const std::string& path, std::string& error)> resolve;
    // Check mode: validates that a path names an object with a component the field
    // accepts (or any object when `desc` is an object reference).
    std::function<bool(const std::string& path, const TypeDesc& desc, std::string& error)>
        check_ref;
    std::function<Prefab(const std::string& path, std::string& error)> load_template;
    const LayerTable* layers = nullptr;
    std::string base;
};

// Writes `value` into the field at `dst`. On failure returns false and sets `error` to a
// message that begins with the position inside the value ("[3]: ...", ".speed: ...").
bool apply_json(const TypeDesc& desc, void* dst, const nlohmann::json& value, ApplyContext& ctx,
                std::string& error);

// Numbers in `value`, a value data gave `field`, outside the field's range or the ranges of
// the fields of structures inside it, each as "[2].grip: 1.5 is outside 0..1 s" (the
// position inside the value first, as apply_json's errors).
void range_problems(const FieldInfo& field, const nlohmann::json& value,
                    std::vector<std::string>& problems);

// The field's value as JSON; references become object paths (or null).
nlohmann::json field_to_json(const TypeDesc& desc, const void* src, const LayerTable& layers);

// Calls `fn` with every Ref inside the field (through lists and structures).
void walk_refs(const TypeDesc& desc, void* value,
               const std::function<void(const TypeDesc& ref_desc, void* ref)>& fn);

std::string join_path(const std::string& base, const std::string& rel);

}  // namespace vw
