// Step time of stacks of boxes with balls fired into them: through our world (transform sync and
// contact dispatch included) and through Bullet alone with the same settings, for the ratio.
#include "engine/base/Clock.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace sb {
namespace {

constexpr int kStackHeight = 5;
constexpr int kBalls = 10;
constexpr int kSteps = 150; // three seconds: the hits, then the stacks settling
constexpr float kStep = 0.02f;
constexpr float kBallRadius = 0.25f;
constexpr float kBallMass = 5;
constexpr float kBallSpeed = 25;

struct Layout {
    std::vector<btVector3> boxes;
    std::vector<btVector3> balls;
    std::vector<btVector3> ballVelocities;
};

// Towers of five unit boxes on a grid, balls coming from the front at a few of them.
Layout MakeLayout(int boxCount) {
    Layout l;
    const int towers = boxCount / kStackHeight;
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(towers))));
    for (int t = 0; t < towers; ++t) {
        const float x = static_cast<float>(t % columns) * 2.0f;
        const float z = static_cast<float>(t / columns) * 2.0f;
        for (int h = 0; h < kStackHeight; ++h)
            l.boxes.emplace_back(x, 0.5f + static_cast<float>(h) * 1.001f, z);
    }
    for (int b = 0; b < kBalls; ++b) {
        const btVector3 target = l.boxes[static_cast<std::size_t>((b * 7919) % boxCount)];
        const btVector3 start(target.x() + static_cast<float>(b % 3 - 1), 1.0f + static_cast<float>(b % 4),
                              -12.0f);
        l.balls.push_back(start);
        l.ballVelocities.push_back((target - start).normalized() * kBallSpeed);
    }
    return l;
}

// Hears every contact, as the game's components do.
class Listener final : public Component {
    SB_OBJECT(Listener, Component)
public:
    int contacts = 0;
    void OnCollisionEnter(const Collision&) override { ++contacts; }
    void OnCollisionExit(const Collision&) override { ++contacts; }
};

// One run through our world; returns seconds per step.
double RunOurs(const Layout& layout) {
    ManualClock clock;
    Scene scene(&clock);
    SceneObject* ground = scene.CreateObject("Ground");
    ground->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    for (const btVector3& p : layout.boxes) {
        SceneObject* box = scene.CreateObject("Box");
        box->SetPosition({p.x(), p.y(), p.z()});
        box->AddComponent<BoxCollider>();
        box->AddComponent<RigidBody>();
        box->AddComponent<Listener>();
    }
    for (std::size_t i = 0; i < layout.balls.size(); ++i) {
        SceneObject* ball = scene.CreateObject("Ball");
        ball->SetPosition({layout.balls[i].x(), layout.balls[i].y(), layout.balls[i].z()});
        ball->AddComponent<SphereCollider>()->SetRadius(kBallRadius);
        auto* body = ball->AddComponent<RigidBody>();
        body->SetMass(kBallMass);
        body->SetCollisionDetection(CollisionDetectionMode::CONTINUOUS);
        const btVector3& v = layout.ballVelocities[i];
        body->SetVelocity({v.x(), v.y(), v.z()});
        ball->AddComponent<Listener>();
    }
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s)
        world.FixedStep(kStep);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - start).count() / kSteps;
}

