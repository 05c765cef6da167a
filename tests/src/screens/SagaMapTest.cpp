// The saga map: zones built from the meta definition's list (repeated past its end), level buttons at
// their zones' authored places with their looks, centring on a level, and the map menu around it.
#include "engine/anim/AnimatorController.h"
#include "engine/assets/ContentDatabase.h"
#include "engine/input/Input.h"
#include "src/game/GameTypes.h"
#include "src/services/SceneService.h"
#include "src/ui/IconTexture.h"
#include "src/ui/UIChallengeEventsButton.h"
#include "src/ui/UIMainMenu.h"
#include "src/ui/UISagaMap.h"
#include "src/ui/UISagaMapButton.h"
#include "src/ui/UISagaMapLayout.h"
#include "src/ui/UISagaMapMenu.h"
#include "src/ui/UISagaMapZone.h"
#include "tests/src/screens/ScreensFixture.h"

namespace sb::testing {
namespace {

// Checks the saga map in two ways. One fixture builds zone, button and cloud templates in code
// with round measures, so a test can work out by hand which zones Refresh must create, how high
// the container grows and where a button ends up. The other loads the shipped content and puts its
// zones, button animator and event button through the same map code. The player level is written
// to the saved inventory before the map is refreshed or its menu shown, since the build reads it
// then. A separate test draws an icon from shapes and samples its pixels.
constexpr float ZoneHeight = 1000;
constexpr float MarginTop = 120;

// Both anchors are the same point, so the size delta is the rectangle's full size and the position
// is measured from that point to the pivot. A RectTransform already on the object is reused rather
// than added twice.
RectTransform* SetRect(SceneObject& o, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
    auto* rt = o.GetComponent<RectTransform>();
    if (!rt)
        rt = o.AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

class SagaMapTest : public ScreensTest {
protected:
    SagaMapTest() {
        // Input is shared by the whole program, so it is reset here and again in the destructor; a
        // press left by one test would otherwise reach the next.
        Input::Get().Reset();
        mainMenu = AddMenu<UIMenu>("Main");
        coreGame = AddMenu<UIMenu>("CoreGame");
        menu = AddMenu<UISagaMapMenu>("SagaMapMenu");
        menu->hideOnBack = true;
        rootController->mainMenu = Ref<UIMenu>(mainMenu);
        rootController->coreGame = Ref<UIMenu>(coreGame);
        rootController->sagaMap = Ref<UIMenu>(menu);

        // The viewport: the whole portrait screen, centred at (270, 480).
        viewport = scene->CreateObject("Viewport", &menu->Owner());
        SetRect(*viewport, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {540, 960});
        // Half of 540 by 960. The 480 that the centring test expects is this y.
        viewport->SetLocalPosition({270, 480, 0});
        SceneObject* content = scene->CreateObject("Container", viewport);
        map = viewport->AddComponent<UISagaMap>();
        // Anchored and pivoted at the bottom centre with no height yet: Refresh sets the height
        // from the zones it counts, and the map grows upwards from the bottom edge.
        map->container = Ref<RectTransform>(SetRect(*content, {0.5f, 0}, {0.5f, 0}, {0, 0}, {540, 0}));
        map->refWidth = 540;
        map->marginTop = MarginTop;
        map->levelsAfter = 3;
        map->buttonPrefab = ButtonTemplate();
        map->clouds = CloudsTemplate();
        map->topCloudsAnchor = {0, -40};
        menu->map = Ref<UISagaMap>(map);

        SceneObject* eventButton = scene->CreateObject("EventButton", &menu->Owner());
        menu->challengeEventButton =
            Ref<UIChallengeEventsButton>(eventButton->AddComponent<UIChallengeEventsButton>());

        zoneA = ZoneTemplate("ZoneA", 10);
        zoneB = ZoneTemplate("ZoneB", 10);
        // Ten levels on ten markers each. The list of two is repeated when the levels go on, so
        // level index 25 lies in a second copy of ZoneA, which starts at 20.
        meta->mapZones = {Zone(zoneA, 10), Zone(zoneB, 10)};
    }
    ~SagaMapTest() override { Input::Get().Reset(); }

    static SagaMapZoneDef Zone(const AssetRef<SceneObject>& prefab, int levels) {
        SagaMapZoneDef def;
        def.levelCount = levels;
        def.prefab = prefab;
        return def;
    }
    // A band of ZoneHeight with `positions` button markers up its middle, 100 apart.
    AssetRef<SceneObject> ZoneTemplate(const std::string& name, int positions) {
        auto root = std::make_shared<SceneObject>(name);
        SetRect(*root, {0.5f, 0}, {0.5f, 0}, {0, 0}, {540, ZoneHeight});
        auto* zone = root->AddComponent<UISagaMapZone>();
        for (int n = 0; n < positions; ++n) {
            auto marker = std::make_unique<SceneObject>("Pos" + std::to_string(n));
            // Even markers stand at x -120 and odd ones at 120, at heights 50, 150 and so on: n =
            // 3 gives (120, 350). Ten markers end at 950, inside the zone's 1000.
            auto* rt = SetRect(*marker, {0.5f, 0}, {0.5f, 0.5f},
                               {n % 2 ? 120.0f : -120.0f, 50.0f + 100.0f * n}, {10, 10});
            zone->buttonsPositions.emplace_back(rt);
            root->AttachChild(std::move(marker));
        }
        keep.push_back(root);
        return AssetRef<SceneObject>(root, "templates/test/" + name);
    }
    AssetRef<SceneObject> ButtonTemplate() {
        auto controller = std::make_shared<AnimatorController>();
        for (const auto& [name, type] : {std::pair{"Transition", AnimatorParameterType::TRIGGER},
                                         std::pair{"Current", AnimatorParameterType::BOOL},
                                         std::pair{"Finished", AnimatorParameterType::BOOL}}) {
            AnimatorControllerParameter p;
            p.name = name;
            p.type = type;
            p.nameHash = Animator::StringToHash(name);
            controller->parameters.push_back(p);
        }
        // A single state with no transitions, so nothing here can use up the Transition trigger
        // and a test can still read it after Refresh.
        controller->states.push_back(AnimatorState{.name = "Idle"});
        animController = controller;
        auto root = std::make_shared<SceneObject>("LevelButton");
        SetRect(*root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
        auto* anim = root->AddComponent<Animator>();
        anim->controller = AssetRef<AnimatorController>(controller, "templates/test/level_button_anim");
        auto* button = root->AddComponent<Button>();
        auto num = std::make_unique<SceneObject>("Num");
        auto* counter = num->AddComponent<UI::UIIncrementableCounter>();
        auto* b = root->AddComponent<UISagaMapButton>();
        // These references point into the template itself. In a built button they must lead to
        // that button's own parts, since the tests read different values from level to level.
        b->button = Ref<Button>(button);
        b->anim = Ref<Animator>(anim);
        b->num = Ref<UI::UIIncrementableCounter>(counter);
        root->AttachChild(std::move(num));
        keep.push_back(root);
        return AssetRef<SceneObject>(root, "templates/test/level_button");
    }
    AssetRef<SceneObject> CloudsTemplate() {
        auto root = std::make_shared<SceneObject>("Clouds");
        SetRect(*root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {540, 200});
        keep.push_back(root);
        return AssetRef<SceneObject>(root, "templates/test/clouds");
    }

    // Writes the 0-based level index straight into the saved data, without a run being won. Set
    // before ActivateAll, it is the level the map is set up with.
    void SetLevel(int level) { Data().inventory.SetCount(SavedDataTUType::LEVEL_IDX, level); }
    RectTransform& Content() { return *map->container; }
    // Searches by level index, not by place in the list, since a zone short of markers leaves
    // gaps. Gives null for a level without a button.
    UISagaMapButton* ButtonOf(int level) {
        for (const auto& b : map->AllButtons())
            if (b && b->LevelIndex() == level)
                return b.Get();
        return nullptr;
    }
    float WorldY(UISagaMapButton& b) {
        return SagaMapLayout::WorldPivot(*b.Owner().GetComponent<RectTransform>()).y;
    }

    std::vector<std::shared_ptr<SceneObject>> keep;
    std::shared_ptr<AnimatorController> animController;
    AssetRef<SceneObject> zoneA, zoneB;
    UIMenu *mainMenu = nullptr, *coreGame = nullptr;
    UISagaMapMenu* menu = nullptr;
    UISagaMap* map = nullptr;
    SceneObject* viewport = nullptr;
};

TEST_F(SagaMapTest, ZonesRepeatUntilTheLevelsAheadAndOneMorePeeksAboveTheTop) {
    struct Case {
        int level, levelsAfter;
        std::vector<std::pair<std::string, int>> zones; // name and first level, in creation order
        float height;
    };
    // Zones of ten levels are added until they cover level + levelsAfter, and one more is put
    // above. Level 25 with 3 after needs index 28, so three zones count towards the height, 3 *
    // 1000 + 120 = 3120, and the fourth, from 30, does not. Level 19 with 0 after still fits in
    // two. With -1 no zone is needed, which leaves the extra one and a height of the margin alone.
    const Case cases[] = {
        {25, 3, {{"ZoneA", 0}, {"ZoneB", 10}, {"ZoneA", 20}, {"ZoneB", 30}}, 3 * ZoneHeight + MarginTop},
        {0, 0, {{"ZoneA", 0}, {"ZoneB", 10}}, ZoneHeight + MarginTop},
        {19, 0, {{"ZoneA", 0}, {"ZoneB", 10}, {"ZoneA", 20}}, 2 * ZoneHeight + MarginTop},
        {0, -1, {{"ZoneA", 0}}, MarginTop},
    };
    ActivateAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", levels after " << c.levelsAfter);
        SetLevel(c.level);
        map->levelsAfter = c.levelsAfter;
        map->Refresh();
        std::vector<std::pair<std::string, int>> built;
        for (const auto& z : map->Zones())
            built.emplace_back(z->Owner().Name(), z->StartLevelIdx());
        EXPECT_EQ(built, c.zones);
        EXPECT_FLOAT_EQ(Content().Rect().height, c.height) << "the zone above the top is not counted";
        // Every zone's buttons, the extra one's included, in level order.
        ASSERT_EQ(map->AllButtons().size(), c.zones.size() * 10);
        for (std::size_t i = 0; i < map->AllButtons().size(); ++i)
            EXPECT_EQ(map->AllButtons()[i]->LevelIndex(), static_cast<int>(i));
        // Later zones are drawn behind earlier ones; the clouds come last, over everything.
        SceneObject& holder = Content().Owner();
        EXPECT_EQ(holder.Child(0), &map->Zones().back()->Owner());
        EXPECT_EQ(holder.Child(holder.ChildCount() - 1)->Name(), "Clouds");
        // Each zone brings eleven children, itself and its ten buttons moved out beside it; two
        // more do not grow with the zones, the clouds among them. Four zones make 46, and
        // leftovers of the previous build would raise that.
        EXPECT_EQ(holder.ChildCount(), c.zones.size() * 11 + 2) << "the old map is gone";
    }
}

TEST_F(SagaMapTest, ZonesStackUpFromTheBottomAndButtonsStandOnTheirMarkers) {
    SetLevel(12);
    ActivateAll();
    map->Refresh();
    // Index 12 + 3 = 15 falls in the second zone, so two zones are needed and the third is the
    // extra one.
    ASSERT_EQ(map->Zones().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(map->Zones()[i]->Owner().GetComponent<RectTransform>()->AnchoredPosition().y,
                        static_cast<float>(i) * ZoneHeight);
    // Level 13 is the fourth button of the second zone: 100 above its third, on the right.
    UISagaMapButton* b = ButtonOf(13);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Owner().Parent(), &Content().Owner()) << "moved out of its zone";
    // The button hangs on the container and the marker on its zone, so they are compared in world
    // space. The marker is at (120, 350) in a zone that starts at 1000.
    const Vec3 marker = SagaMapLayout::WorldPivot(*map->Zones()[1]->buttonsPositions[3].Get());
    const Vec3 at = SagaMapLayout::WorldPivot(*b->Owner().GetComponent<RectTransform>());
    EXPECT_NEAR(at.x, marker.x, 1e-3);
    EXPECT_NEAR(at.y, marker.y, 1e-3);
    EXPECT_EQ(b->num->currentValue, 14) << "numbers are 1-based";
}

TEST_F(SagaMapTest, AZoneShortOfPositionsLogsEachMissingOneAndLeavesThoseLevelsOut) {
    // Ten levels on eight markers: indexes 8 and 9 have no place. The single zone is repeated for
    // the extra one, so the build gives 2 * 8 = 16 buttons.
    meta->mapZones = {Zone(ZoneTemplate("ZoneShort", 8), 10)};
    ActivateAll();
    log.Clear();
    map->levelsAfter = 0;
    map->Refresh();
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Missing button position for index 8 in map zone ZoneShort"));
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Missing button position for index 9 in map zone ZoneShort"));
    EXPECT_EQ(map->AllButtons().size(), 16u) << "two zones of eight buttons";
    EXPECT_EQ(ButtonOf(9), nullptr);
    const Vec2 before = Content().AnchoredPosition();
    map->GotoToButton(9);
    EXPECT_EQ(Content().AnchoredPosition(), before) << "centring on a level without a button does nothing";
}

TEST_F(SagaMapTest, TheLevelJustWonPlaysItsTransitionOnceThenShowsFinished) {
    // Set before ActivateAll, so the map is set up knowing level 4 and the first Refresh sees no
    // change. Set later, it could make level 3 count as just won.
    SetLevel(4);
    ActivateAll();
    map->Refresh();
    EXPECT_FALSE(ButtonOf(3)->anim->GetTrigger("Transition")) << "no level-up since the last build";
    EXPECT_TRUE(ButtonOf(3)->anim->GetBool("Finished"));
    EXPECT_TRUE(ButtonOf(4)->anim->GetBool("Current"));

    WinRun(); // level index 4 won: the player is on 5
    ASSERT_EQ(app->GetPlayerLevel(), 5);
    // The first build after the win sets the trigger on level index 4 and leaves both its flags
    // off. The build after that finds no change of level, so 4 gets Finished like the levels below
    // it.
    map->Refresh();
    struct Expect {
        int level;
        bool transition, current, finished;
    };
    for (const Expect& e : {Expect{3, false, false, true}, Expect{4, true, false, false},
                            Expect{5, false, true, false}, Expect{6, false, false, false}}) {
        SCOPED_TRACE(e.level);
        Animator& anim = *ButtonOf(e.level)->anim;
        EXPECT_EQ(anim.GetTrigger("Transition"), e.transition);
        EXPECT_EQ(anim.GetBool("Current"), e.current);
        EXPECT_EQ(anim.GetBool("Finished"), e.finished);
    }
    map->Refresh();
    EXPECT_FALSE(ButtonOf(4)->anim->GetTrigger("Transition"));
    EXPECT_TRUE(ButtonOf(4)->anim->GetBool("Finished")) << "the next build shows it finished";
}

TEST_F(SagaMapTest, CentringPutsTheButtonAtTheViewportsHeightPlusTheOffset) {
    struct Case {
        float viewportWidth, gotoDeltaY;
        int level;
    };
    // The container is scaled by viewport width over refWidth, here 1, 0.5 or 2, while the offset
    // is added unscaled. Level 0 with an offset of 200 must end at 680 though it stands only 50
    // above the map's bottom, so the container is not clamped to the viewport's edge. Level 33
    // lies in the extra zone, which can be centred on too.
    const Case cases[] = {{540, 0, 14}, {540, -150, 14}, {540, 200, 0}, {270, -150, 33}, {1080, 80, 27}};
    SetLevel(25);
    ActivateAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.viewportWidth << " wide, offset " << c.gotoDeltaY << ", level " << c.level);
        viewport->GetComponent<RectTransform>()->SetSizeDelta({c.viewportWidth, 960});
        map->gotoDeltaY = c.gotoDeltaY;
        map->Refresh();
        EXPECT_FLOAT_EQ(Content().Owner().LocalScale().x, c.viewportWidth / 540);
        EXPECT_NEAR(WorldY(*ButtonOf(25)), 480 + c.gotoDeltaY, 1e-2)
            << "Refresh centres on the current level";
        map->GotoToButton(c.level);
        EXPECT_NEAR(WorldY(*ButtonOf(c.level)), 480 + c.gotoDeltaY, 1e-2);
    }
}

