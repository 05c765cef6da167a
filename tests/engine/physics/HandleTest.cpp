#include "PhysicsFixture.h"
#include "engine/physics/internal/Records.h"

namespace sb::testing {
namespace {

struct Entry : physics::Record {
    Entry() : Record(false) {}
    int value = 0;
};

TEST(PhysicsHandles, AHandleOutlivingItsRecordNamesNothingEvenWhenItsSlotIsReused) {
    physics::RecordTable<Entry> table;
    Entry& first = table.Add(std::make_unique<Entry>());
    first.value = 1;
    const PhysicsHandle old = first.handle;
    ASSERT_EQ(table.Get(old), &first);
    table.Remove(first);

    Entry& second = table.Add(std::make_unique<Entry>());
    second.value = 2;
    EXPECT_EQ(second.handle.index, old.index); // the slot is reused...
    EXPECT_EQ(table.Get(old), nullptr);        // ...but not by the old handle
    EXPECT_EQ(table.Get(second.handle), &second);
    EXPECT_EQ(table.Get(PhysicsHandle{}), nullptr);
    EXPECT_EQ(table.Get(PhysicsHandle{99, 1}), nullptr);
    EXPECT_EQ(table.Size(), 1u);
}

TEST(PhysicsHandles, RemovingFromTheMiddleKeepsTheOthersReachable) {
    physics::RecordTable<Entry> table;
    std::vector<PhysicsHandle> handles;
    for (int i = 0; i < 4; ++i) {
        Entry& e = table.Add(std::make_unique<Entry>());
        e.value = i;
        handles.push_back(e.handle);
    }
    table.Remove(*table.Get(handles[1]));
    ASSERT_EQ(table.Size(), 3u);
    for (int i : {0, 2, 3})
        EXPECT_EQ(table.Get(handles[static_cast<std::size_t>(i)])->value, i);
    int sum = 0;
    for (const Entry* e : table.Live())
        sum += e->value;
    EXPECT_EQ(sum, 5);
}

using Handles = PhysicsFixture;

// A body that left the world and came back is a new record; the one that took its old slot
// meanwhile is not disturbed by it.
TEST_F(Handles, ABodyBackInTheWorldDoesNotReachTheBodyThatTookItsSlot) {
    SceneObject* a = Box("A", {0, 5, 0});
    PhysicsStep();
    Body(a).SetEnabled(false);
    SceneObject* b = Box("B", {3, 5, 0});
    Body(b).SetVelocity({0, 0, 2});
    Body(a).SetVelocity({1, 0, 0}); // kept for when it comes back
    EXPECT_FALSE(Body(a).InWorld());
    EXPECT_EQ(Body(b).Velocity(), Vec3(0, 0, 2));
    Body(a).SetEnabled(true);
    EXPECT_TRUE(Body(a).InWorld());
    EXPECT_EQ(Body(a).Velocity(), Vec3(1, 0, 0));
    EXPECT_EQ(Body(b).Velocity(), Vec3(0, 0, 2));
    EXPECT_EQ(World().BodyCount(), 2u);
}

} // namespace
} // namespace sb::testing
