/*
 * Drives pooled copies through the static calls of PoolsManager and checks the outcome in Pools(),
 * in the scene tree and in the captured log. Apart from the test that runs without a manager, each
 * test sets one up with AddManager; a pool is then looked up by the instance id of its template.
 * InstantiatePrefab moves a copy from free to used, and ReleaseObject moves it back under the
 * container. Misuse is reported as warnings, so an empty log is itself a result worth checking.
 * Destruction is checked after Step() through Ref handles, which turn false once their object is
 * gone.
 */
#include "PoolingFixture.h"

#include <gmock/gmock.h>

namespace sb::Pooling::testing {
namespace {

using ::testing::ElementsAre;

class PoolsManagerTest : public PoolingTest {};

// Free copies form a queue. a is released before b, so it is handed out next and b moves to the
// front. The total counts free and used copies together and stays at 1 + 1 = 2.
TEST_F(PoolsManagerTest, TheCopyReleasedFirstIsReusedFirstAndNoNewCopyIsMade) {
    PoolsManager& pools = AddManager();
    auto coin = MakeTemplate("Coin");
    SceneObject* parent = scene->CreateObject("Parent");
    SceneObject* a = PoolsManager::InstantiatePrefab(*coin, parent);
    SceneObject* b = PoolsManager::InstantiatePrefab(*coin, parent);
    EXPECT_EQ(a->Name(), "Coin_0");
    EXPECT_EQ(b->Name(), "Coin_1");
    PoolsManager::ReleaseObject(a);
    PoolsManager::ReleaseObject(b);
    EXPECT_EQ(a->Parent(), container);
    EXPECT_FALSE(a->ActiveSelf());

    SceneObject* again = PoolsManager::InstantiatePrefab(*coin, parent, Vec3(1, 2, 3));
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->Parent(), parent);
    EXPECT_EQ(again->LocalPosition(), Vec3(1, 2, 3));
    const Pool& pool = pools.Pools().at(coin->GetInstanceID());
    EXPECT_EQ(pool.totalObjectsCount, 2);
    EXPECT_EQ(pool.freeObjects.size(), 1u);
    EXPECT_EQ(pool.freeObjects.front().Get(), b->GetComponent<PooledObject>());
    EXPECT_EQ(pool.usedObjets.size(), 1u);
    EXPECT_TRUE(log.Entries().empty());
}

// Without the last argument a copy comes out inactive, and its awake count of 0 shows that it was
// not active even briefly while being made. Passing true gives an active copy that has woken
// exactly once.
TEST_F(PoolsManagerTest, CopiesAreBornInTheRequestedStateAndTheTemplateIsLeftAsItWas) {
    AddManager();
    auto box = MakeTemplate("Box");
    SceneObject* asleep = PoolsManager::InstantiatePrefab(*box, scene->CreateObject("P"));
    EXPECT_FALSE(asleep->ActiveSelf());
    EXPECT_EQ(asleep->GetComponent<ResetCounter>()->awakes, 0);
    SceneObject* awake =
        PoolsManager::InstantiatePrefab(*box, scene->CreateObject("Q"), Vec3(0), math::Identity(), true);
    EXPECT_TRUE(awake->ActiveInHierarchy());
    EXPECT_EQ(awake->GetComponent<ResetCounter>()->awakes, 1);
    // The template is shared by later copies, so any change to its active flag during copying must
    // be undone before the call returns.
    EXPECT_TRUE(box->ActiveSelf());
    EXPECT_TRUE(box->IsTemplate());
}

// A template without PooledObject gets no pool, so its copies carry the plain name "Rock" with no
// number, and releasing one destroys it instead of queueing it.
TEST_F(PoolsManagerTest, ATemplateWithoutPooledObjectIsCopiedEachTimeAndDestroyedOnRelease) {
    PoolsManager& pools = AddManager();
    auto rock = MakeTemplate("Rock", false);
    SceneObject* parent = scene->CreateObject("Parent");
    SceneObject* first = PoolsManager::InstantiatePrefab(*rock, parent);
    Ref<SceneObject> firstRef(first);
    PoolsManager::ReleaseObject(first);
    Step();
    EXPECT_FALSE(firstRef);
    SceneObject* second = PoolsManager::InstantiatePrefab(*rock, parent);
    EXPECT_EQ(second->Name(), "Rock");
    EXPECT_TRUE(pools.Pools().empty());
}

// The first release is correct and must stay silent; the check between the two calls ties the
// warning to the second one, which finds the copy no longer used. The copy's name travels as the
// log context, not in the message.
TEST_F(PoolsManagerTest, ReleasingTheSameCopyTwiceWarnsTheSecondTime) {
    AddManager();
    auto coin = MakeTemplate("Coin");
    SceneObject* copy = PoolsManager::InstantiatePrefab(*coin, scene->CreateObject("P"));
    PoolsManager::ReleaseObject(copy);
    EXPECT_TRUE(log.Entries().empty());
    PoolsManager::ReleaseObject(copy);
    ASSERT_EQ(log.Count(LogLevel::WARNING), 1u);
    EXPECT_EQ(log.Entries().back().message, "Releasing a non used object");
    EXPECT_EQ(log.Entries().back().context, "Coin_0");
}

TEST_F(PoolsManagerTest, ReleasingACopyOfAnUnknownPoolWarnsAndChangesNothing) {
    PoolsManager& pools = AddManager();
    SceneObject* stray = scene->CreateObject("Stray", scene->CreateObject("P"));
    auto* pooled = stray->AddComponent<PooledObject>();
    // No template here has this id, so the manager finds no pool for it. The component still
    // counts as used once it is added, which is what lets the release get as far as the pool
    // lookup.
    pooled->AddToPool(424242);
    PoolsManager::ReleaseObject(stray);
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "Releasing used object but no pool found"));
    EXPECT_TRUE(stray->ActiveSelf());
    EXPECT_TRUE(pooled->Used());
    // Detaches the component from the made-up pool, because destroying an object that still
    // belongs to a pool logs a warning.
    pooled->RemoveFromPool();
    (void)pools;
}

