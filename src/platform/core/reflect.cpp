/*
 * Stores and searches the descriptions of component, structure and enum types that the rest of the
 * engine looks up by name or C++ type. Registration code adds entries to the single registry, and
 * lookups return pointers into it, or null when nothing matches. Searches are linear, and the
 * earliest entry wins among duplicates.
 */
#include "platform/core/reflect.hpp"

#include <charconv>

namespace vw {

const char* kind_name(Kind k) {
    static const char* const names[] = {"bool",
                                        "int",
                                        "float",
                                        "double",
                                        "string",
                                        "enum",
                                        "vector2",
                                        "vector3",
                                        "rotation",
                                        "colour",
                                        "object reference",
                                        "component reference",
                                        "template",
                                        "asset",
                                        "curve",
                                        "layer mask",
                                        "list",
                                        "structure"};
    // Indexes by the enum's numeric value, so the strings must stay in the order of Kind.
    return names[static_cast<int>(k)];
}

const std::string* EnumInfo::name_of(int value) const {
    for (auto& [n, v] : values)
        if (v == value) return &n;
    return nullptr;
}

const int* EnumInfo::value_of(std::string_view name) const {
    for (auto& [n, v] : values)
        if (n == name) return &v;
    return nullptr;
}

static std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// next holds the value for the coming name. In "a, b = 4, c", a takes 0, the explicit 4 overwrites
// next for b, and the increment leaves 5 for c. Empty items, such as one after a trailing comma,
// are skipped.
EnumInfo parse_enum_info(std::string name, std::string_view decl) {
    EnumInfo info{std::move(name), {}};
    int next = 0;
    while (!decl.empty()) {
        std::size_t comma = decl.find(',');
        std::string_view item = trim(decl.substr(0, comma));
        decl = comma == std::string_view::npos ? std::string_view{} : decl.substr(comma + 1);
        if (item.empty()) continue;
        std::size_t eq = item.find('=');
        std::string_view n = trim(item.substr(0, eq));
        if (eq != std::string_view::npos) {
            std::string_view v = trim(item.substr(eq + 1));
            std::from_chars(v.data(), v.data() + v.size(), next);
        }
        info.values.emplace_back(std::string(n), next++);
    }
    return info;
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

TypeRegistry& registry() {
    // Built on first use, because types register from static initializers in several source files,
    // whose relative order is not fixed.
    static TypeRegistry r;
    return r;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

const TypeInfo* TypeRegistry::find(std::type_index t) const {
    for (auto& i : types_)
        if (i->cpp_type == t) return i.get();
    return nullptr;
}

// Each TypeInfo has its own allocation, so its address survives growth of types_. type_of caches
// that address and GameObject::get_component compares it.
TypeInfo& TypeRegistry::add(std::unique_ptr<TypeInfo> info) {
    types_.push_back(std::move(info));
    return *types_.back();
}

void TypeRegistry::add_enum(std::type_index t, EnumInfo info) {
    enums_.emplace_back(t, std::make_unique<EnumInfo>(std::move(info)));
}

const EnumInfo* TypeRegistry::find_enum(std::type_index t) const {
    for (auto& [k, v] : enums_)
        if (k == t) return v.get();
    return nullptr;
}

// self converts the Component pointer to the concrete type before it becomes void*. The accessor
// casts that void* straight back, so passing the base pointer could give a wrong address under
// multiple inheritance.
void* field_address(Component& c, const FieldInfo& f) {
    return f.access(c.type().self(&c));
}

}  // namespace vw
