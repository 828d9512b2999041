/*
 * Finds components and reaches their fields by name through the type registry, for callers that do
 * not know the type at compile time. An unknown name or a field of another kind gives null from
 * the lookups and false from the setters, with nothing written.
 */
#include "vehicles/named_component.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

Component* find_component_named(Engine& engine, std::string_view type_name) {
    const TypeInfo* type = registry().find(type_name);
    if (!type) return nullptr;
    // The type must match exactly, so a component of a derived type is passed over. Among several
    // matches the first in the engine's order wins.
    for (Component* c : engine.components())
        if (c && c->alive() && &c->type() == type && c->game_object().active_in_hierarchy())
            return c;
    return nullptr;
}

namespace {
// The kind check is what makes the casts in the typed accessors below valid.
void* field_of(Component& c, std::string_view name, Kind kind) {
    const FieldInfo* f = c.type().field(name);
    if (!f || f->type->kind != kind) return nullptr;
    return field_address(c, *f);
}
}  // namespace

bool set_reference_field(Component& c, std::string_view field, GameObject* target) {
    const FieldInfo* f = c.type().field(field);
    if (!f) return false;
    void* at = field_address(c, *f);
    if (f->type->kind == Kind::ObjectRef) {
        *static_cast<Ref<GameObject>*>(at) = Ref<GameObject>(target);
        return true;
    }
    if (f->type->kind == Kind::ComponentRef) {
        // The field takes the component that ref_find picks from the target, and a null target
        // clears it. True says that the field holds references, not that a component was found.
        f->type->ref_set(at, target ? f->type->ref_find(*target) : nullptr);
        return true;
    }
    return false;
}

// The pointer leads into the component itself, so it must not be kept beyond the component's life.
bool* bool_field(Component& c, std::string_view field) {
    return static_cast<bool*>(field_of(c, field, Kind::Bool));
}
int* int_field(Component& c, std::string_view field) {
    return static_cast<int*>(field_of(c, field, Kind::Int));
}
float* float_field(Component& c, std::string_view field) {
    return static_cast<float*>(field_of(c, field, Kind::Float));
}

bool set_bool_field(Component& c, std::string_view field, bool value) {
    bool* at = bool_field(c, field);
    if (at) *at = value;
    return at != nullptr;
}

bool set_float_field(Component& c, std::string_view field, float value) {
    float* at = float_field(c, field);
    if (at) *at = value;
    return at != nullptr;
}

}  // namespace vw
