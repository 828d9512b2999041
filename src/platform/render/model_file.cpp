/*
 * Reads a binary glTF file into ModelData: materials, triangle meshes, and a node forest with its
 * roots. The bytes pass through three stages: the container's lengths are checked, tinygltf parses
 * the JSON with outside files refused and pictures skipped, and a reader copies the result while
 * checking indexes, ranges and totals. Failures return false with a reason that gains context on
 * its way out, such as the accessor, then the mesh, then the file. Code that uses the finished
 * data can rely on its material, mesh, child and vertex indexes being in range and on its nodes
 * having no cycles.
 */
#include "platform/render/model_file.hpp"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/text.hpp"

namespace vw {

// A linear search in file order: with duplicate names the first node wins, and -1 means there is
// none.
int ModelData::find_node(std::string_view name) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

// Puts the value together byte by byte, lowest first, so it works at any alignment and on any host
// byte order: 02 00 00 00 gives 2.
std::uint32_t read_u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// The container around the JSON and the binary chunk, checked before the library reads it:
// every length inside the file must fit the file.
bool check_container(const std::uint8_t* b, std::size_t size, std::string& why) {
    // The comma form used throughout sets the reason and returns false in one statement.
    if (size > kMaxModelBytes) return why = cat("larger than ", kMaxModelBytes, " bytes"), false;
    // 20 bytes are the 12-byte file header and the first 8-byte chunk header, so the fixed reads
    // below stay inside the buffer.
    if (size < 20) return why = "too short for a glTF binary file", false;
    if (std::memcmp(b, "glTF", 4) != 0)
        return why = "not a glTF binary file (no glTF magic)", false;
    if (read_u32(b + 4) != 2) return why = cat("glTF version ", read_u32(b + 4), ", not 2"), false;
    if (read_u32(b + 8) != size)
        return why = cat("says it is ", read_u32(b + 8), " bytes long but is ", size), false;
    // Chunks start after the 12-byte header. `at` does not pass `size`, so the subtractions below
    // cannot wrap, and the loop ends when the chunks fill the file exactly.
    std::size_t at = 12;
    bool first = true;
    while (at < size) {
        if (size - at < 8) return why = cat("chunk header cut short at byte ", at), false;
        const std::uint32_t length = read_u32(b + at), type = read_u32(b + at + 4);
        // Compares against what is left instead of adding to `at`, which a huge length could
        // overflow. In a file of 100 bytes, the chunk at 12 may hold at most 80.
        if (length > size - at - 8)
            return why = cat("chunk at byte ", at, " runs past the end of the file"), false;
        // The constant is the letters JSON read as a little-endian number.
        if (first && type != 0x4E4F534Au) return why = "the first chunk is not JSON", false;
        if (first && length == 0) return why = "empty JSON chunk", false;
        first = false;
        at += 8 + length;
    }
    return true;
}

float to_srgb(float linear) {
    // Written as a negation so that NaN gives 0 along with zero and negative values.
    if (!(linear > 0)) return 0;
    if (linear >= 1) return linear;  // emission brighter than white stays so
    // The standard sRGB curve, a straight line near black and a power above it: 0.001 gives about
    // 0.013 and 0.5 about 0.735.
    return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
}

// Every external file is refused: a model is one self-contained file.
bool no_file_exists(const std::string&, void*) {
    return false;
}
std::string same_path(const std::string& path, void*) {
    return path;
}
bool no_file_read(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    // This text ends up in the library's error string, which parse_model() passes on to its
    // caller.
    if (err) *err += cat("refers to an outside file \"", path, "\"");
    return false;
}
bool no_file_write(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}
// Pictures are not decoded: surfaces take their colours from the materials.
bool skip_image(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                const unsigned char*, int, void*) {
    // Returning true reports the picture as loaded, so a file that contains some is still
    // accepted.
    return true;
}

// Copies a parsed tinygltf model into ModelData, one instance per file. It writes straight into
// the output, so a failed read leaves it half filled and parse_model() clears it.
class Reader {
  public:
    Reader(const tinygltf::Model& m, ModelData& out) : m_(m), out_(out) {}

