/*
 * Walks the JSON files under the scenes and resources folders and gathers error texts for
 * renderers whose model cannot be loaded or lacks the node they name. Objects are first expanded
 * from their templates, then visited from parent to child, with the current model path handed down
 * so that a renderer without one is checked against an ancestor's. Parsed models are kept by path
 * for the whole run, so a file used in many places is loaded once.
 */
#include "platform/render/model_check.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/json_text.hpp"
#include "platform/core/text.hpp"
#include "platform/render/model_cache.hpp"
#include "platform/render/model_file.hpp"

namespace vw {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Scene files come from outside: read them through the game's bounded reader (the scene
// checker reports what is wrong with them); a file it refuses is skipped here.
bool read_scene_json(const std::string& path, json& out) {
    std::string text, error;
    return read_text_file(path, kMaxSceneBytes, text, error) && parse_json_text(text, out, error);
}

// A text field, or `fallback` when it is missing or not a text ("name": 5 is the loader's
// error to report, not a reason to stop checking).
std::string text_of(const json& o, const char* key, const char* fallback) {
    if (!o.is_object()) return fallback;
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

class Checker {
  public:
    explicit Checker(std::string data_dir) : data_(std::move(data_dir)) {}

    // A file with an "objects" array is walked object by object; any other JSON object is taken as
    // a single object tree, the shape expand() needs of a template.
    void check_file(const fs::path& file) {
        json j;
        if (!read_scene_json(file.string(), j)) return;  // the scene checker reports it
        const std::string where = fs::relative(file, data_).generic_string();
        if (j.contains("objects") && j["objects"].is_array()) {
            for (const json& o : j["objects"]) walk(o, "", "", where, 0);
        } else if (j.is_object()) {
            walk(j, "", "", where, 0);
        }
    }

    std::vector<std::string> errors;

  private:
    // The object as the loader builds it: a template copy is its template's tree with the
    // copy's components over the root's and its children added.
    json expand(const json& o, int depth) {
        // The depth limit ends a chain of templates that leads back to itself; past it the object
        // is used as written.
        if (!o.is_object() || !o.contains("template") || !o["template"].is_string() || depth > 8)
            return o;
        const std::string path =
            cat(data_, "/resources/", o["template"].get<std::string>(), ".json");
        json t;
        if (!read_scene_json(path, t) || !t.is_object()) return o;
        t = expand(t, depth + 1);
        if (o.contains("name")) t["name"] = o["name"];
        if (o.contains("components") && o["components"].is_array()) {
            json& comps = t["components"];
            if (!comps.is_array()) comps = json::array();
            for (const json& c : o["components"]) {
                auto same = std::find_if(comps.begin(), comps.end(), [&](const json& x) {
                    return x.is_object() && c.is_object() &&
                           text_of(x, "type", "") == text_of(c, "type", "");
                });
                // Merging goes key by key: a template renderer with model A and node "Body",
                // copied with node "Wheel", keeps model A and draws "Wheel". A component whose
                // type the template lacks is appended.
                if (same == comps.end())
                    comps.push_back(c);
                else
                    for (auto& [k, v] : c.items()) (*same)[k] = v;
            }
        }
        if (o.contains("children") && o["children"].is_array())
            for (const json& c : o["children"]) t["children"].push_back(c);
        return t;
    }

    // `model` is taken by value, so a path found here reaches this object's children but not its
    // siblings. The depth limit stops a template that holds itself as a child, which expand()
    // would open anew at each level.
    void walk(const json& raw, const std::string& parent_path, std::string model,
              const std::string& where, int depth) {
        if (depth > 32) return;
        const json o = expand(raw, 0);
        if (!o.is_object()) return;
        // Builds the name path that errors show, as in "scenes/town.json:
        // /Car/Wheel/ModelRenderer"; an object without a name appears as "?".
        const std::string path =
            cat(parent_path, parent_path.empty() ? "" : "/", text_of(o, "name", "?"));
        if (o.contains("components") && o["components"].is_array())
            for (const json& c : o["components"]) {
                if (text_of(c, "type", "") != "ModelRenderer") continue;
                if (c.contains("model") && c["model"].is_object() && c["model"].contains("asset") &&
                    c["model"]["asset"].is_string())
                    model = c["model"]["asset"].get<std::string>();
                const std::string node = text_of(c, "node", "");
                check(model, node, cat(where, ": /", path, "/ModelRenderer"));
            }
        if (o.contains("children") && o["children"].is_array())
            for (const json& c : o["children"]) walk(c, path, model, where, depth + 1);
    }

    void check(const std::string& model, const std::string& node, const std::string& where) {
        if (model.empty()) {
            errors.push_back(cat(where, ": names no model, and no object above it does"));
            return;
        }
        auto it = files_.find(model);
        if (it == files_.end()) {
            ModelData data;
            std::string error;
            if (!load_model_file(model_file_path(data_, model), data, error)) {
                // The failed model is stored empty: the load error is reported for the first
                // renderer that uses it, and later ones skip the node test below.
                data = ModelData{};
                errors.push_back(cat(where, ": ", error));
            }
            it = files_.emplace(model, std::move(data)).first;
        }
        const ModelData& data = it->second;
        if (!data.file.empty() && !node.empty() && data.find_node(node) < 0)
            errors.push_back(cat(where, ": ", data.file, " has no node \"", node, "\""));
    }

    std::string data_;
    std::map<std::string, ModelData> files_;
};

}  // namespace

std::vector<std::string> check_model_assets(const std::string& data_dir) {
    Checker checker(data_dir);
    std::vector<fs::path> files;
    for (const char* dir : {"/scenes", "/resources"}) {
        std::error_code ec;
        // A missing folder is passed over without an error.
        if (!fs::is_directory(data_dir + dir, ec)) continue;
        // A folder that cannot be read is the scene checker's to report; never an exception.
        for (fs::recursive_directory_iterator it(data_dir + dir, ec), end; !ec && it != end;
             it.increment(ec))
            if (it->is_regular_file(ec) && it->path().extension() == ".json")
                files.push_back(it->path());
    }
    // Directory order is unspecified, so sorting keeps the errors in the same order from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) checker.check_file(f);
    return checker.errors;
}

}  // namespace vw
