/*
 * Checks how an AmbianceController colours a scene: which shared material each object gets, and
 * what reaches the light, the render settings and the decor. The fixture builds the scene and
 * wakes the controller only once its references are filled in, since waking it makes the working
 * copies of the materials. Tests then apply a definition with TryAmbiance, force a skin, or fire
 * the core controller's events, and read the outcome from getters, renderers or the log. Materials
 * and textures are mostly compared by pointer, because objects must hold the controller's own
 * copies for a later recolouring to reach them.
 */
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "src/ambiance/AmbianceComponents.h"
#include "src/ambiance/AmbianceController.h"
#include "src/core/Bomb.h"
#include "src/core/CoreController.h"
#include "src/core/HitTarget.h"
#include "src/core/Section.h"
#include "src/core/TargetsGroup.h"
#include "src/core/ThrownObject.h"
#include "src/core/Wall.h"
#include "tests/support/SceneFixture.h"

#include <memory>
#include <string>
#include <tuple>

namespace sb::testing {
namespace {

// Each call makes a new object, so equal names never mean equal materials. The name still matters,
// as the controller builds the names of its copies from it.
std::shared_ptr<Material> Mat(const std::string& name) {
    auto m = std::make_shared<Material>();
    m->SetName(name);
    return m;
}

std::shared_ptr<Texture> Tex(const std::string& name) {
    auto t = std::make_shared<Texture>();
    t->SetName(name);
    return t;
}

// An ambiance controller following a core controller, with reference
// materials made on the spot.
class AmbianceTest : public SceneFixture {
protected:
    AmbianceTest() {
        // The big boss test depends on this period of 1, which makes the level it selects a big
        // boss level.
        coreDef->bigBossEveryXLevel = 1;
        coreDef->defaultLevels = {LevelDef{2, {}}};
        SceneObject* coreObj = scene->CreateObject("Core");
        core = coreObj->AddComponent<CoreController>();
        core->coreDef = AssetRef<CoreDef>(coreDef, "defs/core");

        SceneObject* settingsObj = scene->CreateObject("Lighting");
        settings = settingsObj->AddComponent<RenderSettings>();
        light = settingsObj->AddComponent<DirectionalLight>();
        decor = scene->CreateObject("Decor");

        // Textures go on the reference materials before the controller wakes, so its copies can
        // carry them. Later tests compare the copies' textures with these very objects.
        targetRef->SetTexture("_EmissionMap", Tex("glow"));
        targetRef->mainTexture = AssetRef<Texture>(Tex("stripes"), "textures/stripes");
        specialRef->mainTexture = AssetRef<Texture>(Tex("bark"), "textures/bark");

        SceneObject* o = scene->CreateObject("Ambiance");
        // Kept inactive until every field below is set. The copies are made on activation, from
        // the references and the count as they stand at that moment.
        o->SetActive(false);
        controller = o->AddComponent<AmbianceController>();
        controller->coreGame = Ref<CoreController>(core);
        controller->dirLight = Ref<DirectionalLight>(light);
        controller->spawnCont = Ref<SceneObject>(decor);
        controller->ballMatRef = MatRef(ballRef, "materials/ball");
        controller->extraBallMatRef = MatRef(extraRef, "materials/extra_ball");
        controller->cannonMatRef = MatRef(cannonRef, "materials/cannon");
        controller->targetMatRef = MatRef(targetRef, "materials/target");
        controller->glassTargetMatRef = MatRef(glassRef, "materials/glass");
        controller->groundMatRef = MatRef(Mat("ground"), "materials/ground");
        controller->wallMatRef = MatRef(Mat("wall"), "materials/wall");
        controller->skyMatRef = MatRef(Mat("sky"), "materials/sky");
        controller->horizonMatRef = MatRef(Mat("horizon"), "materials/horizon");
        controller->specialsMatRef = {{"tree", MatRef(specialRef, "materials/tree")}};
        // Five materials over heights 0 to 4 put the bands one unit apart, so a height of 3.5
        // belongs to band 3.
        controller->targetsMatCount = 5;
        controller->targetsMatMinY = 0;
        controller->targetsMatMaxY = 4;
        o->SetActive(true);
    }

