// The skins screen over a real meta game: slots and their states, the count label, the tabs and their
// marks, the locked-skin popup and its buy button, the toast, and the pictures made for skins.
#include "engine/anim/AnimatorController.h"
#include "engine/base/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "src/ambiance/AmbianceDef.h"
#include "src/ambiance/SkinPictures.h"
#include "src/ambiance/SkinSwatches.h"
#include "src/meta/LocalPublisherSdk.h"
#include "src/services/ABFeatures.h"
#include "src/services/SceneService.h"
#include "src/ui/UILockedSkin.h"
#include "src/ui/UIPrivacyScreen.h"
#include "src/ui/UISkinNotif.h"
#include "src/ui/UISkinThumbnails.h"
#include "src/ui/UISkinsSelection.h"
#include "src/ui/UISkinsSubPanel.h"
#include "tests/src/screens/ScreensFixture.h"

#include <gmock/gmock.h>

namespace sb::testing {
namespace {

using Kind = AchievementType;

// Builds the smallest controller the screens can drive: one bool for each name given, a "Show"
// trigger and a single "Idle" state. The names are taken by value because the loop moves them into
// the parameters.
AssetRef<AnimatorController> Controller(const std::string& name, std::vector<std::string> bools) {
    auto c = std::make_shared<AnimatorController>();
    for (std::string& b : bools)
        c->parameters.push_back({std::move(b), AnimatorParameterType::BOOL});
    c->parameters.push_back({"Show", AnimatorParameterType::TRIGGER});
    c->states.push_back({});
    c->states.back().name = "Idle";
    std::string error;
    // The controller is built in code and not read from a file, so OnLoaded is called by hand, and
    // a rejected definition fails the test with its own error text.
    EXPECT_TRUE(c->OnLoaded(error)) << error;
    return AssetRef<AnimatorController>(c, "anim/" + name);
}

class SkinsScreenTest : public ScreensTest {
protected:
    SkinsScreenTest() {
        // The last number is the count that completes the achievement: three games for games_3,
        // ten balls for balls_10.
        achievementDefs->achievements = {{"games_3", "p.games_3", Kind::TOTAL_GAME_COUNT, 3},
                                         {"balls_10", "p.balls_10", Kind::TOTAL_BALLS_LAUNCHED, 10}};
        SetFlag(ABFeatures::FEAT_SKINS_PURCHASE, true);
        slotAnim = Controller("slot", {"Unlocked", "Current"});
        tabAnim = Controller("tab", {"On"});
        // The four cannons cover one unlock rule each: nothing asked, an achievement, a price of
        // 300, and an achievement id that is not among the definitions above.
        cannonFree = Skin<CannonSkinDef>("canon_free", "", 0);
        cannonGames = Skin<CannonSkinDef>("canon_games", "games_3", 0);
        cannonSale = Skin<CannonSkinDef>("canon_sale", "", 300);
        cannonBroken = Skin<CannonSkinDef>("canon_broken", "no_such_achievement", 0);
        meta->cannonSkins = {cannonFree, cannonGames, cannonSale, cannonBroken};
        ambFree = Skin<AmbianceSkinDef>("amb_free", "", 0);
        ambGames = Skin<AmbianceSkinDef>("amb_games", "games_3", 0);
        meta->ambiancesSkins = {ambFree, ambGames};

        // The popup has to exist before the panels, because Panel() stores a reference to it in
        // each of them.
        locked = AddMenu<UILockedSkin>("Locked");
        SceneObject* l = &locked->Owner();
        locked->achievementCont = Ref<SceneObject>(Obj("Achievement", l));
        locked->purchaseCont = Ref<SceneObject>(Obj("Purchase", l));
        locked->purchaseCost = Ref<UI::UIIncrementableCounter>(Counter("Price", l));
        locked->thumb = Ref<Image>(Obj("Thumb", l)->AddComponent<Image>());
        locked->caption = Ref<UI::TextWrapper>(Obj("Caption", l)->AddComponent<UI::TextWrapper>());
        locked->ratio = Ref<UI::TextWrapper>(Obj("Ratio", l)->AddComponent<UI::TextWrapper>());
        // {0} takes the achievement's target count, so games_3 reads "Play 3 games".
        locked->descByType = {{Kind::TOTAL_BALLS_LAUNCHED, "Fire {0} balls"},
                              {Kind::TOTAL_GAME_COUNT, "Play {0} games"}};

        selection = AddMenu<UISkinsSelection>("Skins");
        SceneObject* s = &selection->Owner();
        // Both tabs come before their panels: Panel() takes the tab's animator and looks up the
        // mark below it.
        cannonTab = Tab("CannonTab", s);
        ambianceTab = Tab("AmbianceTab", s);
        selection->ambianceSkinsButton = Ref<SceneObject>(&ambianceTab->Owner());
        cannons = Panel<UICannonSkinsPanel, UICannonSkinSlot>("Cannons", s, cannonTab, cannonSlot);
        ambiances =
            Panel<UIAmbiancesSkinsPanel, UIAmbiancesSkinSlot>("Ambiances", s, ambianceTab, ambianceSlot);
        // With the two ambiances of the fixture this gives three real slots, one of them random,
        // and two spacers, hence five children in the grid.
        ambiances->addRandomSlot = true;
        ambiances->addEmptySlots = 2;
    }