    // Materials, meshes and nodes keep their order from the file, so the indexes between them are
    // copied without translation. The root and cycle checks come last because they need the
    // complete node list.
    bool read(std::string& why) {
        if (m_.nodes.size() > kMaxModelNodes)
            return why = cat(m_.nodes.size(), " nodes, more than ", kMaxModelNodes), false;
        for (const tinygltf::Material& mat : m_.materials) out_.materials.push_back(material(mat));
        out_.meshes.resize(m_.meshes.size());
        for (std::size_t i = 0; i < m_.meshes.size(); ++i)
            if (!mesh(m_.meshes[i], out_.meshes[i], why))
                return why = cat("mesh ", i, " \"", m_.meshes[i].name, "\": ", why), false;
        for (std::size_t i = 0; i < m_.nodes.size(); ++i)
            if (!node(m_.nodes[i], why)) return why = cat("node ", i, ": ", why), false;
        return roots(why) && acyclic(why);
    }

  private:
    // glTF keeps colours in linear light; the renderer mixes them as the game's own colours
    // are written, in sRGB, so a grey of 0.2 in the file is the 0.48 a "#7a7a7a" would be.
    static Color color_of(const std::vector<double>& v, float alpha) {
        // A component that is missing or not finite takes the default given for it.
        auto at = [&](std::size_t i, float d) {
            return i < v.size() && std::isfinite(v[i]) ? static_cast<float>(v[i]) : d;
        };
        // Alpha is an opacity, not an amount of light, so it skips the sRGB curve.
        return {to_srgb(at(0, 1)), to_srgb(at(1, 1)), to_srgb(at(2, 1)), at(3, alpha)};
    }

    static ModelMaterial material(const tinygltf::Material& mat) {
        ModelMaterial out;
        out.name = mat.name;
        out.color = color_of(mat.pbrMetallicRoughness.baseColorFactor, 1);
        Color e = color_of(mat.emissiveFactor, 1);
        // color_of() fills missing components with 1, which would make a material without an
        // emissive factor glow white; a short factor means black instead.
        if (mat.emissiveFactor.size() < 3) e = {0, 0, 0, 1};
        // KHR_materials_emissive_strength: the exporter's way to say "brighter than 1".
        auto ext = mat.extensions.find("KHR_materials_emissive_strength");
        if (ext != mat.extensions.end() && ext->second.Has("emissiveStrength")) {
            const tinygltf::Value& s = ext->second.Get("emissiveStrength");
            const double k = s.IsNumber() ? s.GetNumberAsDouble() : 1.0;
            // A strength outside the open range 0 to 100 is ignored and the plain emissive factor
            // stays; one that is not a number counts as 1.
            if (std::isfinite(k) && k > 0 && k < 100) {
                e.r *= static_cast<float>(k);
                e.g *= static_cast<float>(k);
                e.b *= static_cast<float>(k);
            }
        }
        out.emission = e;
        return out;
    }