    // Taking the pointer by value lets the fixture pass a member such as ballRef and keep its own
    // share, while a temporary from Mat is simply moved in.
    static AssetRef<Material> MatRef(std::shared_ptr<Material> m, const std::string& path) {
        return AssetRef<Material>(std::move(m), path);
    }

    // Builds a definition that tests may still edit through Get() before applying it. All
    // definitions made here share the fixture's one skin, so a colour set on that skin shows up
    // under each of them.
    AssetRef<AmbianceDef> Ambiance(const std::string& name, Color ground) {
        auto def = std::make_shared<AmbianceDef>();
        def->SetName(name);
        def->groundColor = ground;
        def->defaultCannonSkin = AssetRef<CannonSkinDef>(skin, "defs/skins/canon_basic");
        // Black at 0 to white at 1 makes each channel equal to the sampled position, so a test can
        // read the position straight from r or g.
        def->targetsColorGradient.SetKeys({{Color(0, 0, 0), 0}, {Color(1, 1, 1), 1}}, {});
        auto tree = std::make_shared<SceneObject>("Tree");
        // The same template listed twice must give two decor objects for each application.
        def->prefabs = {AssetRef<SceneObject>(tree, "templates/decor/tree"),
                        AssetRef<SceneObject>(tree, "templates/decor/tree")};
        return AssetRef<AmbianceDef>(def, "defs/ambiances/" + name);
    }

    // Skips children that are switched off, so old decor still waiting for removal is not counted.
    // This makes the result usable right after a call, without running a frame.
    int DecorCount() const {
        int n = 0;
        for (const auto& c : decor->Children())
            n += c->ActiveSelf() ? 1 : 0;
        return n;
    }

