/*
 * Turns JSON scene and template files into flat node lists, and those lists into live objects. A
 * file's text is parsed into a PrefabData with parents before children, then its field values are
 * tried on spare components, and the result is kept in templates_, which scenes and templates
 * share. Placing a template copies its nodes into the list being read, so building needs no
 * knowledge of nesting. Building makes the objects and components first, fills in fields second,
 * and activates the tree last, so that references can lead to objects listed later. Copying a live
 * object follows the same order, with the original in place of the data.
 */
#include "platform/core/scene_loader.hpp"

#include <algorithm>
#include <filesystem>

#include "platform/core/engine.hpp"
#include "platform/core/field_json.hpp"
#include "platform/core/json_text.hpp"
#include "platform/core/scene_data.hpp"
#include "platform/core/text.hpp"

namespace vw {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

bool read_file(const std::string& path, std::string& out, std::string& error) {
    return read_text_file(path, kMaxSceneBytes, out, error);
}

// Names and resource paths come from data and from the profile; keep them inside data/.
bool safe_relative_path(std::string_view p) {
    // A backslash is refused outright because some platforms take it as a separator, which the
    // split on '/' below would not see.
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The test is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
    // the length, and finds an empty part. "a/b" gives "a", then "b", and leaves by the break.
    while (start <= p.size()) {
        std::size_t slash = p.find('/', start);
        std::string_view part =
            p.substr(start, slash == std::string_view::npos ? p.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // A string_view can hold a NUL in its middle, where a C file call would take the name to end.
    return p.find('\0') == std::string_view::npos;
}

}  // namespace

// ---- parsing ----------------------------------------------------------------------------

struct SceneLoader::Parser {
    SceneLoader& loader;
    PrefabData& out;
    std::vector<std::string>& errors;
    std::string file;

    // Records the message and returns, so reading goes on and one run can report several mistakes
    // in a file.
    void error(const std::string& where, const std::string& what) {
        errors.push_back(cat(file, ": /", where, ": ", what));
    }

    // Keys that are absent leave the node's values as they are: the defaults for a plain object,
    // the template's own values for a placed template.
    void read_transform(NodeDesc& n, const json& t, const std::string& where) {
        if (!t.is_object()) {
            error(where, "\"transform\" must be an object");
            return;
        }
        // An empty context is enough here, since vectors, rotations and numbers need no layer
        // names, references or templates.
        ApplyContext ctx;
        for (auto& [key, v] : t.items()) {
            std::string e;
            bool ok = true;
            if (key == "position")
                ok = apply_json(desc_of<Vec3>(), &n.position, v, ctx, e);
            else if (key == "rotation")
                ok = apply_json(desc_of<Quat>(), &n.rotation, v, ctx, e);
            else if (key == "scale") {
                float s = 0;
                // A single number scales all three axes alike: 2 becomes {2, 2, 2}.
                if (v.is_number()) {
                    ok = apply_json(desc_of<float>(), &s, v, ctx, e);
                    if (ok) n.scale = {s, s, s};
                } else
                    ok = apply_json(desc_of<Vec3>(), &n.scale, v, ctx, e);
            } else {
                ok = false;
                e = cat(" has no \"", key, "\" (position, rotation, scale)");
            }
            if (!ok) error(where, cat("transform.", key, e));
        }
    }

    // Writes just the keys that are present. read_template_instance relies on this to lay an
    // instance's settings over the values copied from the template.
    void read_header(NodeDesc& n, const json& j, const std::string& where) {
        if (j.contains("tag")) {
            if (j["tag"].is_string())
                n.tag = j["tag"].get<std::string>();
            else
                error(where, "\"tag\" must be a text");
        }
        if (j.contains("layer")) {
            const json& l = j["layer"];
            // Held in 64 bits until the range is checked: 4294967296 cut to 32 bits would be 0 and
            // pass as a layer. A value that is neither text nor a whole number, such as 3.5,
            // becomes -1 and is reported below.
            const std::int64_t idx = l.is_string()
                                         ? loader.engine_.layers().index_of(l.get<std::string>())
                                     : l.is_number_integer() ? l.get<std::int64_t>()
                                                             : -1;
            if (idx < 0 || idx > 31)
                error(where, cat("no layer ", l.dump()));
            else
                n.layer = static_cast<int>(idx);
        }
        if (j.contains("active")) {
            if (j["active"].is_boolean())
                n.active = j["active"].get<bool>();
            else
                error(where, "\"active\" must be true or false");
        }
        if (j.contains("transform")) read_transform(n, j["transform"], where);
    }

    // Adds `c` to the node's components, or merges its fields into the node's first
    // component of the same type when `merge` (a template's overrides).
    void read_component(int node, const json& c, const std::string& base, bool merge) {
        // A template's root has the empty path; name it as the other messages do.
        const NodeDesc& n = out.nodes[node];
        const std::string where = n.path.empty() ? n.name : n.path;
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            error(where, "a component needs a \"type\"");
            return;
        }
        std::string type_name = c["type"].get<std::string>();
        const TypeInfo* type = registry().find(type_name);
        if (!type || !type->is_component) {
            error(where, cat("no component type \"", type_name, "\""));
            return;
        }
        auto& comps = out.nodes[node].components;
        ComponentDesc* d = nullptr;
        if (merge)
            for (auto& existing : comps)
                if (existing.type == type) {
                    // The first match is taken, so with two components of one type on a template's
                    // root, an override reaches the first one.
                    d = &existing;
                    break;
                }
        // Reached for a plain object's component, and for an override whose type the template's
        // root lacks, which adds that component to this instance. The pointer is taken after
        // push_back because growing the vector may move its elements.
        if (!d) {
            comps.push_back({type, true, {}});
            d = &comps.back();
        }
        for (auto& [key, v] : c.items()) {
            if (key == "type") continue;
            // Handled before the field lookup because it belongs to the component description and
            // not to the type's fields. Left out, it keeps true or the template's setting.
            if (key == "enabled") {
                if (v.is_boolean())
                    d->enabled = v.get<bool>();
                else
                    error(where, cat(type_name, ".enabled must be true or false"));
                continue;
            }
            const FieldInfo* f = type->field(key);
            if (!f) {
                error(where, cat(type_name, " has no field \"", key, "\""));
                continue;
            }
            // Refused here by name, so that saved or computed state cannot be mistaken for
            // something a file may set.
            if (f->state) {
                error(where, cat(type_name, ".", key,
                                 " is run-time state, not a setting: data cannot give it"));
                continue;
            }
            // The value is stored unchecked, since a reference may name an object that has not
            // been read yet; check_values tries it later. An override lands behind the template's
            // value for the same field, and as fields are applied in order, the later one wins.
            d->fields.push_back({f, v, base, file});
        }
    }

    int add_node(NodeDesc n) {
        int index = static_cast<int>(out.nodes.size());
        // emplace keeps the first entry for a path. If two siblings are both called "Enemy", both
        // nodes exist but a reference to "Enemy" leads to the first.
        out.by_path.emplace(n.path, index);
        out.nodes.push_back(std::move(n));
        return index;
    }

    // `path` is where this object sits in the file being read.
    void read_object(const json& j, int parent, const std::string& parent_path,
                     bool is_root_of_template) {
        if (!j.is_object()) {
            error(parent_path, "an object must be a JSON object");
            return;
        }
        std::string name =
            j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
        // A name of the wrong kind is reported and then treated as absent, so the rest of the
        // object is still read for further mistakes.
        if (j.contains("name") && !j["name"].is_string())
            error(join_path(parent_path, "?"),
                  cat("\"name\" must be a text, got ", j["name"].dump()));
        if (j.contains("template")) {
            read_template_instance(j, parent, parent_path, name, is_root_of_template);
            return;
        }
        if (name.empty()) name = "GameObject";
        NodeDesc n;
        n.name = name;
        n.parent = parent;
        // A template's root gets the empty path, so the paths below it are relative and can be put
        // under whatever name the template is placed with.
        n.path = is_root_of_template ? "" : join_path(parent_path, name);
        // A copy, because n is moved into the list just below while the messages still need the
        // name.
        const std::string where = n.path.empty() ? name : n.path;
        read_header(n, j, where);
        // The node has to be in the list before its children are read, which gives the
        // parents-first order that build depends on.
        int index = add_node(std::move(n));
        if (j.contains("components")) {
            if (!j["components"].is_array())
                error(where, "\"components\" must be a list");
            else
                for (const json& c : j["components"]) read_component(index, c, "", false);
        }
        read_children(j, index, where);
        check_keys(j, where, false);
    }

    void read_children(const json& j, int index, const std::string& where) {
        if (!j.contains("children")) return;
        if (!j["children"].is_array()) {
            error(where, "\"children\" must be a list");
            return;
        }
        // The path is passed as a reference into out.nodes, and adding a node may move that
        // storage. read_object and read_template_instance therefore finish with parent_path before
        // they add their first node; keep it so, or pass a copy.
        for (const json& ch : j["children"]) read_object(ch, index, out.nodes[index].path, false);
    }

    // Reports keys outside the known list, so that a misspelt "compnents" gives a message and does
    // not silently lose its contents.
    void check_keys(const json& j, const std::string& where, bool instance) {
        for (auto& [key, _] : j.items()) {
            static const char* const known[] = {"name",      "tag",        "layer",    "active",
                                                "transform", "components", "children", "template"};
            if (std::find(std::begin(known), std::end(known), key) == std::end(known))
                error(where, cat("unknown key \"", key, "\""));
            if (key == "template" && !instance) error(where, "unexpected \"template\"");
        }
    }

    // Copies the template's nodes into the list being read, then lays this object's own header,
    // components and children over the copied root.
    void read_template_instance(const json& j, int parent, const std::string& parent_path,
                                std::string name, bool is_root_of_template) {
        std::string where = join_path(parent_path, name.empty() ? "?" : name);
        if (!j["template"].is_string()) {
            error(where, "\"template\" must be a resource path");
            return;
        }
        std::string tpath = j["template"].get<std::string>();
        std::string why;
        // May parse another file, with a Parser and node list of its own; this list is not touched
        // meanwhile. If it fails, the instance is left out and its overrides and children are not
        // read.
        auto t = loader.template_data(tpath, why);
        if (!t) {
            error(where, why);
            return;
        }
        // front() is the template's root and is there, because parse_template_text refuses a
        // template with no nodes.
        if (name.empty()) name = t->nodes.front().name;
        const std::string inst_path = is_root_of_template ? "" : join_path(parent_path, name);
        // Shifts the template's indexes to their place in this list. With 5 nodes already here,
        // the template's node 0 becomes 5, and a node whose parent was 1 gets parent 6. The root's
        // -1 is replaced by the parent of the placed object.
        const int offset = static_cast<int>(out.nodes.size());
        for (const NodeDesc& src : t->nodes) {
            // A copy, since the template's data is shared by every place that uses it.
            NodeDesc n = src;
            n.path = join_path(inst_path, src.path);
            n.parent = src.parent < 0 ? parent : src.parent + offset;
            // References written in the template stay relative to its own root. Each level of
            // nesting puts its path in front: a base of "" becomes "Gun" when placed as the child
            // Gun of a template, and "Soldier/Gun" when that one is placed as Soldier.
            for (auto& c : n.components)
                for (auto& f : c.fields) f.base = join_path(inst_path, f.base);
            add_node(std::move(n));
        }
        // This reference holds through read_header and read_component, which do not add nodes.
        // read_children does, so root must not be used after that call.
        NodeDesc& root = out.nodes[offset];
        root.name = name;
        where = inst_path.empty() ? name : inst_path;
        read_header(root, j, where);
        // Overrides reach the template's root and no deeper node. Their references have the base
        // "", the root of the file being read, and not the template's root.
        if (j.contains("components")) {
            if (!j["components"].is_array())
                error(where, "\"components\" must be a list");
            else
                for (const json& c : j["components"]) read_component(offset, c, "", true);
        }
        // Children given here come after the template's own nodes. One with the same path as a
        // template child does not replace it, and references go on finding the template's child.
        read_children(j, offset, where);
        check_keys(j, where, true);
    }

    // Second pass: every value is tried on a scratch instance, every reference looked up.
    void check_values() {
        // One spare component per type, made on first use. The map owns them by pointer, so a
        // component in use stays where it is when check_ref adds another type to the map.
        std::unordered_map<const TypeInfo*, std::unique_ptr<Component>> scratch;
        auto scratch_of = [&](const TypeInfo* t) -> Component& {
            auto& s = scratch[t];
            if (!s) s = t->create();
            return *s;
        };
        ApplyContext ctx;
        ctx.layers = &loader.engine_.layers();
        ctx.check_ref = [&](const std::string& path, const TypeDesc& d, std::string& why) {
            auto it = out.by_path.find(path);
            if (it == out.by_path.end()) {
                why = cat("no object at \"", path, "\"");
                return false;
            }
            // A reference to an object is satisfied by any object at the path. A reference to a
            // component needs one there that the field accepts, asked of a spare of that type
            // since no live object exists yet.
            if (d.kind == Kind::ObjectRef) return true;
            for (const ComponentDesc& c : out.nodes[it->second].components)
                if (d.ref_accepts(scratch_of(c.type))) return true;
            why = cat("the object at \"", path, "\" has no component of the field's type");
            return false;
        };
        // Loads the named template in full, so a broken template named by a field is found now and
        // not when the scene runs.
        ctx.load_template = [&](const std::string& path, std::string& why) {
            auto t = loader.template_data(path, why);
            return t ? Prefab(t, path) : Prefab();
        };
        for (const NodeDesc& n : out.nodes)
            for (const ComponentDesc& c : n.components) {
                // A type with rules sees this component's values alone, from its defaults.
                std::unique_ptr<Component> own = c.type->check ? c.type->create() : nullptr;
                // The shared spare carries values over from earlier components of its type. That
                // does no harm to trying single values, but a type's rules look at several fields
                // together and need a fresh one.
                Component& s = own ? *own : scratch_of(c.type);
                const std::string where = cat(n.path.empty() ? n.name : n.path, "/", c.type->name);
                bool applied = true;
                for (const FieldAssign& f : c.fields) {
                    ctx.base = f.base;
                    std::string e;
                    if (!apply_json(*f.field->type, field_address_unattached(s, c.type, *f.field),
                                    f.value, ctx, e)) {
                        errors.push_back(cat(f.file, ": /", where, ".", f.field->name, e));
                        applied = false;
                    }
                }
                // With a value missing, the rules would judge a half-filled component and report
                // problems that follow from the first mistake.
                if (!own || !applied) continue;
                std::vector<std::string> problems;
                c.type->check(*own, problems);
                // The rules judge the component as a whole, so their problems are put under the
                // file that gave its first field, or the file being read when it has no fields.
                const std::string& file_of = c.fields.empty() ? file : c.fields.front().file;
                for (const std::string& p : problems)
                    errors.push_back(cat(file_of, ": /", where, ".", p));
            }
    }

    // For spare components, which belong to no object; self turns the Component pointer into the
    // one the field's access function expects.
    static void* field_address_unattached(Component& c, const TypeInfo* t, const FieldInfo& f) {
        return f.access(t->self(&c));
    }
};

// ---- loader -----------------------------------------------------------------------------

SceneLoader::SceneLoader(Engine& engine) : engine_(engine) {}
SceneLoader::~SceneLoader() = default;

// Joins the name in as given. The check on the name is scene_exists, which load_scene_data calls
// before it reads.
std::string SceneLoader::scene_file(std::string_view name) const {
    return cat(engine_.config().data_dir, "/scenes/", name, ".json");
}

std::string SceneLoader::template_file(std::string_view path) const {
    return cat(engine_.config().data_dir, "/resources/", path, ".json");
}

void SceneLoader::load_layers() {
    std::string file = cat(engine_.config().data_dir, "/layers.json"), text, why;
    // Without a readable layers file the names stay as they are, and nothing is logged.
    if (!read_file(file, text, why)) return;
    json j;
    if (!parse_json_text(text, j, why)) {
        engine_.log().error(cat(file, ": ", why));
        return;
    }
    if (!j.is_object() || !j.contains("layers") || !j["layers"].is_object()) {
        engine_.log().error(cat(file, ": expected {\"layers\": {\"8\": \"Name\", ...}}"));
        return;
    }
    // A bad entry is logged and skipped, and the others still take effect.
    for (auto& [k, v] : j["layers"].items()) {
        int i = std::atoi(k.c_str());
        if (i < 0 || i > 31 || !v.is_string()) {
            engine_.log().error(cat(file, ": layer \"", k, "\" must be 0..31 with a name"));
            continue;
        }
        engine_.layers().set_name(i, v.get<std::string>());
    }
}

bool SceneLoader::scene_exists(std::string_view name) const {
    // The name may come from the profile: one too long for a file name is no scene, not an
    // exception.
    std::error_code ec;
    // A slash is refused as well, so a scene is entered by a plain name directly under scenes/.
    // The name is checked before the disk is asked.
    return safe_relative_path(name) && name.find('/') == std::string_view::npos &&
           fs::is_regular_file(scene_file(name), ec);
}

std::shared_ptr<const PrefabData> SceneLoader::load_scene_data(std::string_view name) {
    // Scenes and templates share one map. The prefix keeps the scene "Title" apart from a template
    // whose path is "Title".
    std::string key = cat("scene:", name);
    if (auto it = templates_.find(key); it != templates_.end()) return it->second;
    if (!scene_exists(name)) {
        engine_.log().error(cat("scene \"", name, "\" does not exist (no ", scene_file(name), ")"));
        return nullptr;
    }
    std::string file = scene_file(name), text, why;
    std::vector<std::string> errors;
    std::shared_ptr<const PrefabData> data;
    if (!read_file(file, text, why))
        errors.push_back(cat(file, ": ", why));
    else
        data = parse_scene_text(text, file, errors);
    // Failures are not remembered for scenes: the next request reads the file again and logs its
    // errors again.
    if (!errors.empty()) {
        for (auto& e : errors) engine_.log().error(e);
        engine_.log().error(
            cat("scene \"", name, "\" has ", errors.size(), " error(s) and is not entered"));
        return nullptr;
    }
    templates_[key] = data;
    return data;
}

namespace {

// A scene or template file's text as JSON, within the size and nesting bounds of outside data.
bool parse_data_text(const std::string& text, const std::string& file, json& out,
                     std::vector<std::string>& errors) {
    // Text can also reach the parse functions without going through read_file, so the size is
    // tested here too.
    if (text.size() > kMaxSceneBytes) {
        errors.push_back(cat(file, ": is ", text.size(), " bytes, more than the ", kMaxSceneBytes,
                             " the game reads from a file of its kind"));
        return false;
    }
    std::string why;
    if (!parse_json_text(text, out, why)) {
        errors.push_back(cat(file, ": ", why));
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<const PrefabData> SceneLoader::parse_scene_text(const std::string& text,
                                                                const std::string& file,
                                                                std::vector<std::string>& errors) {
    json j;
    if (!parse_data_text(text, file, j, errors)) return nullptr;
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        errors.push_back(cat(file, ": a scene is {\"objects\": [ ... ]}"));
        return nullptr;
    }
    auto data = std::make_shared<PrefabData>();
    data->file = file;
    Parser p{*this, *data, errors, file};
    // Each entry is a root: no parent, and a path that starts with its own name.
    for (const json& o : j["objects"]) p.read_object(o, -1, "", false);
    for (auto& [key, _] : j.items())
        if (key != "objects" && key != "name")
            errors.push_back(cat(file, ": unknown key \"", key, "\""));
    // Left out when reading failed, because an object that was dropped would make correct
    // references to it look wrong.
    if (errors.empty()) p.check_values();
    return errors.empty() ? data : nullptr;
}

std::shared_ptr<const PrefabData> SceneLoader::parse_template_text(
    const std::string& text, const std::string& file, std::vector<std::string>& errors) {
    json j;
    if (!parse_data_text(text, file, j, errors)) return nullptr;
    auto data = std::make_shared<PrefabData>();
    data->file = file;
    Parser p{*this, *data, errors, file};
    // A template file is one object, which becomes node 0 with parent -1 and the empty path.
    p.read_object(j, -1, "", true);
    if (errors.empty() && data->nodes.empty()) errors.push_back(cat(file, ": empty template"));
    if (errors.empty()) p.check_values();
    return errors.empty() ? data : nullptr;
}

// Returns the shared data, or null with the reason in error. Lookups go from cheap to costly: the
// cache, the remembered failures, the path, then the file.
std::shared_ptr<const PrefabData> SceneLoader::template_data(const std::string& path,
                                                             std::string& error) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    // A template that failed to parse is not tried again, so its errors are logged once however
    // many scenes place it.
    if (auto it = template_errors_.find(path); it != template_errors_.end()) {
        error = it->second;
        return nullptr;
    }
    if (!safe_relative_path(path)) {
        error = cat("\"", path, "\" is not a resource path");
        return nullptr;
    }
    std::string file = template_file(path), text, why;
    if (!read_file(file, text, why)) {
        // A file that is there but cannot be used is an error of its own, not a missing one.
        std::error_code ec;
        error = fs::exists(file, ec) ? cat(file, ": ", why)
                                     : cat("no template \"", path, "\" (", file, ")");
        return nullptr;  // not remembered: a missing resource is not an error by itself
    }
    // loading_ holds the templates now being parsed, outermost first. If A places B and B places
    // A, the second request for A stops here; B then fails, and A with it. Without this the two
    // would call each other without end.
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
        error = cat("template \"", path, "\" contains itself");
        return nullptr;
    }
    loading_.push_back(path);
    std::vector<std::string> errors;
    auto data = parse_template_text(text, file, errors);
    loading_.pop_back();
    if (!data) {
        for (auto& e : errors) engine_.log().error(e);
        // The details have gone to the log; the caller gets this one line to put beside the place
        // that asked for the template.
        error = cat("template \"", path, "\" has ", errors.size(), " error(s)");
        template_errors_[path] = error;
        return nullptr;
    }
    // Stored after parsing has fully succeeded, so a cache hit is a checked template.
    templates_[path] = data;
    return data;
}

Prefab SceneLoader::load_template(std::string_view path) {
    std::string p(path), why;
    auto data = template_data(p, why);
    if (!data) {
        // Logged as information and answered with an empty Prefab, because asking for a template
        // that is not there is allowed.
        engine_.log().info(cat("load_template: ", why));
        return {};
    }
    return Prefab(data, p);
}

// ---- building ---------------------------------------------------------------------------

std::vector<GameObject*> SceneLoader::build(const PrefabData& data, GameObject* parent) {
    // made[i] is the object for data.nodes[i]; the parent lookup, the references and both callers
    // use the same index.
    std::vector<GameObject*> made(data.nodes.size(), nullptr);
    for (std::size_t i = 0; i < data.nodes.size(); ++i) {
        const NodeDesc& n = data.nodes[i];
        // The parent's object exists already because parents come before children. Nodes without a
        // parent go under the one passed in, which may be null.
        GameObject* p = n.parent >= 0 ? made[n.parent] : parent;
        GameObject& o = engine_.create_object(n.name, p);
        o.set_tag(n.tag);
        o.set_layer(n.layer);
        o.active_self_ = n.active;
        // Correct in a single pass, since the parent's own flag was set in an earlier round.
        o.active_in_hierarchy_ = n.active && (!p || p->active_in_hierarchy());
        o.transform().local_position_ = n.position;
        o.transform().local_rotation_ = n.rotation;
        o.transform().local_scale_ = n.scale;
        made[i] = &o;
        for (const ComponentDesc& c : n.components) {
            auto comp = c.type->create();
            comp->enabled_ = c.enabled;
            engine_.attach_component(o, std::move(comp), false);
        }
    }
    // Fields wait until all objects and components exist, because a reference may lead to a node
    // further down the list.
    ApplyContext ctx;
    ctx.layers = &engine_.layers();
    ctx.resolve = [&](const std::string& path, std::string& why) -> GameObject* {
        auto it = data.by_path.find(path);
        if (it == data.by_path.end()) {
            why = cat("no object at \"", path, "\"");
            return nullptr;
        }
        return made[it->second];
    };
    ctx.load_template = [&](const std::string& path, std::string& why) {
        auto t = template_data(path, why);
        return t ? Prefab(t, path) : Prefab();
    };
    for (std::size_t i = 0; i < data.nodes.size(); ++i) {
        const auto& comps = made[i]->components();
        for (std::size_t k = 0; k < data.nodes[i].components.size(); ++k) {
            const ComponentDesc& c = data.nodes[i].components[k];
            // The k-th live component matches the k-th description because the loop above attached
            // them in that order. Attaching anything else to these objects in between would put
            // values into the wrong component.
            Component& live = *comps[k];
            for (const FieldAssign& f : c.fields) {
                ctx.base = f.base;
                std::string e;
                // A value that fails here is logged and the rest are still applied; the object is
                // kept.
                if (!apply_json(*f.field->type, field_address(live, *f.field), f.value, ctx, e))
                    engine_.log().error(cat(f.file, ": /", made[i]->path(), "/", c.type->name, ".",
                                            f.field->name, e));
            }
        }
    }
    return made;
}

// Expects data with a single root, as a template has: the first object is the one placed,
// activated and returned. A null position or rotation leaves what the data gives.
GameObject* SceneLoader::instantiate(const PrefabData& data, GameObject* parent,
                                     const Vec3* position, const Quat* rotation) {
    if (data.nodes.empty()) return nullptr;
    auto made = build(data, parent);
    GameObject* root = made.front();
    if (position) root->transform().set_position(*position);
    if (rotation) root->transform().set_rotation(*rotation);
    // Comes after the placement, so the object is already where it belongs when it becomes active.
    engine_.activate_tree(*root);
    return root;
}

void SceneLoader::instantiate_scene(const PrefabData& data) {
    auto made = build(data, nullptr);
    // Activating the roots below also reaches their children. An earlier activation may have ended
    // a later root, so alive() is asked just before each one.
    for (std::size_t i = 0; i < made.size(); ++i)
        if (data.nodes[i].parent < 0 && made[i]->alive()) engine_.activate_tree(*made[i]);
}

GameObject* SceneLoader::copy(GameObject& original, GameObject* parent) {
    // Mirror the tree, then copy registered fields, then point references that lead inside
    // the original tree at the matching copies.
    std::vector<std::pair<GameObject*, GameObject*>> pairs;
    // A lambda cannot name itself, so it takes itself as the first argument in order to recurse.
    auto mirror = [&](auto& self, GameObject& src, GameObject* dst_parent) -> GameObject* {
        GameObject& o = engine_.create_object(src.name(), dst_parent);
        o.set_tag(src.tag());
        o.set_layer(src.layer());
        o.active_self_ = src.active_self();
        o.active_in_hierarchy_ =
            src.active_self() && (!dst_parent || dst_parent->active_in_hierarchy());
        o.transform().local_position_ = src.transform().local_position();
        o.transform().local_rotation_ = src.transform().local_rotation();
        o.transform().local_scale_ = src.transform().local_scale();
        pairs.emplace_back(&src, &o);
        for (auto& c : src.components()) {
            // Components that are no longer alive are left out, so positions in the copy can
            // differ from the original; the reference step below allows for that.
            if (!c->alive()) continue;
            auto comp = c->type().create();
            comp->enabled_ = c->enabled();
            Component& dst = *comp;
            engine_.attach_component(o, std::move(comp), false);
            // Copies run-time state fields along with settings, so the copy continues from the
            // original's present state. References still point into the original at this stage.
            for (const FieldInfo& f : c->type().fields)
                f.type->copy(field_address(dst, f), field_address(*c, f));
        }
        for (Transform* ch : src.transform().children())
            if (!ch->game_object().destroyed()) self(self, ch->game_object(), &o);
        return &o;
    };
    GameObject* root = mirror(mirror, original, parent);
    // Without a parent the local values would count from the origin, so the world place is taken.
    // An original at local (1, 0, 0) under an unturned, unscaled parent at (10, 0, 0) is copied to
    // (11, 0, 0). The scale stays the local one.
    if (!parent) {
        root->transform().set_position(original.transform().position());
        root->transform().set_rotation(original.transform().rotation());
    }
    // Gives null for an object outside the copied tree, and such references are left pointing
    // where they did.
    auto copy_of = [&](GameObject* src) -> GameObject* {
        for (auto& [a, b] : pairs)
            if (a == src) return b;
        return nullptr;
    };
    for (auto& [src, dst] : pairs)
        for (auto& c : dst->components())
            for (const FieldInfo& f : c->type().fields)
                walk_refs(*f.type, field_address(*c, f), [&](const TypeDesc& d, void* ref) {
                    if (d.kind == Kind::ObjectRef) {
                        auto& r = *static_cast<Ref<GameObject>*>(ref);
                        if (GameObject* m = copy_of(r.get())) r = Ref<GameObject>(m);
                        return;
                    }
                    Component* target = d.ref_get(ref);
                    if (!target) return;
                    GameObject* m = copy_of(&target->game_object());
                    if (!m) return;
                    const auto& from = target->game_object().components();
                    const auto& to = m->components();
                    // j counts the living components, which are the ones that were copied. With a
                    // dead A, then B and C, the copy holds B and C; a reference to C is found at k
                    // = 2 with j = 1, the place of the new C.
                    for (std::size_t k = 0, j = 0; k < from.size(); ++k) {
                        if (!from[k]->alive()) continue;
                        if (from[k].get() == target && j < to.size()) d.ref_set(ref, to[j].get());
                        ++j;
                    }
                });
    // Done last, so that the copies refer to each other before any of them becomes active.
    engine_.activate_tree(*root);
    return root;
}

namespace {

// Values of ranged fields that the file of `data` itself gives (a template's own values are
// reported with the template, not again with every scene that places it).
void range_problems_of(const PrefabData& data, std::vector<std::string>& errors) {
    std::vector<std::string> problems;
    for (const NodeDesc& n : data.nodes)
        for (const ComponentDesc& c : n.components)
            for (const FieldAssign& f : c.fields) {
                // Fields taken over from a template keep the template's file name, which is how
                // they are told apart from overrides written in this file.
                if (f.file != data.file) continue;
                problems.clear();
                range_problems(*f.field, f.value, problems);
                for (const std::string& p : problems)
                    errors.push_back(cat(f.file, ": /", n.path.empty() ? n.name : n.path, "/",
                                         c.type->name, ".", f.field->name, p));
            }
}

}  // namespace

// Reads the scene and template files under the data folder without building any objects, and
// returns the messages.
std::vector<std::string> SceneLoader::check_all() {
    std::vector<std::string> errors;
    auto check_dir = [&](const std::string& dir, bool scenes) {
        std::error_code ec;
        // A data folder without this directory is accepted and adds no message.
        if (!fs::is_directory(dir, ec)) return;
        std::vector<fs::path> files;
        // Every name ending in .json is data the game would try to read: a folder or a link to
        // nothing under that name is an error, not something to skip.
        for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".json") files.push_back(it->path());
        if (ec) errors.push_back(cat(dir, ": cannot be listed (", ec.message(), ")"));
        // Directory order is not defined, so sorting keeps the messages in the same order from run
        // to run.
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            std::string text, why;
            if (!read_file(f.string(), text, why)) {
                errors.push_back(cat(f.string(), ": ", why));
                continue;
            }
            if (scenes) {
                if (auto data = parse_scene_text(text, f.string(), errors))
                    range_problems_of(*data, errors);
            } else {
                std::string rel = fs::relative(f, dir).replace_extension().generic_string();
                std::string why;
                // A template that a scene has already loaded comes from the cache. One that failed
                // adds its summary line here, while its details are in the engine's log.
                if (auto data = template_data(rel, why))
                    range_problems_of(*data, errors);
                else
                    errors.push_back(why);
            }
        }
    };
    check_dir(cat(engine_.config().data_dir, "/scenes"), true);
    check_dir(cat(engine_.config().data_dir, "/resources"), false);
    return errors;
}

}  // namespace vw
