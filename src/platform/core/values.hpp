#pragma once
// Field value types that the scene data can set besides numbers, text, vectors and refs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vw {

// A clip, sprite or font by its path under data/ ({"asset": "audio/coin"}).
struct Asset {
    std::string path;
    explicit operator bool() const { return !path.empty(); }
    bool operator==(const Asset&) const = default;
};

// A bit per layer (0..31).
struct LayerMask {
    std::uint32_t value = 0;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    bool operator==(const LayerMask&) const = default;
};

// A curve of keys with Hermite tangents; keys given without tangents interpolate linearly.
struct CurveKey {
    float time = 0, value = 0, in_tangent = 0, out_tangent = 0;
    bool operator==(const CurveKey&) const = default;
};
struct Curve {
    std::vector<CurveKey> keys;
    // Clamped to the first and last key outside their range; 0 with no keys.
    float evaluate(float t) const;
    // Sets every key's tangents to the slopes of its neighbouring segments.
    void make_linear();
    bool operator==(const Curve&) const = default;
};

// A template loaded by resource path; empty when the resource does not exist.
struct PrefabData;
class Prefab {
  public:
    Prefab() = default;
    Prefab(std::shared_ptr<const PrefabData> data, std::string path)
        : data_(std::move(data)), path_(std::move(path)) {}
    explicit operator bool() const { return data_ != nullptr; }
    const PrefabData* data() const { return data_.get(); }
    const std::string& path() const { return path_; }
    bool operator==(const Prefab& o) const { return data_ == o.data_; }

  private:
    std::shared_ptr<const PrefabData> data_;
    std::string path_;
};

}  // namespace vw