    template <class T>
    AssetRef<T> Skin(const std::string& name, const std::string& achievement, int cost) {
        auto skin = std::make_shared<T>();
        skin->SetName(name);
        skin->unlockAchievementId = achievement;
        skin->purchaseCost = cost;
        // Each skin gets a texture object of its own, so comparing pointers tells whose picture an
        // image shows.
        skin->thumbnail = AssetRef<Texture>(Texture::Create(4, 4), "textures/" + name);
        return AssetRef<T>(skin, "defs/skins/" + name);
    }
    Animator* Tab(const std::string& name, SceneObject* parent) {
        SceneObject* tab = Obj(name, parent);
        auto* a = tab->AddComponent<Animator>();
        a->controller = tabAnim;
        // Panel() finds this child by its name, so the two strings must stay the same.
        Obj("Mark", tab);
        return a;
    }
    // A slot template: a button with a picture, a gauge, a new-skin mark and the slot animator.
    template <class TSlot>
    std::shared_ptr<SceneObject> SlotTemplate() {
        auto t = std::make_shared<SceneObject>("Slot");
        t->SetActive(false);
        t->AddComponent<RectTransform>();
        t->AddComponent<Button>();
        auto* anim = t->AddComponent<Animator>();
        anim->controller = slotAnim;
        auto* slot = t->AddComponent<TSlot>();
        // The references set here lead to parts of the template itself. The tests read a picture
        // and a gauge for each slot separately, so once copied they must lead to the copy's own
        // children.
        slot->animator = Ref<Animator>(anim);
        SceneObject* thumb = t->AttachChild(std::make_unique<SceneObject>("Thumb"));
        slot->thumbnails = {Ref<Image>(thumb->AddComponent<Image>())};
        SceneObject* gauge = t->AttachChild(std::make_unique<SceneObject>("Gauge"));
        slot->gauge = Ref<RectTransform>(gauge->AddComponent<RectTransform>());
        slot->notif = Ref<SceneObject>(t->AttachChild(std::make_unique<SceneObject>("New")));
        return t;
    }
    template <class TPanel, class TSlot>
    TPanel* Panel(const std::string& name, SceneObject* parent, Animator* tab,
                  std::shared_ptr<SceneObject>& slotT) {
        SceneObject* o = Obj(name, parent);
        auto* panel = o->AddComponent<TPanel>();
        // The template is handed back through the parameter, so the fixture shares its ownership
        // with the panel's slotPrefab.
        slotT = SlotTemplate<TSlot>();
        panel->slotPrefab = AssetRef<SceneObject>(slotT, "templates/ui/" + name);
        panel->cont = Ref<RectTransform>(Obj("Grid", o)->AddComponent<RectTransform>());
        panel->lockedSkinPopup = Ref<UILockedSkin>(locked);
        panel->buttonAnim = Ref<Animator>(tab);
        panel->buttonNotif = Ref<SceneObject>(tab->Owner().Find("Mark"));
        panel->countText = Ref<UI::TextWrapper>(Obj("Count", o)->AddComponent<UI::TextWrapper>());
        panel->countLocKey = "{0}/{1}"; // no locale in these tests: the key is its own text
        return panel;
    }
    // Skins and flags that should count from the first showing must be set before this call. The
    // frame stepped at the end lets components that start on their first frame do so.
    void Open() {
        ActivateAll();
        selection->Show();
        Step();
    }
    template <class TPanel>
    static auto SlotOf(TPanel* panel, const SkinBase* skin) -> decltype(panel->slots.front().Get()) {
        // Passing null finds the random slot, the one without a skin. The pointer returned is good
        // only until the panel rebuilds its slots, as it does on a cohort change.
        for (const auto& ref : panel->slots)
            if (ref && ref->skinDef.Get() == skin)
                return ref.Get();
        return nullptr;
    }
    // Progress of the "games_3" achievement (3 completes it).
    void PlayGames(int count) { achievements->IncrementType(Kind::TOTAL_GAME_COUNT, count); }

