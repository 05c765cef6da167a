#include "engine/assets/ContentDatabase.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "src/core/CoreController.h"
#include "src/core/HitTarget.h"
#include "src/core/Section.h"
#include "src/core/ThrownObject.h"
#include "src/playtest/PlaytestGame.h"
#include "src/services/ChallengeDef.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sb {
namespace {

// How the finger fires: a tap, or a finger held and moved while automatic fire or a machine-gun
// burst shoots along it.
enum class Mode { TAP, AUTOMATIC_FIRE, MACHINE_GUN };

// The main scene played headless with one section alone, every ball flying through everything (a
// trigger) so that its whole flight can be followed past what it was aimed at.
class AimGame {
public:
    AimGame(ContentDatabase& content, const std::string& cohort, const std::string& sectionPath) {
        std::string error;
        game_ = PlaytestGame::Create(
            {.contentDir = SB_CONTENT_DIR, .sharedContent = &content, .cohort = cohort}, error);
        if (!game_) {
            ADD_FAILURE() << error;
            return;
        }
        game_->Step();
        std::shared_ptr<SceneObject> loaded = content.LoadTemplate(sectionPath, error);
        if (!loaded) {
            ADD_FAILURE() << sectionPath << ": " << error;
            game_.reset();
            return;
        }
        auto alone = std::make_shared<ChallengeDef>();
        alone->sections = {AssetRef<SceneObject>(loaded, sectionPath)};
        CoreController& core = game_->Core();
        core.StartChallenge(alone);
        core.CheatInfiniteBalls = true;
        // The camera eases from its warm-up pose into play: wait until it stands still.
        for (int i = 0; i < 240 && core.CurrentState() != GameState::STARTED; ++i)
            game_->Step();
        for (int i = 0; i < 90; ++i)
            game_->Step();
        // The touches here take far longer than a timed section lasts; its clock is not what
        // this test looks at.
        if (Section* section = core.CurrentSection())
            section->durationMax = -1;
        core.onThrowBall.AddListener([this] { OnThrow(); });
    }
    ~AimGame() { Input::Get().Reset(); }

    explicit operator bool() const { return game_ != nullptr; }
    CoreController& Core() { return game_->Core(); }
    Camera& Cam() { return *Camera::Main(game_->GetScene()); }
    void Step() { game_->Step(); }
    std::vector<Ref<SceneObject>>& Launched() { return launched_; }
    Vec3 LastLaunchDirection() const { return launchDir_; }

    // The point a touch there aims at, as the game works it out.
    Vec3 Touched(const Vec2& touch) {
        const Ray ray = Cam().ScreenPointToRay(touch);
        return Core().TouchedPoint(ray.origin, ray.direction);
    }

    // Follows `ball` until it passes `depth` and says where it was then (between two physics steps,
    // along the straight piece that joins them); none when it never gets there.
    std::optional<Vec3> CrossingAt(SceneObject& ball, float depth) {
        const Ref<SceneObject> ref(&ball);
        Vec3 before = ball.Position();
        for (int i = 0; i < 180 && ref; ++i) {
            Step();
            if (!ref || !ref->ActiveInHierarchy())
                return std::nullopt;
            const Vec3 now = ref->Position();
            if (now.z >= depth && before.z < depth) {
                const float f = (depth - before.z) / (now.z - before.z);
                return before + (now - before) * f;
            }
            before = now;
        }
        return std::nullopt;
    }

private:
    void OnThrow() {
        SceneObject* cont = Core().instanceCont.Get();
        if (!cont || cont->ChildCount() == 0)
            return;
        SceneObject* ball = cont->Child(cont->ChildCount() - 1);
        if (!ball->GetComponent<ThrownObject>())
            return;
        for (Collider* c : ball->GetComponentsInChildren<Collider>())
            c->SetTrigger(true);
        launched_.emplace_back(ball);
        if (const RigidBody* body = ball->GetComponent<ThrownObject>()->body.Get())
            launchDir_ = glm::normalize(body->Velocity());
    }

