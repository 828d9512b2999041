// Model files as the loader reads them: the test vehicle of fuzz/corpus/model_file (made by
// tests/platform/render/make_test_models.py) with its named nodes and recolourable pieces, and
// the broken copies beside it, each refused with the file and what is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/model_file.hpp"
#include "platform/render/model_mesh.hpp"

namespace vw {
namespace {

const std::string kDir = "fuzz/corpus/model_file/";

ModelData load(const std::string& name) {
    ModelData m;
    std::string error;
    EXPECT_TRUE(load_model_file(kDir + name, m, error)) << error;
    return m;
}

struct Bounds {
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};
Bounds bounds(const std::vector<ModelPiece>& pieces) {
    Bounds b;
    for (const ModelPiece& p : pieces)
        for (const MeshVertex& v : p.mesh.vertices) {
            b.lo = {std::min(b.lo.x, v.px), std::min(b.lo.y, v.py), std::min(b.lo.z, v.pz)};
            b.hi = {std::max(b.hi.x, v.px), std::max(b.hi.y, v.py), std::max(b.hi.z, v.pz)};
        }
    return b;
}

TEST(ModelFile, VehicleHasItsNamedNodesAndChangeablePieces) {
    const ModelData m = load("vehicle.glb");
    for (const char* n : {"Body", "Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"})
        EXPECT_GE(m.find_node(n), 0) << n;
    std::vector<ModelPiece> body;
    std::string error;
    ASSERT_TRUE(build_model_pieces(m, "Body", body, error)) << error;
    // Glass with fixed colours, the paint and two kinds of lamp, each on its own.
    ASSERT_EQ(body.size(), 4u);
    int paint = 0, lamps = 0;
    for (const ModelPiece& p : body) {
        if (p.role == PieceRole::paint) {
            ++paint;
            // The file's own colour for no "paint" given: 0.8 in linear light, in sRGB.
            EXPECT_NEAR(p.color.r, 0.906f, 1e-3f);
            EXPECT_EQ(p.mesh.vertices.front().r, 255);  // the vertices leave colour to the tint
        }
        if (p.role == PieceRole::lamp) {
            ++lamps;
            EXPECT_GT(p.emission.r, 0.9f);
            EXPECT_EQ(p.mesh.vertices.front().er, 0);    // glow comes from the game's level
            EXPECT_EQ(p.mesh.indices.size(), 2u * 36u);  // both lamps of the kind together
        }
    }
    EXPECT_EQ(paint, 1);
    EXPECT_EQ(lamps, 2);

    // A wheel's node is drawn about its own centre, so it spins in place on its object.
    std::vector<ModelPiece> wheel;
    ASSERT_TRUE(build_model_pieces(m, "Wheel_FL", wheel, error)) << error;
    const Bounds w = bounds(wheel);
    EXPECT_NEAR(w.lo.y, -0.35f, 1e-4f);
    EXPECT_NEAR(w.hi.y, 0.35f, 1e-4f);
    EXPECT_NEAR(w.lo.z + w.hi.z, 0, 1e-4f);
    // The whole scene keeps every node in its place.
    std::vector<ModelPiece> all;
    ASSERT_TRUE(build_model_pieces(m, "", all, error)) << error;
    const Bounds a = bounds(all);
    EXPECT_NEAR(a.lo.x, -0.95f, 1e-4f);
    EXPECT_NEAR(a.lo.y, 0.0f, 1e-4f);
    EXPECT_NEAR(a.hi.z, 2.12f, 1e-4f);

    EXPECT_FALSE(build_model_pieces(m, "Rotor_Main", all, error));
    EXPECT_EQ(error, kDir + "vehicle.glb: no node \"Rotor_Main\"");
}

TEST(ModelFile, BrokenFilesAreRefusedWithWhatIsWrong) {
    const struct {
        const char* file;
        const char* why;
    } cases[] = {
        {"truncated.glb", "says it is"},
        {"not_gltf.glb", "no glTF magic"},
        {"wrong_length.glb", "says it is"},
        {"index_out_of_range.glb", "index 60000 is out of range"},
        {"absurd_count.glb", "accessor 0"},
        {"missing_accessor.glb", "accessor 999 does not exist"},
        {"missing_material.glb", "material 99 does not exist"},
        {"view_past_buffer.glb", ""},
        {"node_cycle.glb", "is its own ancestor"},
        {"outside_file.glb", "/etc/passwd"},
        {"no_such_file.glb", "cannot be read"},
    };
    for (const auto& c : cases) {
        ModelData m;
        std::string error;
        EXPECT_FALSE(load_model_file(kDir + c.file, m, error)) << c.file;
        EXPECT_EQ(error.rfind(kDir + c.file + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.file << ": " << error;
        EXPECT_TRUE(m.nodes.empty()) << c.file;
    }
}

TEST(ModelFile, MaterialRolesByName) {
    ModelLamp lamp = ModelLamp::headlight;
    EXPECT_EQ(role_of_material("paint", lamp), PieceRole::paint);
    EXPECT_EQ(role_of_material("paint.001", lamp), PieceRole::paint);
    EXPECT_EQ(role_of_material("glass", lamp), PieceRole::fixed);
    EXPECT_EQ(role_of_material("paintwork", lamp), PieceRole::fixed);
    EXPECT_EQ(role_of_material("siren_blue", lamp), PieceRole::lamp);
    EXPECT_EQ(lamp, ModelLamp::siren_blue);
    EXPECT_EQ(role_of_material("reverselight", lamp), PieceRole::lamp);
    EXPECT_EQ(lamp, ModelLamp::reverselight);
}

}  // namespace
}  // namespace vw
