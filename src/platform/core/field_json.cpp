/*
 * Converts field values between JSON and raw memory by switching on the kind in a type
 * description, recursing through lists and structures. When scene data is read, apply_json checks
 * the JSON form before it casts the untyped destination pointer, and looks up references,
 * templates and layer names through the caller's context. Each level of recursion puts its own
 * position in front of the error from below, so a message names the exact element at fault. Range
 * checking works separately on the same JSON and collects problems instead of stopping at the
 * first. The dump and the reference walk follow the same descriptions over live memory. Nothing is
 * kept between calls.
 */
#include "platform/core/field_json.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/core/layers.hpp"
#include "platform/core/text.hpp"

namespace vw {

using nlohmann::json;

// An empty `rel` or "." means the base object itself, so no trailing slash appears. With base
// "Car", "Wheels/Left" gives "Car/Wheels/Left" and "." gives "Car"; with an empty base, `rel` is
// returned as it stands.
std::string join_path(const std::string& base, const std::string& rel) {
    if (rel.empty() || rel == ".") return base;
    if (base.empty()) return rel;
    return base + "/" + rel;
}

namespace {

// Accepts integers as well as fractions, since both convert to double. `out` may be overwritten
// even when the result is false, so use it only after a true result.
bool number(const json& v, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return std::isfinite(out);
}

// A float field takes a finite number that a float can hold: 1e39 would become infinity.
bool float_number(const json& v, float& out) {
    double d;
    // The limit is checked while the value is still a double, because converting an out-of-range
    // double to float is undefined in C++. `out` is left alone on failure, which lets apply_json
    // pass the field itself as the target.
    if (!number(v, d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// Reads a list of `n_min` to `n_max` numbers; `out` must have room for `n_max`. A wrong length
// fails before anything is written, but a bad element leaves the earlier ones already stored.
// Entries past the end of a shorter list keep what the caller put there, which is how callers
// supply defaults.
bool floats(const json& v, std::size_t n_min, std::size_t n_max, float* out) {
    if (!v.is_array() || v.size() < n_min || v.size() > n_max) return false;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!float_number(v[i], out[i])) return false;
    return true;
}

// Keeps error messages short: a dump over 60 bytes is cut to 57 plus "...", so the result is at
// most 60.
std::string shown(const json& v) {
    std::string s = v.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// Takes "#rrggbb" or "#rrggbbaa", in either letter case, and leaves `c` untouched on failure.
// "#ff8000" gives red 255/255 = 1, green 128/255 = about 0.502, blue 0 and, with no fourth pair,
// alpha 1.
bool parse_hex_colour(const std::string& s, Color& c) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Every digit is checked first because strtol stops quietly at a bad character and would turn
    // it into a wrong number.
    for (std::size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    auto byte = [&](std::size_t i) {
        return std::strtol(s.substr(i, 2).c_str(), nullptr, 16) / 255.0f;
    };
    c = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    return true;
}

// The object must hold "ref" and nothing else, so a stray or misspelt extra key is reported rather
// than ignored.
bool ref_path(const json& v, std::string& path) {
    if (!v.is_object() || v.size() != 1 || !v.contains("ref") || !v["ref"].is_string())
        return false;
    path = v["ref"].get<std::string>();
    return true;
}

// Replaces the curve's keys. A key is either an object with "time" and "value" (and optional "in"
// and "out") or a list in that order. On failure the curve is left holding the keys read before
// the bad one.
bool apply_curve(Curve& c, const json& v, std::string& error) {
    if (!v.is_array()) {
        error = cat(": expected a list of curve keys, got ", shown(v));
        return false;
    }
    c.keys.clear();
    bool tangents = false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Zeroed for each key, so a tangent that the data leaves out is 0 and never carries over
        // from the previous key.
        float k[4] = {0, 0, 0, 0};
        const json& e = v[i];
        if (e.is_object()) {
            if (!e.contains("time") || !e.contains("value") || !float_number(e["time"], k[0]) ||
                !float_number(e["value"], k[1])) {
                error = cat("[", i, "]: a curve key needs \"time\" and \"value\"");
                return false;
            }
            for (int t = 0; t < 2; ++t) {
                const char* key = t == 0 ? "in" : "out";
                if (!e.contains(key)) continue;
                if (!float_number(e[key], k[2 + t])) {
                    error =
                        cat("[", i, "].", key, ": expected a number within the range of a float");
                    return false;
                }
                tangents = true;
            }
        } else if (floats(e, 2, 4, k)) {
            tangents = tangents || e.size() == 4;
        } else {
            error =
                cat("[", i, "]: expected [time, value] or [time, value, in, out], got ", shown(e));
            return false;
        }
        // Only a step back in time is refused: times 0, 1, 1 pass, while 0, 2, 1 fails at "[2]".
        if (!c.keys.empty() && k[0] < c.keys.back().time) {
            error = cat("[", i, "]: curve keys must be in time order");
            return false;
        }
        c.keys.push_back({k[0], k[1], k[2], k[3]});
    }
    // One explicit tangent anywhere turns this off for the whole curve; otherwise make_linear
    // would overwrite the tangents given. Keys without tangents in such a curve then keep 0.
    if (!tangents) c.make_linear();
    return true;
}

// A bare number is the mask's bits, while a number inside a list is a layer index: 9 and [0, 3]
// both select layers 0 and 3, since 1 | 8 = 9. A single name is treated as a list of one, and an
// empty list selects no layer.
bool apply_mask(LayerMask& m, const json& v, const ApplyContext& ctx, std::string& error) {
    if (v.is_number_integer()) {
        // Read as signed and then narrowed, so -1 becomes a mask with all 32 bits set.
        m.value = static_cast<std::uint32_t>(v.get<std::int64_t>());
        return true;
    }
    json list = v.is_string() ? json::array({v}) : v;
    if (!list.is_array()) {
        error = cat(": expected a layer name, a list of layer names or a number, got ", shown(v));
        return false;
    }
    m.value = 0;
    for (const json& n : list) {
        // A layer without a name is written by its number, as the dump writes it.
        int i = n.is_string() && ctx.layers ? ctx.layers->index_of(n.get<std::string>()) : -1;
        // The range 0 to 31 keeps the shift below within the 32-bit mask. A number outside it
        // leaves `i` at -1 and is reported like an unknown name.
        if (n.is_number_integer() && n.get<std::int64_t>() >= 0 && n.get<std::int64_t>() < 32)
            i = static_cast<int>(n.get<std::int64_t>());
        if (i < 0) {
            error = cat(": no layer named ", shown(n));
            return false;
        }
        m.value |= 1u << i;
    }
    return true;
}

}  // namespace

// Recursive: `dst` must point to a live value of the type that `desc` describes, as the casts
// below cannot check it. Failure does not roll back, so elements and fields handled before the bad
// one keep their new values.
bool apply_json(const TypeDesc& d, void* dst, const json& v, ApplyContext& ctx,
                std::string& error) {
    // Always returns false, so a case can report and leave in one statement. The text starts with
    // ":" so that callers higher up can put "[i]" or ".key" directly in front of it.
    auto expected = [&](const char* what) {
        error = cat(": expected ", what, ", got ", shown(v));
        return false;
    };
    double num = 0;
    switch (d.kind) {
        case Kind::Bool:
            if (!v.is_boolean()) return expected("true or false");
            *static_cast<bool*>(dst) = v.get<bool>();
            return true;
        case Kind::Int:
            // Tests the value rather than its spelling: 3.0 is accepted and 3.5 is not. A double
            // holds every 32-bit integer exactly, so the bounds are exact and the cast to int
            // cannot overflow.
            if (!number(v, num) || num != std::floor(num) || num < -2147483648.0 ||
                num > 2147483647.0)
                return expected("a whole number");
            *static_cast<int*>(dst) = static_cast<int>(num);
            return true;
        case Kind::Float:
            if (!float_number(v, *static_cast<float*>(dst)))
                return expected("a number within the range of a float (about 3.4e38)");
            return true;
        case Kind::Double:
            if (!number(v, num)) return expected("a number");
            *static_cast<double*>(dst) = num;
            return true;
        case Kind::String:
            if (!v.is_string()) return expected("a text");
            *static_cast<std::string*>(dst) = v.get<std::string>();
            return true;
        case Kind::Enum: {
            // Enums are given by name only; a number is refused even if it matches a value. The
            // value is stored through an int pointer, so a registered enum must have the size of
            // an int.
            const EnumInfo* e = d.enum_info ? d.enum_info() : nullptr;
            if (!e) return expected("a value of an unregistered enum");
            const int* val = v.is_string() ? e->value_of(v.get<std::string>()) : nullptr;
            if (!val) {
                std::string names;
                for (auto& [n, _] : e->values) names += (names.empty() ? "" : ", ") + n;
                return expected(cat("one of ", names).c_str());
            }
            *static_cast<int*>(dst) = *val;
            return true;
        }
        case Kind::Vec2:
            if (!floats(v, 2, 2, &static_cast<Vec2*>(dst)->x)) return expected("[x, y]");
            return true;
        case Kind::Vec3:
            if (!floats(v, 3, 3, &static_cast<Vec3*>(dst)->x)) return expected("[x, y, z]");
            return true;
        case Kind::Quat: {
            float q[4];
            // The length of the list picks the form: three numbers are Euler degrees, four are x,
            // y, z, w. Four are normalised, so data may give a rounded quaternion.
            if (floats(v, 3, 3, q)) {
                *static_cast<Quat*>(dst) = Quat::euler(q[0], q[1], q[2]);
                return true;
            }
            if (floats(v, 4, 4, q)) {
                *static_cast<Quat*>(dst) = Quat{q[0], q[1], q[2], q[3]}.normalized();
                return true;
            }
            return expected("Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
        }
        case Kind::Color: {
            Color& c = *static_cast<Color*>(dst);
            // Alpha starts at 1, so [r, g, b] gives an opaque colour. The list form does not
            // clamp: components outside 0..1 are stored as given.
            float f[4] = {1, 1, 1, 1};
            if (v.is_string() && parse_hex_colour(v.get<std::string>(), c)) return true;
            if (!floats(v, 3, 4, f)) return expected("[r, g, b], [r, g, b, a] or \"#rrggbb\"");
            c = {f[0], f[1], f[2], f[3]};
            return true;
        }
        case Kind::ObjectRef:
        case Kind::ComponentRef: {
            // Null clears the reference before any lookup, in check mode too.
            if (v.is_null()) {
                if (d.kind == Kind::ObjectRef)
                    static_cast<Ref<GameObject>*>(dst)->reset();
                else
                    d.ref_set(dst, nullptr);
                return true;
            }
            std::string path;
            if (!ref_path(v, path)) return expected("{\"ref\": \"Object/Path\"} or null");
            std::string full = join_path(ctx.base, path);
            std::string why;
            // Check mode stops here in either case: the path is validated but `dst` is not
            // written, and `resolve` is not called, so it may be unset. Outside check mode
            // `resolve` must be set.
            if (ctx.check_ref) {
                if (ctx.check_ref(full, d, why)) return true;
                error = ": " + why;
                return false;
            }
            GameObject* o = ctx.resolve(full, why);
            if (!o) {
                error = ": " + why;
                return false;
            }
            if (d.kind == Kind::ObjectRef) {
                *static_cast<Ref<GameObject>*>(dst) = Ref<GameObject>(o);
                return true;
            }
            // The path names an object, while the field needs one of its components; ref_find
            // picks the one that suits the field's type, and finding none is an error rather than
            // a null reference.
            Component* c = d.ref_find(*o);
            if (!c) {
                error = cat(": the object at \"", full, "\" has no component of the field's type");
                return false;
            }
            d.ref_set(dst, c);
            return true;
        }
        case Kind::Prefab: {
            if (v.is_null()) {
                *static_cast<Prefab*>(dst) = Prefab();
                return true;
            }
            if (!v.is_object() || !v.contains("template") || !v["template"].is_string())
                return expected("{\"template\": \"Resource/Path\"} or null");
            std::string why;
            // Called in check mode as well, so `load_template` must be set whenever the data can
            // hold a template. The field is assigned only after a successful load.
            Prefab p = ctx.load_template(v["template"].get<std::string>(), why);
            if (!p) {
                error = ": " + why;
                return false;
            }
            *static_cast<Prefab*>(dst) = std::move(p);
            return true;
        }
        case Kind::Asset: {
            // Only the path is stored; whether the asset exists is not tested at this point.
            Asset& a = *static_cast<Asset*>(dst);
            if (v.is_null())
                a.path.clear();
            else if (v.is_string())
                a.path = v.get<std::string>();
            else if (v.is_object() && v.contains("asset") && v["asset"].is_string())
                a.path = v["asset"].get<std::string>();
            else
                return expected("{\"asset\": \"path\"} or null");
            return true;
        }
        case Kind::Curve:
            return apply_curve(*static_cast<Curve*>(dst), v, error);
        case Kind::LayerMask:
            return apply_mask(*static_cast<LayerMask*>(dst), v, ctx, error);
        case Kind::Array: {
            if (!v.is_array()) return expected("a list");
            const TypeDesc& e = *d.element();
            // Resized before the loop because array_at needs the element to exist. The list takes
            // the length of the data, so a shorter list in the data shortens the field.
            d.array_resize(dst, v.size());
            for (std::size_t i = 0; i < v.size(); ++i) {
                std::string inner;
                if (!apply_json(e, d.array_at(dst, i), v[i], ctx, inner)) {
                    error = cat("[", i, "]", inner);
                    return false;
                }
            }
            return true;
        }
        case Kind::Struct: {
            const TypeInfo* t = d.struct_info ? d.struct_info() : nullptr;
            if (!t) return expected("a value of an unregistered structure");
            if (!v.is_object()) return expected(cat("the fields of ", t->name).c_str());
            // Fields the data does not mention keep their present values, so data needs to name
            // only what differs. An unknown key is an error, which catches misspellings.
            for (auto& [key, val] : v.items()) {
                const FieldInfo* f = t->field(key);
                if (!f) {
                    error = cat(": ", t->name, " has no field \"", key, "\"");
                    return false;
                }
                if (f->state) {
                    error = cat(".", key, ": is run-time state of ", t->name,
                                ", not a setting data can give");
                    return false;
                }
                std::string inner;
                // Errors build up from the inside out: a text given for `grip` in the third
                // element of a list `wheels` yields ": expected ..." here, then ".grip: ...",
                // "[2].grip: ..." and finally ".wheels[2].grip: ...".
                if (!apply_json(*f->type, f->access(dst), val, ctx, inner)) {
                    error = cat(".", key, inner);
                    return false;
                }
            }
            return true;
        }
    }
    return expected("a supported value");
}

namespace {

// Walks type and JSON side by side. `f` is the field whose range applies: list elements share the
// range of the list's field, while each structure member brings its own. Shapes that do not match
// the type are passed over silently, since apply_json reports those.
void range_walk(const TypeDesc& d, const FieldInfo& f, const json& v, const std::string& at,
                std::vector<std::string>& problems) {
    if (d.kind == Kind::Array && v.is_array()) {
        for (std::size_t i = 0; i < v.size(); ++i)
            range_walk(*d.element(), f, v[i], cat(at, "[", i, "]"), problems);
        return;
    }
    if (d.kind == Kind::Struct && v.is_object()) {
        const TypeInfo* t = d.struct_info ? d.struct_info() : nullptr;
        if (!t) return;
        for (auto& [key, val] : v.items())
            if (const FieldInfo* sub = t->field(key))
                range_walk(*sub->type, *sub, val, cat(at, ".", key), problems);
        return;
    }
    // Vectors and colours arrive here as JSON lists, not numbers, so their components are not
    // range-checked. Both limits are inclusive: with 0..1, the list [1, 1.5] reports only "[1]".
    if (!f.range || !v.is_number()) return;
    const double x = v.get<double>();
    if (x >= f.range->min && x <= f.range->max) return;
    const std::string unit = f.unit.empty() ? "" : " " + f.unit;
    problems.push_back(
        cat(at, ": ", v.dump(), unit, " is outside ", f.range->min, "..", f.range->max, unit));
}

}  // namespace

void range_problems(const FieldInfo& field, const json& value, std::vector<std::string>& problems) {
    range_walk(*field.type, field, value, "", problems);
}

// Not an exact inverse of apply_json: references and templates come out as plain path strings,
// which apply_json refuses, while names, numbers, curves and masks use forms it accepts.
json field_to_json(const TypeDesc& d, const void* src, const LayerTable& layers) {
    switch (d.kind) {
        case Kind::Bool:
            return *static_cast<const bool*>(src);
        case Kind::Int:
            return *static_cast<const int*>(src);
        case Kind::Float: {
            float f = *static_cast<const float*>(src);
            // JSON has no infinity or NaN, so such a value is written as null.
            return std::isfinite(f) ? json(f) : json(nullptr);
        }
        case Kind::Double: {
            double f = *static_cast<const double*>(src);
            return std::isfinite(f) ? json(f) : json(nullptr);
        }
        case Kind::String:
            return *static_cast<const std::string*>(src);
        case Kind::Enum: {
            int v = *static_cast<const int*>(src);
            const EnumInfo* e = d.enum_info ? d.enum_info() : nullptr;
            const std::string* n = e ? e->name_of(v) : nullptr;
            // A value with no registered name is still shown, as its number.
            return n ? json(*n) : json(v);
        }
        case Kind::Vec2: {
            auto& v = *static_cast<const Vec2*>(src);
            return json::array({v.x, v.y});
        }
        case Kind::Vec3: {
            auto& v = *static_cast<const Vec3*>(src);
            return json::array({v.x, v.y, v.z});
        }
        case Kind::Quat: {
            // Written as Euler degrees, the three-number form that apply_json reads; the angles
            // may differ from those in the data while describing the same rotation.
            Vec3 e = static_cast<const Quat*>(src)->euler_angles();
            return json::array({e.x, e.y, e.z});
        }
        case Kind::Color: {
            auto& c = *static_cast<const Color*>(src);
            return json::array({c.r, c.g, c.b, c.a});
        }
        case Kind::ObjectRef: {
            GameObject* o = static_cast<const Ref<GameObject>*>(src)->get();
            return o ? json(o->path()) : json(nullptr);
        }
        case Kind::ComponentRef: {
            Component* c = d.ref_get(src);
            return c ? json(c->game_object().path()) : json(nullptr);
        }
        case Kind::Prefab: {
            auto& p = *static_cast<const Prefab*>(src);
            return p ? json(p.path()) : json(nullptr);
        }
        case Kind::Asset: {
            auto& a = *static_cast<const Asset*>(src);
            return a ? json(a.path) : json(nullptr);
        }
        case Kind::Curve: {
            json out = json::array();
            for (auto& k : static_cast<const Curve*>(src)->keys)
                out.push_back(json::array({k.time, k.value, k.in_tangent, k.out_tangent}));
            return out;
        }
        case Kind::LayerMask: {
            std::uint32_t m = static_cast<const LayerMask*>(src)->value;
            json out = json::array();
            for (int i = 0; i < 32; ++i)
                if (m >> i & 1u) {
                    // Bits without a layer name are written as their index, so no set bit is lost
                    // from the dump.
                    const std::string& n = layers.name_of(i);
                    out.push_back(n.empty() ? json(i) : json(n));
                }
            return out;
        }
        case Kind::Array: {
            json out = json::array();
            const TypeDesc& e = *d.element();
            // array_at takes a mutable pointer; the cast only satisfies its signature, and the
            // elements are just read.
            void* a = const_cast<void*>(src);
            for (std::size_t i = 0, n = d.array_size(src); i < n; ++i)
                out.push_back(field_to_json(e, d.array_at(a, i), layers));
            return out;
        }
        case Kind::Struct: {
            json out = json::object();
            const TypeInfo* t = d.struct_info ? d.struct_info() : nullptr;
            if (!t) return out;
            // Includes the run-time state fields that apply_json refuses, so the dump shows live
            // state as well as settings.
            for (const FieldInfo& f : t->fields)
                out[f.name] = field_to_json(*f.type, f.access(const_cast<void*>(src)), layers);
            return out;
        }
    }
    return nullptr;
}

// `fn` receives the address of the reference itself and may change it in place. It is also called
// for references that are null, so it must handle those.
void walk_refs(const TypeDesc& d, void* value,
               const std::function<void(const TypeDesc&, void*)>& fn) {
    switch (d.kind) {
        case Kind::ObjectRef:
        case Kind::ComponentRef:
            fn(d, value);
            return;
        case Kind::Array: {
            const TypeDesc& e = *d.element();
            // Looks at the element type once and leaves if it cannot contain a reference, so a
            // long list of numbers costs nothing. Prefabs and assets do not count as references
            // here.
            if (e.kind != Kind::ObjectRef && e.kind != Kind::ComponentRef &&
                e.kind != Kind::Array && e.kind != Kind::Struct)
                return;
            for (std::size_t i = 0, n = d.array_size(value); i < n; ++i)
                walk_refs(e, d.array_at(value, i), fn);
            return;
        }
        case Kind::Struct: {
            const TypeInfo* t = d.struct_info ? d.struct_info() : nullptr;
            if (!t) return;
            for (const FieldInfo& f : t->fields) walk_refs(*f.type, f.access(value), fn);
            return;
        }
        default:
            return;
    }
}

}  // namespace vw