TEST_F(SagaMapTest, AnyLevelButtonStartsTheCurrentLevelOnceWhateverTheTaps) {
    SetLevel(6);
    int started = 0;
    core->onGameStarted.AddListener([&] { ++started; });
    ActivateAll();
    menu->Show();
    Step();
    // Neither button belongs to the current level 6, yet the run must start at 6. Both fire before
    // a Step, so the second comes while the first start is still under way.
    ButtonOf(2)->button->onClick.Invoke();
    ButtonOf(9)->button->onClick.Invoke(); // a second tap as the map fades out
    Step();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(core->CurrentLevelIdx(), 6);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"CoreGame"}));
}

TEST_F(SagaMapTest, ShowingTheMenuBuildsTheMapClearsTheDueFlagAndOffersTheEventWhenAvailable) {
    // The event needs challenges to be drawn from. With the minimum level at 5, index 4 does not
    // get the button and 5 does.
    AddChallenge("low", ChallengeType::LOW_BALLS);
    AddChallenge("sniper", ChallengeType::SNIPER);
    meta->onboardingChallengeButtonMinLevel = 5;
    SetFlag(ABFeatures::FEAT_CHALLENGES_EVENTS, true);
    SetFlag(ABFeatures::FEAT_CHALLENGES_EVENTS_LATER, true);
    SetFlag(ABFeatures::FEAT_SAGA_MAP_COME_BACK_ALWAYS, true);
    ActivateAll();
    for (const auto& [level, offered] : {std::pair{4, false}, std::pair{5, true}}) {
        SCOPED_TRACE(level);
        SetLevel(level);
        ASSERT_TRUE(app->CheckShouldShowMap());
        menu->Show();
        EXPECT_FALSE(app->ShouldShowMap()) << "the map has been shown";
        EXPECT_FALSE(map->AllButtons().empty());
        EXPECT_EQ(menu->challengeEventButton->Owner().ActiveSelf(), offered);
        menu->Hide();
    }
}

