#pragma once
// The registry of component and structure types: name, factory, fields and named
// operations. One registry serves the scene loader, template copies, button bindings,
// named messages and the runner's dump. Each type registers itself once, in its own .cpp:
//
//   VW_COMPONENT(TrafficPooling) {
//       t.field("trafficCars", &TrafficPooling::trafficCars);
//       t.field("distance", &TrafficPooling::distance).unit("m").range(0, 1e5);
//       t.field("pooledObjects", &TrafficPooling::pooledObjects).state();
//       t.op("Initializing", &TrafficPooling::Initializing);
//   }
//
// A field is a setting (scene and template data give it) unless it is marked as state: the
// component's own run-time value, which the dump shows and copies carry, but which data may
// not set (the loader refuses it, naming the field). A numeric setting may carry a unit and
// a range; the data check reports values outside the range.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"
#include "platform/core/values.hpp"

namespace vw {

enum class Kind {
    Bool,
    Int,
    Float,
    Double,
    String,
    Enum,
    Vec2,
    Vec3,
    Quat,
    Color,
    ObjectRef,
    ComponentRef,
    Prefab,
    Asset,
    Curve,
    LayerMask,
    Array,
    Struct
};
const char* kind_name(Kind k);

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    const std::string* name_of(int value) const;
    const int* value_of(std::string_view name) const;
};
// Parses "a, b = 4, c" into names with values (c is 5), as an enum declaration counts.
EnumInfo parse_enum_info(std::string name, std::string_view declaration);

struct TypeInfo;

// How a field's C++ type is read, written, copied and walked.
struct TypeDesc {
    Kind kind;
    const char* cpp_name = "";
    void (*copy)(void* dst, const void* src) = nullptr;
    // Enum
    const EnumInfo* (*enum_info)() = nullptr;
    // Struct
    const TypeInfo* (*struct_info)() = nullptr;
    // Array (std::vector<element>)
    const TypeDesc* (*element)() = nullptr;
    std::size_t (*array_size)(const void*) = nullptr;
    void (*array_resize)(void*, std::size_t) = nullptr;
    void* (*array_at)(void*, std::size_t) = nullptr;
    // ComponentRef (Ref<T>): the T on an object, and reading/writing the Ref
    Component* (*ref_find)(const GameObject&) = nullptr;
    bool (*ref_accepts)(const Component&) = nullptr;
    const char* ref_target = "";
    void (*ref_set)(void* field, Component*) = nullptr;
    Component* (*ref_get)(const void* field) = nullptr;
};

// The values a numeric field (or each number of a numeric list) is meant to take, both ends
// included.
struct FieldRange {
    double min = 0, max = 0;
};

struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    std::function<void*(void* owner)> access;
    bool state = false;               // run-time state: dumped and copied, refused in data
    std::string unit;                 // "s", "speed units", "degrees"; empty when unitless
    std::optional<FieldRange> range;  // numbers in data outside it are reported by the check
};

enum class ArgKind { None, Int, Float, Bool, String, Object };

// The argument of a named operation: a button's bound value or a message's parameter.
struct OpArg {
    ArgKind kind = ArgKind::None;
    double number = 0;
    std::string text;
    Ref<GameObject> object;

    static OpArg none() { return {}; }
    static OpArg of(double v) { return {ArgKind::Float, v, {}, {}}; }
    static OpArg of_text(std::string s) { return {ArgKind::String, 0, std::move(s), {}}; }
    static OpArg of_object(GameObject* o) { return {ArgKind::Object, 0, {}, Ref<GameObject>(o)}; }
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* self, const OpArg&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index cpp_type = typeid(void);
    bool is_component = false;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::function<std::unique_ptr<Component>()> create;  // components only
    void* (*self)(Component*) = nullptr;                 // base to most-derived, for field access
    void* (*struct_new)() = nullptr;                     // structures: scratch instances for checks
    void (*struct_delete)(void*) = nullptr;
    // Rules on the values a component gets from data that no field type says (a price is
    // not negative, a pool has somewhere to put things). Each problem found is added as
    // "field: what is wrong"; the loader names the file and object. References are not
    // resolved when it runs, only counted.
    std::function<void(const Component&, std::vector<std::string>& problems)> check;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
};

class TypeRegistry {
  public:
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index t) const;
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }
    TypeInfo& add(std::unique_ptr<TypeInfo> info);
    void add_enum(std::type_index t, EnumInfo info);
    const EnumInfo* find_enum(std::type_index t) const;

  private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::vector<std::pair<std::type_index, std::unique_ptr<EnumInfo>>> enums_;
};

// Filled by static registration before main() and read-only afterwards.
TypeRegistry& registry();

template <class T>
const TypeInfo& type_of() {
    static const TypeInfo* info = registry().find(std::type_index(typeid(T)));
    return *info;
}

// ---- Field type descriptions --------------------------------------------------------

template <class T>
struct is_vector : std::false_type {};
template <class T>
struct is_vector<std::vector<T>> : std::true_type {};
template <class T>
struct is_ref : std::false_type {};
template <class T>
struct is_ref<Ref<T>> : std::true_type {};

