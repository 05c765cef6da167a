/*
 * Loads the game's real templates and definitions from the content directory, builds objects from
 * them in a scene, steps that scene and checks how they behave, so an edit to the content alone
 * can fail these tests. The fixture registers types and loaders, loads the core definition and
 * sets gravity; the tests pass that definition to Setup before they activate a section or a
 * target. Whole sections go through Setup, Warmup, a half-second rise and Activate, in that order.
 * Tests that instantiate in a loop remove each copy before the next round, because the rounds
 * share one scene and one physics world.
 */
#include "engine/assets/ContentDatabase.h"
#include "engine/audio/WavFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "src/ambiance/AmbianceController.h"
#include "src/core/Bomb.h"
#include "src/core/BombBallPickup.h"
#include "src/core/Boss.h"
#include "src/core/BrokenElem.h"
#include "src/core/FallZone.h"
#include "src/core/HitTarget.h"
#include "src/core/MovingPickup.h"
#include "src/core/Section.h"
#include "src/core/ThrownObject.h"
#include "src/game/GameTypes.h"
#include "tests/support/SceneFixture.h"

#include <filesystem>
#include <set>

namespace sb::testing {
namespace {

// The game's own templates and definitions for targets, sections and ambiances, loaded as the game
// loads them.
class TargetContent : public SceneFixture {
protected:
    // Types and loaders are registered before the first LoadRef, since reading the core definition
    // relies on them. A failed load leaves def empty, which is why several tests assert it before
    // use.
    TargetContent() : content(SB_CONTENT_DIR) {
        RegisterAllTypes();
        RegisterRenderLoaders(content);
        RegisterAudioLoaders(content);
        def = content.LoadRef<CoreDef>("defs/core");
        scene->System<PhysicsWorld>().SetGravity({0, -9.81f, 0});
    }

    AssetRef<SceneObject> Template(const std::string& path) { return content.LoadRef<SceneObject>(path); }