TEST_F(PoolsManagerTest, PreloadingFillsThePoolWithInactiveNumberedCopiesUnderTheContainer) {
    auto coin = MakeTemplate("Coin");
    // The template has to exist before this call: AddManager switches the manager's object on as
    // its last step, and the preloading happens then.
    PoolsManager& pools = AddManager({PreloadPrefab{AssetRef<SceneObject>(coin, "templates/coin"), 3}});
    ASSERT_EQ(container->ChildCount(), 3u);
    std::vector<std::string> names;
    for (const auto& child : container->Children()) {
        names.push_back(child->Name());
        EXPECT_FALSE(child->ActiveSelf());
        EXPECT_FALSE(child->GetComponent<PooledObject>()->Used());
    }
    EXPECT_THAT(names, ElementsAre("Coin_0", "Coin_1", "Coin_2"));
    // This is a reference into the manager's own data, so the total read at the end is the live
    // one and shows that handing out a copy left it at 3.
    const Pool& pool = pools.Pools().at(coin->GetInstanceID());
    EXPECT_EQ(pool.freeObjects.size(), 3u);
    EXPECT_TRUE(pool.usedObjets.empty());
    // Handing one out takes a preloaded copy, not a new one.
    SceneObject* copy = PoolsManager::InstantiatePrefab(*coin, scene->CreateObject("P"));
    EXPECT_EQ(copy->Name(), "Coin_0");
    EXPECT_EQ(pool.totalObjectsCount, 3);
}

// With no manager the call still returns a usable copy under the requested parent, at the cost of
// one warning, and the release falls back to destroying it.
TEST_F(PoolsManagerTest, WithoutAManagerPooledTemplatesAreCopiedAfterAWarningAndDestroyedOnRelease) {
    auto coin = MakeTemplate("Coin");
    SceneObject* parent = scene->CreateObject("Parent");
    SceneObject* copy = PoolsManager::InstantiatePrefab(*coin, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), parent);
    // The message is compared letter for letter, so the logged text and this one have to change
    // together.
    EXPECT_THAT(
        log.Messages(LogLevel::WARNING),
        ElementsAre("Trying to instantiate a pooled object whereas ther is no PoolsManager in the scene"));
    Ref<SceneObject> ref(copy);
    PoolsManager::ReleaseObject(copy);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(log.Count(LogLevel::WARNING), 1u); // it belonged to no pool: no destruction warning
}

