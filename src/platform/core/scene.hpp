#pragma once
#include <string>

namespace vw {

// A loaded scene. Objects point at their scene; the engine keeps one active scene and one
// scene for the objects kept across loads.
class Scene {
  public:
    Scene(std::string name, int id, bool persistent)
        : name_(std::move(name)), id_(id), persistent_(persistent) {}
    const std::string& name() const { return name_; }
    int id() const { return id_; }
    bool persistent() const { return persistent_; }

  private:
    std::string name_;
    int id_;
    bool persistent_;
};

}  // namespace vw
