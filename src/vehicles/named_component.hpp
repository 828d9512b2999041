#pragma once
// Reaching scene components by their registered type name: the spawner wires pools and
// mode controllers that not every scene (or every build) has, so it finds them through the
// registry instead of naming their classes.
#include <string_view>

namespace vw {

class Component;
class Engine;
class GameObject;

// The first live component of that type on an active object, or null.
Component* find_component_named(Engine& engine, std::string_view type_name);
// Points an object field, or a component field (that object's component of the field's
// type), at `target`. False when the component has no such reference field.
bool set_reference_field(Component& c, std::string_view field, GameObject* target);
// A field of that name and kind, or null.
bool* bool_field(Component& c, std::string_view field);
int* int_field(Component& c, std::string_view field);
float* float_field(Component& c, std::string_view field);
// Sets a bool or float field; false when the component has no field of that name and kind.
bool set_bool_field(Component& c, std::string_view field, bool value);
bool set_float_field(Component& c, std::string_view field, float value);

}  // namespace vw