TEST_F(SagaMapTest, BackClosesTheMapOverTheMainMenu) {
    SetFlag(ABFeatures::FEAT_SAGA_MAP_COME_BACK_ALWAYS, true);
    ActivateAll();
    WinRun();
    // The map must be due before Quit, as that is what makes the return to the title open the map
    // over it.
    ASSERT_TRUE(app->CheckShouldShowMap());
    app->Quit();
    Step();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Main", "SagaMapMenu"}));
    Back();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Main"}));
    Back();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Main"})) << "the main menu stays";
}

// A map embedded in the title itself is set up with the title and rebuilt on each of its showings.
TEST_F(SagaMapTest, AMapOnTheTitleIsRebuiltEachTimeTheTitleShows) {
    auto* title = AddMenu<UIMainMenu>("Title");
    title->sagaMapSelf = Ref<UISagaMap>(map);
    SetLevel(3);
    ActivateAll();
    title->Hide();
    SetLevel(12);
    title->Show();
    ASSERT_NE(ButtonOf(12), nullptr) << "built for the level of this showing";
    EXPECT_EQ(map->AllButtons().size(), 30u) << "two zones up to level 15, and the one above";
    SetLevel(27);
    title->Show();
    EXPECT_NE(ButtonOf(27), nullptr);
}