// The same world built on Bullet directly, with the settings our world uses.
double RunBullet(const Layout& layout) {
    {
        // Our world sets Bullet's friction and bounciness combiners; make sure both runs use them.
        ManualClock clock;
        Scene warm(&clock);
        warm.System<PhysicsWorld>();
    }
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    auto groundShape = std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200));
    auto ground = std::make_unique<btCollisionObject>();
    ground->setCollisionShape(groundShape.get());
    ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    ground->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    ground->setFriction(0.6f);
    world.addCollisionObject(ground.get(), 1, 4 | 8 | 16);
    ground->forceActivationState(ISLAND_SLEEPING);
    shapes.push_back(std::move(groundShape));
    objects.push_back(std::move(ground));

    auto addBody = [&](btCollisionShape* shape, float mass, const btVector3& at) {
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = 0.6f;
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        body->setInterpolationWorldTransform(body->getWorldTransform());
        body->setSleepingThresholds(0.1f, 0.1f);
        body->setDamping(0, 1.0f - std::pow(1.0f - 0.05f * kStep, 1.0f / kStep));
        world.addRigidBody(body.get(), 4, 1 | 2 | 4 | 8 | 16);
        btRigidBody* raw = body.get();
        objects.push_back(std::move(body));
        return raw;
    };
    auto box = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
    for (const btVector3& p : layout.boxes)
        addBody(box.get(), 1, p);
    auto sphere = std::make_unique<btSphereShape>(kBallRadius);
    for (std::size_t i = 0; i < layout.balls.size(); ++i) {
        btRigidBody* ball = addBody(sphere.get(), kBallMass, layout.balls[i]);
        ball->setCcdMotionThreshold(kBallRadius * 0.5f);
        ball->setCcdSweptSphereRadius(kBallRadius);
        ball->setLinearVelocity(layout.ballVelocities[i]);
    }
    shapes.push_back(std::move(box));
    shapes.push_back(std::move(sphere));

    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s)
        world.stepSimulation(kStep, 0, kStep);
    const auto end = std::chrono::steady_clock::now();

    for (auto& o : objects) {
        if (auto* body = btRigidBody::upcast(o.get()))
            world.removeRigidBody(body);
        else
            world.removeCollisionObject(o.get());
    }
    return std::chrono::duration<double>(end - start).count() / kSteps;
}

void OurWorld(benchmark::State& state) {
    const Layout layout = MakeLayout(static_cast<int>(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(RunOurs(layout));
}

void BulletAlone(benchmark::State& state) {
    const Layout layout = MakeLayout(static_cast<int>(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(RunBullet(layout));
}

// Both, one after the other in every iteration, so that both see the same machine; the best of
// each is compared, which keeps other load on the machine out of the ratio.
void Overhead(benchmark::State& state) {
    const Layout layout = MakeLayout(static_cast<int>(state.range(0)));
    double ours = 1e9, bullet = 1e9;
    for (auto _ : state) {
        const double o = RunOurs(layout);
        const double b = RunBullet(layout);
        ours = std::min(ours, o);
        bullet = std::min(bullet, b);
        state.SetIterationTime(o);
    }
    state.counters["best_ours_us"] = ours * 1e6;
    state.counters["best_bullet_us"] = bullet * 1e6;
    state.counters["ratio"] = ours / bullet;
}

// Each iteration builds a fresh world and times its 150 steps; the time shown is per step. The
// iteration count is fixed because the manual time of one iteration is only a 150th of its cost.
BENCHMARK(OurWorld)->Arg(50)->Arg(200)->Arg(500)->UseManualTime()->Iterations(10)->Unit(
    benchmark::kMicrosecond);
BENCHMARK(BulletAlone)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Overhead)->Arg(50)->Arg(200)->Arg(500)->UseManualTime()->Iterations(15)->Unit(
    benchmark::kMicrosecond);

// Queries in a settled world of stacks: each one first takes in what code may have moved.
class QueryWorld {
public:
    explicit QueryWorld(int count) : scene_(&clock_) {
        const Layout layout = MakeLayout(count);
        SceneObject* ground = scene_.CreateObject("Ground");
        ground->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
        for (const btVector3& p : layout.boxes) {
            SceneObject* box = scene_.CreateObject("Box");
            box->SetPosition({p.x(), p.y(), p.z()});
            box->AddComponent<BoxCollider>();
            box->AddComponent<RigidBody>();
        }
        for (int s = 0; s < kSteps; ++s)
            scene_.System<PhysicsWorld>().FixedStep(kStep);
    }
    Scene& scene() { return scene_; }

private:
    ManualClock clock_;
    Scene scene_;
};

void OverlapSphereQuery(benchmark::State& state) {
    QueryWorld world(static_cast<int>(state.range(0)));
    std::size_t found = 0;
    for (auto _ : state)
        found += Physics::OverlapSphere(world.scene(), {4, 1, 4}, 3).size();
    benchmark::DoNotOptimize(found);
}
BENCHMARK(OverlapSphereQuery)->Arg(500)->Unit(benchmark::kMicrosecond);

void RaycastQuery(benchmark::State& state) {
    QueryWorld world(static_cast<int>(state.range(0)));
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state)
        hits += Physics::Raycast(world.scene(), {-5, 2, 4.1f}, {1, 0, 0}, hit) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(RaycastQuery)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sb

BENCHMARK_MAIN();
