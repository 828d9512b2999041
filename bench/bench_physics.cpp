// What one physics step costs a highway run: 30 four-wheel cars (120 wheel casts) and 120
// more ray casts (near-miss probes, obstacle rays), against the bare Bullet step of the same
// 30 bodies with the same number of plain btCollisionWorld::rayTest calls. Both run in one
// program so the figures compare; each reports the median and 99th percentile of a step in
// microseconds, and the world's form its ratio to the bare one and how many allocations a
// step makes (a steady-state frame should make none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "app/host.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "support/alloc_counter.hpp"

namespace {

constexpr int kCars = 30;
constexpr int kExtraRays = 120;
constexpr float kDt = 0.02f;

// Car spots on a 6 x 5 grid, 8 m apart across and 12 m along the road.
vw::Vec3 spot(int i) {
    // Row and column come from one index: i = 8 gives x = 2 * 8 - 20 = -4 and z = 1 * 12 = 12. The
    // 30 cars span x from -20 to 20 and z from 0 to 48.
    return {static_cast<float>(i % 6) * 8.0f - 20, 0, static_cast<float>(i / 6) * 12.0f};
}
const vw::Vec3 kWheels[4] = {
    {-0.8f, 0.1f, 1.3f}, {0.8f, 0.1f, 1.3f}, {-0.8f, 0.1f, -1.3f}, {0.8f, 0.1f, -1.3f}};

// Durations of single steps in microseconds. The benchmark loop fills it, and report() needs at
// least one sample.
struct Samples {
    std::vector<double> us;
    void report(benchmark::State& state) {
        // Sorting in place loses the order of the steps, so call this after the loop. With 3000
        // samples the median is then element 1500 and the 99th percentile element 2970.
        std::sort(us.begin(), us.end());
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    }
};

// Carries the bare form's median to the world's form. It stays 0 when the bare benchmark has not
// run in this process.
double g_bare_median_us = 0;

// Times one call on the monotonic clock. Storing the sample happens after the second clock
// reading, so it is not part of the figure.
template <class Step>
double time_us(Step&& step) {
    auto t0 = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// The baseline: the car bodies as plain Bullet objects, with each wheel reduced to one ray. The
// samples cover the step and all 240 rays together.
void BM_BareBulletStepAndRayTests(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, 0, 0));  // the bodies hover: nothing but the step's own cost