// The shipped map: every zone template has a place for each of its zone's levels, and the whole
// round of zones builds without a complaint.
class SagaMapContentTest : public ScreensTest {
protected:
    SagaMapContentTest() : content(SB_CONTENT_DIR) {
        RegisterAllTypes();
        SceneService<ContentDatabase>::Provide(*scene, &content);
    }

    // The shipped zones and challenges, and the shipped menus over the run, at a player level.
    UISagaMapMenu* LoadMenus(int level) {
        shipped = content.Load<MetaDef>("defs/meta");
        // EXPECT with an early return is used because ASSERT needs a function that returns void;
        // the callers assert on the null pointer instead.
        EXPECT_TRUE(shipped);
        if (!shipped)
            return nullptr;
        // Put into the fixture's meta definition before the menus are switched on, so the map
        // finds the shipped zones; the rest of that definition stays as the fixture made it.
        meta->mapZones = shipped->mapZones;
        meta->allChallenges = shipped->allChallenges;
        meta->challengeTypesDef = shipped->challengeTypesDef;
        std::string error;
        auto menus = content.LoadTemplate("templates/ui/menus", error);
        EXPECT_TRUE(menus) << error;
        if (!menus)
            return nullptr;
        InstantiateParams params;
        // Created inactive so that the app controller is in place before the menus' components
        // wake.
        params.active = false;
        ui = scene->Instantiate(*menus, params);
        ui->Find("Menus")->GetComponent<UIRootController>()->appController = Ref<AppController>(app);
        ui->SetActive(true);
        // Set before Activate, so the map is set up with this level; a higher one written later
        // then counts as a level won.
        Data().inventory.SetCount(SavedDataTUType::LEVEL_IDX, level);
        Activate();
        StepSeconds(0.5); // the menus' first hiding plays out, as it does before a player can tap
        return ui->Find("Menus/SagaMapMenu")->GetComponent<UISagaMapMenu>();
    }
    // Relies on the map naming its buttons by 0-based level index. Inside this class the name
    // hides the Button component, so the component has to be written as sb::Button.
    SceneObject* Button(int level) {
        return ui->Find("Menus/SagaMapMenu/Viewport/Container/LevelButton_" + std::to_string(level));
    }
    static Color DiskColour(SceneObject* button) {
        return button->Find("Disk")->GetComponent<Image>()->color;
    }