    // Turns each JSON file below the sections folder into the path form LoadRef takes: relative to
    // the content root and without its extension, so basic/wall_maze.json becomes
    // templates/sections/basic/wall_maze. A new section file is therefore tested without being
    // listed anywhere. Directory iteration has no defined order, so the result is sorted to keep
    // runs and traces repeatable. The iterator throws if the folder does not exist.
    static std::vector<std::string> SectionPaths() {
        std::vector<std::string> out;
        const std::filesystem::path root = std::filesystem::path(SB_CONTENT_DIR) / "templates/sections";
        for (const auto& e : std::filesystem::recursive_directory_iterator(root))
            if (e.path().extension() == ".json")
                out.push_back(
                    std::filesystem::relative(e.path(), SB_CONTENT_DIR).replace_extension().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    // Declared before def, so it is constructed first and destroyed last; def is loaded from it.
    ContentDatabase content;
    AssetRef<CoreDef> def;
};

// Takes each section through its start-up with no ball thrown, then lets it run for three seconds.
// Any target that dies in that time was placed so that it falls or breaks on its own.
TEST_F(TargetContent, EverySectionIsPlayableAndStandsStillUntilHit) {
    ASSERT_TRUE(def);
    const auto paths = SectionPaths();
    // With too few paths the loop below would prove little, and with none it would pass without
    // checking anything.
    ASSERT_GE(paths.size(), 30u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        AssetRef<SceneObject> t = Template(path);
        ASSERT_TRUE(t);
        SceneObject* copy = scene->Instantiate(*t);
        auto* section = copy->GetComponent<Section>();
        ASSERT_NE(section, nullptr);
        section->Setup(def.Get());
        section->Warmup();
        EXPECT_NE(copy->GetComponentInChildren<FallZone>(), nullptr) << "a fall zone below the platforms";
        std::size_t targets = 0;
        for (const auto& group : section->TargetsGroups())
            for (const auto& target : group->Targets()) {
                ++targets;
                EXPECT_TRUE(target->body) << target->Owner().Name();
                // Setup and Warmup must not use up hits: a target starts with its full count.
                EXPECT_EQ(target->RemainingHitCount(), target->hitCount);
            }
        EXPECT_GT(targets, 0u);
        if (section->GetBoss()) {
            EXPECT_GT(section->GetBoss()->MaxLife(), 0);
        }
        EXPECT_FALSE(section->IsEnded());

        // The targets are checked only after this half second, so Activate finds the platforms
        // where play would.
        StepSeconds(0.5); // the rise
        section->Activate();
        // Awake, as after the first ball: a target floating or resting badly would fall now.
        for (const auto& group : section->TargetsGroups())
            for (const auto& target : group->Targets())
                if (target->body)
                    target->body->WakeUp();
        StepSeconds(3.0);
        int dead = 0;
        for (const auto& group : section->TargetsGroups())
            for (const auto& target : group->Targets())
                dead += target && target->Dead() ? 1 : 0;
        // One death is enough to fail, and the trace set at the top of the loop names the section.
        EXPECT_EQ(dead, 0) << "nothing falls off by itself";
        DestroyImmediate(copy);
    }
    // The log gathers over the whole loop, so an error raised by any section is caught here, and
    // the first message is printed to help find it.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0u)
        << (log.Messages(LogLevel::ERROR).empty() ? "" : log.Messages(LogLevel::ERROR)[0]);
}

// A ball is small and fast (0.6 m a physics step against walls 0.4 m thick): it must stop at a wall
// whatever the phase of its steps when it arrives, not land past the wall's middle and be pushed out
// of the far side.
TEST_F(TargetContent, BallsFiredAtAWallBounceOffItAtEveryPhaseOfTheirSteps) {
    ASSERT_TRUE(def);
    struct Case {
        const char* section;
        const char* wall;
    };
    const Case cases[] = {
        {"templates/sections/basic/behind_the_wall", "Wall"},
        {"templates/sections/basic/wall_maze", "Middle"},
    };
    // How far a ball flies in one step of 0.02 s: 0.6 m when throwSpeed is 30.
    const float stepLength = def->throwSpeed * 0.02f;
    for (const char* ballPath : {"templates/balls/ball", "templates/balls/bouncy_ball",
                                 "templates/balls/comet_ball", "templates/balls/heavy_ball"})
        for (const Case& c : cases)
            for (int phase = 0; phase < 12; ++phase) {
                SCOPED_TRACE(::testing::Message() << ballPath << " at " << c.section << ", phase " << phase);
                SceneObject* copy = scene->Instantiate(*Template(c.section));
                auto* section = copy->GetComponent<Section>();
                section->Setup(def.Get());
                section->Warmup();
                StepSeconds(0.5);
                section->Activate();
                SceneObject* wall = copy->Find(c.wall);
                ASSERT_NE(wall, nullptr);
                // Half the world depth is taken off the centre to get the face nearest the ball,
                // which flies towards +z. This holds for a wall that is one unit deep before
                // scaling and not turned: centred at z 10 with depth 0.4, its front is at 9.8.
                const float front = wall->Position().z - wall->LossyScale().z * 0.5f;
                // The twelve phases spread the start over one step length. With a step of 0.6 m
                // they lie 0.05 m apart, from 2.0 to 2.55; a thirteenth would be 2.6, which is
                // phase 0 again one step later. Between them they vary where the last step before
                // the wall begins.
                const float start = 2.0f + stepLength * static_cast<float>(phase) / 12.0f;
                SceneObject* ball = scene->Instantiate(*Template(ballPath), {nullptr, Vec3(0, 1.5f, start)});
                ball->GetComponent<ThrownObject>()->Throw({0, 0, def->throwSpeed});
                // Keeps the furthest z seen, because the final position alone would not show a
                // ball that went into the wall and was pushed back out.
                float deepest = start;
                for (int i = 0; i < 60; ++i) {
                    // One step at a time, with the same 0.02 s that stepLength uses, so the
                    // position is sampled after each move. Sixty steps are 1.2 s, enough for 36 m
                    // at 30 m/s, so the ball has time to arrive and turn back.
                    Step(1, 0.02);
                    deepest = std::max(deepest, ball->Position().z);
                }
                EXPECT_LT(deepest, front) << "the ball's centre never passes the wall's front face";
                EXPECT_LT(ball->GetComponent<RigidBody>()->Velocity().z, 0.0f) << "it comes back";
                // The ball was created without a parent, so destroying the section's copy would
                // not remove it.
                DestroyImmediate(ball);
                DestroyImmediate(copy);
            }
}

// Follows one pane from a single hit to the end of its pieces: the hit must be accepted and kill
// the target, then the pieces must drop and finally be destroyed.
TEST_F(TargetContent, GlassBreaksIntoPiecesThatFallAndGo) {
    AssetRef<SceneObject> glass = Template("templates/targets/glass");
    ASSERT_TRUE(glass);
    SceneObject* parent = scene->CreateObject("Section");
    SceneObject* copy = scene->Instantiate(*glass, {parent, Vec3(0, 2, 10)});
    auto* target = copy->GetComponent<HitTarget>();
    target->Setup(def.Get());
    target->Activate();
    ASSERT_EQ(target->Elems().size(), 8u);
    Step(1);
    EXPECT_TRUE(target->HandleHit(nullptr));
    EXPECT_TRUE(target->Dead());
    // Read straight after the hit, before any further step can move the piece.
    const float before = target->Elems()[0]->Owner().Position().y;
    StepSeconds(0.5);
    // Free fall over 0.5 s is about 1.2 m, so the 0.3 m asked for leaves room for pieces that are
    // slowed or thrown upwards first.
    EXPECT_LT(target->Elems()[0]->Owner().Position().y, before - 0.3f) << "the pieces fall";
    StepSeconds(2.0);
    // An entry reads as false once its piece has been destroyed, here within 2.5 s of the hit.
    for (const auto& e : target->Elems())
        EXPECT_FALSE(e) << "and are gone";
}

// Glass of many hits is worn down by balls, not swept away: each ball would push it a little, and
// pushed off its platform it would die in the fall zone long before its hits ran out. Tough glass
// is anchored; plain glass of the same count is not, and shows what the anchor prevents.
TEST_F(TargetContent, ToughGlassIsWornDownByBallsNotKnockedIntoTheFallZone) {
    ASSERT_TRUE(def);
    struct Case {
        const char* glass;
        bool stays;
    };
    const Case cases[] = {{"templates/targets/glass_tough", true}, {"templates/targets/glass", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glass);
        SceneObject* section = scene->CreateObject("Section");
        // With a height of 0.5 centred at -0.25, a unit-sized platform has its top at y 0, and the
        // glass is placed above it.
        scene->Instantiate(*Template("templates/structures/platform"), {section, Vec3(0, -0.25f, 15)})
            ->SetLocalScale({2, 0.5f, 1.4f});
        // Eight high and centred at -5, a unit-sized zone reaches up to y -1, below the platform.
        // It is 120 wide and deep, so glass pushed off on any side lands in it.
        scene->Instantiate(*Template("templates/structures/fall_zone"), {section, Vec3(0, -5, 30)})
            ->SetLocalScale({120, 8, 120});
        SceneObject* group = scene->CreateObject("Group", section);
        SceneObject* copy = scene->Instantiate(*Template(c.glass), {group, Vec3(0, 0.5f, 15)});
        auto* target = copy->GetComponent<HitTarget>();
        target->Setup(def.Get());
        // Twelve shots cannot use up a thousand hits, so a dead target here did not die from being
        // worn down.
        target->OverrideHitCount(1000);
        target->Activate();
        const Vec3 start = copy->Position();
        // Stops early once the target is dead, as plain glass is expected to be.
        for (int shot = 0; shot < 12 && !target->Dead(); ++shot) {
            SceneObject* ball =
                scene->Instantiate(*Template("templates/balls/ball"), {nullptr, Vec3(0, 0.6f, 8)});
            ball->GetComponent<ThrownObject>()->Throw({0, 0.4f, def->throwSpeed});
            // The ball starts 7 m from the glass, about 0.23 s of flight at 30 m/s, so it has hit
            // and bounced before it is removed. Removing it keeps earlier balls from lying in the
            // way of later ones.
            StepSeconds(0.5);
            DestroyImmediate(ball);
        }
        StepSeconds(2.0);
        // Without this the tough glass could pass simply because no ball reached it.
        EXPECT_LT(target->RemainingHitCount(), 1000) << "the balls hit it";
        EXPECT_EQ(!target->Dead(), c.stays);
        if (c.stays) {
            EXPECT_LT(glm::length(copy->Position() - start), 1e-3f) << "it has not moved";
        }
        DestroyImmediate(section);
    }
}

// Looks at the templates themselves, without instantiating them, so it checks the references
// stored in the content and not what start-up code might fill in.
TEST_F(TargetContent, BallsPickupsAndExplosionsAreWired) {
    AssetRef<SceneObject> ball = Template("templates/balls/ball");
    ASSERT_TRUE(ball);
    auto* thrown = ball->GetComponent<ThrownObject>();
    ASSERT_NE(thrown, nullptr);
    EXPECT_TRUE(thrown->body);
    EXPECT_TRUE(thrown->extraTrail);
    EXPECT_TRUE(thrown->explosionDef);
    // Compares addresses: the core definition's ball and the one loaded by path must be the same
    // shared object.
    EXPECT_EQ(def->thrownObjPrefab.Get(), ball.Get());
    for (const AssetRef<SceneObject>* p : {&def->bombBallPickup, &def->machineGunPickup}) {
        ASSERT_TRUE(*p);
        auto* pickup = (*p)->GetComponent<BombBallPickup>();
        ASSERT_NE(pickup, nullptr) << p->Path();
        EXPECT_TRUE(pickup->pickupFx);
        EXPECT_TRUE(pickup->pickupExplosion);
        EXPECT_TRUE(pickup->breakable);
        ASSERT_NE((*p)->GetComponent<MovingPickup>(), nullptr);
        // Flying along a path takes at least a start and an end.
        EXPECT_GE((*p)->GetComponent<MovingPickup>()->positions.size(), 2u);
    }
    AssetRef<SceneObject> bomb = Template("templates/targets/bomb");
    ASSERT_TRUE(bomb);
    EXPECT_TRUE(bomb->GetComponent<Bomb>()->explosionDef);
}

// A pickup turns towards where it flies, and its icon must read whichever way it heads: no part of
// the pickup's ring may come between the camera and the icon's near half.
TEST_F(TargetContent, APickupsRingNeverCrossesInFrontOfItsIcon) {
    SceneObject* cam = scene->CreateObject("Camera");
    cam->AddComponent<Camera>();
    for (const AssetRef<SceneObject>* p : {&def->bombBallPickup, &def->machineGunPickup}) {
        SCOPED_TRACE(p->Path());
        ASSERT_TRUE(*p);
        SceneObject* pickup = scene->Instantiate(**p);
        pickup->SetPosition({2, 5, 12});
        // The component that moves the pickup is switched off, so the position and the headings
        // set here stay as they are.
        pickup->GetComponent<MovingPickup>()->SetEnabled(false);
        SceneObject* icon = pickup->Find("Icon");
        // The ring may hang under the icon or directly under the pickup, and both layouts are
        // accepted.
        SceneObject* ring = pickup->Find("Icon/Ring") ? pickup->Find("Icon/Ring") : pickup->Find("Ring");
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(ring, nullptr);
        for (float yaw = 0; yaw < 360; yaw += 15) {
            pickup->SetEulerAngles({0, yaw, 0});
            // Gives components that react to the new heading or to the camera a frame to do so
            // before the parts are measured.
            Step();
            // The icon's parts sit within this sphere about the icon's front.
            const Vec3 eye = cam->Position();
            const Vec3 iconCentre = icon->TransformPoint({0, 0, -0.38f});
            const float iconRadius = 0.21f * icon->LossyScale().x;
            const float iconDistance = glm::length(iconCentre - eye);
            // The angle, seen from the camera, between the middle of the icon's sphere and its
            // edge. A radius of 0.21 at a distance of 13 gives about 0.016 radians, or 0.9
            // degrees. The radius is scaled by x only, so the icon is taken to be scaled evenly.
            const float footprint = std::asin(iconRadius / iconDistance);
            int over = 0;
            // The ring is a flat cylinder of radius 0.5 and height 1 in its own space.
            for (float r = 0; r <= 0.5f; r += 0.05f)
                for (float a = 0; a < 360; a += 10)
                    for (float h : {-0.5f, 0.5f}) {
                        const float t = glm::radians(a);
                        const Vec3 q = ring->TransformPoint({r * std::cos(t), h, r * std::sin(t)});
                        // Rounding can lift the dot product of two unit vectors just above 1,
                        // where acos gives NaN. NaN compares false with the footprint, so without
                        // the clamp a point straight in front of the icon would go uncounted.
                        const float angle = std::acos(
                            std::clamp(glm::dot(glm::normalize(q - eye), glm::normalize(iconCentre - eye)),
                                       -1.0f, 1.0f));
                        // A sample counts only if it lies inside the icon's outline and is nearer
                        // than the icon's middle; ring parts behind the icon are allowed.
                        if (angle < footprint && glm::length(q - eye) < iconDistance)
                            ++over;
                    }
            EXPECT_EQ(over, 0) << "yaw " << yaw;
        }
        scene->Destroy(pickup);
        // Lets the destruction take effect before the next pickup is placed at the same spot.
        Step();
    }
}

// Coins spin for the look alone: the spin is a child's, so the body and its box are as they were.
TEST_F(TargetContent, ACoinsLookSpinsWhileItsBodyIsLeftAlone) {
    ASSERT_TRUE(def->currencyPrefab);
    SceneObject* coin = scene->Instantiate(*def->currencyPrefab);
    coin->SetPosition({0, 10, 0});
    auto* box = coin->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The collider's own size times the world scale gives metres, so either may change as long as
    // the product holds.
    const Vec3 size = box->Size() * coin->LossyScale();
    EXPECT_NEAR(size.x, 0.45f, 1e-6f);
    EXPECT_NEAR(size.y, 0.1f, 1e-6f);
    EXPECT_NEAR(size.z, 0.45f, 1e-6f);
    // This search can also return a renderer on the coin itself, which the next assertion rules
    // out: spinning that object would spin the body.
    SceneObject* look = &coin->GetComponentInChildren<MeshRenderer>()->Owner();
    ASSERT_NE(look, coin) << "the coin's mesh sits on a child of the body";
    Step();
    const Quat bodyStart = coin->Rotation();
    float turned = 0;
    for (int i = 0; i < 20; ++i) {
        Step();
        // Undoing the body's rotation leaves only the child's turn relative to it, so a tumbling
        // body could not pass for a spinning look. The largest angle is kept because a spin that
        // comes full circle would read as small again.
        turned =
            std::max(turned, glm::degrees(glm::angle(glm::inverse(coin->Rotation()) * look->Rotation())));
    }
    EXPECT_GT(turned, 60.0f) << "the coin turns over as it flies";
    // The same relative rotation, now between the body's start and its end.
    EXPECT_LT(glm::degrees(glm::angle(glm::inverse(bodyStart) * coin->Rotation())), 0.01f)
        << "a falling coin with no push does not turn";
}

TEST_F(TargetContent, AmbiancesSkinsAndTheControllerTemplateLoad) {
    auto all = content.LoadRef<AmbiancesDef>("defs/ambiances");
    ASSERT_TRUE(all);
    EXPECT_GE(all->ambiances.size(), 12u);
    std::set<std::string> decor;
    for (const auto& a : all->ambiances) {
        ASSERT_TRUE(a);
        SCOPED_TRACE(a.Path());
        EXPECT_TRUE(a->defaultCannonSkin);
        ASSERT_TRUE(a->bossVariant);
        EXPECT_FALSE(a->bossVariant->prefabs.empty());
        ASSERT_EQ(a->prefabs.size(), 1u);
        // A set keeps a path once, so two ambiances sharing a decor would make it smaller than the
        // list.
        decor.insert(a->prefabs[0].Path());
    }
    EXPECT_EQ(decor.size(), all->ambiances.size()) << "each ambiance has its own decor";
    std::set<std::string> inSkins;
    for (const char* skin : {"nature", "elements", "wonders", "cosmos"}) {
        auto s = content.LoadRef<AmbianceSkinDef>(std::string("defs/skins/ambiance/ambiance_") + skin);
        ASSERT_TRUE(s) << skin;
        // An ambiance listed by two skins still counts once.
        for (const auto& a : s->ambiancesList)
            inSkins.insert(a.Path());
    }
    EXPECT_EQ(inSkins.size(), all->ambiances.size()) << "every ambiance belongs to a skin";
    std::set<std::string> looks;
    for (const char* c :
         {"classic", "gold", "ruby", "emerald", "sapphire", "obsidian", "ivory", "neon", "copper", "camo"}) {
        auto s = content.LoadRef<CannonSkinDef>(std::string("defs/skins/cannon/canon_") + c);
        ASSERT_TRUE(s) << c;
        EXPECT_EQ(s->prefab.Path(), "templates/cannon/cannon");
        // Each look is told apart by the red of its cannon and the green of its balls alone, since
        // the prefab is shared. A new skin must differ from the others in at least one of those
        // two values.
        looks.insert(std::to_string(s->cannonColor.r) + "/" + std::to_string(s->ballsColor.g));
    }
    EXPECT_EQ(looks.size(), 10u) << "distinct looks";

    AssetRef<SceneObject> controller = Template("templates/ambiance/controller");
    ASSERT_TRUE(controller);
    auto* ambiance = controller->GetComponent<AmbianceController>();
    ASSERT_NE(ambiance, nullptr);
    EXPECT_TRUE(ambiance->spawnCont);
    EXPECT_EQ(ambiance->randomAmbiancesPool.size(), all->ambiances.size());
    // Covers every load in this test, including messages that left the loaded object usable.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0u);
}

} // namespace
} // namespace sb::testing
