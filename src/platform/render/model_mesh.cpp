/*
 * Flattens a model's node tree into a few meshes, grouped by what the game may change about them.
 * build_model_pieces picks the starting nodes, and PieceBuilder walks down from them, multiplying
 * matrices on the way. Each primitive it meets is appended, already transformed, to the piece its
 * material belongs to. Node, mesh and material indices are used as they come, so the model must
 * have passed the checks of parse_model.
 */
#include "platform/render/model_mesh.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/text.hpp"

namespace vw {

namespace {

std::uint8_t to_byte(float f) {
    // Clamping comes first because converting a float outside a byte's range is undefined; adding
    // 0.5 rounds instead of cutting, so 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<std::uint8_t>(clamp01(f) * 255 + 0.5f);
}

// Normals turn with the inverse transpose; with the rotations and even scales of a model,
// the matrix itself does, and the normal is normalised after.
Vec3 turn_normal(const Mat4& m, Vec3 n) {
    // The matrix's columns. Their cross products form the inverse transpose times the determinant,
    // so uneven scales come out right without a division: scale (2, 1, 1) turns normal (1, 1, 0)
    // into (1, 2, 0) before normalising.
    const Vec3 a{m.at(0, 0), m.at(1, 0), m.at(2, 0)}, b{m.at(0, 1), m.at(1, 1), m.at(2, 1)},
        c{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
    // A mirroring matrix has a negative determinant, which would turn every normal to the inner
    // side; the sign undoes that.
    const float sign = a.dot(b.cross(c)) < 0 ? -1.0f : 1.0f;
    const Vec3 ca = b.cross(c) * sign, cb = c.cross(a) * sign, cc = a.cross(b) * sign;
    return (ca * n.x + cb * n.y + cc * n.z).normalized();
}

// Lives for one build. The piece list it is given must start empty, since material_of_ grows in
// step with it from nothing.
class PieceBuilder {
  public:
    PieceBuilder(const ModelData& model, std::vector<ModelPiece>& pieces)
        : model_(model), pieces_(pieces) {}

    void add_node(int index, const Mat4& parent) {
        const ModelNode& n = model_.nodes[static_cast<std::size_t>(index)];
        // Parent on the left: a point goes through the node's own transform first, then through
        // those above it.
        const Mat4 m = parent * n.local;
        add_mesh(n.mesh, m);
        for (int c : n.children) add_node(c, m);
    }
    // Like add_node, but with the identity in place of the node's own transform, which leaves out
    // its place in the file.
    void add_children(int index) {
        const ModelNode& n = model_.nodes[static_cast<std::size_t>(index)];
        add_mesh(n.mesh, Mat4::identity());
        for (int c : n.children) add_node(c, Mat4::identity());
    }

  private:
    // Finds or makes the piece for a material. The reference holds only until the next new piece,
    // which may move the vector's storage, so add_mesh asks again for each primitive. Changeable
    // materials are told apart by index, not name: "paint" and "paint.001" get two pieces.
    ModelPiece& piece_for(int material) {
        ModelLamp lamp = ModelLamp::headlight;
        const ModelMaterial* mat =
            material >= 0 ? &model_.materials[static_cast<std::size_t>(material)] : nullptr;
        const PieceRole role = mat ? role_of_material(mat->name, lamp) : PieceRole::fixed;
        // Fixed colours all share one piece; each changeable material has its own.
        for (std::size_t i = 0; i < pieces_.size(); ++i)
            if (pieces_[i].role == role &&
                (role == PieceRole::fixed || material_of_[i] == material))
                return pieces_[i];
        ModelPiece p;
        p.role = role;
        p.lamp = lamp;
        if (mat && role == PieceRole::paint) p.color = mat->color;
        if (mat && role == PieceRole::lamp) p.emission = mat->emission;
        pieces_.push_back(std::move(p));
        material_of_.push_back(material);
        return pieces_.back();
    }

    void add_mesh(int mesh, const Mat4& m) {
        if (mesh < 0) return;
        for (const ModelPrimitive& prim : model_.meshes[static_cast<std::size_t>(mesh)]) {
            ModelPiece& piece = piece_for(prim.material);
            const ModelMaterial* mat =
                prim.material >= 0 ? &model_.materials[static_cast<std::size_t>(prim.material)]
                                   : nullptr;
            // Paint takes its colour from the renderer, a lamp its glow: their vertices carry
            // only what multiplies that.
            Color base = mat && piece.role != PieceRole::paint ? mat->color : Color{};
            const Color glow =
                mat && piece.role == PieceRole::fixed ? mat->emission : Color{0, 0, 0, 1};
            CpuMesh& out = piece.mesh;
            // The file's indices count from the primitive's own first vertex; with 100 vertices
            // already in the piece, index 3 becomes 103.
            const std::uint32_t first = static_cast<std::uint32_t>(out.vertices.size());
            // A negative determinant means the matrix mirrors, which reverses each triangle's
            // winding; swapping two corners below restores it.
            const bool flip = m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(2, 1) * m.at(1, 2)) -
                                  m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(2, 0) * m.at(1, 2)) +
                                  m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(2, 0) * m.at(1, 1)) <
                              0;
            for (std::size_t i = 0; i < prim.positions.size(); ++i) {
                const Vec3 p = m.transform_point(prim.positions[i]);
                // The upward normal is a placeholder; flat_normals replaces it once the triangles
                // are in.
                const Vec3 n =
                    prim.normals.empty() ? Vec3{0, 1, 0} : turn_normal(m, prim.normals[i]);
                Color c = base;
                if (!prim.colors.empty()) {
                    const Color& v = prim.colors[i];
                    c = {c.r * v.r, c.g * v.g, c.b * v.b, c.a * v.a};
                }
                out.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, to_byte(c.r), to_byte(c.g),
                                        to_byte(c.b), 255, to_byte(glow.r), to_byte(glow.g),
                                        to_byte(glow.b), 255});
                // Measured from the origin of the piece's space, not the mesh's centre: a vertex
                // at (3, 4, 0) needs a radius of 5.
                out.radius = std::max(out.radius, p.length());
            }
            // Testing i + 2 skips an incomplete last triangle and, unlike size() - 2, cannot wrap
            // round when there are no indices.
            for (std::size_t i = 0; i + 2 < prim.indices.size(); i += 3) {
                const std::uint32_t a = first + prim.indices[i], b = first + prim.indices[i + 1],
                                    c = first + prim.indices[i + 2];
                out.indices.insert(out.indices.end(), {a, flip ? c : b, flip ? b : c});
            }
            // Without normals, each triangle's own.
            if (prim.normals.empty()) flat_normals(out, first);
        }
    }

    // Must run right after a primitive's triangles are appended: whatever refers to `first` or
    // later is then that primitive's. Testing one corner is enough, as a triangle's corners share
    // one offset. It works on the final positions and winding, so mirrored parts keep their
    // normals on the proper side.
    static void flat_normals(CpuMesh& out, std::uint32_t first) {
        for (std::size_t i = 0; i + 2 < out.indices.size(); i += 3) {
            if (out.indices[i] < first) continue;
            MeshVertex* v[3] = {&out.vertices[out.indices[i]], &out.vertices[out.indices[i + 1]],
                                &out.vertices[out.indices[i + 2]]};
            const Vec3 a{v[0]->px, v[0]->py, v[0]->pz}, b{v[1]->px, v[1]->py, v[1]->pz},
                c{v[2]->px, v[2]->py, v[2]->pz};
            const Vec3 n = (b - a).cross(c - a).normalized();
            for (MeshVertex* x : v) {
                x->nx = n.x;
                x->ny = n.y;
                x->nz = n.z;
            }
        }
    }

    const ModelData& model_;
    std::vector<ModelPiece>& pieces_;
    // For the shared fixed piece this is just the first material that came, and is not compared.
    std::vector<int> material_of_;  // per piece
};

}  // namespace

