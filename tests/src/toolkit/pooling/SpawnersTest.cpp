/*
 * Runs DelayedDestroy and PrefabSpawner on real pools and checks that pooled copies are given back
 * while objects without a pool are destroyed. The timed tests move the clock with Step and
 * StepSeconds. A spawner takes its first copy when its owner becomes active, so its prefab is set
 * while the owner is still inactive or part of a template. Holder and spawned copy live in
 * separate pools, and the tests check that releasing or reusing the one carries over to the other.
 */
#include "PoolingFixture.h"
#include "src/toolkit/pooling/DelayedDestroy.h"
#include "src/toolkit/pooling/PrefabSpawner.h"

namespace sb::Pooling::testing {
namespace {

class SpawnersTest : public PoolingTest {};

// The second round gets the same copy back, so its timer must start again from zero. In each round
// the copy is still used at 1.9 seconds and free at 2.1, and the total of 1 proves that one copy
// served both.
TEST_F(SpawnersTest, ADelayedDestroyReturnsItsEffectToThePoolAfterEachUse) {
    PoolsManager& pools = AddManager();
    auto fx = MakeTemplate("Spark");
    fx->AddComponent<DelayedDestroy>()->delay = 2;
    SceneObject* parent = scene->CreateObject("Parent");
    for (int use = 0; use < 2; ++use) {
        SceneObject* copy = PoolsManager::InstantiatePrefab(*fx, parent, Vec3(0), math::Identity(), true);
        EXPECT_EQ(copy->Name(), "Spark_0") << "use " << use;
        StepSeconds(1.9);
        EXPECT_TRUE(copy->GetComponent<PooledObject>()->Used()) << "use " << use;
        StepSeconds(0.2);
        EXPECT_FALSE(copy->GetComponent<PooledObject>()->Used()) << "use " << use;
        EXPECT_EQ(copy->Parent(), container);
    }
    EXPECT_EQ(pools.Pools().at(fx->GetInstanceID()).totalObjectsCount, 1);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SpawnersTest, ADelayedDestroyCanCountRealTimeThroughAPause) {
    AddManager();
    auto fx = MakeTemplate("Spark");
    auto* timer = fx->AddComponent<DelayedDestroy>();
    timer->delay = 1;
    timer->unscaledTime = true;
    SceneObject* copy =
        PoolsManager::InstantiatePrefab(*fx, scene->CreateObject("P"), Vec3(0), math::Identity(), true);
    // A scale of 0 stops game time, so the copy can only come back if its timer counts real time.
    // The steps that follow must add up to more than the 1 second delay.
    scene->Time().SetTimeScale(0);
    Step(70);
    EXPECT_FALSE(copy->GetComponent<PooledObject>()->Used());
}

// There is neither a manager nor a PooledObject here, so the timer's end can only mean
// destruction, and the Ref turns false after 0.6 seconds.
TEST_F(SpawnersTest, ADelayedDestroyOnAnUnpooledObjectDestroysIt) {
    auto fx = MakeTemplate("Smoke", false);
    fx->AddComponent<DelayedDestroy>()->delay = 0.5f;
    Ref<SceneObject> copy(scene->Instantiate(*fx));
    StepSeconds(0.6);
    EXPECT_FALSE(copy);
}

TEST_F(SpawnersTest, ASpawnerKeepsOnePooledCopyAsItsChildAndFollowsItsOwnersPoolLife) {
    AddManager();
    auto gem = MakeTemplate("Gem");
    auto holder = std::make_shared<SceneObject>("Holder");
    holder->AddComponent<PooledObject>();
    SceneObject* slot = holder->AttachChild(std::make_unique<SceneObject>("Slot"));
    // The slot is moved off the origin so that the zero local position checked later shows the gem
    // placed relative to the slot.
    slot->SetLocalPosition({0, 1, 0});
    slot->AddComponent<PrefabSpawner>()->prefab = AssetRef<SceneObject>(gem, "templates/gem");

    SceneObject* parent = scene->CreateObject("Parent");
    SceneObject* copy = PoolsManager::InstantiatePrefab(*holder, parent, Vec3(0), math::Identity(), true);
    auto* spawner = copy->Find("Slot")->GetComponent<PrefabSpawner>();
    ASSERT_NE(spawner->Instance(), nullptr);
    SceneObject* spawned = spawner->Instance();
    EXPECT_EQ(spawned->Parent(), &spawner->Owner());
    EXPECT_TRUE(spawned->ActiveSelf());
    EXPECT_EQ(spawned->LocalPosition(), Vec3(0));
    EXPECT_EQ(spawner->Owner().ChildCount(), 1u);

    // Giving the holder back gives its gem back too.
    PoolsManager::ReleaseObject(copy);
    EXPECT_EQ(spawner->Instance(), nullptr);
    // The gem waits directly under the container and not inside the released holder, so its own
    // pool can hand it to someone else meanwhile.
    EXPECT_EQ(spawned->Parent(), container);
    EXPECT_FALSE(spawned->GetComponent<PooledObject>()->Used());

    // Reusing the holder spawns a gem again, from the gem's pool.
    SceneObject* reused = PoolsManager::InstantiatePrefab(*holder, parent, Vec3(0), math::Identity(), true);
    // Getting the same holder back keeps the spawner pointer valid. A child count of 1 then shows
    // that no gem from the first use was left behind.
    EXPECT_EQ(reused, copy);
    ASSERT_NE(spawner->Instance(), nullptr);
    EXPECT_EQ(spawner->Owner().ChildCount(), 1u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SpawnersTest, SpawningAgainGivesTheCopyBackBeforeTakingOne) {
    AddManager();
    auto gem = MakeTemplate("Gem");
    SceneObject* object = scene->CreateObject("Spawner");
    // The object stays off while the spawner is added and given its prefab; otherwise activation
    // would come before there is anything to spawn.
    object->SetActive(false);
    auto* spawner = object->AddComponent<PrefabSpawner>();
    spawner->prefab = AssetRef<SceneObject>(gem, "templates/gem");
    object->SetActive(true);
    SceneObject* first = spawner->Instance();
    ASSERT_NE(first, nullptr);
    spawner->Spawn();
    EXPECT_EQ(object->ChildCount(), 1u);
    EXPECT_EQ(spawner->Instance(), first); // released, then reused first
    EXPECT_EQ(first->GetComponent<ResetCounter>()->releases, 1);
    // One reset belongs to the copy taken on activation, the other to its reuse by Spawn.
    EXPECT_EQ(first->GetComponent<ResetCounter>()->resets, 2);
}

// Activating the outer spawner takes a crate, whose Socket in turn takes a gem. RecursiveSpawn
// renews both levels, and one used copy in each pool shows that the earlier ones were given back.
TEST_F(SpawnersTest, RecursiveSpawnRenewsNestedSpawnersAndLeavesOneCopyEach) {
    PoolsManager& pools = AddManager();
    auto gem = MakeTemplate("Gem");
    auto crate = std::make_shared<SceneObject>("Crate");
    crate->AddComponent<PooledObject>();
    crate->AttachChild(std::make_unique<SceneObject>("Socket"))->AddComponent<PrefabSpawner>()->prefab =
        AssetRef<SceneObject>(gem, "templates/gem");
    SceneObject* object = scene->CreateObject("Spawner");
    object->SetActive(false);
    auto* outer = object->AddComponent<PrefabSpawner>();
    outer->prefab = AssetRef<SceneObject>(crate, "templates/crate");
    object->SetActive(true);

    outer->RecursiveSpawn();
    ASSERT_EQ(object->ChildCount(), 1u);
    // The socket is looked up after the respawn because the outer spawner may hold a different
    // crate by then.
    SceneObject* socket = outer->Instance()->Find("Socket");
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->ChildCount(), 1u);
    EXPECT_EQ(pools.Pools().at(crate->GetInstanceID()).usedObjets.size(), 1u);
    EXPECT_EQ(pools.Pools().at(gem->GetInstanceID()).usedObjets.size(), 1u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SpawnersTest, CleaningGivesBackEveryChildOfTheSpawner) {
    AddManager();
    auto gem = MakeTemplate("Gem");
    SceneObject* object = scene->CreateObject("Spawner");
    object->SetActive(false);
    auto* spawner = object->AddComponent<PrefabSpawner>();
    spawner->prefab = AssetRef<SceneObject>(gem, "templates/gem");
    object->SetActive(true);
    // This child was not spawned and has no pool. Clean must remove it too, and the step that
    // follows lets its destruction take effect.
    Ref<SceneObject> leftover(scene->CreateObject("Leftover", object));
    spawner->Clean();
    Step();
    EXPECT_EQ(spawner->Instance(), nullptr);
    EXPECT_FALSE(leftover);
    EXPECT_EQ(object->ChildCount(), 0u);
}

} // namespace
} // namespace sb::Pooling::testing
