// Trigger and collision callbacks: who gets them, in which order, and what survives a
// callback that deactivates or destroys things.
#include <functional>
#include <string>
#include <vector>

#include "physics_fixture.hpp"
#include "platform/core/reflect.hpp"

namespace vw::test {

// Writes "<own object> <event> <other collider's object>" lines into a shared log.
class ContactLog : public Component {
  public:
    std::vector<std::string>* log = nullptr;
    std::function<void(Collider&)> when_entered;
    std::vector<Collision> hits;

    void on_trigger_enter(Collider& other) override {
        write("enter", other);
        if (when_entered) when_entered(other);
    }
    void on_trigger_stay(Collider& other) override { write("stay", other); }
    void on_trigger_exit(Collider& other) override { write("exit", other); }
    void on_collision_enter(const Collision& c) override {
        hits.push_back(c);
        write("hit", *c.collider);
    }

  private:
    void write(const char* what, Collider& other) {
        if (log)
            log->push_back(game_object().name() + " " + what + " " + other.game_object().name());
    }
};

VW_COMPONENT(ContactLog) {}

namespace {

class Contacts : public PhysicsTest {
  protected:
    std::vector<std::string> log;

    ContactLog& listen(GameObject& o) {
        ContactLog& l = o.add_component<ContactLog>();
        l.log = &log;
        return l;
    }
    GameObject& trigger(const std::string& name, Vec3 position, Vec3 size) {
        GameObject& o = box(name, position, size);
        o.get_component<BoxCollider>()->is_trigger = true;
        return o;
    }
    Rigidbody& drifting_ball(const std::string& name, Vec3 position, Vec3 velocity) {
        Rigidbody& rb = body(sphere(name, position, 0.5f));
        rb.use_gravity = false;
        rb.set_velocity(velocity);
        return rb;
    }
    std::vector<std::string> lines_of(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& l : log)
            if (l.rfind(prefix + " ", 0) == 0) out.push_back(l);
        return out;
    }
};

TEST_F(Contacts, ATriggerPassReportsEnterStayExitToBothObjects) {
    listen(trigger("Gate", {0, 0, 0}, {2, 2, 2}));
    listen(drifting_ball("Ball", {0, 0, -3}, {0, 0, 5}).game_object());
    simulate(2);
    for (const char* who : {"Gate", "Ball"}) {
        const std::string other = std::string(who) == "Gate" ? "Ball" : "Gate";
        std::vector<std::string> lines = lines_of(who);
        ASSERT_GE(lines.size(), 3u) << who;
        EXPECT_EQ(lines.front(), std::string(who) + " enter " + other);
        EXPECT_EQ(lines.back(), std::string(who) + " exit " + other);
        for (std::size_t i = 1; i + 1 < lines.size(); ++i)
            EXPECT_EQ(lines[i], std::string(who) + " stay " + other);
        // 3 m of overlap (gate plus ball) at 0.1 m per step.
        EXPECT_NEAR(static_cast<int>(lines.size()) - 2, 30, 2) << who;
    }
    // The gate was made first, so its side of every step's pair comes first.
    for (std::size_t i = 0; i + 1 < log.size(); i += 2) {
        EXPECT_EQ(log[i].rfind("Gate ", 0), 0u) << log[i];
        EXPECT_EQ(log[i + 1].rfind("Ball ", 0), 0u) << log[i + 1];
    }
}

TEST_F(Contacts, CallbacksOfOneStepComeInCreationOrder) {
    for (const char* name : {"A", "B", "C"}) trigger(name, {0, 0, 0}, {3, 3, 3});
    listen(drifting_ball("Ball", {0, 0, 0}, {}).game_object());
    steps(1);
    EXPECT_EQ(lines_of("Ball"),
              (std::vector<std::string>{"Ball enter A", "Ball enter B", "Ball enter C"}));
}

TEST_F(Contacts, ABodysColliderOnAChildReportsToTheChildAndTheBody) {
    listen(trigger("Zone", {0, 0, 0}, {2, 2, 2}));
    GameObject& car = object("Car", {0, 0, 0});
    GameObject& shell = box("Shell", {0, 0, 0}, {1, 1, 1}, &car);
    body(car).use_gravity = false;
    listen(car);
    listen(shell);
    steps(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"Zone enter Shell", "Shell enter Zone", "Car enter Zone"}));
}

TEST_F(Contacts, ACallbackMayDeactivateTheOtherObject) {
    // The player is made first, so its callback runs before the pick-up's would.
    Rigidbody& player = drifting_ball("Player", {0, 0, 0}, {0, 0, 0.5f});
    GameObject& pickup = trigger("Pickup", {0, 0, 0.6f}, {1, 1, 1});
    listen(pickup);
    listen(player.game_object()).when_entered = [](Collider& other) {
        other.game_object().set_active(false);
    };
    steps(1);
    EXPECT_EQ(log, std::vector<std::string>{"Player enter Pickup"});
    EXPECT_FALSE(pickup.active_self());
    // Gone from the world: no stay or exit, and rays that look for triggers miss it.
    steps(5);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(physics().raycast({0, 5, 0.6f}, {0, -1, 0}, 10, kAllLayers, true));

    // Back again (a pool re-placing it) while the player is still inside: a new entry.
    pickup.set_active(true);
    steps(1);
    EXPECT_EQ(log.back(), "Player enter Pickup");
    EXPECT_FALSE(pickup.active_self());
}