// Matches exactly and by case: "paint.001" is paint, "Paint" is fixed. `lamp` is written only when
// the role is lamp.
PieceRole role_of_material(std::string_view name, ModelLamp& lamp) {
    // Exporters add ".001" to a name used twice; the role is the name before it.
    const std::string_view base = name.substr(0, name.find('.'));
    if (base == "paint") return PieceRole::paint;
    static constexpr std::pair<std::string_view, ModelLamp> kLamps[] = {
        {"headlight", ModelLamp::headlight},
        {"brakelight", ModelLamp::brakelight},
        {"reverselight", ModelLamp::reverselight},
        {"siren_red", ModelLamp::siren_red},
        {"siren_blue", ModelLamp::siren_blue}};
    for (const auto& [n, l] : kLamps)
        if (base == n) {
            lamp = l;
            return PieceRole::lamp;
        }
    return PieceRole::fixed;
}

bool build_model_pieces(const ModelData& model, std::string_view node,
                        std::vector<ModelPiece>& pieces, std::string& error) {
    pieces.clear();
    PieceBuilder builder(model, pieces);
    if (node.empty()) {
        for (int r : model.roots) builder.add_node(r, Mat4::identity());
        return true;
    }
    // The pieces are already cleared here, so a failed call leaves them empty.
    const int n = model.find_node(node);
    if (n < 0) return error = cat(model.file, ": no node \"", node, "\""), false;
    builder.add_children(n);
    return true;
}

}  // namespace vw