TEST_F(PoolsManagerTest, DestroyingAPooledCopyInsteadOfReleasingItWarns) {
    AddManager();
    auto coin = MakeTemplate("Coin");
    SceneObject* copy =
        PoolsManager::InstantiatePrefab(*coin, scene->CreateObject("P"), Vec3(0), math::Identity(), true);
    // The copy is still in use here. Going through the scene skips the pool, and that is what
    // triggers the warning.
    scene->Destroy(copy);
    Step();
    EXPECT_THAT(
        log.Messages(LogLevel::WARNING),
        ElementsAre("Pooled object Coin_0destroyed whereas not ready. You should not destroy a pooled , "
                    "but use the PoolsManager"));
}

// MakeTemplate puts a second listener on a child that is switched off, so the pool has to search
// inactive objects too. The copy itself is also inactive here, which shows that listeners are told
// whatever its state.
TEST_F(PoolsManagerTest, UseAndReleaseReachListenersOnInactivePartsToo) {
    AddManager();
    auto coin = MakeTemplate("Coin");
    SceneObject* copy = PoolsManager::InstantiatePrefab(*coin, scene->CreateObject("P"));
    auto* root = copy->GetComponent<ResetCounter>();
    auto* part = copy->Find("Part")->GetComponent<ResetCounter>();
    EXPECT_EQ(root->resets, 1);
    EXPECT_EQ(part->resets, 1);
    PoolsManager::ReleaseObject(copy);
    EXPECT_EQ(root->releases, 1);
    EXPECT_EQ(part->releases, 1);
    // The released copy is the only free one, so this call reuses it. The root and part pointers
    // therefore stay valid and their reset counts rise from 1 to 2.
    PoolsManager::InstantiatePrefab(*coin, scene->CreateObject("Q"));
    EXPECT_EQ(root->resets, 2);
    EXPECT_EQ(part->resets, 2);
}

// One copy is left in use and one is released first, so Clear has to deal with both lists.
TEST_F(PoolsManagerTest, ClearDestroysEveryCopyQuietlyAndKeepsThePools) {
    PoolsManager& pools = AddManager();
    auto coin = MakeTemplate("Coin");
    SceneObject* parent = scene->CreateObject("Parent");
    Ref<SceneObject> used(PoolsManager::InstantiatePrefab(*coin, parent));
    SceneObject* freeCopy = PoolsManager::InstantiatePrefab(*coin, parent);
    Ref<SceneObject> freed(freeCopy);
    PoolsManager::ReleaseObject(freeCopy);
    pools.Clear();
    Step();
    EXPECT_FALSE(used);
    EXPECT_FALSE(freed);
    EXPECT_TRUE(log.Entries().empty());
    const Pool& pool = pools.Pools().at(coin->GetInstanceID());
    EXPECT_EQ(pool.totalObjectsCount, 0);
    EXPECT_TRUE(pool.freeObjects.empty());
    EXPECT_TRUE(pool.usedObjets.empty());
    // The pool entry survives with its total back at 0, and since numbers follow the total, the
    // next copy is Coin_0 again.
    EXPECT_EQ(PoolsManager::InstantiatePrefab(*coin, parent)->Name(), "Coin_0");
}