TEST_F(Contacts, ACallbackMayDestroyEitherObject) {
    Rigidbody& ball = drifting_ball("Ball", {0, 0, 0}, {});
    GameObject& first = trigger("First", {0, 0, 0}, {2, 2, 2});
    trigger("Second", {0, 0, 0}, {2, 2, 2});
    ContactLog& l = listen(ball.game_object());
    l.when_entered = [&](Collider& other) {
        if (other.game_object().name() == "First")
            engine().destroy(other.game_object());
        else
            engine().destroy(ball.game_object());
    };
    listen(first);
    steps(1);
    // The ball outlived First's callback and went at Second's; First never got its turn.
    EXPECT_EQ(log, (std::vector<std::string>{"Ball enter First", "Ball enter Second"}));
    steps(3);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(physics().body_count(), 0u);
}

TEST_F(Contacts, AHeadOnHitReportsTheClosingSpeedOnBothSides) {
    Rigidbody& a = body(box("A", {0, 0, -2}, {1, 1, 1}));
    Rigidbody& b = body(box("B", {0, 0, 2}, {1, 1, 1}));
    for (Rigidbody* rb : {&a, &b}) rb->use_gravity = false;
    a.set_velocity({0, 0, 5});
    b.set_velocity({0, 0, -5});
    ContactLog& la = listen(a.game_object());
    ContactLog& lb = listen(b.game_object());
    simulate(1);
    ASSERT_EQ(la.hits.size(), 1u);
    ASSERT_EQ(lb.hits.size(), 1u);
    const Collision& ha = la.hits[0];
    const Collision& hb = lb.hits[0];
    EXPECT_NEAR(ha.relative_velocity.z, -10, 0.3f);  // B seen from A comes at 10 m/s
    EXPECT_NEAR(hb.relative_velocity.z, 10, 0.3f);
    EXPECT_NEAR(ha.relative_velocity.length(), 10, 0.3f);
    EXPECT_EQ(ha.game_object, &b.game_object());
    EXPECT_EQ(ha.rigidbody, &b);
    EXPECT_EQ(ha.collider, b.game_object().get_component<BoxCollider>());
    ASSERT_FALSE(ha.contacts.empty());
    for (const ContactPoint& cp : ha.contacts) {
        EXPECT_EQ(cp.this_collider, a.game_object().get_component<BoxCollider>());
        EXPECT_EQ(cp.other_collider, ha.collider);
        EXPECT_NEAR(cp.normal.z, -1, 1e-3f);  // away from B, towards A
        EXPECT_NEAR(cp.point.z, 0, 0.1f);
    }
    EXPECT_NEAR(hb.contacts.at(0).normal.z, 1, 1e-3f);
}

TEST_F(Contacts, ALandingReportsOnceWithTheImpactSpeed) {
    GameObject& ground = floor();
    Rigidbody& ball = body(sphere("Ball", {0, 5.5f, 0}, 0.5f), 2);
    ContactLog& lb = listen(ball.game_object());
    ContactLog& lg = listen(ground);
    simulate(3);  // lands after about 1 s, then rests
    ASSERT_EQ(lb.hits.size(), 1u);
    ASSERT_EQ(lg.hits.size(), 1u);
    EXPECT_EQ(lb.hits[0].rigidbody, nullptr);  // the floor is static
    EXPECT_EQ(lg.hits[0].rigidbody, &ball);
    // Dropped 5 m: sqrt(2 g h) = 9.9 m/s, the floor rising at it from the ball's side.
    EXPECT_NEAR(lb.hits[0].relative_velocity.y, 9.9f, 0.35f);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
}

TEST_F(Contacts, RestingOnTheFloorIsOneContactNotMany) {
    floor();
    auto& box_shape = box("Crate", {0, 1, 0}, {1, 1, 1});
    auto& lying = object("Pipe", {5, 1, 0});
    auto& pipe = lying.add_component<CapsuleCollider>();
    pipe.radius = 0.3f;
    pipe.direction = 2;
    auto& hull = object("Rock", {10, 1, 0}).add_component<MeshCollider>();
    hull.primitive = "cylinder";
    hull.convex = true;
    std::vector<ContactLog*> logs;
    for (GameObject* o : {&box_shape, &lying, &hull.game_object()}) {
        body(*o, 30);
        logs.push_back(&listen(*o));
    }
    simulate(10);
    for (ContactLog* l : logs) EXPECT_EQ(l->hits.size(), 1u) << l->game_object().name();
}

}  // namespace
}  // namespace vw::test
