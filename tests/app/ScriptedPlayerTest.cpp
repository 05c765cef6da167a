// A player written as a script: it reads where the targets are from dumps and taps there, as a tester's
// script would. The ball goes where the finger is, so such taps hit.
#include "engine/physics/RigidBody.h"
#include "src/core/CoreController.h"
#include "src/core/HitTarget.h"
#include "src/core/Section.h"
#include "tests/app/AppFixture.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <map>
#include <optional>

namespace sb::testing {
namespace {

class ScriptedPlayer : public GameTest {
protected:
    CoreController* Core() { return game->GetScene().FindComponent<CoreController>(); }

    // The first standing target of the section in play that the screen shows, as its dump gives it.
    std::optional<Json> StandingTarget(const Section& section) {
        const auto dumps =
            Play(fmt::format(R"({{"do": "dump", "type": "HitTarget", "all": true, "path": "{}"}})"
                             "\n",
                             section.Owner().Path()));
        for (const Json& d : dumps) {
            if (!d.contains("screenPoint"))
                continue;
            SceneObject* o = game->GetScene().Find(d["path"].get<std::string>());
            const auto* target = o ? o->GetComponent<HitTarget>() : nullptr;
            const float x = d["screenPoint"][0].get<float>(), y = d["screenPoint"][1].get<float>();
            // A player aims at what stands still, not at a crate already on its way down.
            const RigidBody* body = target ? target->body.Get() : nullptr;
            const bool still = !body || glm::length(body->Velocity()) < 0.5f;
            if (target && !target->Dead() && still && x > 0 && y > 0 && x < options.width &&
                y < options.height)
                return d;
        }
        return std::nullopt;
    }
};

// Ten taps from the start of level 1, each on the dumped screen point of a standing target; a level
// cleared before the tenth leads on to the next, as Continue would.
TEST_F(ScriptedPlayer, TapsOnTheDumpedScreenPointsOfTheTargetsHitThem) {
    Load();
    Play(R"({"at": 0.2, "do": "call", "type": "AppController", "method": "FixSeeds"}
{"at": 0.4, "do": "tap", "path": "UI/Menus/MainMenu/PlayArea"}
)");
    CoreController* core = Core();
    ASSERT_TRUE(core);
    auto startedOrOver = [&] {
        for (int i = 0; i < 600 && core->CurrentState() != GameState::STARTED &&
                        core->CurrentState() != GameState::LEVEL_TRANSITION;
             ++i)
            Frame();
    };
    startedOrOver();
    ASSERT_EQ(core->CurrentState(), GameState::STARTED);
    ASSERT_EQ(core->CurrentLevelIdx(), 0);
    ASSERT_EQ(core->CurrentSectionIdx(), 0);
    core->CheatInfiniteBalls = true; // the count is of taps, not of the supply

    int taps = 0, hits = 0;
    std::vector<std::string> missed;
    while (taps < 10) {
        startedOrOver();
        if (core->CurrentState() == GameState::LEVEL_TRANSITION) {
            core->SetCurrentLevelIdx(core->CurrentLevelIdx() + 1, 0);
            core->Warmup();
            core->Go();
            continue;
        }
        ASSERT_EQ(core->CurrentState(), GameState::STARTED);
        Section* section = core->CurrentSection();
        ASSERT_TRUE(section);
        const std::optional<Json> dump = StandingTarget(*section);
        if (!dump) {
            Play("", 0.25); // cleared: the next section comes in
            continue;
        }
        const std::string path = (*dump)["path"].get<std::string>();
        SceneObject* object = game->GetScene().Find(path);
        ASSERT_TRUE(object);
        auto* target = object->GetComponent<HitTarget>();
        const Ref<HitTarget> ref(target); // a hit may destroy it
        bool hit = false;
        const auto listener = target->onHit.AddListener([&] { hit = true; });
        const float x = (*dump)["screenPoint"][0].get<float>(), y = (*dump)["screenPoint"][1].get<float>();
        Play(fmt::format(R"({{"do": "pointer_down", "x": {0}, "y": {1}}}
{{"at": 0.05, "do": "pointer_up", "x": {0}, "y": {1}}}
)",
                         x, y),
             0.9);
        if (HitTarget* t = ref.Get())
            t->onHit.RemoveListener(listener);
        ++taps;
        if (hit)
            ++hits;
        else
            missed.push_back(fmt::format("{} at {:.0f},{:.0f}", path, x, y));
    }
    EXPECT_GE(hits, 8) << "missed: " << ::testing::PrintToString(missed);
}

} // namespace
} // namespace sb::testing
