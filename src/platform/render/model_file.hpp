#pragma once
// A glTF 2.0 binary model (.glb) read into plain data on the CPU: its nodes, meshes and
// materials, checked as outside input. A file that is truncated, malformed, too large or
// whose indices point outside their arrays is refused with an error naming the file and what
// is wrong, never read past its end. No GL here, so the reading is testable headless.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/matrix.hpp"

namespace vw {

struct ModelMaterial {
    std::string name;
    Color color{1, 1, 1, 1};     // base colour
    Color emission{0, 0, 0, 1};  // emissive colour times its strength
};

struct ModelPrimitive {
    int material = -1;  // -1: the default white material
    std::vector<Vec3> positions, normals;
    std::vector<Color> colors;  // per vertex, or empty
    std::vector<std::uint32_t> indices;
};

struct ModelNode {
    std::string name;
    Mat4 local;  // relative to the parent
    int mesh = -1;
    std::vector<int> children;
};

struct ModelData {
    std::string file;  // for messages
    std::vector<ModelNode> nodes;
    std::vector<int> roots;  // the default scene's
    std::vector<std::vector<ModelPrimitive>> meshes;
    std::vector<ModelMaterial> materials;

    // The node of that name, or -1.
    int find_node(std::string_view name) const;
};

// Limits a game model stays far below; a file beyond them is refused, not read.
inline constexpr std::size_t kMaxModelBytes = 32u << 20;
inline constexpr std::size_t kMaxModelVertices = 1u << 20;
inline constexpr std::size_t kMaxModelIndices = 3u << 20;
inline constexpr std::size_t kMaxModelNodes = 4096;

// Reads a model from the bytes of a .glb file; `file` names it in errors.
bool parse_model(const std::uint8_t* bytes, std::size_t size, const std::string& file,
                 ModelData& out, std::string& error);
// Reads the .glb file at `path`.
bool load_model_file(const std::string& path, ModelData& out, std::string& error);

}  // namespace vw
