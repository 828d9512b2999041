// The sun's shadow map at the high quality level, through the real renderer: a post and a
// long wall on flat ground, the same picture drawn at medium (no map) to compare.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/camera.hpp"
#include "render_fixture.hpp"

namespace vw::test {
namespace {

// The sun shines down at 50 degrees, towards the camera and a little aside, so the shadows
// fall in front of what casts them. The wall's middle is some 50 m from the map's middle,
// but its near end, 20 m ahead, stands inside the map's square. A box hangs above the top
// of the camera's view, like a helicopter overhead.
const char* const kScene = R"({"objects": [
    {"name": "Look", "components": [{"type": "RenderSettings", "ambient_color": [0.2, 0.2, 0.2],
        "horizon_color": [0.2, 0.3, 0.9]}]},
    {"name": "Quality", "components": [{"type": "RenderQuality", "level": "LEVEL",
        "render_scales": [1, 1, 1], "software_render_scales": [1, 1, 1]}]},
    {"name": "Camera", "transform": {"position": [0, 8, -14], "rotation": [30, 0, 0]},
     "components": [{"type": "Camera", "field_of_view": 60}]},
    {"name": "Sun", "transform": {"rotation": [50, 160, 0]},
     "components": [{"type": "Light", "light_type": "directional", "intensity": 0.8}]},
    {"name": "Ground", "components": [{"type": "MeshRenderer", "shape": "plane",
        "size": [200, 0, 200], "material": {"color": [0.6, 0.6, 0.6]}}]},
    {"name": "Post", "transform": {"position": [-2, 1.5, 0]}, "components": [{"type": "MeshRenderer",
        "shape": "box", "size": [1, 3, 1], "material": {"color": [0.8, 0.2, 0.2]}}]},
    {"name": "Wall", "transform": {"position": [6, 2, 50]}, "components": [{"type": "MeshRenderer",
        "shape": "box", "size": [1, 4, 60], "material": {"color": [0.3, 0.6, 0.3]}}]},
    {"name": "Overhead", "transform": {"position": [0, 12, 10]}, "components": [{"type": "MeshRenderer",
        "shape": "box", "size": [2, 2, 2], "material": {"color": [0.2, 0.2, 0.8]}}]}]})";

class SunShadowTest : public RenderTest {
  protected:
    Picture draw_at(const char* level) {
        std::string json = kScene;
        json.replace(json.find("LEVEL"), 5, level);
        return draw(json, 1, std::string(level) + ".png");
    }
    Rgb at(const Picture& p, Vec3 world) {
        const Vec3 s = this->world().component<Camera>("Camera").world_to_screen_point(world);
        return p.at(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    }
    // Where the sun's ray through `point` meets the ground.
    Vec3 on_ground(Vec3 point) {
        const Vec3 d = this->world().object("Sun").transform().forward();
        return point + d * (point.y / -d.y);
    }
};

TEST_F(SunShadowTest, CastersDarkenTheGroundOnlyWhereTheyHideTheSun) {
    const Picture medium = draw_at("medium");
    const Picture high = draw_at("high");
    const Vec3 overhead = world().component<Camera>("Camera").world_to_screen_point({0, 11, 10});
    ASSERT_GT(overhead.y, kHeight) << "the box overhead is out of view";
    struct Spot {
        const char* what;
        Vec3 world;
        bool shadowed;
    };
    const Spot spots[] = {
        {"the post's shadow", on_ground({-2, 1.5f, 0}), true},
        {"the wall's shadow, its middle far from the map's", on_ground({6, 2, 21}), true},
        {"the shadow of the box overhead", on_ground({0, 12, 10}), true},
        {"open ground near the post", {-7, 0, -1}, false},
        {"open ground beyond the map", {-6, 0, 45}, false},
        {"the post's top, lit", {-2, 3, 0}, false},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.what);
        const Rgb lit = at(medium, s.world), seen = at(high, s.world);
        if (s.shadowed)
            EXPECT_LT(seen.brightness(), lit.brightness() * 3 / 4);
        else
            EXPECT_TRUE(near_colour(seen, lit, 3));
    }
}

}  // namespace
}  // namespace vw::test