    AssetRef<AnimatorController> slotAnim, tabAnim;
    AssetRef<CannonSkinDef> cannonFree, cannonGames, cannonSale, cannonBroken;
    AssetRef<AmbianceSkinDef> ambFree, ambGames;
    std::shared_ptr<SceneObject> cannonSlot, ambianceSlot;
    UILockedSkin* locked = nullptr;
    UISkinsSelection* selection = nullptr;
    Animator *cannonTab = nullptr, *ambianceTab = nullptr;
    UICannonSkinsPanel* cannons = nullptr;
    UIAmbiancesSkinsPanel* ambiances = nullptr;
};

TEST_F(SkinsScreenTest, SlotStatesFollowTheUnlockRulesAndTheSelection) {
    // Capture starts before the screen opens, so the error about canon_broken is caught whether it
    // is logged at opening or at the later refresh.
    LogCapture log;
    Open();
    // Played before the cannon is selected, so that the refresh raised by the selection also
    // brings the gauge to 1/3.
    PlayGames(1);
    app->SetCannonSkin(cannonFree); // raises onSkinChanged: the panel refreshes
    struct Case {
        const char* name;
        const SkinBase* skin;
        bool unlocked, current;
        float gauge; // top anchor of a locked slot's gauge
    };
    const Case cases[] = {
        {"free and selected", cannonFree.Get(), true, true, 0},
        {"one game of three", cannonGames.Get(), false, false, 1.0f / 3.0f},
        {"for sale, not bought", cannonSale.Get(), false, false, 0},
        {"an achievement that does not exist", cannonBroken.Get(), false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UICannonSkinSlot* slot = SlotOf(cannons, c.skin);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->animator->GetBool("Unlocked"), c.unlocked);
        EXPECT_EQ(slot->animator->GetBool("Current"), c.current);
        // The gauge means something only on a locked slot, so the unlocked case leaves it
        // unchecked.
        if (!c.unlocked) {
            EXPECT_FLOAT_EQ(slot->gauge->AnchorMax().y, c.gauge);
        }
        EXPECT_EQ(slot->thumbnails[0]->texture.Get(), c.skin->thumbnail.Get()) << "the skin's own picture";
        // One game of three completes nothing, so no slot may carry the new-skin mark.
        EXPECT_FALSE(slot->notif->ActiveSelf());
    }
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Skin canon_broken is linked to undefined achievement id "
                                              "no_such_achievement. Will never be unlocked."));
    // The random ambiance slot is current while no ambiance is saved, and never counts as unlocked.
    selection->OpenPanel(ambiances);
    auto* random = SlotOf(ambiances, nullptr);
    ASSERT_NE(random, nullptr);
    // The slot looks unlocked and can be tapped, yet the label below leaves it out of the unlocked
    // number and counts it only in the total.
    EXPECT_TRUE(random->animator->GetBool("Unlocked"));
    EXPECT_TRUE(random->animator->GetBool("Current"));
    EXPECT_EQ(ambiances->countText->Text(), "1/3") << "amb_free of the random slot and two skins";
    EXPECT_EQ(ambiances->cont->Owner().ChildCount(), 5u) << "three slots and two spacers";
}

