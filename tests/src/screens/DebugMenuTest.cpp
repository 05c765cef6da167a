// The testers' debug panel over a real run: the section search, the forced looks and cohorts, the
// switches, the background colour, the back button closing the result list and then the panel, and
// the panel as the game ships it, each progress and event operation through its button.
#include "engine/assets/ContentDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Screen.h"
#include "engine/ui/CanvasSystem.h"
#include "src/ambiance/AmbianceController.h"
#include "src/ambiance/SkinBase.h"
#include "src/game/GameTypes.h"
#include "src/meta/LocalPublisherSdk.h"
#include "src/persistence/VersionUtils.h"
#include "src/services/SceneService.h"
#include "src/ui/HtmlColor.h"
#include "src/ui/UIDebug.h"
#include "src/ui/UIDebugPanel.h"
#include "tests/src/screens/ScreensFixture.h"

#include <cmath>
#include <optional>

namespace sb::testing {
namespace {

using V = std::vector<std::string>;

// The tolerance of 1e-3 absorbs float rounding but stays below 1/255 (about 0.0039), so a channel
// that is off by a single hex step still fails. Alpha is compared as well.
bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
           std::abs(a.a - b.a) < 1e-3f;
}

// Builds the panel by hand out of bare components, so these tests depend on UIDebug's own
// behaviour and not on the shipped layout. They call its methods directly and press results
// through onClick, without a pointer or a raycast.
class DebugMenuTest : public ScreensTest {
protected:
    DebugMenuTest() : content(SB_CONTENT_DIR) {
        SceneService<ContentDatabase>::Provide(*scene, &content);
        cam = scene->CreateObject("Camera")->AddComponent<Camera>();
        creative = controllers->AddComponent<CreativeAppController>();
        creative->app = Ref<AppController>(app);

        // The result list is a menu of its own beside the panel, and hideOnBack lets the back
        // button close it separately.
        results = AddMenu<UI::UIMenuBase>("Results");
        results->hideOnBack = true;
        list = Obj("List", &results->Owner());

        panel = Obj("Panel", nullptr);
        // The panel is made inactive before UIDebug is added, so the references below are in place
        // by the time Open activates it. A test that needs further references sets them before
        // calling Open.
        panel->SetActive(false);
        debug = panel->AddComponent<UIDebug>();
        debug->app = Ref<AppController>(app);
        debug->cam = Ref<Camera>(cam);
        debug->creativeApp = Ref<CreativeAppController>(creative);
        debug->sectionInput = Ref<InputField>(Ui<InputField>("Search", panel));
        debug->bgHex = Ref<InputField>(Ui<InputField>("BgHex", panel));
        debug->bgColorImg = Ref<Image>(Ui<Image>("Preview", panel));
        debug->infos = Ref<UI::TextWrapper>(Ui<UI::TextWrapper>("Infos", panel));
        debug->searchResultList = Ref<SceneObject>(list);
        debug->searchResultMenu = Ref<UI::UIMenuBase>(results);
        // The template has the shape that Labels and Press rely on: a Button on the root object
        // and a text below it.
        auto button = std::make_shared<SceneObject>("Result");
        button->AddComponent<Button>();
        button->AttachChild(std::make_unique<SceneObject>("Label"))->AddComponent<UI::TextWrapper>();
        debug->searchResultButtonPrefab = AssetRef<SceneObject>(button, "templates/test/result");
    }
    ~DebugMenuTest() override {
        Input::Get().Reset(); // no key left held or released for the next test
        // The forced cohort lives in the shared preferences, which outlast the fixture. Deleting
        // it here also covers a test that stops halfway with a cohort still set.
        Preferences::Shared().DeleteKey(LocalPublisherSdk::CohortPreferenceKey);
    }

    template <class T>
    T* Ui(const std::string& name, SceneObject* parent) {
        SceneObject* o = Obj(name, parent);
        // The RectTransform goes on first, so the UI component is added to an object that already
        // has one.
        o->AddComponent<RectTransform>();
        return o->AddComponent<T>();
    }
    // Activates the rest of the scene before the panel, then runs one frame. Services and
    // references that the panel reads on opening must be set by then.
    void Open() {
        ActivateAll();
        panel->SetActive(true);
        Step();
    }
    AmbianceController* MakeAmbiance() {
        SceneObject* o = Obj("Ambiance", nullptr);
        // Kept inactive while coreGame is assigned, for the same reason as the panel: the
        // controller gets its game before it is activated.
        o->SetActive(false);
        auto* ambiance = o->AddComponent<AmbianceController>();
        ambiance->coreGame = app->coreGame;
        o->SetActive(true);
        return ambiance;
    }
    // The capture mode comes with a capture definition in the meta definition.
    CreativeAppDef& EnableCapture() {
        // Each call installs a fresh, empty definition, so lists filled for an earlier case do not
        // carry over. The caller fills in the returned reference and must drop it once
        // EnableCapture or DisableCapture is called again.
        auto capture = std::make_shared<CreativeAppDef>();
        meta->creativeAppDef = AssetRef<CreativeAppDef>(capture, "defs/creative");
        return *capture;
    }
    void DisableCapture() { meta->creativeAppDef = {}; }

