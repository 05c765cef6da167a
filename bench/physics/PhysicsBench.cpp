// Step time of towers of boxes with fast balls fired into them, through our world (transform sync
// and contact dispatch included) and through Bullet alone with the same settings, for the ratio.
// Two cases per size: the first three seconds (the hits, then the towers settling) and a world
// that has come to rest.
#include "engine/base/Clock.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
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

constexpr int kTowerHeight = 10;
constexpr int kBalls = 10;
constexpr int kSettleSteps = 150; // three seconds: the hits, then the towers settling
constexpr int kRestSteps = 500;   // ten seconds, by which every body sleeps
constexpr float kStep = 0.02f;
constexpr float kBallRadius = 0.25f;
constexpr float kBallMass = 5;
constexpr float kBallSpeed = 25;
constexpr float kFriction = 0.6f;
constexpr float kAngularDrag = 0.05f; // the body's default

struct Layout {
    std::vector<btVector3> boxes;
    std::vector<btVector3> balls;
    std::vector<btVector3> ballVelocities;
};

// Towers of ten unit boxes on a 2 m grid. Thrown, the balls come from the front at a few of them
// (a falling tower knocks its neighbours down, and the heap keeps moving for a long while);
// otherwise they lie on the ground in front of the towers.
Layout MakeLayout(int boxCount, bool thrown) {
    Layout l;
    const int towers = boxCount / kTowerHeight;
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(towers))));
    for (int t = 0; t < towers; ++t) {
        const float x = static_cast<float>(t % columns) * 2.0f;
        const float z = static_cast<float>(t / columns) * 2.0f;
        for (int h = 0; h < kTowerHeight; ++h)
            l.boxes.emplace_back(x, 0.5f + static_cast<float>(h) * 1.001f, z);
    }
    for (int b = 0; b < kBalls; ++b) {
        const btVector3 target = l.boxes[static_cast<std::size_t>((b * 7919) % boxCount)];
        if (!thrown) {
            l.balls.emplace_back(static_cast<float>(b), kBallRadius, -3.0f);
            l.ballVelocities.emplace_back(0, 0, 0);
            continue;
        }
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

class OurWorld {
public:
    explicit OurWorld(const Layout& layout) : scene_(&clock_) {
        SceneObject* ground = scene_.CreateObject("Ground");
        ground->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
        for (const btVector3& p : layout.boxes) {
            SceneObject* box = scene_.CreateObject("Box");
            box->SetPosition({p.x(), p.y(), p.z()});
            box->AddComponent<BoxCollider>();
            bodies_.push_back(box->AddComponent<RigidBody>());
            listeners_.push_back(box->AddComponent<Listener>());
        }
        for (std::size_t i = 0; i < layout.balls.size(); ++i) {
            SceneObject* ball = scene_.CreateObject("Ball");
            ball->SetPosition({layout.balls[i].x(), layout.balls[i].y(), layout.balls[i].z()});
            ball->AddComponent<SphereCollider>()->SetRadius(kBallRadius);
            auto* body = ball->AddComponent<RigidBody>();
            body->SetMass(kBallMass);
            body->SetCollisionDetection(CollisionDetectionMode::CONTINUOUS);
            const btVector3& v = layout.ballVelocities[i];
            body->SetVelocity({v.x(), v.y(), v.z()});
            listeners_.push_back(ball->AddComponent<Listener>());
            bodies_.push_back(body);
        }
        world_ = &scene_.System<PhysicsWorld>();
    }
    void Step() { world_->FixedStep(kStep); }
    int Awake() const {
        int n = 0;
        for (const RigidBody* b : bodies_)
            n += b->IsSleeping() ? 0 : 1;
        return n;
    }
    // Enter and exit calls heard so far.
    int Calls() const {
        int n = 0;
        for (const Listener* l : listeners_)
            n += l->contacts;
        return n;
    }
    Scene& GetScene() { return scene_; }

private:
    ManualClock clock_;
    Scene scene_;
    PhysicsWorld* world_ = nullptr;
    std::vector<RigidBody*> bodies_;
    std::vector<Listener*> listeners_;
};

// The same world built on Bullet directly, with the settings our world uses.
class BulletWorld {
public:
    explicit BulletWorld(const Layout& layout)
        : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
        {
            // Our world sets Bullet's friction and bounciness combiners and its time before sleep,
            // which are globals; make sure both runs use them.
            ManualClock clock;
            Scene warm(&clock);
            warm.System<PhysicsWorld>();
        }
        gDeactivationTime = PhysicsSettings::kTimeToSleep;
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);
        btContactSolverInfo& info = world_.getSolverInfo();
        info.m_numIterations = PhysicsSettings::kSolverIterations;
        info.m_splitImpulse = PhysicsSettings::kSplitImpulse;
        info.m_splitImpulsePenetrationThreshold = PhysicsSettings::kSplitImpulsePenetration;

        groundShape_ = std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200));
        ground_ = std::make_unique<btCollisionObject>();
        ground_->setCollisionShape(groundShape_.get());
        ground_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        ground_->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        ground_->setFriction(kFriction);
        world_.addCollisionObject(ground_.get(), 1, 4 | 8 | 16);
        ground_->forceActivationState(ISLAND_SLEEPING);

        box_ = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
        for (const btVector3& p : layout.boxes)
            Add(box_.get(), 1, p);
        sphere_ = std::make_unique<btSphereShape>(kBallRadius);
        for (std::size_t i = 0; i < layout.balls.size(); ++i) {
            btRigidBody* ball = Add(sphere_.get(), kBallMass, layout.balls[i]);
            ball->setCcdMotionThreshold(kBallRadius * 0.5f);
            ball->setCcdSweptSphereRadius(kBallRadius);
            ball->setLinearVelocity(layout.ballVelocities[i]);
        }
    }
    ~BulletWorld() {
        for (auto& b : bodies_)
            world_.removeRigidBody(b.get());
        world_.removeCollisionObject(ground_.get());
    }
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    void Step() { world_.stepSimulation(kStep, 0, kStep); }
    int Awake() const {
        int n = 0;
        for (const auto& b : bodies_)
            n += b->isActive() ? 1 : 0;
        return n;
    }