    std::shared_ptr<CoreDef> coreDef = std::make_shared<CoreDef>();
    // Held by the fixture so that tests can tell the controller's copies from the originals and
    // check that the originals keep their values.
    std::shared_ptr<Material> ballRef = Mat("ball"), extraRef = Mat("extra_ball"), cannonRef = Mat("cannon"),
                              targetRef = Mat("target"), glassRef = Mat("glass"), specialRef = Mat("tree");
    std::shared_ptr<CannonSkinDef> skin = std::make_shared<CannonSkinDef>();
    // Plain pointers to components and objects that live in the scene. The constructor fills them
    // in, and nothing here deletes them.
    CoreController* core = nullptr;
    RenderSettings* settings = nullptr;
    DirectionalLight* light = nullptr;
    SceneObject* decor = nullptr;
    AmbianceController* controller = nullptr;
};

TEST_F(AmbianceTest, CreationMakesNamedSharedCopies) {
    // An ASSERT, because the lines below index elements 0 and 4 and would read out of range in a
    // shorter list.
    ASSERT_EQ(controller->TargetsMat().size(), 5u);
    EXPECT_EQ(controller->TargetsMat()[0]->Name(), "target_0");
    EXPECT_EQ(controller->TargetsMat()[4]->Name(), "target_4");
    EXPECT_NE(controller->BallMat().get(), ballRef.get());
    // The first "tree" and the second come from the reference's name and its key, which are the
    // same here. An id that has no entry gives null, as "rock" shows.
    EXPECT_EQ(controller->GetSpecialMat("tree")->Name(), "tree_tree");
    EXPECT_EQ(controller->GetSpecialMat("rock"), nullptr);
    EXPECT_EQ(settings->skyMaterial.Get(), controller->SkyMat().get()) << "installed as the sky";
}

TEST_F(AmbianceTest, HeightAboveTheGroupPicksTheBand) {
    // Heights round down, so 1.9 stays in band 1. Those outside the range are clamped: 10 gives
    // the last band and -3 the first.
    const std::pair<float, int> cases[] = {{0, 0}, {1.9f, 1}, {4, 4}, {10, 4}, {-3, 0}};
    for (const auto& [y, band] : cases)
        EXPECT_EQ(controller->GetTargetMat(y), controller->TargetsMat()[static_cast<std::size_t>(band)]) << y;
}

TEST_F(AmbianceTest, ApplyingColoursEverySharedCopyAndSamplesTheGradientBelowOne) {
    auto def = Ambiance("dusk", Color(0.1f, 0.2f, 0.3f));
    auto* a = def.Get();
    a->skyColor1 = Color(1, 0, 0);
    a->dirLightColor = Color(0.5f, 0.5f, 0);
    a->ambiantColor = Color(0, 0, 0.5f);
    a->glassTargetsColor = Color(0, 1, 1, 0.5f);
    skin->cannonColor = Color(0.3f, 0.3f, 0.3f);
    skin->ballsColor = Color(0.9f, 0.1f, 0.1f);
    controller->TryAmbiance(def);
    // Band i samples the gradient at i / count, not i / (count - 1). Five bands read 0, 0.2, 0.4,
    // 0.6 and 0.8, so the last one never reaches the white end.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(controller->TargetsMat()[static_cast<std::size_t>(i)]->GetMainColor().r, i / 5.0f, 1e-4f);
    EXPECT_EQ(controller->GroundMat()->GetMainColor(), Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(controller->GlassTargetsMat()->GetMainColor(), Color(0, 1, 1, 0.5f));
    EXPECT_EQ(controller->SkyMat()->GetColor("_SkyColor1"), Color(1, 0, 0));
    EXPECT_EQ(light->color, Color(0.5f, 0.5f, 0));
    EXPECT_EQ(settings->ambientColor, Color(0, 0, 0.5f));
    EXPECT_EQ(controller->CannonMatRef()->GetMainColor(), Color(0.3f, 0.3f, 0.3f));
    EXPECT_EQ(controller->BallMat()->GetMainColor(), Color(0.9f, 0.1f, 0.1f));
    // This definition sets no texture for the targets, so the bands must still show the
    // reference's main texture and emission map after being coloured.
    EXPECT_EQ(controller->TargetsMat()[2]->GetMainTexture(), targetRef->GetMainTexture());
    EXPECT_EQ(controller->TargetsMat()[2]->GetTexture("_EmissionMap"), targetRef->GetTexture("_EmissionMap"));
    EXPECT_EQ(controller->LastAmbiance(), a);
    EXPECT_EQ(ballRef->GetMainColor(), Color(1, 1, 1)) << "the reference materials are never touched";
}

TEST_F(AmbianceTest, FourBandsSampleAQuarterApart) {
    SceneObject* o = scene->CreateObject("Second");
    o->SetActive(false);
    auto* four = o->AddComponent<AmbianceController>();
    // Only the target reference is given. Applying an ambiance must therefore also work with the
    // ball, sky, ground and light references left empty.
    four->targetMatRef = MatRef(targetRef, "materials/target");
    four->targetsMatCount = 4;
    o->SetActive(true);
    EXPECT_TRUE(
        log.Contains(LogLevel::WARNING, "There is more than one instance of type AmbianceController"));
    four->TryAmbiance(Ambiance("grey", Color()));
    // The step follows the count: four bands read 0, 0.25, 0.5 and 0.75.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(four->TargetsMat()[static_cast<std::size_t>(i)]->GetMainColor().g, 0.25f * i, 1e-4f);
}

TEST_F(AmbianceTest, ApplyingTwiceLeavesOneSetOfDecor) {
    auto def = Ambiance("forest", Color());
    controller->TryAmbiance(def);
    controller->TryAmbiance(def);
    EXPECT_EQ(DecorCount(), 2);
    // ChildCount includes inactive children, so a frame has to run before it can show that the
    // first set is really gone.
    Step(1);
    EXPECT_EQ(decor->ChildCount(), 2u);
    controller->Cleanup();
    EXPECT_EQ(DecorCount(), 0);
}

TEST_F(AmbianceTest, SpecialColourWithoutTextureRestoresTheReferenceTexture) {
    auto textured = Ambiance("autumn", Color());
    auto plain = Ambiance("spring", Color());
    auto leaves = Tex("leaves");
    // "tree" has a reference material in the fixture and "rock" has none. The unknown id must be
    // logged without stopping the known one from being applied.
    textured->specialColors = {{"tree", Color(1, 0.5f, 0), AssetRef<Texture>(leaves, "textures/leaves")},
                               {"rock", Color(0.5f, 0.5f, 0.5f), {}}};
    plain->specialColors = {{"tree", Color(0, 1, 0), {}}};
    controller->TryAmbiance(textured);
    EXPECT_EQ(controller->GetSpecialMat("tree")->GetMainTexture(), leaves);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR,
                             "Ambiance autumn is trying to set undefined special material rock. "
                             "Please check ambiance or define it in AmbianceController "));
    // The copy still wears the leaves from the previous ambiance. A special colour without a
    // texture has to put the reference's bark back, or looks would leak from one ambiance into the
    // next.
    controller->TryAmbiance(plain);
    EXPECT_EQ(controller->GetSpecialMat("tree")->GetMainTexture(), specialRef->GetMainTexture());
    EXPECT_EQ(controller->GetSpecialMat("tree")->GetMainColor(), Color(0, 1, 0));
}

TEST_F(AmbianceTest, ForcedLooksOverrideTheAmbianceAndGoAgain) {
    auto def = Ambiance("sea", Color());
    // Blue is the colour the balls must return to once the forced skin is dropped.
    skin->ballsColor = Color(0, 0, 1);
    controller->TryAmbiance(def);
    const Color extraBefore = controller->ExtraBallMat()->GetMainColor();

    ForcedBallSkin ball{"gold", Color(1, 0.8f, 0), AssetRef<Texture>(Tex("gold"), "textures/gold")};
    controller->ForceBallSkin(&ball);
    EXPECT_EQ(controller->BallMat()->GetMainColor(), Color(1, 0.8f, 0));
    // A forced ball texture is expected in the emission slot as well as the colour being changed,
    // while the extra ball keeps its own look.
    EXPECT_EQ(controller->BallMat()->GetTexture("_EmissionMap"), ball.ballsTexture.Shared());
    EXPECT_EQ(controller->ExtraBallMat()->GetMainColor(), extraBefore);
    // Null ends the override, and the skin's blue comes back at once, with no new TryAmbiance.
    controller->ForceBallSkin(nullptr);
    EXPECT_EQ(controller->BallMat()->GetMainColor(), Color(0, 0, 1));

    auto other = std::make_shared<CannonSkinDef>();
    other->cannonColor = Color(0.2f, 0, 0);
    controller->ForceCannonSkin(AssetRef<CannonSkinDef>(other, "defs/skins/canon_red"));
    // Applied again on purpose: the definition names the fixture's skin as its default, and that
    // must not replace the forced one.
    controller->TryAmbiance(def);
    EXPECT_EQ(controller->CannonMatRef()->GetMainColor(), Color(0.2f, 0, 0))
        << "a forced skin beats the default";

    ForcedTargetSkin targets;
    // Both keys are the same red, so the expected colour does not depend on where band 3 samples
    // the gradient.
    targets.colorGradient.SetKeys({{Color(1, 0, 0), 0}, {Color(1, 0, 0), 1}}, {});
    targets.texture = AssetRef<Texture>(Tex("marble"), "textures/marble");
    controller->ForceTargetSkin(&targets);
    EXPECT_EQ(controller->TargetsMat()[3]->GetMainColor(), Color(1, 0, 0));
    EXPECT_EQ(controller->TargetsMat()[3]->GetMainTexture(), targets.texture.Shared());
}

TEST_F(AmbianceTest, BigBossSectionTakesTheVariantAndTheNextLevelDrawsAgain) {
    auto def = Ambiance("desert", Color(1, 1, 0));
    auto variant = Ambiance("desert_boss", Color(1, 0, 0));
    def->bossVariant = variant;
    // A pool of one makes the random draw predictable. The variant is left out of it, so it can
    // only be reached through bossVariant.
    controller->UpdateRandomAmbiancePool({def});
    core->onLevelStarted.Invoke();
    EXPECT_EQ(controller->LastAmbiance(), def.Get());

    core->SetCurrentLevelIdx(0, 7);
    core->SetCurrentSectionIdx(0);
    core->onSectionStarted.Invoke();
    EXPECT_EQ(controller->LastAmbiance(), def.Get()) << "not the boss section";
    core->SetCurrentSectionIdx(core->BossSectionIdx());
    // Checked first, since the section event below switches to the variant only for a big boss.
    ASSERT_TRUE(core->IsBigBoss());
    core->onSectionStarted.Invoke();
    EXPECT_EQ(controller->LastAmbiance(), variant.Get());
    EXPECT_EQ(controller->GroundMat()->GetMainColor(), Color(1, 0, 0));

    core->onLevelStarted.Invoke();
    EXPECT_EQ(controller->LastAmbiance(), def.Get());
}

TEST_F(AmbianceTest, EmptyPoolIsLoggedAndChangesNothing) {
    // The fixture never fills the pool, so this draw finds nothing. LastAmbiance stays null
    // because no ambiance was applied earlier either.
    controller->OnLevelChanged();
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "AmbianceController has no ambiance to draw from"));
    EXPECT_EQ(controller->LastAmbiance(), nullptr);
}

