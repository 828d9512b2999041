// Every registered component and structure, field by field: a value written out as the dump
// writes it reads back as the same value, a copy carries it, no two names lead to one member,
// the values a type is created with are data the loader accepts (within their ranges), and
// run-time state is refused in data. A field added to a registration with a wrong member, a
// name used twice or a default the loader cannot read fails here, not in a scene.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/field_json.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/scene_loader.hpp"
#include "platform/core/text.hpp"
#include "support/test_world.hpp"

namespace vw {
namespace {

using nlohmann::json;

// One instance of a registered type, with field access whether it is a component or not.
class Instance {
  public:
    explicit Instance(const TypeInfo& t) : type_(t) {
        if (t.is_component) {
            component_ = t.create();
            self_ = t.self(component_.get());
        } else {
            self_ = t.struct_new();
        }
    }
    ~Instance() {
        if (!component_) type_.struct_delete(self_);
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    void* at(const FieldInfo& f) { return f.access(self_); }

  private:
    const TypeInfo& type_;
    std::unique_ptr<Component> component_;
    void* self_ = nullptr;
};

// The dump writes references and templates as paths; data names them {"ref": ...} and
// {"template": ...}.
json data_form(const TypeDesc& d, const json& dumped) {
    switch (d.kind) {
        case Kind::ObjectRef:
        case Kind::ComponentRef:
            return dumped.is_string() ? json{{"ref", dumped}} : dumped;
        case Kind::Prefab:
            return dumped.is_string() ? json{{"template", dumped}} : dumped;
        case Kind::Array: {
            json out = json::array();
            for (const json& e : dumped) out.push_back(data_form(*d.element(), e));
            return out;
        }
        case Kind::Struct: {
            json out = json::object();
            const TypeInfo* t = d.struct_info();
            for (const FieldInfo& f : t->fields)
                if (!f.state && dumped.contains(f.name))
                    out[f.name] = data_form(*f.type, dumped[f.name]);
            return out;
        }
        default:
            return dumped;
    }
}

struct Perturber {
    const LayerTable& layers;

    // A value of the field's type other than `dumped` (its default), in dump form; null
    // where none can be made without a scene (references). Each field of a type gets its
    // own `salt`, so that two fields sharing one member cannot both read as they were set.
    json other(const TypeDesc& d, const json& dumped, int salt) const {
        switch (d.kind) {
            case Kind::Bool:
                return !dumped.get<bool>();
            case Kind::Int:
                return dumped.get<int>() + 3 + salt;
            case Kind::Float:
            case Kind::Double:
                return (dumped.is_number() ? dumped.get<double>() : 0.0) + 1.25 + salt;
            case Kind::String:
                return cat(dumped.get<std::string>(), "~", salt);
            case Kind::Enum: {
                const EnumInfo* e = d.enum_info();
                if (!e || e->values.empty()) return dumped;
                for (std::size_t i = 0; i < e->values.size(); ++i)
                    if (dumped == e->values[i].first)
                        return e->values[(i + 1) % e->values.size()].first;
                return e->values.front().first;
            }
            case Kind::Vec2:
            case Kind::Vec3: {
                json out = dumped;
                for (json& x : out) x = x.get<double>() + 0.5 + salt;
                return out;
            }
            case Kind::Quat:
                return json::array({10.0, 20.0, 30.0 + salt % 40});
            case Kind::Color:
                return json::array({0.25, 0.5, 0.75, 1.0 / (2 + salt)});
            case Kind::ObjectRef:
            case Kind::ComponentRef:
                return nullptr;
            case Kind::Prefab:
                return "Taken Points";
            case Kind::Asset:
                return cat("textures/other", salt, ".png");
            case Kind::Curve:
                return json::array(
                    {json::array({0.0, 1.0 + salt, 0.0, 0.0}), json::array({2.0, 3.0, 0.5, 0.5})});
            case Kind::LayerMask:
                return json::array({layers.name_of(0), layers.name_of(8)});
            case Kind::Array: {
                json out = dumped;
                out.push_back(other(*d.element(), default_element(d), salt));
                return out;
            }
            case Kind::Struct: {
                json out = dumped;
                for (const FieldInfo& f : d.struct_info()->fields)
                    if (!f.state) out[f.name] = other(*f.type, dumped[f.name], salt++);
                return out;
            }
        }
        return dumped;
    }