template <class T>
const TypeDesc& desc_of();

namespace detail {
template <class T>
constexpr Kind kind_of() {
    if constexpr (std::is_same_v<T, bool>)
        return Kind::Bool;
    else if constexpr (std::is_same_v<T, int>)
        return Kind::Int;
    else if constexpr (std::is_same_v<T, float>)
        return Kind::Float;
    else if constexpr (std::is_same_v<T, double>)
        return Kind::Double;
    else if constexpr (std::is_same_v<T, std::string>)
        return Kind::String;
    else if constexpr (std::is_enum_v<T>)
        return Kind::Enum;
    else if constexpr (std::is_same_v<T, Vec2>)
        return Kind::Vec2;
    else if constexpr (std::is_same_v<T, Vec3>)
        return Kind::Vec3;
    else if constexpr (std::is_same_v<T, Quat>)
        return Kind::Quat;
    else if constexpr (std::is_same_v<T, Color>)
        return Kind::Color;
    else if constexpr (std::is_same_v<T, Ref<GameObject>>)
        return Kind::ObjectRef;
    else if constexpr (is_ref<T>::value)
        return Kind::ComponentRef;
    else if constexpr (std::is_same_v<T, Prefab>)
        return Kind::Prefab;
    else if constexpr (std::is_same_v<T, Asset>)
        return Kind::Asset;
    else if constexpr (std::is_same_v<T, Curve>)
        return Kind::Curve;
    else if constexpr (std::is_same_v<T, LayerMask>)
        return Kind::LayerMask;
    else if constexpr (is_vector<T>::value)
        return Kind::Array;
    else
        return Kind::Struct;
}

template <class T>
TypeDesc make_desc() {
    TypeDesc d{kind_of<T>()};
    d.cpp_name = typeid(T).name();
    d.copy = [](void* dst, const void* src) {
        *static_cast<T*>(dst) = *static_cast<const T*>(src);
    };
    if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == sizeof(int), "reflected enums are int-sized");
        d.enum_info = [] { return registry().find_enum(std::type_index(typeid(T))); };
    } else if constexpr (is_vector<T>::value) {
        using E = typename T::value_type;
        static_assert(!std::is_same_v<E, bool>, "use std::vector<int> for flags");
        d.element = [] { return &desc_of<E>(); };
        d.array_size = [](const void* a) { return static_cast<const T*>(a)->size(); };
        d.array_resize = [](void* a, std::size_t n) { static_cast<T*>(a)->resize(n); };
        d.array_at = [](void* a, std::size_t i) -> void* { return &(*static_cast<T*>(a))[i]; };
    } else if constexpr (is_ref<T>::value && !std::is_same_v<T, Ref<GameObject>>) {
        using C = std::remove_pointer_t<decltype(std::declval<T>().get())>;
        d.ref_find = [](const GameObject& g) -> Component* { return g.get_component<C>(); };
        d.ref_accepts = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
        d.ref_target = typeid(C).name();
        d.ref_set = [](void* f, Component* c) { *static_cast<T*>(f) = T(dynamic_cast<C*>(c)); };
        d.ref_get = [](const void* f) -> Component* { return static_cast<const T*>(f)->get(); };
    } else if constexpr (kind_of<T>() == Kind::Struct) {
        d.struct_info = [] { return registry().find(std::type_index(typeid(T))); };
    }
    return d;
}
}  // namespace detail

template <class T>
const TypeDesc& desc_of() {
    static const TypeDesc d = detail::make_desc<T>();
    return d;
}

// ---- Registration ---------------------------------------------------------------------

template <class F>
constexpr bool is_numeric_field_v = std::is_arithmetic_v<F> && !std::is_same_v<F, bool>;
template <class F>
constexpr bool is_numeric_list_v = false;
template <class E>
constexpr bool is_numeric_list_v<std::vector<E>> = is_numeric_field_v<E>;

// What one registered field is beyond its name and type; returned by TypeBuilder::field.
template <class F>
class FieldBuilder {
  public:
    explicit FieldBuilder(FieldInfo& info) : info_(info) {}

    // The component works this value out while it runs (or is handed it by another
    // component): data that sets it would be overwritten or misread.
    FieldBuilder& state() {
        info_.state = true;
        return *this;
    }
    FieldBuilder& unit(const char* unit) {
        info_.unit = unit;
        return *this;
    }
    FieldBuilder& range(double min,
                        double max) requires(is_numeric_field_v<F> || is_numeric_list_v<F>) {
        info_.range = FieldRange{min, max};
        return *this;
    }