    std::unique_ptr<PlaytestGame> game_;
    std::vector<Ref<SceneObject>> launched_;
    Vec3 launchDir_{0, 0, 1};
};

const char* ModeName(Mode m) {
    switch (m) {
    case Mode::TAP:
        return "tap";
    case Mode::AUTOMATIC_FIRE:
        return "held, automatic fire";
    case Mode::MACHINE_GUN:
        return "held, machine gun";
    }
    return "";
}

// The ball goes through the point the finger is on: when it crosses that point's depth, the main
// camera sees it within 8 px of the touch, at 540 x 960, over a grid of touches on targets,
// platforms, walls and empty sky, from either cannon position and in every fire mode.
TEST(Aim, TheBallCrossesTheTouchedPointsDepthUnderTheFinger) {
    LogCapture log;
    auto content = MakePlaytestContent(SB_CONTENT_DIR);
    struct Case {
        const char* section;
        const char* cohort;
        Mode mode;
    };
    const std::vector<Case> cases{
        {"templates/sections/tutorial/first_shot", "", Mode::TAP},
        {"templates/sections/basic/crate_row", "", Mode::TAP},
        {"templates/sections/basic/crate_row", "canon_right", Mode::TAP},
        {"templates/sections/basic/wall_maze", "", Mode::TAP},
        {"templates/sections/challenges/sniper_01_0", "", Mode::TAP},
        {"templates/sections/boss/golem", "canon_right", Mode::TAP},
        {"templates/sections/basic/auto_fire", "", Mode::AUTOMATIC_FIRE},
        {"templates/sections/basic/auto_fire", "canon_right", Mode::AUTOMATIC_FIRE},
        {"templates/sections/basic/crate_stack", "", Mode::MACHINE_GUN},
    };
    std::vector<Vec2> grid;
    for (float fy : {0.35f, 0.5f, 0.65f, 0.8f})
        for (float fx : {0.2f, 0.35f, 0.5f, 0.65f, 0.8f})
            grid.emplace_back(540 * fx, 960 * fy);
    Input& in = Input::Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + (*c.cohort ? c.cohort : "default") + ", " +
                     ModeName(c.mode));
        AimGame game(*content, c.cohort, c.section);
        ASSERT_TRUE(game);
        ASSERT_EQ(game.Core().IsRightCannon(), *c.cohort != 0);
        for (std::size_t i = 0; i < grid.size(); ++i) {
            const Vec2 touch = grid[i];
            SCOPED_TRACE(::testing::Message() << "touch " << touch.x << ", " << touch.y);
            Ref<SceneObject> ball;
            Vec3 point;
            if (c.mode == Mode::TAP) {
                game.Launched().clear();
                in.PointerDown(touch);
                game.Step();
                ASSERT_EQ(game.Launched().size(), 1u) << "the touch fires at once";
                point = game.Touched(touch);
                ball = game.Launched().back();
                const Cannon* cannon = game.Core().CurrentCannon();
                ASSERT_TRUE(cannon && cannon->rotationRoot);
                EXPECT_GT(glm::dot(cannon->rotationRoot->Forward(), game.LastLaunchDirection()), 0.9999f)
                    << "the cannon turns along the launch";
                in.PointerUp(touch);
            } else {
                // The finger stays down and moves from point to point; a spent burst is armed
                // again and needs a new touch.
                const bool rearm = c.mode == Mode::MACHINE_GUN && game.Core().MachineGunBallCount() == 0;
                if (i == 0 || rearm) {
                    in.PointerUp(touch);
                    game.Step();
                    if (c.mode == Mode::MACHINE_GUN)
                        game.Core().TestMachineGun();
                    in.PointerDown(grid[(i + grid.size() - 1) % grid.size()]);
                    game.Step();
                    ASSERT_FALSE(game.Launched().empty()) << "the touch fires at once";
                }
                in.PointerMove(touch);
                game.Step();
                point = game.Touched(touch);
                const std::size_t before = game.Launched().size();
                for (int f = 0; f < 30 && game.Launched().size() == before; ++f)
                    game.Step();
                ASSERT_GT(game.Launched().size(), before) << "the held finger's shot";
                ball = game.Launched().back();
            }
            ASSERT_TRUE(ball);
            const std::optional<Vec3> crossing = game.CrossingAt(*ball, point.z);
            ASSERT_TRUE(crossing) << "the ball reaches depth " << point.z;
            const Vec3 seen = game.Cam().WorldToScreenPoint(*crossing);
            EXPECT_LE(glm::length(Vec2(seen.x, seen.y) - touch), 8.0f)
                << "seen at " << seen.x << ", " << seen.y << "; aimed at " << point.x << ", " << point.y
                << ", " << point.z;
            game.Step();
        }
    }
}

} // namespace
} // namespace sb