    btBoxShape ground_shape(btVector3(1000, 0.5f, 1000));
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &ground_shape));
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addRigidBody(&ground);

    // btBoxShape takes half extents, so this is the 1.8 x 0.6 x 4 m box of the world's form. All
    // compounds share it and do not own it, so it has to outlive them.
    btBoxShape car_shape(btVector3(0.9f, 0.3f, 2.0f));
    std::vector<std::unique_ptr<btCompoundShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> cars;
    for (int i = 0; i < kCars; ++i) {
        shapes.push_back(std::make_unique<btCompoundShape>(false));
        shapes.back()->addChildShape(
            btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)), &car_shape);
        btVector3 inertia;
        shapes.back()->calculateLocalInertia(1200, inertia);
        cars.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1200, nullptr, shapes.back().get(), inertia)));
        const vw::Vec3 p = spot(i);
        // The box is centred 0.3 m above the body's origin, so its underside hangs 0.34 m over the
        // road and does not touch it.
        cars.back()->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(p.x, 0.34f, p.z)));
        // A body at rest would otherwise be put to sleep after a while, and the later steps would
        // be cheaper than the first ones.
        cars.back()->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(cars.back().get());
    }

    Samples samples;
    samples.us.reserve(state.max_iterations);
    for (auto _ : state) {
        samples.us.push_back(time_us([&] {
            // With zero substeps allowed, Bullet advances by exactly the time passed in, so each
            // sample holds one step and no accumulated remainder.
            world.stepSimulation(kDt, 0, kDt);
            for (int i = 0; i < kCars; ++i) {
                const btTransform& t = cars[i]->getWorldTransform();
                for (const vw::Vec3& w : kWheels) {
                    const btVector3 top = t(btVector3(w.x, w.y, w.z));
                    // The ray starts at 0.34 + 0.1 = 0.44 and ends at -0.21, so it crosses the
                    // road surface at height 0.
                    btCollisionWorld::ClosestRayResultCallback hit(top,
                                                                   top - btVector3(0, 0.65f, 0));
                    world.rayTest(hit.m_rayFromWorld, hit.m_rayToWorld, hit);
                    benchmark::DoNotOptimize(hit.m_closestHitFraction);
                }
            }
            for (int r = 0; r < kExtraRays; ++r) {
                const btVector3 from = cars[r % kCars]->getWorldTransform().getOrigin();
                // Each car casts four of these rays. As kCars is even, r and r % kCars have the
                // same parity: even cars look 10 m ahead, odd ones sideways and down.
                const btVector3 dir = (r & 1) ? btVector3(1.5f, -0.4f, 0) : btVector3(0, 0, 10);
                btCollisionWorld::ClosestRayResultCallback hit(from, from + dir);
                world.rayTest(hit.m_rayFromWorld, hit.m_rayToWorld, hit);
                benchmark::DoNotOptimize(hit.m_closestHitFraction);
            }
        }));
    }
    samples.report(state);
    g_bare_median_us = state.counters["median_us"];
    // The world keeps raw pointers and is destroyed after the cars and the ground, so the bodies
    // have to leave it first.
    for (auto& c : cars) world.removeRigidBody(c.get());
    world.removeRigidBody(&ground);
}
BENCHMARK(BM_BareBulletStepAndRayTests)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_WorldStepWithWheelsAndRays(benchmark::State& state) {
    vw::HostOptions options;
    options.quiet = true;
    vw::Host host(options);
    vw::Engine& engine = host.engine();
    vw::PhysicsWorld& physics = host.physics();

    vw::GameObject& ground = engine.create_object("Road");
    ground.transform().set_position({0, -0.5f, 0});
    ground.add_component<vw::BoxCollider>().size = {2000, 1, 2000};
    std::vector<vw::Rigidbody*> cars;
    for (int i = 0; i < kCars; ++i) {
        vw::GameObject& root = engine.create_object("Car");
        root.transform().set_position(spot(i) + vw::Vec3{0, 0.34f, 0});
        vw::GameObject& body = engine.create_object("Body", &root);
        body.transform().set_local_position({0, 0.3f, 0});
        // Here the numbers are full edge lengths, twice the half extents given to btBoxShape
        // above.
        body.add_component<vw::BoxCollider>().size = {1.8f, 0.6f, 4.0f};
        for (const vw::Vec3& w : kWheels) {
            vw::GameObject& wheel = engine.create_object("Wheel", &root);
            wheel.transform().set_local_position(w);
            vw::WheelCollider& wc = wheel.add_component<vw::WheelCollider>();
            wc.radius = 0.35f;
            wc.suspension_spring = {50000, 5000, 0.5f};
        }
        vw::Rigidbody& rb = root.add_component<vw::Rigidbody>();
        rb.mass = 1200;
        rb.set_center_of_mass({0, 0.1f, 0});
        cars.push_back(&rb);
    }
    // 100 steps are 2 s of simulated time. They run before counting starts, so allocations made
    // while settling stay out of the figure.
    for (int i = 0; i < 100; ++i) physics.physics_step(kDt);  // settle on the springs
    for (vw::Rigidbody* rb : cars)
        if (std::abs(rb->transform().position().y - 0.34f) > 0.05f) {
            // Heights from 0.29 to 0.39 pass. Leaving here is fine for the counter, which has not
            // been switched on yet.
            state.SkipWithError("the cars did not come to rest on their wheels");
            return;
        }

    Samples samples;
    // Reserved before counting begins: the loop stores its samples while counting is on, and a
    // growing vector would show up as allocations of the step.
    samples.us.reserve(state.max_iterations);
    vw::RaycastHit hit;
    vw::alloc::reset();
    vw::alloc::set_counting(true);
    for (auto _ : state) {
        samples.us.push_back(time_us([&] {
            physics.physics_step(kDt);
            for (int r = 0; r < kExtraRays; ++r) {
                const vw::Vec3 from = cars[r % kCars]->transform().position();
                // The same pattern of origins and directions as in the bare form, to keep the two
                // comparable. The wheel casts have no loop here because they belong to
                // physics_step().
                const vw::Vec3 dir = (r & 1) ? vw::Vec3{1.5f, -0.4f, 0} : vw::Vec3{0, 0, 10};
                benchmark::DoNotOptimize(
                    physics.raycast(from, dir, dir.length(), vw::kAllLayers, hit));
            }
        }));
    }
    vw::alloc::set_counting(false);
    // An average over the whole loop: one allocation in 3000 steps shows as about 0.0003, not as
    // zero.
    state.counters["allocs_per_step"] =
        static_cast<double>(vw::alloc::allocations()) / static_cast<double>(state.iterations());
    samples.report(state);
    // Left out when there is no baseline, for instance when a filter selects this benchmark alone.
    if (g_bare_median_us > 0)
        state.counters["vs_bare"] = state.counters["median_us"] / g_bare_median_us;
}
// Registered after the bare form, since benchmarks run in order of registration by default and the
// ratio needs that median first.
BENCHMARK(BM_WorldStepWithWheelsAndRays)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