    ContentDatabase content;
    std::shared_ptr<MetaDef> shipped;
    SceneObject* ui = nullptr;
};

TEST_F(SagaMapContentTest, EveryZoneOfTheMetaDefinitionHasAPlaceForEachOfItsLevels) {
    std::int32_t round = 0;
    for (const SagaMapZoneDef& zone : content.Load<MetaDef>("defs/meta")->mapZones)
        round += zone.levelCount;
    UISagaMapMenu* menu = LoadMenus(round - 1);
    ASSERT_NE(menu, nullptr);
    for (const SagaMapZoneDef& zone : shipped->mapZones)
        ASSERT_TRUE(zone.prefab) << "zone " << zone.ambianceSkin.Path();
    // Leaves the errors of the showing alone to be counted; a zone short of positions logs one for
    // each missing place.
    log.Clear();
    menu->Show();
    Step();
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0u)
        << (log.Messages(LogLevel::ERROR).empty() ? "" : log.Messages(LogLevel::ERROR)[0]);
    const UISagaMap& map = *menu->map;
    // The last level of the round, three more into the first zone again, and the second above them.
    EXPECT_EQ(map.Zones().size(), shipped->mapZones.size() + 2);
    // For example, two zones of ten would give 20 for the round, 10 for the first zone again and
    // 10 for the extra one: 40 buttons in 4 zones. The sum needs at least two zones in the list.
    EXPECT_EQ(map.AllButtons().size(), static_cast<std::size_t>(round + shipped->mapZones[0].levelCount +
                                                                shipped->mapZones[1].levelCount));
}