TEST_F(AmbianceTest, ANewSectionOfTheCoreIsPaintedButItsBombsAndKeptTargetsAreNot) {
    SceneObject* sectionObj = scene->CreateObject("Section");
    auto* section = sectionObj->AddComponent<Section>();
    SceneObject* group = scene->CreateObject("Group", sectionObj);
    group->AddComponent<TargetsGroup>();
    // The unused T* argument exists only so that T can be deduced. A templated lambda cannot be
    // called as target<Bomb>(...), so callers pass a typed null pointer instead.
    auto target = [&]<class T>(const std::string& name, bool keep, T*) {
        SceneObject* o = scene->CreateObject(name, group);
        o->AddComponent<MeshRenderer>();
        o->AddComponent<T>()->keepMaterial = keep;
        return o->GetComponent<MeshRenderer>();
    };
    MeshRenderer* plain = target("Crate", false, static_cast<HitTarget*>(nullptr));
    MeshRenderer* kept = target("Kept", true, static_cast<HitTarget*>(nullptr));
    // keepMaterial is false here, so it is the Bomb type alone that must spare it from painting.
    MeshRenderer* bomb = target("Bomb", false, static_cast<Bomb*>(nullptr));
    SceneObject* wallObj = scene->CreateObject("Wall", sectionObj);
    auto* wall = wallObj->AddComponent<MeshRenderer>();
    wallObj->AddComponent<Wall>();

    // The whole section is built before the event fires, so that the targets and the wall are
    // there to be found when the controller paints it.
    core->onSectionCreated.Invoke(section);
    EXPECT_EQ(plain->SharedMaterial(), controller->TargetsMat()[0].get());
    EXPECT_EQ(kept->SharedMaterial(), nullptr);
    EXPECT_EQ(bomb->SharedMaterial(), nullptr) << "a bomb keeps its own look";
    EXPECT_EQ(wall->SharedMaterial(), controller->WallMat().get());
}

