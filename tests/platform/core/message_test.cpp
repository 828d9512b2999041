// Named messages: every component of the object that registered the operation runs it; a
// required message nobody answers is an error that says which message and which object.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "support/test_world.hpp"

namespace vw {
namespace {

// Small components record what a named message did to them, a scene text places them on objects,
// and the tests send messages through the engine and read the records back. VW_COMPONENT ties each
// message name to a method, so the name given to send_message and the registered name have to
// match. Each test loads its own world, so the counters start at zero.
class ProbeEars : public Component {
  public:
    int honks = 0;
    int gear = 0;
    float speed = 0;
    std::string said;
    GameObject* followed = nullptr;

    void Honk() { ++honks; }
    void SetGear(int g) { gear = g; }
    void SetSpeed(float s) { speed = s; }
    void Say(std::string text) { said = std::move(text); }
    void Follow(GameObject* o) { followed = o; }
};

VW_COMPONENT(ProbeEars) {
    t.op("Honk", &ProbeEars::Honk);
    t.op("SetGear", &ProbeEars::SetGear);
    t.op("SetSpeed", &ProbeEars::SetSpeed);
    t.op("Say", &ProbeEars::Say);
    t.op("Follow", &ProbeEars::Follow);
}

class ProbeOtherEars : public Component {
  public:
    int honks = 0;
    void Honk() { ++honks; }
};

VW_COMPONENT(ProbeOtherEars) {
    t.op("Honk", &ProbeOtherEars::Honk);
}

// Registers no operation. On Body it stands between receivers, to show that a component without
// "Honk" is passed over without an error.
class ProbeDeaf : public Component {};

VW_COMPONENT(ProbeDeaf) {}

// Body has two ProbeEars and one ProbeOtherEars, so a "Honk" there has three receivers. Car itself
// has no components, so nothing on it can answer.
constexpr const char* kCar = R"({"objects": [{"name": "Car", "children": [
    {"name": "Body", "components": [
        {"type": "ProbeEars"}, {"type": "ProbeDeaf"}, {"type": "ProbeOtherEars"}, {"type": "ProbeEars"}],
     "children": [{"name": "Horn", "components": [{"type": "ProbeEars"}]}]}]}]})";

TEST(Messages, RunOnEveryComponentThatHasTheOperation) {
    test::TestWorld w;
    ASSERT_TRUE(w.load(kCar));
    GameObject& body = w.object("Car/Body");
    EXPECT_TRUE(w.engine().send_message(body, "Honk"));

    std::vector<ProbeEars*> ears;
    body.get_components(ears);
    ASSERT_EQ(ears.size(), 2u);
    // Exactly 1 on both: a send that stopped at the first match would leave the second at 0.
    EXPECT_EQ(ears[0]->honks, 1);
    EXPECT_EQ(ears[1]->honks, 1);
    EXPECT_EQ(body.get_component<ProbeOtherEars>()->honks, 1);
    EXPECT_EQ(w.component<ProbeEars>("Car/Body/Horn").honks, 0);  // the object only, not below
    EXPECT_TRUE(w.logged_errors().empty());
}

TEST(Messages, NoReceiverIsAnErrorOnlyWhenRequired) {
    for (bool required : {true, false}) {
        test::TestWorld w;
        ASSERT_TRUE(w.load(kCar));
        // The result is false either way; `required` decides only whether an error is logged.
        EXPECT_FALSE(w.engine().send_message(w.object("Car"), "GameWin", required));
        if (!required) {
            EXPECT_TRUE(w.logged_errors().empty());
            continue;
        }
        ASSERT_EQ(w.logged_errors().size(), 1u);
        const std::string& e = w.logged_errors()[0];
        EXPECT_NE(e.find("GameWin"), std::string::npos) << e;
        EXPECT_NE(e.find("Car"), std::string::npos) << e;
    }
}

TEST(Messages, CarryTheirArgument) {
    test::TestWorld w;
    ASSERT_TRUE(w.load(kCar));
    GameObject& horn = w.object("Car/Body/Horn");
    ProbeEars& ears = *horn.get_component<ProbeEars>();
    Engine& e = w.engine();

    EXPECT_TRUE(e.send_message(horn, "SetGear", OpArg::of(3)));
    // The argument is a double and SetSpeed takes a float; 12.5 is exact in both.
    EXPECT_TRUE(e.send_message(horn, "SetSpeed", OpArg::of(12.5)));
    EXPECT_TRUE(e.send_message(horn, "Say", OpArg::of_text("beep")));
    EXPECT_TRUE(e.send_message(horn, "Follow", OpArg::of_object(&w.object("Car"))));
    EXPECT_EQ(ears.gear, 3);
    EXPECT_FLOAT_EQ(ears.speed, 12.5f);
    EXPECT_EQ(ears.said, "beep");
    EXPECT_EQ(ears.followed, &w.object("Car"));
    EXPECT_TRUE(w.logged_errors().empty());
}

}  // namespace
}  // namespace vw