    // The bytes of an accessor's elements, checked to lie in its buffer: `size` bytes per
    // element, `stride` apart.
    bool span(int index, std::size_t elem_size, const std::uint8_t*& data, std::size_t& stride,
              std::size_t& count, std::string& why) const {
        if (index < 0 || static_cast<std::size_t>(index) >= m_.accessors.size())
            return why = cat("accessor ", index, " does not exist"), false;
        const tinygltf::Accessor& a = m_.accessors[static_cast<std::size_t>(index)];
        // A sparse accessor keeps replacement values in a separate place that is not read here, so
        // it is refused rather than read with wrong values.
        if (a.sparse.isSparse) return why = cat("accessor ", index, " is sparse"), false;
        if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= m_.bufferViews.size())
            return why = cat("accessor ", index, ": buffer view ", a.bufferView, " does not exist"),
                   false;
        const tinygltf::BufferView& v = m_.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (v.buffer < 0 || static_cast<std::size_t>(v.buffer) >= m_.buffers.size())
            return why =
                       cat("buffer view ", a.bufferView, ": buffer ", v.buffer, " does not exist"),
                   false;
        const std::vector<unsigned char>& buf = m_.buffers[static_cast<std::size_t>(v.buffer)].data;
        // The offset is tested first so that the subtraction cannot wrap, as adding offset and
        // length might.
        if (v.byteOffset > buf.size() || v.byteLength > buf.size() - v.byteOffset)
            return why = cat("buffer view ", a.bufferView, " runs past its buffer"), false;
        // A stride of 0 means the elements are packed with no gap. One smaller than the element
        // would make neighbours overlap and is refused.
        stride = v.byteStride ? v.byteStride : elem_size;
        if (stride < elem_size || stride > 255)
            return why = cat("buffer view ", a.bufferView, ": stride ", stride), false;
        count = a.count;
        // Limiting the count before it is multiplied by the stride, itself at most 255, keeps the
        // product below small.
        if (count > kMaxModelIndices)
            return why = cat("accessor ", index, ": ", count, " elements"), false;
        // With no elements, count - 1 would wrap to a huge number, so the range test is left out.
        if (count > 0) {
            // The last element needs its own bytes but no padding after it: three 12-byte
            // positions at stride 16 need 16 * 2 + 12 = 44 bytes, not 48.
            const std::size_t need = a.byteOffset + stride * (count - 1) + elem_size;
            // The accessor's offset is also tested alone, since a huge one could wrap `need` round
            // to a small value.
            if (a.byteOffset > v.byteLength || need > v.byteLength)
                return why = cat("accessor ", index, " runs past its buffer view"), false;
        }
        data = buf.data() + v.byteOffset + a.byteOffset;
        return true;
    }