// The shipped button's animator: ahead, current, finished, and the level just won turning finished
// and then frozen there.
TEST_F(SagaMapContentTest, TheShippedButtonsShowAheadCurrentFinishedAndTheLevelJustWon) {
    UISagaMapMenu* menu = LoadMenus(4);
    ASSERT_NE(menu, nullptr);
    Data().inventory.SetCount(SavedDataTUType::LEVEL_IDX, 5); // level index 4 won since the map's set-up
    menu->Show();
    StepSeconds(1.5);
    // Sums the differences of red, green and blue and leaves alpha out. Gold and orange are about
    // 0.35 apart by this measure, so the limit of 0.05 keeps them distinct.
    auto near = [](Color a, Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.05f;
    };
    const Color gold{1, 213 / 255.0f, 74 / 255.0f, 1}, orange{1, 138 / 255.0f, 61 / 255.0f, 1};
    EXPECT_TRUE(near(DiskColour(Button(3)), gold));
    EXPECT_TRUE(near(DiskColour(Button(4)), gold)) << "the level just won ends finished";
    EXPECT_FALSE(Button(4)->GetComponent<Animator>()->Enabled()) << "and frozen there";
    EXPECT_TRUE(Button(4)->Find("Star")->ActiveSelf());
    EXPECT_TRUE(near(DiskColour(Button(5)), orange)) << "the current level";
    EXPECT_TRUE(Button(5)->Find("Halo")->ActiveSelf());
    EXPECT_FALSE(near(DiskColour(Button(6)), gold));
    EXPECT_FALSE(near(DiskColour(Button(6)), orange));
    EXPECT_FALSE(Button(6)->Find("Star")->ActiveSelf()) << "a level ahead";
    // A level finished earlier keeps its animator running, unlike the one that has just gone
    // through the transition.
    EXPECT_TRUE(Button(3)->GetComponent<Animator>()->Enabled());
    // Every tap plays the current level: only its button takes taps.
    for (const auto& [level, taps] :
         {std::pair{3, false}, std::pair{4, false}, std::pair{5, true}, std::pair{6, false}})
        EXPECT_EQ(Button(level)->GetComponent<sb::Button>()->IsInteractable(), taps) << level;
}

