/*
 * Checks that Test on the current section puts a fresh copy at the same index with its targets
 * alive again and cleans up the played one, while a section that is not current gets a warning.
 */
#include "src/core/HitTarget.h"
#include "src/core/Section.h"
#include "tests/support/core/RunFixture.h"

namespace sb::testing {
namespace {

class SectionDebugTest : public RunTest {};

TEST_F(SectionDebugTest, TestRestartsTheCurrentSectionFromItsTemplate) {
    UseLevel(0, 2, SectionSpec{.ballCount = 4, .targets = 2});
    StartPlaying();
    Section* first = core->CurrentSection();
    ASSERT_NE(first, nullptr);
    KillTarget(0);
    // Turns false once the section is destroyed, which the raw pointer cannot show.
    const Ref<Section> old(first);
    first->Test();
    Section* again = core->CurrentSection();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first) << "a fresh copy";
    EXPECT_EQ(core->CurrentSectionIdx(), 0);
    int alive = 0;
    for (HitTarget* t : again->Owner().GetComponentsInChildren<HitTarget>())
        alive += t->Dead() ? 0 : 1;
    EXPECT_EQ(alive, 2);
    // The old copy is checked one step after the restart.
    Step(1);
    EXPECT_FALSE(old) << "the played copy is cleaned up";

    // A copy that is not the current section cannot say which template it came from.
    SceneObject* stray = scene->CreateObject("Stray");
    stray->AddComponent<Section>()->Test();
    EXPECT_TRUE(
        log.Contains(LogLevel::WARNING, "Section Stray is not the current section and cannot be tested"));
}

} // namespace
} // namespace sb::testing