private:
    btRigidBody* Add(btCollisionShape* shape, float mass, const btVector3& at) {
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = kFriction;
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        body->setInterpolationWorldTransform(body->getWorldTransform());
        body->setSleepingThresholds(PhysicsSettings::kLinearSleep, PhysicsSettings::kAngularSleep);
        body->setDamping(0, 1.0f - std::pow(1.0f - kAngularDrag * kStep, 1.0f / kStep));
        world_.addRigidBody(body.get(), 4, 1 | 2 | 4 | 8 | 16);
        bodies_.push_back(std::move(body));
        return bodies_.back().get();
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::unique_ptr<btCollisionShape> groundShape_, box_, sphere_;
    std::unique_ptr<btCollisionObject> ground_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <class World>
double TimeSteps(World& world, int steps) {
    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < steps; ++s)
        world.Step();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - start).count() / steps;
}

// Ours and Bullet alone take turns in every iteration, so that both meet the same load on the
// machine; the counters are the medians of their step times and of the ratio of each turn. The
// time shown is ours, per step.
void Report(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& bullet,
            int awakeOurs, int awakeBullet) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < ours.size(); ++i)
        ratios.push_back(ours[i] / bullet[i]);
    state.counters["ours_us"] = Median(ours) * 1e6;
    state.counters["bullet_us"] = Median(bullet) * 1e6;
    state.counters["ratio"] = Median(ratios);
    state.counters["awake_ours"] = awakeOurs;
    state.counters["awake_bullet"] = awakeBullet;
}

// Fresh worlds, timed over their first three seconds. The iteration count is fixed because the
// manual time of one iteration is only a 150th of its cost.
void Settling(benchmark::State& state) {
    const Layout layout = MakeLayout(static_cast<int>(state.range(0)), true);
    std::vector<double> ours, bullet;
    int awakeOurs = 0, awakeBullet = 0, calls = 0;
    for (auto _ : state) {
        {
            OurWorld world(layout);
            ours.push_back(TimeSteps(world, kSettleSteps));
            awakeOurs = world.Awake();
            calls = world.Calls();
        }
        {
            BulletWorld world(layout);
            bullet.push_back(TimeSteps(world, kSettleSteps));
            awakeBullet = world.Awake();
        }
        state.SetIterationTime(ours.back());
    }
    Report(state, ours, bullet, awakeOurs, awakeBullet);
    state.counters["calls_per_step"] = static_cast<double>(calls) / kSettleSteps;
}

// Worlds brought to rest (every body asleep), then timed over turns of fifty steps.
void Resting(benchmark::State& state) {
    const Layout layout = MakeLayout(static_cast<int>(state.range(0)), false);
    OurWorld our(layout);
    BulletWorld plain(layout);
    TimeSteps(our, kRestSteps);
    TimeSteps(plain, kRestSteps);
    std::vector<double> ours, bullet;
    for (auto _ : state) {
        ours.push_back(TimeSteps(our, 50));
        bullet.push_back(TimeSteps(plain, 50));
        state.SetIterationTime(ours.back());
    }
    Report(state, ours, bullet, our.Awake(), plain.Awake());
}

BENCHMARK(Settling)->Arg(200)->Arg(500)->Arg(1000)->UseManualTime()->Iterations(6)->Unit(
    benchmark::kMicrosecond);
BENCHMARK(Resting)->Arg(200)->Arg(500)->Arg(1000)->UseManualTime()->Iterations(40)->Unit(
    benchmark::kMicrosecond);

// Queries in a world at rest: each one first takes in what code may have moved.
class QueryWorld {
public:
    explicit QueryWorld(int count) : world_(MakeLayout(count, false)) {
        for (int s = 0; s < kRestSteps; ++s)
            world_.Step();
    }
    Scene& GetScene() { return world_.GetScene(); }

private:
    OurWorld world_;
};

void OverlapSphereQuery(benchmark::State& state) {
    QueryWorld world(static_cast<int>(state.range(0)));
    std::size_t found = 0;
    for (auto _ : state)
        found += Physics::OverlapSphere(world.GetScene(), {4, 1, 4}, 3).size();
    benchmark::DoNotOptimize(found);
}
BENCHMARK(OverlapSphereQuery)->Arg(500)->Unit(benchmark::kMicrosecond);

void RaycastQuery(benchmark::State& state) {
    QueryWorld world(static_cast<int>(state.range(0)));
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state)
        hits += Physics::Raycast(world.GetScene(), {-5, 2, 4.1f}, {1, 0, 0}, hit) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(RaycastQuery)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sb

BENCHMARK_MAIN();
