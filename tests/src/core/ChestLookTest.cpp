/*
 * Follows a chest from a harmless hit to its death, when the lid swings open and coins fly out for
 * a limited time. The fixture hangs the lid under the chest and the chest under a group, and the
 * coins are then found in that group.
 */
#include "src/core/ChestLook.h"

#include "tests/src/core/TargetsFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sb::testing {
namespace {

class ChestLookTest : public TargetsTest {
protected:
    ChestLookTest() {
        group = scene->CreateObject("Group");
        chest = Target("Chest", {0, 1, 10}, false, 1, group);
        lid = scene->CreateObject("Lid", &chest->Owner());
        lid->SetLocalPosition({0, 0.5f, 0.5f});
        look = chest->Owner().AddComponent<ChestLook>();
        look->lid = Ref<SceneObject>(lid);
        look->coinCount = 6;
        Step();
    }
    SceneObject* group = nullptr;
    HitTarget* chest = nullptr;
    SceneObject* lid = nullptr;
    ChestLook* look = nullptr;
};

TEST_F(ChestLookTest, ItsDeathSwingsTheLidOpenAndThrowsCoinsThatGo) {
    chest->HandleHit(nullptr); // a hit is no death for a chest to knock off
    Step();
    EXPECT_FALSE(look->Opened());
    EXPECT_EQ(lid->LocalEulerAngles(), Vec3(0));

    chest->Explode(false); // into the fall zone
    ASSERT_TRUE(look->Opened());
    EXPECT_EQ(look->CoinsInFlight(), 6u);
    EXPECT_EQ(CountChildren(*group, "ChestCoin"), 6);
    // The coins are for show: neither they nor their children, inactive ones included, may carry
    // physics that could push other objects.
    for (const auto& child : group->Children())
        if (child->Name() == "ChestCoin") {
            EXPECT_EQ(child->GetComponentInChildren<Collider>(true), nullptr);
            EXPECT_EQ(child->GetComponentInChildren<RigidBody>(true), nullptr);
        }
    // The coins were added after the chest, so the last child is one of them.
    const Vec3 start = group->Children().back()->Position();
    StepSeconds(look->openSeconds + 0.05);
    const Quat open = math::FromEuler({look->openAngle, 0, 0});
    // The inverse of the wanted rotation times the actual one leaves the remaining error, which is
    // no turn at all when they agree.
    EXPECT_LT(glm::degrees(glm::angle(glm::inverse(open) * lid->LocalRotation())), 0.5f);
    EXPECT_GT(group->Children().back()->Position().y, start.y); // thrown up and out
    StepSeconds(look->coinSeconds);
    EXPECT_EQ(look->CoinsInFlight(), 0u);
    EXPECT_EQ(CountChildren(*group, "ChestCoin"), 0);
}

} // namespace
} // namespace sb::testing
