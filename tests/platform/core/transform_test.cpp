// Transforms under rotated, unevenly scaled parents; reparenting; Euler angles. Expected
// values are worked out by hand (yaw +90 turns +z into +x and +x into -z).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"

namespace vw {
namespace {

// Positions in metres and angles in degrees alike: a thousandth is far below anything a
// player sees, and float asin near the vertical is only that good.
void expect_near(Vec3 actual, Vec3 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// angle_between reads the angle through acos of a float near 1, so one rounding step
// already shows as 0.04 degrees.
void expect_same_rotation(Quat a, Quat b, const char* what = "") {
    EXPECT_LT(angle_between(a, b), 0.1f) << what;
}

// A parent at (1, 2, 3), turned 90 degrees to the right, scaled (2, 1, 3).
struct Rig {
    Engine engine;
    GameObject& parent = engine.create_object("Parent");
    Rig() {
        parent.transform().set_local_position({1, 2, 3});
        parent.transform().set_local_rotation(Quat::euler(0, 90, 0));
        parent.transform().set_local_scale({2, 1, 3});
    }
};

struct PointCase {
    Vec3 local, world;
};

const PointCase kPoints[] = {
    {{0, 0, 0}, {1, 2, 3}}, {{1, 0, 0}, {1, 2, 1}},  // scaled to 2, then turned to -z
    {{0, 1, 0}, {1, 3, 3}},                          // up is untouched by a yaw
    {{0, 0, 1}, {4, 2, 3}},                          // scaled to 3, then turned to +x
    {{1, 1, 1}, {4, 3, 1}}, {{-2, 0, 0.5f}, {2.5f, 2, 7}},
};

TEST(Transform, PointsGoBetweenLocalAndWorldUnderARotatedScaledParent) {
    Rig r;
    GameObject& child = r.engine.create_object("Child", &r.parent);
    for (const PointCase& c : kPoints) {
        expect_near(r.parent.transform().transform_point(c.local), c.world, "transform_point");
        expect_near(r.parent.transform().inverse_transform_point(c.world), c.local,
                    "inverse_transform_point");
        child.transform().set_local_position(c.local);
        expect_near(child.transform().position(), c.world, "position");
        child.transform().set_position(c.world);
        expect_near(child.transform().local_position(), c.local, "set_position");
    }
}

TEST(Transform, TwoLevelsCompose) {
    Rig r;
    GameObject& mid = r.engine.create_object("Mid", &r.parent);
    mid.transform().set_local_position({0, 0, 1});
    mid.transform().set_local_rotation(Quat::euler(0, -90, 0));
    mid.transform().set_local_scale({0.5f, 0.5f, 0.5f});
    GameObject& leaf = r.engine.create_object("Leaf", &mid);
    leaf.transform().set_local_position({2, 0, 0});
    leaf.transform().set_local_rotation(Quat::euler(0, 30, 0));

    // (2,0,0) halves to (1,0,0), yaw -90 takes it to +z, plus Mid's (0,0,1): (0,0,2) in the
    // parent, which scales z by 3 and turns it to +x: (6,0,0) + (1,2,3).
    expect_near(leaf.transform().position(), {7, 2, 3});
    expect_near(leaf.transform().euler_angles(), {0, 30, 0});  // 90 - 90 + 30

    leaf.transform().set_rotation(Quat::euler(0, 200, 0));
    expect_near(leaf.transform().local_euler_angles(), {0, 200, 0});
    expect_same_rotation(leaf.transform().rotation(), Quat::euler(0, 200, 0));
}

TEST(Transform, SetParentKeepsWorldOrLocalAsAsked) {
    Rig r;
    GameObject& box = r.engine.create_object("Box");
    box.transform().set_position({4, 3, 1});
    box.transform().set_rotation(Quat::euler(0, 45, 0));

    box.transform().set_parent(&r.parent.transform(), true);
    expect_near(box.transform().position(), {4, 3, 1}, "world position kept");
    expect_same_rotation(box.transform().rotation(), Quat::euler(0, 45, 0), "world rotation kept");
    expect_near(box.transform().local_position(), {1, 1, 1});
    expect_near(box.transform().local_euler_angles(), {0, 315, 0});
    expect_near(box.transform().lossy_scale(), {1, 1, 1});

    box.transform().set_parent(nullptr, false);
    expect_near(box.transform().position(), {1, 1, 1}, "local values kept, so it moves");
    expect_near(box.transform().euler_angles(), {0, 315, 0});

    box.transform().set_parent(&r.parent.transform(), false);
    expect_near(box.transform().position(), {4, 3, 1});
    box.transform().set_parent(nullptr, true);
    expect_near(box.transform().position(), {4, 3, 1});
    expect_near(box.transform().euler_angles(), {0, 45, 0});
    EXPECT_EQ(r.parent.transform().child_count(), 0u);
}

TEST(Transform, SetParentRefusesCycles) {
    Engine e;
    GameObject& a = e.create_object("A");
    GameObject& b = e.create_object("B", &a);
    GameObject& c = e.create_object("C", &b);
    a.transform().set_parent(&c.transform());
    a.transform().set_parent(&a.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(c.path(), "A/B/C");
}

struct EulerCase {
    Vec3 in;
    std::optional<Vec3> out;  // absent where the angles come back as an equal rotation only
};

TEST(Euler, AnglesAreIn0To360AndRoundTrip) {
    const EulerCase cases[] = {
        {{10, 20, 30}, Vec3{10, 20, 30}},
        {{-10, -20, -30}, Vec3{350, 340, 330}},
        {{0, 0, 270}, Vec3{0, 0, 270}},
        {{45, 180, 0}, Vec3{45, 180, 0}},
        {{0, 370, 0}, Vec3{0, 10, 0}},
        {{89, 10, 5}, Vec3{89, 10, 5}},  // close to looking straight down, not on it
        {{-60, 300, 170}, Vec3{300, 300, 170}},
        {{120, 0, 0}, std::nullopt},  // past the vertical: another triple, same rotation
        {{200, 30, 40}, std::nullopt},
    };
    for (const EulerCase& c : cases) {
        const Quat q = Quat::euler(c.in);
        const Vec3 e = q.euler_angles();
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        if (c.out) expect_near(e, *c.out);
        expect_same_rotation(Quat::euler(e), q);
    }
}

TEST(Euler, AxesFollowTheDrivingConvention) {
    // Yaw is applied last, about the world's up: a car pitched nose-down and then turned
    // right still has its nose down, pointing right.
    Vec3 nose = Quat::euler(30, 90, 0) * Vec3::forward();
    expect_near(nose, {std::cos(30 * kDeg2Rad), -std::sin(30 * kDeg2Rad), 0});
    expect_near(Quat::euler(0, 0, 90) * Vec3::right(),
                {0, 1, 0});  // a positive roll lifts the right side
}

}  // namespace
}  // namespace vw