TEST_F(SagaMapContentTest, TheShippedEventButtonIsVeiledOnceTheEventIsWon) {
    SetFlag(ABFeatures::FEAT_CHALLENGES_EVENTS, true);
    SetFlag(ABFeatures::FEAT_CHALLENGES_EVENTS_LATER, false);
    UISagaMapMenu* menu = LoadMenus(6);
    ASSERT_NE(menu, nullptr);
    SceneObject* veil = ui->Find("Menus/SagaMapMenu/EventButton/DoneMark");
    // The last round checks that the veil comes off again, so the mark has to follow the saved
    // state on each Show rather than only be switched on.
    for (const bool done : {false, true, false}) {
        SCOPED_TRACE(done);
        Data().challengeEvent.currentEventDone = done;
        menu->Show();
        StepSeconds(0.2);
        EXPECT_EQ(veil->ActiveSelf(), done);
    }
}

// Icons are drawn from their pieces: covered where a piece lies, clear elsewhere, a cut piece taking
// its area back, smoothed along the edges.
TEST(IconTextureTest, PiecesCoverTheirAreaAndCutsTakeItBack) {
    IconTexture icon;
    icon.size = 64;
    IconShape disk;
    disk.radius = 0.51f; // the edge crosses a pixel: x from 0.5 to 0.53
    IconShape hole;
    hole.shape = IconShapeKind::BOX;
    hole.min = {-0.1f, -0.1f};
    hole.max = {0.1f, 0.1f};
    hole.cut = true;
    IconShape star;
    star.shape = IconShapeKind::STAR;
    star.center = {0.6f, 0.6f};
    star.radius = 0.3f;
    star.innerRadius = 0.12f;
    icon.shapes = {disk, hole, star};
    std::string error;
    ASSERT_TRUE(icon.OnLoaded(error)) << error;
    ASSERT_EQ(icon.Width(), 64);
    // Pixel centres of points of the square (-1, -1)..(1, 1).
    auto alpha = [&](float x, float y) {
        // Maps -1..1 onto 64 pixels, truncating: 0.3 gives 41.6 and so pixel 41. A coordinate of 1
        // would give 64, one past the last pixel.
        return icon.GetPixel(static_cast<int>((x + 1) / 2 * 64), static_cast<int>((y + 1) / 2 * 64)).a;
    };
    struct Case {
        float x, y, alpha;
    };
    // In turn: inside the disk, in the hole, outside all shapes, near the star's centre within its
    // inner radius of 0.12, and 0.35 from that centre, beyond its outer radius of 0.3.
    for (const Case& c : {Case{0.3f, 0, 1}, Case{0, 0, 0}, Case{-0.8f, -0.8f, 0}, Case{0.6f, 0.65f, 1},
                          Case{0.6f + 0.25f, 0.6f - 0.25f, 0}})
        EXPECT_NEAR(alpha(c.x, c.y), c.alpha, 0.01f) << c.x << ", " << c.y;
    // Pixel 48 starts at x = 0.5 and is about 0.031 wide, and the disk ends at 0.51, so about a
    // third of it is covered.
    const float edge = alpha(0.5f, 0.0f);
    EXPECT_GT(edge, 0.1f);
    EXPECT_LT(edge, 0.9f) << "a smoothed edge";
    // This pixel lies outside the shapes, so even clear pixels keep white as their colour.
    EXPECT_EQ(icon.GetPixel(10, 10).r, 1.0f) << "white, for the interface to tint";
    icon.size = 0;
    EXPECT_FALSE(icon.OnLoaded(error));
}

} // namespace
} // namespace sb::testing