    // Returns the button texts in child order. Comparing the whole vector checks order and repeats
    // too, and would expose buttons left over from a previous filling of the list.
    V Labels() const {
        V out;
        for (const auto& child : list->Children())
            out.push_back(child->GetComponentInChildren<UI::TextWrapper>(true)->Text());
        return out;
    }
    // Presses the first button with this label, so with repeated labels the later ones are out of
    // reach. It returns straight after the callback, which means the loop does not touch the
    // children again whatever the callback did to the list. A missing label is recorded as a
    // failure but does not stop the test.
    void Press(const std::string& label) {
        for (const auto& child : list->Children())
            if (child->GetComponentInChildren<UI::TextWrapper>(true)->Text() == label) {
                child->GetComponent<Button>()->onClick.Invoke();
                return;
            }
        ADD_FAILURE() << "no result button " << label;
    }
    // Wraps a section with a default spec as a pool entry. The list shows the last part of the
    // path, so "templates/test/arch" appears as "arch".
    SectionPoolElem Pooled(const std::string& path) {
        SectionPoolElem e;
        e.element = MakeSection(path, SectionSpec{});
        return e;
    }

    ContentDatabase content;
    // These point to objects owned by the scene. The constructor fills them in, so they are valid
    // in every test body.
    Camera* cam = nullptr;
    CreativeAppController* creative = nullptr;
    UI::UIMenuBase* results = nullptr;
    SceneObject* list = nullptr;
    SceneObject* panel = nullptr;
    UIDebug* debug = nullptr;
};

TEST_F(DebugMenuTest, SearchMatchesAnyCaseListsAllForNoTextAndAppendsTheCapturePool) {
    // The second name has "Arch" in the middle and with a capital, so finding it with "arch" takes
    // a search that looks inside the name and ignores case.
    def->basicSections = {Pooled("templates/test/arch"), Pooled("templates/test/wall_Arch_Boss")};
    def->bossSections = {Pooled("templates/test/spinner")};
    Open();
    struct Case {
        std::string text;
        bool capture;
        V shown;
    };
    // The cases share one panel and run in order. The expected lists fix the order of the pools:
    // basic, boss, then capture. The 5000-letter text checks that a very long search simply
    // matches nothing. The last case leaves "creative_arch" listed, which the press after the loop
    // needs.
    const Case cases[] = {
        {"", false, {"arch", "wall_Arch_Boss", "spinner"}},
        {"arch", false, {"arch", "wall_Arch_Boss"}},
        {"ARCH", false, {"arch", "wall_Arch_Boss"}},
        {"zzz", false, {}},
        {std::string(5000, 'a'), false, {}},
        {"", true, {"arch", "wall_Arch_Boss", "spinner", "creative_arch"}},
        {"Arch", true, {"arch", "wall_Arch_Boss", "creative_arch"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 10) + (c.capture ? " with capture" : ""));
        // The mode is set anew for each case, because it would otherwise stay as the previous case
        // left it.
        if (c.capture)
            EnableCapture().creativesSection = {Pooled("templates/test/creative_arch")};
        else
            DisableCapture();
        debug->sectionInput->SetText(c.text);
        debug->SearchSection();
        EXPECT_EQ(Labels(), c.shown);
        EXPECT_TRUE(results->Owner().ActiveSelf()) << "the list opens even when empty";
    }

    Press("creative_arch");
    ASSERT_NE(core->CurrentSection(), nullptr);
    EXPECT_EQ(core->CurrentSection()->Owner().Name(), "creative_arch") << "the pressed section is played";
}

TEST_F(DebugMenuTest, CohortsListNoCohortFirstThenEveryFeaturesCohortInOrderAndTheLineFollowsAtOnce) {
    // "y" belongs to both features, so it must be listed twice. The cohorts' flags differ, yet the
    // three entries carry the same [OFF] prefix.
    features->features = {{"A", true, {{"x", false}, {"y", true}}}, {"B", false, {{"y", true}}}};
    LocalPublisherSdk local({}, StoredPreferences());
    // Replaces the fixture's publisher before Open, since the cohort line is checked right after
    // opening.
    SceneService<PublisherSdk>::Provide(*scene, &local);
    Open();
    const std::string version = "Version : " + VersionUtils::GetVersionData(content)->GetFullDebugVersion();
    EXPECT_EQ(debug->infos->Text(), version + "\n A/B Cohort : ");

    debug->OpenAbCohorts();
    EXPECT_EQ(Labels(), (V{"NO COHORT", "[OFF]x", "[OFF]y", "[OFF]y"})) << "repeats are kept";
    // No frame is run between a press and its checks, so both the stored preference and the text
    // have to change within the click itself.
    Press("[OFF]x");
    EXPECT_EQ(Preferences::Shared().GetString(LocalPublisherSdk::CohortPreferenceKey, ""), "x");
    EXPECT_EQ(debug->infos->Text(), version + "\n A/B Cohort : x");
    Press("NO COHORT");
    EXPECT_FALSE(Preferences::Shared().HasKey(LocalPublisherSdk::CohortPreferenceKey));
    EXPECT_EQ(debug->infos->Text(), version + "\n A/B Cohort : ");
    // The service was given a pointer to a local object, so the fixture's publisher is put back
    // before that object goes out of scope.
    SceneService<PublisherSdk>::Provide(*scene, &gated);
}

TEST_F(DebugMenuTest, AmbiancesListDefaultFirstAndEachAppliesWithItsCannon) {
    auto skin = [](const std::string& name) {
        auto s = std::make_shared<CannonSkinDef>();
        s->SetName(name);
        return AssetRef<CannonSkinDef>(s, "defs/skins/" + name);
    };
    auto ambianceDef = [&](const std::string& name) {
        auto a = std::make_shared<AmbianceDef>();
        a->SetName(name);
        // Every ambiance gets a cannon skin of its own, so the check after the press can tell
        // whose cannon was applied.
        a->defaultCannonSkin = skin(name + "_cannon");
        return AssetRef<AmbianceDef>(a, "defs/ambiances/" + name);
    };
    const auto meadow = ambianceDef("meadow"), beach = ambianceDef("beach");
    auto all = std::make_shared<AmbiancesDef>();
    all->ambiances = {meadow, beach};
    debug->allAmbiances = AssetRef<AmbiancesDef>(all, "defs/ambiances");
    // The ambiance controller and the list of ambiances both exist before the panel opens.
    AmbianceController* ambiance = MakeAmbiance();
    Open();

    debug->OpenAmbiances();
    EXPECT_EQ(Labels(), (V{"DEFAULT", "meadow", "beach"}));
    Press("beach");
    // Compares addresses, so it must be the very definition from the list and not one that merely
    // has the same name.
    EXPECT_EQ(ambiance->LastAmbiance(), beach.Get());
    EXPECT_EQ(ambiance->ForcedCannonSkin().Get(), beach->defaultCannonSkin.Get());
    // The pool holds meadow alone, so the random draw has one possible result. With beach still
    // applied from the previous press, seeing meadow proves that the forcing was lifted.
    ambiance->UpdateRandomAmbiancePool({meadow});
    Press("DEFAULT");
    EXPECT_EQ(ambiance->LastAmbiance(), meadow.Get()) << "the level's own ambiance comes back";
}

TEST_F(DebugMenuTest, CaptureListsAreEmptyWithoutTheModeAndUndoFirstWithIt) {
    AmbianceController* ambiance = MakeAmbiance();
    // The effect serves as the key under which the sound override is set and looked up. Its
    // template is held here so that the pointer stays valid through all the cases.
    auto fxTemplate = std::make_shared<SceneObject>("Boom");
    FX* fx = fxTemplate->AddComponent<FX>();
    Open();
    struct Case {
        std::function<void()> open;
        V shown;
        std::function<bool()> forced;
    };
    // Each row pairs a list with the labels it must show and a probe that tells whether its
    // override is in force. The probes read the game, the ambiance or the capture controller, not
    // the panel.
    const Case cases[] = {
        {[&] { debug->OpenCABalls(); },
         {"DEFAULT", "red"},
         [&] { return ambiance->GetForcedBallSkin().has_value(); }},
        {[&] { debug->OpenCABallsPrefabs(); },
         {"DEFAULT", "heavy_ball"},
         [&] { return static_cast<bool>(core->OverrideBall); }},
        {[&] { debug->OpenCATargetTextures(); },
         {"DEFAULT", "stone"},
         [&] { return ambiance->GetForcedTargetSkin().has_value(); }},
        {[&] { debug->OpenSfxOverride(fx); },
         {"DEFAULT", "thud"},
         [&] { return creative->SfxOverride(fx) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.back());
        // The previous case left the capture mode on, so it is switched off first to check the
        // empty list.
        DisableCapture();
        c.open();
        EXPECT_TRUE(Labels().empty());
        EXPECT_TRUE(results->Owner().ActiveSelf()) << "the empty menu still shows";

        CreativeAppDef& capture = EnableCapture();
        // All four kinds of entry are filled in for every case, so a list that read the wrong one
        // would show a wrong label, such as "red" where "stone" is expected.
        capture.ballSkins = {ForcedBallSkin{"red", {1, 0, 0, 1}, {}}};
        capture.ballsPrefabs = {
            AssetRef<SceneObject>(std::make_shared<SceneObject>("Ball"), "templates/test/heavy_ball")};
        capture.targetsSkins.resize(1);
        capture.targetsSkins[0].name = "stone";
        auto clip = std::make_shared<AudioClip>();
        clip->SetName("thud");
        capture.sfxList = {AssetRef<AudioClip>(clip, "audio/thud")};
        c.open();
        EXPECT_EQ(Labels(), c.shown);
        // The last label is the one real entry. The list has to stay filled after this press,
        // because DEFAULT is pressed next without reopening it.
        Press(c.shown.back());
        EXPECT_TRUE(c.forced());
        Press("DEFAULT");
        EXPECT_FALSE(c.forced()) << "the first button undoes the forcing";
    }
}

// Calls the switches by method name with a bool argument. A renamed method therefore still
// compiles and shows up only when the test runs.
TEST_F(DebugMenuTest, SwitchesShowHideObjectsSetCheatsAndHideTheBackground) {
    SceneObject *ui = Obj("Ui", nullptr), *bar = Obj("Bar", nullptr), *popping = Obj("Popping", nullptr),
                *balls = Obj("Balls", nullptr), *cannon = Obj("Cannon", nullptr),
                *finger = Obj("Finger", nullptr), *chestA = Obj("ChestA", nullptr),
                *chestB = Obj("ChestB", nullptr);
    debug->uiObject = Ref<SceneObject>(ui);
    debug->uiProgressionBar = Ref<SceneObject>(bar);
    debug->uiPopping = Ref<SceneObject>(popping);
    debug->uiBallCount = Ref<SceneObject>(balls);
    debug->cannon = Ref<SceneObject>(cannon);
    debug->fingerTrackingObject = Ref<SceneObject>(finger);
    // Two chests, to check that one switch drives the whole list and not just its first element.
    debug->chests = {Ref<SceneObject>(chestA), Ref<SceneObject>(chestB)};
    auto* toggle = Obj("Toggle", nullptr)->AddComponent<UI::UIDebugToggle>();
    debug->debugToggle = Ref<UI::UIDebugToggle>(toggle);
    Open();
    struct Case {
        const char* method;
        std::vector<SceneObject*> objects;
    };
    const Case cases[] = {{"ToggleUi", {ui}},
                          {"ToggleUiProgression", {bar}},
                          {"ToggleuiPopping", {popping}},
                          {"ToggleuiBallCount", {balls}},
                          {"ToggleCannon", {cannon}},
                          {"ToggleFingerTracking", {finger}},
                          {"ToggleChest", {chestA, chestB}}};
    // Off comes before on, so both directions are checked and each object ends up active again.
    for (const Case& c : cases)
        for (bool on : {false, true}) {
            SCOPED_TRACE(std::string(c.method) + (on ? " on" : " off"));
            // An unknown name or an unsuitable argument stops the test here, before the objects
            // are looked at.
            ASSERT_TRUE(Methods::Call(*debug, c.method, MethodArg{on}));
            for (SceneObject* o : c.objects)
                EXPECT_EQ(o->ActiveSelf(), on);
        }

    Methods::Call(*debug, "ToggleForceFireMode", MethodArg{true});
    Methods::Call(*debug, "ToggleCheatInfinite", MethodArg{true});
    EXPECT_TRUE(core->ForceFireMode);
    EXPECT_TRUE(core->CheatInfiniteBalls);
    // The argument and the flag run opposite ways: passing false sets forceUnlockHideToggle to
    // true.
    Methods::Call(*debug, "ToggleToggleVisible", MethodArg{false});
    EXPECT_TRUE(toggle->forceUnlockHideToggle) << "off hides the corner while the panel is closed";
    Methods::Call(*debug, "ToggleCannonCharge", MethodArg{true}); // with or without a cannon: no harm

    // Hiding the background takes two changes: the BG layer leaves the camera's view, and the
    // camera clears to a plain colour in place of the skybox. Switching back must restore both.
    Methods::Call(*debug, "ToggleHideBg", MethodArg{true});
    EXPECT_FALSE(cam->IsLayerVisible("BG"));
    EXPECT_EQ(cam->clearFlags, CameraClear::SOLID_COLOR);
    Methods::Call(*debug, "ToggleHideBg", MethodArg{false});
    EXPECT_TRUE(cam->IsLayerVisible("BG"));
    EXPECT_EQ(cam->clearFlags, CameraClear::SKYBOX);
}

TEST(HtmlColor, ParsesHexInEveryLengthAndTheNamedColoursAndNothingElse) {
    // A digit in the short forms stands for itself doubled, so "#f80" reads as ff, 88, 00 and its
    // green is 0x88 / 255, about 0.533.
    const float h = 0x88 / 255.0f;
    struct Case {
        std::string text;
        std::optional<Color> color;
    };
    // Three, four, six and eight hex digits are accepted, the four- and eight-digit forms ending
    // in alpha. Five digits fit no form, and hex digits without the # are refused. Names ignore
    // case and surrounding spaces, but must match whole: "reddish" is not red. The very long texts
    // must be refused as well.
    const Case cases[] = {
        {"#FF0000", Color{1, 0, 0, 1}},
        {"#f80", Color{1, h, 0, 1}},
        {"#F808", Color{1, h, 0, h}},
        {"#00ff0088", Color{0, 1, 0, h}},
        {"HotPink", Color{1, 105 / 255.0f, 180 / 255.0f, 1}},
        {" navy ", Color{0, 0, 128 / 255.0f, 1}},
        {"grey", Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
        {"#GG0000", std::nullopt},
        {"#12345", std::nullopt},
        {"#", std::nullopt},
        {"", std::nullopt},
        {"FF0000", std::nullopt},
        {"reddish", std::nullopt},
        {"rgb(1,2,3)", std::nullopt},
        {"#" + std::string(5000, 'F'), std::nullopt},
        {std::string(5000, 'a'), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 12));
        const std::optional<Color> parsed = UI::ParseHtmlColor(c.text);
        // Stops on a mismatch, so once parsed holds a value below, the expected colour is known to
        // hold one too.
        ASSERT_EQ(parsed.has_value(), c.color.has_value());
        if (parsed) {
            EXPECT_TRUE(Near(*parsed, *c.color));
        }
    }
    // Alpha is dropped: a half-transparent colour still gives six digits. Green goes back from
    // 0x88 / 255 to 88.
    EXPECT_EQ(UI::ToHtmlRgb(Color{1, h, 0, 0.5f}), "#FF8800");
}

TEST_F(DebugMenuTest, TheTypedColourPaintsTheBackgroundAndBadTextChangesNothing) {
    // Starts the camera away from black, so the check after Open shows that opening the panel
    // really paints it with the field's first value.
    cam->backgroundColor = Color{0.2f, 0.3f, 0.4f, 1};
    Open();
    EXPECT_EQ(debug->bgHex->Text(), "#000000");
    EXPECT_TRUE(Near(cam->backgroundColor, Color{0, 0, 0, 1}));
    EXPECT_TRUE(Near(debug->bgColorImg->GetColor(), Color{0, 0, 0, 1}));
    // Takes the field through focus and end of edit, as real typing would, and does not call the
    // panel's own handler.
    auto type = [&](const std::string& text) {
        debug->bgHex->SetText(text);
        debug->bgHex->Focus();
        debug->bgHex->EndEdit();
    };
    type("teal");
    const Color teal{0, 128 / 255.0f, 128 / 255.0f, 1};
    EXPECT_TRUE(Near(cam->backgroundColor, teal));
    EXPECT_TRUE(Near(debug->bgColorImg->GetColor(), teal));
    // Teal is still set from the valid entry, so a refused text that fell back to black or to a
    // default colour would be noticed on the camera or on the preview.
    for (const std::string& bad : V{"", "#12", "not a colour", std::string(3000, '#')}) {
        type(bad);
        EXPECT_TRUE(Near(cam->backgroundColor, teal)) << bad.substr(0, 10);
        EXPECT_TRUE(Near(debug->bgColorImg->GetColor(), teal));
    }
}

TEST_F(DebugMenuTest, BackClosesTheResultListThenThePanelAndAWrongPasswordIsRefusedUnlogged) {
    // The toggle's panel among the menus, with the password in front of the switches.
    SceneObject* gate = Obj("Gate", root);
    gate->SetActive(false);
    auto* menu = gate->AddComponent<UI::UIDebugPanel>();
    menu->hideOnBack = true;
    SceneObject *password = Obj("Password", gate), *switches = Obj("Switches", gate);
    // The toggle sits on an object outside the gate, so it stays reachable while the gate it opens
    // is hidden.
    auto* toggle = Obj("Toggle", nullptr)->AddComponent<UI::UIDebugToggle>();
    toggle->nonLockedPanel = Ref<SceneObject>(gate);
    toggle->lockedPanel = Ref<SceneObject>(switches);
    toggle->passwordPanel = Ref<SceneObject>(password);
    toggle->passInput = Ref<InputField>(Ui<InputField>("Input", password));
    // The link back to the toggle matters for the back button: closing the menu that way must also
    // leave the toggle reporting itself as not visible.
    menu->debugToggle = Ref<UI::UIDebugToggle>(toggle);
    Open();
    // Taps as often as the toggle itself asks for, so the test follows a change of that count.
    for (int i = 0; i < toggle->tryOpenTapCount; ++i)
        toggle->ToggleClicked();
    EXPECT_TRUE(gate->ActiveSelf() && password->ActiveSelf());
    EXPECT_FALSE(switches->ActiveSelf());

    toggle->passInput->SetText("wrongword");
    toggle->SubmitPassword();
    EXPECT_TRUE(toggle->PasswordLocked());
    EXPECT_EQ(toggle->passInput->Text(), "") << "a refused attempt is cleared";
    // Searches every log message for the attempted word, since a typed password must not end up in
    // the log even when it is wrong.
    for (const LogEntry& e : log.Entries())
        EXPECT_EQ(e.message.find("wrongword"), std::string::npos) << e.message;
    // Reads the password from the toggle, so the test does not carry a copy of it.
    toggle->passInput->SetText(UI::UIDebugToggle::Password());
    toggle->SubmitPassword();
    ASSERT_FALSE(toggle->PasswordLocked());
    EXPECT_TRUE(switches->ActiveSelf());

    // Opened last, the result list lies on top of the panel, which is the order the two back
    // presses below undo.
    debug->OpenAbCohorts();
    EXPECT_TRUE(results->Owner().ActiveSelf());
    Back();
    EXPECT_FALSE(results->Owner().ActiveSelf()) << "the result list closes first";
    EXPECT_TRUE(toggle->IsVisible());
    Back();
    EXPECT_FALSE(toggle->IsVisible()) << "then the panel";
    EXPECT_FALSE(gate->ActiveSelf());
    Back(); // nothing left open: nothing happens
    EXPECT_FALSE(gate->ActiveSelf());
    // Opened again, it is back on the stack for the next press.
    toggle->ToggleClicked();
    EXPECT_TRUE(toggle->IsVisible());
    Back();
    EXPECT_FALSE(toggle->IsVisible());
}

// The shipped panel (templates/ui/debug) over a real run, pressed through the pointer like a finger.
class DebugPanelTest : public ScreensTest {
protected:
    DebugPanelTest() : content(SB_CONTENT_DIR) {
        // The types are registered before the template is loaded and instantiated, since its
        // components come from data and not from calls in this test.
        RegisterAllTypes();
        SceneService<ContentDatabase>::Provide(*scene, &content);
        // A fixed portrait size keeps the layout, and with it the points that Tap computes, the
        // same on every run.
        Screen::SetSize(540, 960);
        Input::Get().Reset();
        std::string error;
        const auto t = content.LoadTemplate("templates/ui/debug", error);
        // Google Test's ASSERT macros cannot be used in a constructor, so a failed load is
        // recorded with EXPECT and the ifs below skip the steps that depend on it.
        EXPECT_TRUE(t) << error;
        if (t)
            ui = scene->Instantiate(*t, {});
        if (ui)
            debug = ui->Find("Panel/Content")->GetComponent<UIDebug>();
        if (debug)
            debug->app = Ref<AppController>(app);
        // Two challenges, because the event test expects the next draw to give a different one.
        AddChallenge("sniper", ChallengeType::SNIPER);
        AddChallenge("gun", ChallengeType::MACHINE_GUN);
        // The targets differ, 10 and 500, so the achievements button has to bring each to its own
        // target and not to a common number.
        achievementDefs->achievements = {{"ten_games", "p_ten", AchievementType::TOTAL_GAME_COUNT, 10},
                                         {"score", "p_score", AchievementType::BEST_SCORE, 500}};
    }
    ~DebugPanelTest() override { Input::Get().Reset(); }

    // A finger down and up a frame later at the centre of the object, which must be what it hits.
    void Tap(const std::string& path) {
        // The ASSERTs in this helper leave only the helper; the calling test goes on after the
        // recorded failure.
        SceneObject* o = ui->Find(path);
        ASSERT_NE(o, nullptr) << path;
        const auto c = o->GetComponent<RectTransform>()->WorldCorners();
        // Corners 0 and 2 are opposite, so their average is the centre: (100, 200) and (300, 260)
        // give (200, 230).
        const Vec2 at{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
        const std::vector<SceneObject*> hits = scene->System<CanvasSystem>().RaycastObjects(at);
        ASSERT_FALSE(hits.empty()) << path << " is not under the finger";
        // The first hit is the frontmost object. A child counts as well, since a button's label
        // can lie over the button itself.
        ASSERT_TRUE(hits.front() == o || hits.front()->IsChildOf(*o))
            << path << " is covered by " << hits.front()->Path();
        // Press and release each get a BeginFrame and a Step of their own, so the scene sees them
        // in separate frames. The closing BeginFrame moves the input past the release before the
        // next action.
        Input::Get().PointerDown(at, 0);
        Input::Get().BeginFrame();
        Step();
        Input::Get().PointerUp(at, 0);
        Input::Get().BeginFrame();
        Step();
        Input::Get().BeginFrame();
    }
    // The game running, and the panel opened with the password.
    void Open() {
        ActivateAll();
        for (int i = 0; i < 4; ++i)
            Tap("Toggle");
        ui->Find("Panel/Password/Box/Input")
            ->GetComponent<InputField>()
            ->SetText(UI::UIDebugToggle::Password());
        Tap("Panel/Password/Box/Submit");
        ASSERT_TRUE(ui->Find("Panel/Content")->ActiveInHierarchy());
        Step(); // laid out
    }
    // A group button of the panel's first row opens its sub-panel.
    void OpenGroup(const std::string& group) {
        // The button and the sub-panel it opens share one name: the "Progress" button in the
        // Groups row opens the "Progress" object found from the root.
        Tap("Panel/Content/Box/Scroll/List/Groups/" + group);
        StepSeconds(0.3); // shown and settled
        ASSERT_TRUE(ui->Find(group)->ActiveSelf()) << group;
    }
    std::int64_t Coins() { return app->GetCurrencies(); }

    ContentDatabase content;
    // Stays null if the template fails to load, and debug with it.
    SceneObject* ui = nullptr;
    UIDebug* debug = nullptr;
};

TEST_F(DebugPanelTest, EveryProgressButtonDoesItsOperation) {
    Open();
    OpenGroup("Progress");
    struct Case {
        const char* button;
        std::function<void()> before;
        std::function<void()> check;
    };
    // The rows run in order on one game and build on each other. Coins go 0, 100000, 200000 and
    // back to 0, then NextLevel raises the level to 1 and Achievements fills in the states.
    // ResetData thus has a level and achievements to clear, and its before step adds the coins.
    // Reordering the rows breaks the expected numbers.
    const Case cases[] = {
        {"Rich", [] {}, [&] { EXPECT_EQ(Coins(), 100000); }},
        {"Rich", [] {}, [&] { EXPECT_EQ(Coins(), 200000) << "it adds every time"; }},
        {"Poor", [] {}, [&] { EXPECT_EQ(Coins(), 0); }},
        {"NextLevel", [] {},
         [&] {
             EXPECT_EQ(app->GetPlayerLevel(), 1);
             EXPECT_EQ(core->CurrentLevelIdx(), 1) << "the next level is prepared";
         }},
        {"Achievements", [] {},
         [&] {
             for (const AchievementDef& def : achievementDefs->achievements) {
                 const AchievementState* state = achievements->GetState(def, false);
                 ASSERT_NE(state, nullptr) << def.id;
                 // The button must fill the progress up to the target exactly, whatever the type
                 // of the achievement.
                 EXPECT_EQ(state->progress, def.targetCount) << def.id;
             }
         }},
        {"ResetData", [&] { app->Rich(); },
         [&] {
             EXPECT_EQ(Coins(), 0);
             EXPECT_EQ(app->GetPlayerLevel(), 0);
             EXPECT_EQ(app->GetBestScore(), 0);
             EXPECT_TRUE(Data().achievements.states.empty());
         }},
        // Last: it closes the panel.
        {"Rewarded", [&] { log.Clear(); },
         [&] {
             EXPECT_EQ(sdk.rewardedShown.back(), "norvik_debug_ad");
             EXPECT_TRUE(log.Contains(LogLevel::INFO, "Rewarded ad test result : True"));
             // ResetData left the best score at 0, so the 1 comes from the rewarded ad.
             EXPECT_EQ(app->GetBestScore(), 1);
             EXPECT_FALSE(ui->Find("Panel")->ActiveSelf()) << "the panel makes way for the video";
             StepSeconds(0.3); // its sub-panel's hiding
             EXPECT_FALSE(ui->Find("Progress")->ActiveSelf());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        c.before();
        Tap(std::string("Progress/Box/List/") + c.button);
        c.check();
    }
}

TEST_F(DebugPanelTest, TheEventButtonsSetTheDoneFlagAndTheClock) {
    // Set before the panel opens. It is also the upper limit for the typed delay below: 3600 is
    // accepted and 3601 is refused.
    meta->challengeEventDurationSeconds = 3600;
    Open();
    OpenGroup("Events");
    // A reference into the live save, so the checks below see what the buttons write without
    // fetching it again.
    ChallengeEventSavedData& saved = Data().challengeEvent;
    saved.currentEventDone = true;
    Tap("Events/Box/List/Undone");
    EXPECT_FALSE(saved.currentEventDone);

    // Lets 600 seconds of the event go by, so that ResetTimer has something to give back.
    clock.SetUtc(clock.UtcUnixSeconds() + 600);
    Tap("Events/Box/List/ResetTimer");
    EXPECT_NEAR(events->CurrentEventRemainingSeconds(), 3600, 1);

    auto* seconds = ui->Find("Events/Box/List/NextIn/Input")->GetComponent<InputField>();
    struct Case {
        std::string text;
        double remaining; // negative: the typed text changes nothing
    };
    // Accepted texts are whole numbers from 0 to the event's duration, with spaces around them
    // allowed. A number with anything after it is refused, not cut short: "10s" does not count as
    // 10, nor "12.5" as 12. 2147483647 still fits 32 bits but exceeds the duration, while
    // 99999999999999 does not even fit.
    const Case cases[] = {
        {"10", 10},   {" 42 ", 42}, {"0", 0},    {"3600", 3600}, {"3601", -1},           {"-5", -1},
        {"", -1},     {"ten", -1},  {"10s", -1}, {"1e3", -1},    {"99999999999999", -1}, {"2147483647", -1},
        {"12.5", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        events->NextEventIn(2000); // set aside the button: a refused text leaves these 2000 s
        seconds->SetText(c.text);
        Tap("Events/Box/List/NextIn/Go");
        // One second of tolerance is enough to tell the outcomes apart, since no accepted value
        // lies near 2000.
        EXPECT_NEAR(events->CurrentEventRemainingSeconds(), c.remaining < 0 ? 2000 : c.remaining, 1);
    }
    // Ten seconds later the event has run out and the next check draws another one.
    seconds->SetText("10");
    Tap("Events/Box/List/NextIn/Go");
    // Copied before the check, because saved refers to live data that the draw overwrites.
    const std::string before = saved.currentChallengeId;
    // Eleven seconds for a delay of ten puts the clock clearly past the end and not on its edge.
    clock.SetUtc(clock.UtcUnixSeconds() + 11);
    events->CheckEventEnded();
    EXPECT_NE(saved.currentChallengeId, before);
}

TEST_F(DebugPanelTest, WithoutACaptureDefinitionTheCapturePanelSaysSoAndListsNothing) {
    Open();
    OpenGroup("Capture");
    // Of the two faces of the capture panel, the one for a missing definition must show and the
    // other must be off.
    EXPECT_FALSE(ui->Find("Capture/Box/List/CreativeOn")->ActiveSelf());
    EXPECT_TRUE(ui->Find("Capture/Box/List/CreativeOff")->ActiveInHierarchy());
    // Called on UIDebug directly, so the list is asked for even though the panel shows no capture
    // content. It must come out empty.
    debug->OpenCABallsPrefabs();
    EXPECT_EQ(ui->Find("Results/Box/Scroll/List")->ChildCount(), 0u);
}

TEST_F(DebugPanelTest, ClosedFromTheCornerThePanelTakesItsOpenSubPanelAndListAlong) {
    Open();
    OpenGroup("Capture");
    // The cohort list goes on top of the open sub-panel, so three layers are showing when the
    // corner is tapped.
    debug->OpenAbCohorts();
    StepSeconds(0.3);
    ASSERT_TRUE(ui->Find("Results")->ActiveSelf());
    Tap("Toggle"); // above everything: it closes the panel
    // Gives the hiding time to finish before the objects are checked.
    StepSeconds(0.3);
    EXPECT_FALSE(ui->Find("Panel")->ActiveSelf());
    EXPECT_FALSE(ui->Find("Capture")->ActiveSelf());
    EXPECT_FALSE(ui->Find("Results")->ActiveSelf());
    // This press comes between closing and reopening, so a menu left behind on the back stack
    // would be handled here and could upset the tap that follows.
    Back(); // nothing of the panel is left for the back button
    Tap("Toggle");
    EXPECT_TRUE(ui->Find("Panel/Content")->ActiveInHierarchy()) << "unlocked, one tap opens it again";
}

} // namespace
} // namespace sb::testing