    // Gives 0 for the types not accepted here, signed integers among them; floats() and indices()
    // treat 0 as an error.
    static std::size_t component_size(int type) {
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return 1;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                return 2;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                return 4;
            default:
                return 0;
        }
    }

    // Floats (or normalised unsigned integers) of `n` components per element; `allow3or4`
    // also takes three where four are asked for (colours without alpha, alpha set to 1).
    bool floats(int index, int n, bool allow3or4, std::vector<float>& out, std::size_t& count,
                std::string& why) const {
        if (index < 0 || static_cast<std::size_t>(index) >= m_.accessors.size())
            return why = cat("accessor ", index, " does not exist"), false;
        const tinygltf::Accessor& a = m_.accessors[static_cast<std::size_t>(index)];
        // Types other than VEC3 and VEC4 become 0, which matches no request, as callers ask for 3
        // or 4 components.
        const int have = a.type == TINYGLTF_TYPE_VEC3 ? 3 : a.type == TINYGLTF_TYPE_VEC4 ? 4 : 0;
        if (have != n && !(allow3or4 && have == 3))
            return why = cat("accessor ", index, " has the wrong element type"), false;
        const std::size_t cs = component_size(a.componentType);
        const bool is_float = a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
        // Integers must be marked as normalised, because they are scaled to the range 0 to 1
        // below; 32-bit ones are refused either way.
        if (!cs || a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT ||
            (!is_float && !a.normalized))
            return why = cat("accessor ", index, " has the wrong component type"), false;
        const std::uint8_t* data;
        std::size_t stride;
        if (!span(index, cs * static_cast<std::size_t>(have), data, stride, count, why))
            return false;
        // Sized by the components asked for, not those stored, so callers can step by `n` even
        // when three-part colours were widened to four.
        out.resize(count * static_cast<std::size_t>(n));
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* e = data + i * stride;
            for (int k = 0; k < n; ++k) {
                // Stays 1 for a component the file does not store, which makes a colour without
                // alpha opaque.
                float f = 1;
                if (k < have) {
                    if (is_float) {
                        // Copied rather than read through a cast pointer, since offsets and
                        // strides from the file may leave the value unaligned.
                        std::memcpy(&f, e + 4 * k, 4);
                        if (!std::isfinite(f))
                            return why = cat("accessor ", index, ": not a number"), false;
                    } else if (cs == 1) {
                        // The largest integer maps to exactly 1: 255 here, 65535 for the 16-bit
                        // case below.
                        f = e[k] / 255.0f;
                    } else {
                        std::uint16_t s;
                        std::memcpy(&s, e + 2 * k, 2);
                        f = s / 65535.0f;
                    }
                }
                out[i * static_cast<std::size_t>(n) + static_cast<std::size_t>(k)] = f;
            }
        }
        return true;
    }

    // Produces a triangle list in which each index is below `vertices`, so later code can look up
    // positions without testing again. A negative accessor index means the primitive has no index
    // list.
    bool indices(int index, std::size_t vertices, std::vector<std::uint32_t>& out,
                 std::string& why) const {
        if (index < 0) {  // not indexed: every three vertices a triangle
            // Left-over vertices that do not fill a triangle are dropped: 7 vertices give 6
            // indices.
            out.resize(vertices - vertices % 3);
            for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint32_t>(i);
            return true;
        }
        if (static_cast<std::size_t>(index) >= m_.accessors.size())
            return why = cat("accessor ", index, " does not exist"), false;
        const tinygltf::Accessor& a = m_.accessors[static_cast<std::size_t>(index)];
        const std::size_t cs = component_size(a.componentType);
        if (a.type != TINYGLTF_TYPE_SCALAR || !cs ||
            a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT)
            return why = cat("index accessor ", index, " is not of unsigned integers"), false;
        const std::uint8_t* data;
        std::size_t stride, count;
        if (!span(index, cs, data, stride, count, why)) return false;
        if (count % 3) return why = cat(count, " indices, not whole triangles"), false;
        out.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* e = data + i * stride;
            // Indices of 8, 16 or 32 bits are all widened to 32, lowest byte first.
            std::uint32_t v = cs == 1   ? e[0]
                              : cs == 2 ? std::uint32_t(e[0] | e[1] << 8)
                                        : read_u32(e);
            if (v >= vertices)
                return why = cat("index ", v, " is out of range (", vertices, " vertices)"), false;
            out[i] = v;
        }
        return true;
    }

    // Reads positions first, because their count is what the indices, normals and colours are
    // checked against. Normals and colours are optional: their lists either stay empty or end up
    // exactly as long as the positions.
    bool primitive(const tinygltf::Primitive& p, ModelPrimitive& out, std::string& why) {
        // -1 is the library's value for an unset mode, and glTF's default is triangles.
        if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES)
            return why = cat("primitive mode ", p.mode, " (only triangles are drawn)"), false;
        // -1 is allowed and means no material; it is stored as it is.
        if (p.material < -1 || p.material >= static_cast<int>(m_.materials.size()))
            return why = cat("material ", p.material, " does not exist"), false;
        out.material = p.material;
        auto attr = [&](const char* name) {
            auto it = p.attributes.find(name);
            return it == p.attributes.end() ? -1 : it->second;
        };
        if (attr("POSITION") < 0) return why = "a primitive without positions", false;
        std::vector<float> f;
        std::size_t n = 0;
        if (!floats(attr("POSITION"), 3, false, f, n, why)) return false;
        // The total runs over the whole file, not one primitive, so many small meshes cannot add
        // up past the limit. Data shared by two primitives counts twice, as it is copied twice.
        if ((total_vertices_ += n) > kMaxModelVertices)
            return why = cat("more than ", kMaxModelVertices, " vertices"), false;
        out.positions.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            out.positions[i] = {f[3 * i], f[3 * i + 1], f[3 * i + 2]};
        if (!indices(p.indices, n, out.indices, why)) return false;
        if ((total_indices_ += out.indices.size()) > kMaxModelIndices)
            return why = cat("more than ", kMaxModelIndices, " indices"), false;
        if (attr("NORMAL") >= 0) {
            std::size_t m = 0;
            // `f` is reused for each attribute; floats() resizes and overwrites it, so the
            // positions must be copied out before this point.
            if (!floats(attr("NORMAL"), 3, false, f, m, why)) return false;
            if (m != n) return why = cat(m, " normals for ", n, " positions"), false;
            out.normals.resize(n);
            for (std::size_t i = 0; i < n; ++i)
                out.normals[i] = Vec3{f[3 * i], f[3 * i + 1], f[3 * i + 2]}.normalized();
        }
        if (attr("COLOR_0") >= 0) {
            std::size_t m = 0;
            // Takes colours with three or four components and delivers four, hence the steps of 4
            // below.
            if (!floats(attr("COLOR_0"), 4, true, f, m, why)) return false;
            if (m != n) return why = cat(m, " colours for ", n, " positions"), false;
            out.colors.resize(n);
            for (std::size_t i = 0; i < n; ++i)
                out.colors[i] = {to_srgb(f[4 * i]), to_srgb(f[4 * i + 1]), to_srgb(f[4 * i + 2]),
                                 f[4 * i + 3]};
        }
        return true;
    }

    bool mesh(const tinygltf::Mesh& mesh, std::vector<ModelPrimitive>& out, std::string& why) {
        out.resize(mesh.primitives.size());
        for (std::size_t i = 0; i < mesh.primitives.size(); ++i)
            if (!primitive(mesh.primitives[i], out[i], why)) return false;
        return true;
    }

    // Checks the mesh and child indexes against the file's lists and appends the node. Children
    // may come later in the list than their parent, so they are compared with the file's node
    // count and not with the nodes read so far.
    bool node(const tinygltf::Node& n, std::string& why) {
        ModelNode out;
        out.name = n.name;
        if (n.mesh < -1 || n.mesh >= static_cast<int>(m_.meshes.size()))
            return why = cat("mesh ", n.mesh, " does not exist"), false;
        out.mesh = n.mesh;
        for (int c : n.children) {
            if (c < 0 || c >= static_cast<int>(m_.nodes.size()))
                return why = cat("child ", c, " does not exist"), false;
            out.children.push_back(c);
        }
        // A full matrix wins over separate translation, rotation and scale. Its 16 numbers are
        // copied in file order, which in glTF runs column by column.
        if (n.matrix.size() == 16) {
            for (int i = 0; i < 16; ++i)
                out.local.m[static_cast<std::size_t>(i)] =
                    static_cast<float>(n.matrix[static_cast<std::size_t>(i)]);
        } else {
            // A part the node leaves out, or gives with the wrong number of values, keeps its
            // starting value, such as a scale of 1.
            Vec3 t{}, s = Vec3::one();
            Quat r{};
            if (n.translation.size() == 3)
                t = {float(n.translation[0]), float(n.translation[1]), float(n.translation[2])};
            if (n.scale.size() == 3) s = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
            if (n.rotation.size() == 4)
                r = Quat{float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]),
                         float(n.rotation[3])}
                        .normalized();
            out.local = Mat4::trs(t, r, s);
        }
        // Tested on the finished matrix, so both ways of giving a transform are covered.
        for (float v : out.local.m)
            if (!std::isfinite(v)) return why = "its transform is not a number", false;
        out_.nodes.push_back(std::move(out));
        return true;
    }

    // Takes the roots from the default scene, or from the first scene when the default is unset or
    // out of range. Nodes outside the chosen scene stay in the node list but do not become roots.
    bool roots(std::string& why) {
        if (!m_.scenes.empty()) {
            const std::size_t s =
                m_.defaultScene >= 0 && static_cast<std::size_t>(m_.defaultScene) < m_.scenes.size()
                    ? static_cast<std::size_t>(m_.defaultScene)
                    : 0;
            for (int r : m_.scenes[s].nodes) {
                if (r < 0 || r >= static_cast<int>(m_.nodes.size()))
                    return why = cat("scene node ", r, " does not exist"), false;
                out_.roots.push_back(r);
            }
            return true;
        }
        // No scene: every node nobody holds is a root.
        std::vector<bool> held(m_.nodes.size());
        // Child indexes were checked in node(), so they can be used here directly.
        for (const ModelNode& n : out_.nodes)
            for (int c : n.children) held[static_cast<std::size_t>(c)] = true;
        for (std::size_t i = 0; i < held.size(); ++i)
            if (!held[i]) out_.roots.push_back(static_cast<int>(i));
        return true;
    }

    // A node held twice (by two parents, or by itself below it) would be drawn forever.
    bool acyclic(std::string& why) const {
        // Counts the parents of each node. A child listed twice under one parent is counted twice
        // and refused as well.
        std::vector<int> parents(out_.nodes.size());
        for (const ModelNode& n : out_.nodes)
            for (int c : n.children)
                if (++parents[static_cast<std::size_t>(c)] > 1)
                    return why = cat("node ", c, " has two parents"), false;
        // With one parent each, a cycle is a loop of nodes none of the roots reach.
        std::vector<bool> seen(out_.nodes.size());
        // Walks down from the nodes without a parent. As no node has more than one parent, none is
        // pushed twice and the walk ends.
        std::vector<int> stack;
        for (std::size_t i = 0; i < parents.size(); ++i)
            if (!parents[i]) stack.push_back(static_cast<int>(i));
        while (!stack.empty()) {
            const int n = stack.back();
            stack.pop_back();
            seen[static_cast<std::size_t>(n)] = true;
            for (int c : out_.nodes[static_cast<std::size_t>(n)].children) stack.push_back(c);
        }
        // With 0 holding 1, and 2 and 3 holding each other, the walk starts at 0 and marks 0 and
        // 1; node 2 is left unmarked and reported.
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (!seen[i]) return why = cat("node ", i, " is its own ancestor"), false;
        // A root that also has a parent could be reached both by itself and through that parent.
        for (int r : out_.roots)
            if (parents[static_cast<std::size_t>(r)])
                return why = cat("scene node ", r, " is also a child"), false;
        return true;
    }

    // Both are references: the parsed model and the output must outlive the reader.
    const tinygltf::Model& m_;
    ModelData& out_;
    // Running sums over the primitives read so far, compared with the file-wide limits in
    // primitive().
    std::size_t total_vertices_ = 0, total_indices_ = 0;
};

}  // namespace