TEST_F(SkinsScreenTest, TappingSelectsAnUnlockedSkinAndOpensThePopupForALockedOne) {
    Open();
    // Pressing the button itself takes the whole path of a tap, from the slot to the saved data,
    // instead of calling the panel directly.
    SlotOf(cannons, cannonFree.Get())->Owner().GetComponent<Button>()->Press();
    EXPECT_EQ(Data().cannonSkin, "canon_free");
    EXPECT_TRUE(SlotOf(cannons, cannonFree.Get())->animator->GetBool("Current"));
    // The same press on a locked skin must branch to the popup and leave the selection made above
    // untouched.
    SlotOf(cannons, cannonGames.Get())->Owner().GetComponent<Button>()->Press();
    EXPECT_TRUE(locked->Owner().ActiveSelf());
    EXPECT_EQ(locked->currentSkin.Get(), cannonGames.Get());
    EXPECT_EQ(Data().cannonSkin, "canon_free") << "a locked skin is not selected";
    // The random ambiance slot picks random ambiances again.
    selection->OpenPanel(ambiances);
    // A fixed ambiance is saved first, so that pressing the random slot has a choice to undo.
    app->SetAmbianceSkin(ambFree);
    EXPECT_EQ(Data().ambianceSkin, "amb_free");
    SlotOf(ambiances, nullptr)->Owner().GetComponent<Button>()->Press();
    EXPECT_EQ(Data().ambianceSkin, "");
}

TEST_F(SkinsScreenTest, TheCountLabelCountsTheRandomSlotAmongAllSlots) {
    std::vector<AssetRef<AmbianceSkinDef>> ten;
    // The first three cost nothing and the other seven cost 500, so three are unlocked. Ten skins
    // and the random slot make the total of 11.
    for (int i = 0; i < 10; ++i)
        ten.push_back(Skin<AmbianceSkinDef>("amb_" + std::to_string(i), "", i < 3 ? 0 : 500));
    meta->ambiancesSkins = ten;
    Open();
    selection->OpenPanel(ambiances);
    EXPECT_EQ(ambiances->countText->Text(), "3/11");
    // A translation that is not a format is logged and the label keeps its text.
    LogCapture log;
    // The first placeholder is never closed, so the text can't be used as a format.
    ambiances->countLocKey = "{0/{1}";
    // Called directly on the one panel, so the bad format is tried exactly once.
    ambiances->Refresh(*app);
    EXPECT_EQ(ambiances->countText->Text(), "3/11");
    // An exact count works only because this capture begins after Open(): errors logged for other
    // skins while the screen opened are not in it.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1u);
}

TEST_F(SkinsScreenTest, AFeatureOnlySkinGetsItsSlotWhenACohortChangeTurnsItsFeatureOn) {
    auto winter = Skin<CannonSkinDef>("canon_winter", "", 0);
    winter->featureOnly = "Winter_Feature";
    // The skin is in the list from the start, so its feature flag alone decides whether it gets a
    // slot.
    meta->cannonSkins.push_back(winter);
    SetFlag("Winter_Feature", false);
    Open();
    EXPECT_EQ(SlotOf(cannons, winter.Get()), nullptr);
    // The four cannons of the fixture; the winter one is left out altogether, not shown as locked.
    EXPECT_EQ(cannons->slots.size(), 4u);
    SetFlag("Winter_Feature", true);
    // Changing the flag is not enough. This event makes the panel build its slots again, so slot
    // pointers taken earlier must not be used after it.
    app->onCohortChanged.Invoke();
    EXPECT_NE(SlotOf(cannons, winter.Get()), nullptr);
    EXPECT_EQ(cannons->slots.size(), 5u);
    Step(); // copies without a pool are destroyed at the end of the frame
    // Five and not nine: the four slots built at opening are gone once the frame has ended.
    EXPECT_EQ(cannons->cont->Owner().ChildCount(), 5u) << "the old slots went back";
}