TEST_F(AmbianceTest, ThemedObjectsBindToTheSharedCopies) {
    SceneObject* group = scene->CreateObject("Group");
    // Raising the group proves that height is measured from the group and not from the world's
    // origin. The target at local 3.5 sits at 13.5 in the world, which would clamp to band 4
    // instead of the expected 3.
    group->SetPosition({0, 10, 0});
    group->AddComponent<TargetsGroup>();
    // Builds a target with a decal as its child and paints it directly. The object stays inactive
    // until its fields and the decal's id are set, so no component wakes with half its data.
    auto target = [&](const std::string& name, float y, bool breakable, bool keep) {
        SceneObject* o = scene->CreateObject(name, group);
        o->SetActive(false);
        o->SetLocalPosition({0, y, 0});
        o->AddComponent<MeshRenderer>();
        SceneObject* decal = scene->CreateObject("Decal", o);
        decal->AddComponent<MeshRenderer>();
        decal->AddComponent<AmbianceSpecialColor>()->id = "tree";
        auto* t = o->AddComponent<HitTarget>();
        t->breakable = breakable;
        t->keepMaterial = keep;
        o->SetActive(true);
        controller->PaintTarget(*t);
        return o;
    };
    SceneObject* high = target("High", 3.5f, false, false);
    SceneObject* glass = target("Glass", 0, true, false);
    SceneObject* kept = target("Kept", 0, false, true);
    EXPECT_EQ(high->GetComponent<MeshRenderer>()->SharedMaterial(), controller->TargetsMat()[3].get());
    // Being breakable decides this one: it gets the glass copy, although its height of 0 would
    // otherwise mean band 0.
    EXPECT_EQ(glass->GetComponent<MeshRenderer>()->SharedMaterial(), controller->GlassTargetsMat().get());
    EXPECT_EQ(kept->GetComponent<MeshRenderer>()->SharedMaterial(), nullptr);
    // The decal is checked after a frame so that its AmbianceSpecialColor can bind. As a child of
    // a painted target, it must not end up with the target's band.
    Step(1);
    EXPECT_EQ(high->Find("Decal")->GetComponent<MeshRenderer>()->SharedMaterial(),
              controller->GetSpecialMat("tree").get())
        << "special decor keeps its own material";

    SceneObject* ballObj = scene->CreateObject("Ball");
    ballObj->SetActive(false);
    ballObj->AddComponent<MeshRenderer>();
    ballObj->AddComponent<AmbianceBallMat>();
    auto* ball = ballObj->AddComponent<ThrownObject>();
    // Called while the object is inactive, so the flags are in place before AmbianceBallMat
    // chooses between the ball and the extra ball copy.
    ball->Setup(true, false, false);
    ballObj->SetActive(true);
    Step(1);
    EXPECT_EQ(ballObj->GetComponent<MeshRenderer>()->SharedMaterial(), controller->ExtraBallMat().get());

    SceneObject* stone = scene->CreateObject("Stone");
    stone->AddComponent<MeshRenderer>();
    stone->AddComponent<AmbianceSpecialColor>()->id = "rock";
    Step(1);
    EXPECT_TRUE(
        log.Contains(LogLevel::ERROR, "AmbianceSpecialColor failed to find special material id rock"));
    EXPECT_EQ(stone->GetComponent<MeshRenderer>()->SharedMaterial(), nullptr);
}