TEST_F(PoolsManagerTest, DestroyingTheManagerClearsItsPools) {
    PoolsManager& pools = AddManager();
    auto coin = MakeTemplate("Coin");
    Ref<SceneObject> copy(PoolsManager::InstantiatePrefab(*coin, scene->CreateObject("P")));
    scene->Destroy(&pools.Owner());
    // The first step destroys the manager, which clears its pools; the second leaves time for the
    // copies it gave up to go as well.
    Step();
    Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(PoolsManager::Instance(), nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

// The nested copy sits under a holder that is not pooled, so the search must go below the direct
// children.
TEST_F(PoolsManagerTest, ReleaseAllPooledChildrenGivesBackUsedCopiesActiveOrNotAndDestroysNothingElse) {
    PoolsManager& pools = AddManager();
    auto coin = MakeTemplate("Coin");
    SceneObject* parent = scene->CreateObject("Parent");
    SceneObject* active = PoolsManager::InstantiatePrefab(*coin, parent, Vec3(0), math::Identity(), true);
    SceneObject* inactive = PoolsManager::InstantiatePrefab(*coin, parent);
    SceneObject* holder = scene->CreateObject("Holder", parent);
    SceneObject* nested = PoolsManager::InstantiatePrefab(*coin, holder);
    PoolsManager::ReleaseAllPooledChildren(*parent);
    for (SceneObject* copy : {active, inactive, nested}) {
        EXPECT_EQ(copy->Parent(), container) << copy->Name();
        EXPECT_FALSE(copy->GetComponent<PooledObject>()->Used());
    }
    // Any destruction wrongly asked for would take effect in this step. The holder is the one
    // child left, and all three copies wait in the pool.
    Step();
    EXPECT_EQ(parent->ChildCount(), 1u);
    EXPECT_EQ(pools.Pools().at(coin->GetInstanceID()).freeObjects.size(), 3u);
    EXPECT_TRUE(log.Entries().empty());
}

// The typed call saves a lookup: it hands out the copy as usual, then returns the requested
// component from it rather than the object.
TEST_F(PoolsManagerTest, AskingForAComponentReturnsItOnTheCopy) {
    AddManager();
    auto coin = MakeTemplate("Coin");
    ResetCounter* counter = PoolsManager::InstantiatePrefab<ResetCounter>(*coin, scene->CreateObject("P"));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->Owner().Name(), "Coin_0");
}

TEST_F(PoolsManagerTest, AReleaseCanWaitForGameTime) {
    PoolsManager& pools = AddManager();
    auto coin = MakeTemplate("Coin");
    SceneObject* copy =
        PoolsManager::InstantiatePrefab(*coin, scene->CreateObject("P"), Vec3(0), math::Identity(), true);
    // The wait is a routine that the manager runs, and it holds the copy through a Ref rather than
    // a plain pointer. With a delay of 1 second the copy is still used at 0.9 and has been given
    // back by 0.9 + 0.2 = 1.1.
    pools.StartRoutine(PoolsManager::DelayReleaseObject(Ref<SceneObject>(copy), 1.0f));
    StepSeconds(0.9);
    EXPECT_TRUE(copy->GetComponent<PooledObject>()->Used());
    StepSeconds(0.2);
    EXPECT_FALSE(copy->GetComponent<PooledObject>()->Used());
}

// The path comes from the AssetRef passed to InstantiatePrefab, so these calls use that form
// instead of the bare template. Two copies without a release bring the pool to 2, which becomes
// the preload count; the manager started with no entries, so the single one found was saved here.
TEST_F(PoolsManagerTest, PoolsAskedForByPathCanBeSavedAsPreloading) {
    PoolsManager& pools = AddManager();
    auto coin = MakeTemplate("Coin");
    const AssetRef<SceneObject> ref(coin, "templates/coin");
    SceneObject* parent = scene->CreateObject("P");
    PoolsManager::InstantiatePrefab(ref, parent);
    PoolsManager::InstantiatePrefab(ref, parent);
    pools.SaveCurrentToPreloading();
    ASSERT_EQ(pools.preloadPrefabs.size(), 1u);
    EXPECT_EQ(pools.preloadPrefabs[0].prefab.Path(), "templates/coin");
    EXPECT_EQ(pools.preloadPrefabs[0].preloadCount, 2);
}

TEST_F(PoolsManagerTest, AnEmptyTemplateReferenceIsAnErrorNotACrash) {
    AddManager();
    // The parent is valid, so the empty reference alone accounts for the null result and the
    // single error.
    EXPECT_EQ(PoolsManager::InstantiatePrefab(AssetRef<SceneObject>(), scene->CreateObject("P")), nullptr);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1u);
}

} // namespace
} // namespace sb::Pooling::testing