TEST_F(SkinsScreenTest, ThePopupShowsWhatUnlocksTheSkinAndABuyPartOnlyWhenItIsForSale) {
    auto saleAndGames = Skin<CannonSkinDef>("canon_both", "games_3", 800);
    // Added before opening, as the one skin with both an achievement and a price.
    meta->cannonSkins.push_back(saleAndGames);
    Open();
    // Two games of three keep games_3 incomplete, which gives the ratio "2/3" and leaves its skins
    // locked.
    PlayGames(2);
    struct Case {
        const char* name;
        AssetRef<CannonSkinDef> skin;
        bool purchaseFlag;
        bool achievementShown, purchaseShown;
        const char *caption, *ratio;
    };
    const Case cases[] = {
        {"for sale", cannonSale, true, false, true, "", "0/1"},
        {"for sale with buying switched off", cannonSale, false, false, false, "", "0/1"},
        {"an achievement", cannonGames, true, true, false, "Play 3 games", "2/3"},
        {"both", saleAndGames, true, true, true, "Play 3 games", "2/3"},
        {"an unknown achievement", cannonBroken, true, true, false, "", "0/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFlag(ABFeatures::FEAT_SKINS_PURCHASE, c.purchaseFlag);
        // Emptied before each case, so text left by the case before can't be taken for this one's
        // caption.
        locked->caption->SetText("");
        // The popup takes the base type. The new reference shares the same skin object and path,
        // and only the static type changes.
        locked->ShowSkin(AssetRef<SkinBase>(c.skin.Shared(), c.skin.Path()));
        EXPECT_TRUE(locked->Owner().ActiveSelf());
        EXPECT_EQ(locked->thumb->texture.Get(), c.skin->thumbnail.Get());
        EXPECT_EQ(locked->achievementCont->ActiveSelf(), c.achievementShown);
        EXPECT_EQ(locked->purchaseCont->ActiveSelf(), c.purchaseShown);
        if (c.purchaseShown) {
            // Read without stepping a frame, so the price must be there at once and not count up
            // to its value.
            EXPECT_EQ(locked->purchaseCost->currentValue, c.skin->purchaseCost);
        }
        EXPECT_EQ(locked->caption->Text(), c.caption);
        EXPECT_EQ(locked->ratio->Text(), c.ratio);
        // Closed again so that the next case's check for an active popup proves that ShowSkin
        // opened it.
        locked->Hide();
    }
}

TEST_F(SkinsScreenTest, BuyingPaysOnceHowEverOftenTheButtonIsTapped) {
    Open();
    // The skin costs 300, so 200 is too little and the first purchase must change neither the
    // balance nor the popup.
    Data().inventory.SetCount(SavedDataTUType::CURRENCY, 200);
    SlotOf(cannons, cannonSale.Get())->Owner().GetComponent<Button>()->Press();
    locked->Purchase();
    EXPECT_TRUE(locked->Owner().ActiveSelf()) << "not enough currency: the popup stays";
    EXPECT_EQ(Data().inventory.GetCount(SavedDataTUType::CURRENCY), 200);
    // Only a balance that covers two purchases can reveal a double charge: paying twice would
    // leave 100, paying once leaves 400.
    Data().inventory.SetCount(SavedDataTUType::CURRENCY, 700); // enough for two
    locked->Purchase();
    locked->Purchase(); // the second tap of a double tap
    Step();
    // A third try after a full frame covers a late tap as well as one within the same frame.
    locked->Purchase();
    EXPECT_FALSE(locked->Owner().ActiveSelf());
    EXPECT_EQ(Data().inventory.GetCount(SavedDataTUType::CURRENCY), 400);
    // Exactly one entry, so the repeated taps did not record the skin twice either.
    EXPECT_THAT(Data().purchasedSkins, ::testing::ElementsAre("canon_sale"));
    // Looked up after the purchase, so the check reads the slot the panel holds now.
    auto* slot = SlotOf(cannons, cannonSale.Get());
    EXPECT_TRUE(slot->animator->GetBool("Unlocked")) << "the purchase refreshed the panel";
    EXPECT_EQ(Data().cannonSkin, "") << "buying does not select";
}

TEST_F(SkinsScreenTest, OpeningATabClearsTheNewMarksOfItsKindOnly) {
    ActivateAll();
    // The unlocks happen while the skins screen is still closed, so both marks are waiting when it
    // opens.
    PlayGames(3); // unlocks canon_games and amb_games
    // Preconditions: if nothing were new here, the checks below that a mark is cleared would prove
    // nothing.
    ASSERT_TRUE(app->HasNewCannonSkin());
    ASSERT_TRUE(app->HasNewAmbianceSkin());
    selection->Show(); // the cannon tab is the first
    Step();
    EXPECT_FALSE(app->HasNewCannonSkin());
    EXPECT_TRUE(app->HasNewAmbianceSkin());
    EXPECT_TRUE(cannonTab->GetBool("On"));
    EXPECT_FALSE(ambianceTab->GetBool("On"));
    EXPECT_TRUE(ambiances->buttonNotif->ActiveSelf()) << "the ambiance tab keeps its mark";
    // Opening the tab clears the kind's new state in the controller, but the slot must still show
    // its mark during this visit, or the player could not see which skin was new.
    EXPECT_TRUE(SlotOf(cannons, cannonGames.Get())->notif->ActiveSelf()) << "the slot shows what was new";
    selection->OpenPanel(ambiances);
    EXPECT_FALSE(app->HasNewAmbianceSkin());
    EXPECT_TRUE(ambianceTab->GetBool("On"));
    EXPECT_FALSE(cannonTab->GetBool("On"));
    EXPECT_FALSE(cannons->buttonNotif->ActiveSelf());
    // Opening one panel closes the other, so a single grid is active at a time.
    EXPECT_FALSE(cannons->Owner().ActiveSelf());
    // The tab open last is the one shown next time.
    selection->Hide();
    selection->Show();
    EXPECT_TRUE(ambiances->Owner().ActiveSelf());
    EXPECT_FALSE(cannons->Owner().ActiveSelf());
}

TEST_F(SkinsScreenTest, WithTheSagaMapTheAmbianceTabIsHidden) {
    ActivateAll();
    // The second true matters: it shows that the tab is hidden again after having been visible, so
    // the flag is read at each showing and not just at set-up.
    for (const bool saga : {true, false, true}) {
        SetFlag(ABFeatures::FEAT_SAGA_MAP, saga);
        selection->Show();
        EXPECT_EQ(ambianceTab->Owner().ActiveSelf(), !saga);
        selection->Hide();
    }
}

TEST_F(SkinsScreenTest, TheToastAnnouncesEachNewSkinWithItsPictureAndKind) {
    SceneObject* toast = Obj("Toast", root);
    auto* notif = toast->AddComponent<UISkinNotif>();
    auto* anim = toast->AddComponent<Animator>();
    // The slot controller serves here too, because Controller() gives every controller the "Show"
    // trigger that the toast is checked for.
    anim->controller = slotAnim;
    notif->animator = Ref<Animator>(anim);
    notif->thumb = Ref<Image>(Obj("Thumb", toast)->AddComponent<Image>());
    notif->cannonTitle = Ref<SceneObject>(Obj("CannonTitle", toast));
    notif->ambianceTitle = Ref<SceneObject>(Obj("AmbianceTitle", toast));
    ActivateAll(); // the toast takes the menu root's controller
    // The event is raised by hand, without any unlock, to test the toast's reaction alone.
    app->onNewAmbianceSkinUnlocked.Invoke(ambGames);
    EXPECT_EQ(notif->thumb->texture.Get(), ambGames->thumbnail.Get());
    EXPECT_TRUE(notif->ambianceTitle->ActiveSelf());
    EXPECT_FALSE(notif->cannonTitle->ActiveSelf());
    // Checked before any frame is stepped, while the trigger is still pending.
    EXPECT_TRUE(anim->GetTrigger("Show"));
    // Three games complete games_3, which unlocks canon_games and amb_games together, so two
    // announcements arrive one after the other and the last one stays on the toast.
    PlayGames(3);
    EXPECT_EQ(notif->thumb->texture.Get(), ambGames->thumbnail.Get())
        << "the cannon came first, then the ambiance";
    EXPECT_TRUE(notif->ambianceTitle->ActiveSelf());
    // A cannon after an ambiance: the two titles must swap, not add up.
    app->onNewCannonSkinUnlocked.Invoke(cannonSale);
    EXPECT_EQ(notif->thumb->texture.Get(), cannonSale->thumbnail.Get());
    EXPECT_TRUE(notif->cannonTitle->ActiveSelf());
    EXPECT_FALSE(notif->ambianceTitle->ActiveSelf());
}

// --- pictures made from a skin's own look

Color Pixel(const Texture& t, float u, float v) {
    // Maps 0..1 onto the first to the last pixel, rounding down. Scaling by the size less one
    // keeps 1.0 inside the texture: with a width of 5, 0.5 gives column 2 and 1.0 gives column 4.
    return t.GetPixel(static_cast<int>(u * static_cast<float>(t.Width() - 1)),
                      static_cast<int>(v * static_cast<float>(t.Height() - 1)));
}
// Compares the three colour channels one by one and ignores alpha, so transparency has to be
// checked separately.
bool Near(const Color& a, const Color& b, float tolerance = 0.06f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
           std::abs(a.b - b.b) < tolerance;
}

TEST(SkinSwatches, AnAmbianceSwatchShowsEachThemesSkyAndGround) {
    auto skin = std::make_shared<AmbianceSkinDef>();
    const Color skies[] = {{0.1f, 0.2f, 0.9f, 1}, {0.9f, 0.4f, 0.1f, 1}};
    const Color grounds[] = {{0.2f, 0.6f, 0.2f, 1}, {0.8f, 0.8f, 0.3f, 1}};
    // Two themes with clearly different colours, so a strip painted with the wrong theme can't
    // pass.
    for (int i = 0; i < 2; ++i) {
        auto def = std::make_shared<AmbianceDef>();
        def->skyColor1 = skies[i];
        def->groundColor = grounds[i];
        skin->ambiancesList.emplace_back(def, "defs/ambiances/a" + std::to_string(i));
    }
    auto t = SkinSwatches::Ambiance(*skin);
    ASSERT_EQ(t->Width(), SkinSwatches::Size);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Two themes split the width into halves. This gives 0.05 and 0.55, just inside the left
        // edge of each strip, and the sky is read 0.1 further in, at 0.15 and 0.65.
        const float u = 0.05f + 0.5f * static_cast<float>(i);
        EXPECT_TRUE(Near(Pixel(*t, u + 0.1f, 0.97f), skies[i])) << "the zenith at the top of its strip";
        EXPECT_TRUE(Near(Pixel(*t, u, 0.2f), grounds[i], 0.2f)) << "the ground below";
    }
    // The corner pixel must be nearly transparent while the centre is fully opaque, so the
    // rounding cuts only the edges.
    EXPECT_LT(t->GetPixel(0, 0).a, 0.1f) << "rounded corners";
    EXPECT_FLOAT_EQ(Pixel(*t, 0.5f, 0.5f).a, 1.0f);
}