TEST_F(AmbianceTest, GlassCracksAsItsHitsRunOut) {
    // remaining, hitCount, stage (0: intact)
    const std::tuple<int, int, int> cases[] = {{3, 3, 0},  {2, 3, 2}, {1, 3, 4}, {1, 2, 3},
                                               {4, 5, 2},  {1, 6, 5}, {1, 7, 6}, {0, 3, 0},
                                               {-2, 3, 0}, {1, 1, 0}, {0, 0, 0}};
    for (const auto& [remaining, count, stage] : cases) {
        const auto m = controller->GlassTargetsMat(remaining, count);
        if (stage == 0)
            EXPECT_EQ(m, controller->GlassTargetsMat()) << remaining << "/" << count;
        else
            EXPECT_NEAR(m->GetFloat("_Crack"), stage / 6.0f, 1e-5f) << remaining << "/" << count;
    }

    auto def = Ambiance("dusk", Color(0.1f, 0.2f, 0.3f));
    def.Get()->glassTargetsColor = Color(0, 1, 1, 0.5f);
    controller->TryAmbiance(def);
    EXPECT_EQ(controller->GlassTargetsMat(1, 3)->GetMainColor(), Color(0, 1, 1, 0.5f))
        << "cracks keep the tint";

    SceneObject* o = scene->CreateObject("Pane");
    auto* renderer = o->AddComponent<MeshRenderer>();
    auto* pane = o->AddComponent<HitTarget>();
    pane->breakable = true;
    pane->Setup(nullptr);
    pane->OverrideHitCount(3);
    controller->PaintTarget(*pane);
    // From here on the material follows the pane's hits by itself; the test makes no further call
    // to the controller to repaint it.
    controller->FollowWear(*pane);
    EXPECT_EQ(renderer->SharedMaterial(), controller->GlassTargetsMat().get());
    pane->HandleHit(nullptr);
    EXPECT_GT(renderer->SharedMaterial()->GetFloat("_Crack"), 0.0f) << "cracked after the first hit";
    // Two of three hits left is stage 2, a crack of 2/6. The next hit leaves one, stage 4, and
    // raises it to 4/6.
    const float first = renderer->SharedMaterial()->GetFloat("_Crack");
    pane->HandleHit(nullptr);
    EXPECT_GT(renderer->SharedMaterial()->GetFloat("_Crack"), first) << "and more after the second";
    // Setting a new count must refresh the material too, without waiting for the next hit.
    pane->OverrideHitCount(4);
    EXPECT_EQ(renderer->SharedMaterial(), controller->GlassTargetsMat().get())
        << "a fresh count is whole again";
}

} // namespace
} // namespace sb::testing
