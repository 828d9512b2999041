#pragma once
// Reads scenes (data/scenes/<Name>.json) and templates (data/resources/<Path>.json), checks
// them against the registry, and builds live objects from them. Parsed data is cached, so a
// template copied many times is read once.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/values.hpp"

namespace vw {

class Engine;
class GameObject;
struct PrefabData;
struct Vec3;
struct Quat;

class SceneLoader {
  public:
    explicit SceneLoader(Engine& engine);
    ~SceneLoader();

    void load_layers();

    bool scene_exists(std::string_view name) const;
    // nullptr when the scene is missing or has errors (each error logged).
    std::shared_ptr<const PrefabData> load_scene_data(std::string_view name);
    // An empty Prefab when the resource does not exist (ordinary log line) or has errors.
    Prefab load_template(std::string_view path);

    // Parses JSON text as a scene (tests, tools). `file` names it in messages.
    std::shared_ptr<const PrefabData> parse_scene_text(const std::string& text,
                                                       const std::string& file,
                                                       std::vector<std::string>& errors);
    std::shared_ptr<const PrefabData> parse_template_text(const std::string& text,
                                                          const std::string& file,
                                                          std::vector<std::string>& errors);

    GameObject* instantiate(const PrefabData& data, GameObject* parent, const Vec3* position,
                            const Quat* rotation);
    void instantiate_scene(const PrefabData& data);
    GameObject* copy(GameObject& original, GameObject* parent);

    // Loads every scene and template under data/; returns the errors found.
    std::vector<std::string> check_all();

    std::string scene_file(std::string_view name) const;
    std::string template_file(std::string_view path) const;

  private:
    struct Parser;
    std::shared_ptr<const PrefabData> template_data(const std::string& path, std::string& error);
    std::vector<GameObject*> build(const PrefabData& data, GameObject* parent);

    Engine& engine_;
    std::unordered_map<std::string, std::shared_ptr<const PrefabData>> templates_;
    std::unordered_map<std::string, std::string> template_errors_;
    std::vector<std::string> loading_;  // templates being parsed, to catch cycles
};

}  // namespace vw