TEST(SkinSwatches, CannonSwatchesDifferByTheirColours) {
    CannonSkinDef red, blue;
    // Cannon and balls share one colour, so the whole difference between the two swatches comes
    // from it.
    red.cannonColor = red.ballsColor = {0.9f, 0.1f, 0.1f, 1};
    blue.cannonColor = blue.ballsColor = {0.1f, 0.1f, 0.9f, 1};
    auto r = SkinSwatches::Cannon(red), b = SkinSwatches::Cannon(blue);
    // The tolerance of 0.15 is wider than the default but far below the 0.8 by which red and blue
    // differ in two channels, so the two can't be confused.
    EXPECT_TRUE(Near(Pixel(*r, 0.74f, 0.66f), red.ballsColor, 0.15f)) << "the ball";
    EXPECT_TRUE(Near(Pixel(*b, 0.74f, 0.66f), blue.ballsColor, 0.15f));
    EXPECT_NE(r->Pixels(), b->Pixels());
}

// Pictures come from the scene's book: an authored picture wins over one made in the run; ambiances
// get their swatch filed for good; a cannon shows its swatch until its render arrives, which the
// slot picks up on its next refresh; the definitions are never written.
TEST_F(SkinsScreenTest, SkinPicturesComeFromTheBookAndTheDefinitionsStayAsAuthored) {
    // Kept to show at the end that the definition still holds the very same texture.
    const AssetRef<Texture> authored = cannonFree->thumbnail;
    // Without a picture of their own, this cannon and the ambiance below need one made in the run;
    // the fixture had given both an authored one.
    cannonGames->thumbnail = {};
    ambGames->thumbnail = {};
    SkinPictures& pictures = SkinPictures::Of(*scene);
    // A render is filed for a skin that already has an authored picture, to prove that the
    // authored one still wins in the slot.
    pictures.Register(cannonFree, AssetRef<Texture>(Texture::Create(8, 8), "generated/renders/canon_free"));
    auto* thumbnails = Obj("Thumbnails", root)->AddComponent<UISkinThumbnails>();
    Open(); // the component takes the menu root's controller on its first frame
    EXPECT_EQ(SlotOf(cannons, cannonFree.Get())->thumbnails[0]->texture, authored) << "the authored picture";
    // Already in the book after opening, without any further request from the test.
    const AssetRef<Texture> ambianceSwatch = pictures.Find(ambGames);
    ASSERT_TRUE(ambianceSwatch);
    EXPECT_EQ(ambianceSwatch->Width(), SkinSwatches::Size);
    EXPECT_FALSE(pictures.Find(cannonGames)) << "left for the render of the cannon";
    // This pointer is used to the end of the test, which works because a refresh on a skin change
    // updates the existing slots and doesn't rebuild them.
    Image* slotPicture = SlotOf(cannons, cannonGames.Get())->thumbnails[0].Get();
    ASSERT_TRUE(slotPicture->texture) << "never a blank square";
    // Has to come before the pixel check below, since reading a pixel is what gets the swatch
    // painted.
    EXPECT_FALSE(slotPicture->texture->Drawn()) << "painted when first looked at, not at set-up";
    EXPECT_TRUE(Near(Pixel(*slotPicture->texture, 0.74f, 0.66f), cannonGames->ballsColor, 0.15f))
        << "the first look, a backend's upload on the screen's first frame, sees it painted";
    // The same texture object is expected, not just an equal picture, so slot and book share one
    // swatch.
    EXPECT_EQ(slotPicture->texture, pictures.Swatch(cannonGames)) << "made once";
    locked->ShowSkin(AssetRef<SkinBase>(cannonGames.Shared(), cannonGames.Path()));
    EXPECT_EQ(locked->thumb->texture, slotPicture->texture) << "the popup shows the same picture";

    const AssetRef<Texture> render(Texture::Create(8, 8), "generated/renders/canon_games");
    // Filing the render leaves the slot as it is; the event on the next line makes the panel
    // refresh and fetch it.
    pictures.Register(cannonGames, render);
    app->onSkinChanged.Invoke();
    EXPECT_EQ(slotPicture->texture, render);
    // The ambiance has its swatch and the cannon its render, so a further pass finds no skin
    // without a picture.
    EXPECT_EQ(thumbnails->FillMissing(), 0) << "nothing left to make";
    // The pictures made in the run live in the book alone, so both definitions are still without a
    // thumbnail.
    EXPECT_FALSE(cannonGames->thumbnail);
    EXPECT_FALSE(ambGames->thumbnail);
    EXPECT_EQ(cannonFree->thumbnail, authored);
}