    json default_element(const TypeDesc& list) const {
        const TypeDesc& e = *list.element();
        if (e.kind == Kind::Struct) {
            Instance fresh(*e.struct_info());
            json out = json::object();
            for (const FieldInfo& f : e.struct_info()->fields)
                out[f.name] = field_to_json(*f.type, fresh.at(f), layers);
            return out;
        }
        switch (e.kind) {
            case Kind::Bool:
                return false;
            case Kind::Int:
            case Kind::Float:
            case Kind::Double:
                return 0;
            case Kind::String:
                return "";
            case Kind::Vec2:
                return json::array({0.0, 0.0});
            case Kind::Vec3:
                return json::array({0.0, 0.0, 0.0});
            default:
                return nullptr;
        }
    }
};

// Equal as JSON, numbers to within what a float and the Euler conversion keep.
bool same(const json& a, const json& b) {
    if (a.is_number() && b.is_number())
        return std::abs(a.get<double>() - b.get<double>()) <=
               1e-3 * std::max(1.0, std::abs(a.get<double>()));
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        for (auto& [k, v] : a.items())
            if (!b.contains(k) || !same(v, b[k])) return false;
        return true;
    }
    return a == b;
}

TEST(RegistryWalk, EveryFieldOfEveryTypeRoundTripsAndIsOnlyReachableByItsName) {
    test::TestWorld w;
    Engine& e = w.engine();
    const LayerTable& layers = e.layers();
    const Perturber perturb{layers};
    ApplyContext ctx;
    ctx.layers = &layers;
    ctx.resolve = [](const std::string& path, std::string& why) -> GameObject* {
        why = cat("no object at \"", path, "\" (the walk sets no references)");
        return nullptr;
    };
    ctx.load_template = [&](const std::string& path, std::string& why) {
        Prefab p = e.load_template(path);
        if (!p) why = cat("no template \"", path, "\"");
        return p;
    };

    // Each game folder and the engine's modules take part, however the build links them.
    for (const char* name :
         {"Rigidbody", "Text", "ChaseCamera", "AudioSource", "PlayerHandler", "CarController",
          "ArenaHandler", "MenuHandlerMainMenu", "FBLogIn", "GamePlayScene"})
        EXPECT_NE(registry().find(name), nullptr) << name << " is not registered";

    int fields = 0;
    for (const auto& type : registry().types()) {
        const TypeInfo& t = *type;
        SCOPED_TRACE(t.name);
        Instance made(t), read(t), copied(t);
        std::vector<json> expected;
        for (const FieldInfo& f : t.fields) {
            SCOPED_TRACE(f.name);
            ++fields;
            EXPECT_EQ(t.field(f.name), &f) << "a second field of the same name";
            const json before = field_to_json(*f.type, made.at(f), layers);
            const json changed = perturb.other(*f.type, before, static_cast<int>(expected.size()));
            std::string error;
            ASSERT_TRUE(apply_json(*f.type, read.at(f), data_form(*f.type, changed), ctx, error))
                << changed.dump() << error;
            expected.push_back(field_to_json(*f.type, read.at(f), layers));
            EXPECT_TRUE(same(expected.back(), changed))
                << "wrote " << changed.dump() << ", read back " << expected.back().dump();
        }
        // Read together, no field overwrote another; a copy carries every one of them.
        for (std::size_t i = 0; i < t.fields.size(); ++i) {
            const FieldInfo& f = t.fields[i];
            f.type->copy(copied.at(f), read.at(f));
            EXPECT_EQ(field_to_json(*f.type, read.at(f), layers), expected[i])
                << f.name << " was changed by setting another field";
            EXPECT_EQ(field_to_json(*f.type, copied.at(f), layers), expected[i])
                << f.name << " is not copied";
        }
    }
    EXPECT_GT(fields, 800);
}

TEST(RegistryWalk, DefaultsAreDataTheLoaderTakesAndStateIsRefused) {
    test::TestWorld w;
    Engine& e = w.engine();
    const LayerTable& layers = e.layers();
    for (const auto& type : registry().types()) {
        const TypeInfo& t = *type;
        if (!t.is_component) continue;
        SCOPED_TRACE(t.name);
        std::unique_ptr<Component> fresh = t.create();
        json component{{"type", t.name}};
        std::vector<std::string> state;
        for (const FieldInfo& f : t.fields) {
            const json value = field_to_json(*f.type, f.access(t.self(fresh.get())), layers);
            if (f.state) {
                state.push_back(f.name);
                continue;
            }
            std::vector<std::string> out_of_range;
            range_problems(f, value, out_of_range);
            EXPECT_TRUE(out_of_range.empty()) << f.name << out_of_range.front();
            component[f.name] = data_form(*f.type, value);
        }
        const auto scene_with = [&](const json& c) {
            return json{
                {"objects", json::array({{{"name", "Probe"}, {"components", json::array({c})}}})}}
                .dump();
        };

        // Every setting at its default: the only complaints are the type's own rules on
        // values (a pool with nothing to pool), the same ones a fresh component breaks.
        std::vector<std::string> errors, rules;
        e.loader().parse_scene_text(scene_with(component), "Roles.json", errors);
        if (t.check) t.check(*fresh, rules);
        for (std::string& r : rules) r = cat("Roles.json: /Probe/", t.name, ".", r);
        EXPECT_EQ(errors, rules);

        for (const std::string& name : state) {
            const FieldInfo& f = *t.field(name);
            json one{{"type", t.name}};
            one[name] =
                data_form(*f.type, field_to_json(*f.type, f.access(t.self(fresh.get())), layers));
            errors.clear();
            EXPECT_EQ(e.loader().parse_scene_text(scene_with(one), "Roles.json", errors), nullptr);
            ASSERT_EQ(errors.size(), 1u) << name;
            EXPECT_EQ(errors[0], cat("Roles.json: /Probe: ", t.name, ".", name,
                                     " is run-time state, not a setting: data cannot give it"));
        }
    }
}

}  // namespace
}  // namespace vw