  private:
    FieldInfo& info_;
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F, class Owner>
    requires std::is_base_of_v<Owner, T> FieldBuilder<F> field(const char* name, F Owner::*member) {
        FieldInfo f;
        f.name = name;
        f.type = &desc_of<F>();
        f.access = [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); };
        info_.fields.push_back(std::move(f));
        return FieldBuilder<F>(info_.fields.back());
    }

    template <class Owner>
    requires std::is_base_of_v<Owner, T> TypeBuilder& op(const char* name, void (Owner::*fn)()) {
        info_.ops.push_back(
            {name, ArgKind::None, [fn](void* s, const OpArg&) { (static_cast<T*>(s)->*fn)(); }});
        return *this;
    }

    template <class Owner, class A>
    requires std::is_base_of_v<Owner, T> TypeBuilder& op(const char* name, void (Owner::*fn)(A)) {
        using V = std::remove_cvref_t<A>;
        OpInfo o{name, arg_kind<V>(), {}};
        o.call = [fn](void* s, const OpArg& a) { (static_cast<T*>(s)->*fn)(convert<V>(a)); };
        info_.ops.push_back(std::move(o));
        return *this;
    }

    // A rule on the loaded values (see TypeInfo::check).
    template <class F>
    TypeBuilder& check(F fn) {
        info_.check = [fn](const Component& c, std::vector<std::string>& problems) {
            fn(static_cast<const T&>(c), problems);
        };
        return *this;
    }

    // Inherits the fields and operations registered for a base class.
    template <class B>
    requires std::is_base_of_v<B, T> TypeBuilder& base() {
        const TypeInfo& b = type_of<B>();
        for (const FieldInfo& f : b.fields) {
            FieldInfo own = f;
            own.access = [acc = f.access](void* o) -> void* {
                return acc(static_cast<B*>(static_cast<T*>(o)));
            };
            info_.fields.push_back(std::move(own));
        }
        for (const OpInfo& op : b.ops) {
            auto call = op.call;
            info_.ops.push_back({op.name, op.arg, [call](void* s, const OpArg& a) {
                                     call(static_cast<B*>(static_cast<T*>(s)), a);
                                 }});
        }
        return *this;
    }

  private:
    template <class V>
    static constexpr ArgKind arg_kind() {
        if constexpr (std::is_same_v<V, bool>)
            return ArgKind::Bool;
        else if constexpr (std::is_integral_v<V>)
            return ArgKind::Int;
        else if constexpr (std::is_floating_point_v<V>)
            return ArgKind::Float;
        else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>)
            return ArgKind::String;
        else if constexpr (std::is_same_v<V, GameObject*>)
            return ArgKind::Object;
        else
            static_assert(sizeof(V) == 0, "unsupported operation argument");
    }
    template <class V>
    static V convert(const OpArg& a) {
        if constexpr (std::is_same_v<V, bool>)
            return a.number != 0;
        else if constexpr (std::is_arithmetic_v<V>)
            return static_cast<V>(a.number);
        else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>)
            return V(a.text);
        else
            return a.object.get();
    }

    TypeInfo& info_;
};

template <class T>
bool register_component(const char* name, void (*reflect)(TypeBuilder<T>&)) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cpp_type = std::type_index(typeid(T));
    info->is_component = true;
    info->create = [] { return std::make_unique<T>(); };
    info->self = [](Component* c) -> void* { return static_cast<T*>(c); };
    TypeBuilder<T> b(*info);
    reflect(b);
    registry().add(std::move(info));
    return true;
}

template <class T>
bool register_struct(const char* name, void (*reflect)(TypeBuilder<T>&)) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cpp_type = std::type_index(typeid(T));
    info->struct_new = []() -> void* { return new T(); };
    info->struct_delete = [](void* p) { delete static_cast<T*>(p); };
    TypeBuilder<T> b(*info);
    reflect(b);
    registry().add(std::move(info));
    return true;
}

template <class E>
bool register_enum(const char* name, std::string_view declaration) {
    registry().add_enum(std::type_index(typeid(E)), parse_enum_info(name, declaration));
    return true;
}

template <class T>
T& GameObject::add_component() {
    return static_cast<T&>(add_component(type_of<T>()));
}

// Field access by name on a live component (tests, the runner's --where).
void* field_address(Component& c, const FieldInfo& f);

}  // namespace vw

// Registers a component type; the braces that follow are its reflection body, with the
// builder named `t`.
#define VW_COMPONENT(T)                                    \
    static void vw_reflect_##T(::vw::TypeBuilder<T>& t);   \
    [[maybe_unused]] static const bool vw_registered_##T = \
        ::vw::register_component<T>(#T, &vw_reflect_##T);  \
    static void vw_reflect_##T([[maybe_unused]] ::vw::TypeBuilder<T>& t)

// Registers a plain structure used as a field (an element of a list, a settings group).
#define VW_STRUCT(T)                                       \
    static void vw_reflect_##T(::vw::TypeBuilder<T>& t);   \
    [[maybe_unused]] static const bool vw_registered_##T = \
        ::vw::register_struct<T>(#T, &vw_reflect_##T);     \
    static void vw_reflect_##T([[maybe_unused]] ::vw::TypeBuilder<T>& t)

// Declares an int-sized enum class and registers the names of its values, in a header:
//   VW_ENUM(GameType, freeRoamMode, highwayMode, arenaMode);
#define VW_ENUM(Name, ...)                                         \
    enum class Name : int { __VA_ARGS__ };                         \
    [[maybe_unused]] inline const bool vw_registered_enum_##Name = \
        ::vw::register_enum<Name>(#Name, #__VA_ARGS__)