// --- the privacy screen of the local SDK

TEST_F(SkinsScreenTest, ThePrivacyScreenStaysUntilThePlayerClosesIt) {
    LocalPublisherSdk local;
    // Takes the place of the gated SDK for this test, and does so before the menus are activated.
    SceneService<PublisherSdk>::Provide(*scene, &local);
    auto* privacy = AddMenu<UIPrivacyScreen>("Privacy");
    privacy->hideOnBack = true;
    ActivateAll();
    int closed = 0;
    local.ShowGDPRSettings([&] { ++closed; });
    EXPECT_TRUE(privacy->Owner().ActiveSelf());
    // Two seconds pass without input to show that the screen neither closes by itself nor reports
    // back early.
    StepSeconds(2);
    EXPECT_EQ(closed, 0);
    // Backing out must run the same completion callback as closing, or the caller of the settings
    // would wait for ever.
    menus->Back();
    EXPECT_FALSE(privacy->Owner().ActiveSelf());
    EXPECT_EQ(closed, 1);
    // Closing a screen that is already closed must not call back a second time.
    privacy->Close();
    EXPECT_EQ(closed, 1) << "heard once";
    // local is destroyed when this body ends, before the fixture's own teardown, so the scene must
    // stop pointing at it here.
    SceneService<PublisherSdk>::Provide(*scene, &gated);
}

} // namespace
} // namespace sb::testing