// Container checks come first, then the library, then the reader. `file` serves as the name in
// errors and in the result; nothing is opened by it. When one of the first two stages fails, `out`
// still carries that name, so a caller that uses an empty name as its mark of failure has to clear
// `out` itself.
bool parse_model(const std::uint8_t* bytes, std::size_t size, const std::string& file,
                 ModelData& out, std::string& error) {
    out = ModelData{};
    out.file = file;
    std::string why;
    if (!check_container(bytes, size, why)) return error = cat(file, ": ", why), false;
    tinygltf::TinyGLTF gltf;
    // Both hooks must be set before loading, since the library calls them while it parses.
    gltf.SetFsCallbacks({no_file_exists, same_path, no_file_read, no_file_write, nullptr});
    gltf.SetImageLoader(skip_image, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    // The size equals the 32-bit length in the header by now, so the cast loses nothing.
    if (!gltf.LoadBinaryFromMemory(&model, &err, &warn, bytes, static_cast<unsigned>(size), "")) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        // The library's message has its trailing line breaks trimmed to fit one log line; if it
        // gave none, a general text stands in.
        return error = cat(file, ": ", err.empty() ? "not a valid glTF file" : err), false;
    }
    Reader reader(model, out);
    if (!reader.read(why)) {
        out = ModelData{};
        return error = cat(file, ": ", why), false;
    }
    return true;
}

// Reads the whole file into memory and hands it to parse_model(), with the path as the name in
// messages. An empty file gets through to there and is refused as too short.
bool load_model_file(const std::string& path, ModelData& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = cat(path, ": cannot be read"), false;
    in.seekg(0, std::ios::end);
    // tellg() gives -1 on failure, which the signed type keeps visible for the test below.
    const std::streamoff size = in.tellg();
    if (size < 0) return error = cat(path, ": cannot be read"), false;
    // Compared before the buffer is made, so an oversized file costs no memory.
    if (static_cast<std::size_t>(size) > kMaxModelBytes)
        return error = cat(path, ": larger than ", kMaxModelBytes, " bytes"), false;
    in.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A read that comes up short, for instance because the file shrank meanwhile, also counts as
    // failure.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return error = cat(path, ": cannot be read"), false;
    return parse_model(bytes.data(), bytes.size(), path, out, error);
}

}  // namespace vw
