/*
 * Drives a debug panel: switches show or hide scene objects and set run flags, the info line shows
 * version and cohort, and the list openers fill one shared result menu. Each list opener calls
 * BeginResults to empty and show that menu, then AddResult once per entry, so opening one list
 * replaces the previous one. An entry carries an action that gets the panel back when pressed and
 * looks the controllers up again at that moment. Awake subscribes to the text fields and the
 * cohort event and remembers whom it subscribed to, and OnDestroy undoes exactly those
 * subscriptions. A missing controller or scene reference generally turns an operation into a
 * no-op.
 */
#include "src/ui/UIDebug.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "src/ambiance/AmbianceController.h"
#include "src/core/CoreController.h"
#include "src/meta/AppController.h"
#include "src/meta/ChallengeEventsController.h"
#include "src/persistence/VersionUtils.h"
#include "src/services/ABFeaturesController.h"
#include "src/services/PublisherSdk.h"
#include "src/services/SceneService.h"
#include "src/ui/HtmlColor.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

namespace sb {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A template's name is its asset name (the file stem); one made in code has only its object's name.
std::string TemplateName(const AssetRef<SceneObject>& t) {
    // Only the last extension goes: a path "rooms/Wall_01.prefab" gives "Wall_01". The path is
    // tried first, so a template that has one is named without touching the object itself.
    if (!t.Path().empty())
        return std::filesystem::path(t.Path()).stem().string();
    return t ? t->Name() : std::string();
}

// A reference that is unset or whose object is gone is ignored, so the switches need no check of
// their own.
void Show(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* object = o.Get())
        object->SetActive(on);
}

// Looked up at each use and may be null, so every caller tests the result before using it.
AmbianceController* Ambiance() {
    return AmbianceController::Instance();
}

} // namespace

// Each field is registered under its member name, so renaming a member and its string together
// also changes the key the reflector sees.
void UIDebug::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("app", app);
    r.Field("cannon", cannon);
    r.Field("chests", chests);
    r.Field("uiObject", uiObject);
    r.Field("uiProgressionBar", uiProgressionBar);
    r.Field("uiPopping", uiPopping);
    r.Field("uiBallCount", uiBallCount);
    r.Field("fingerTrackingObject", fingerTrackingObject);
    r.Field("debugToggle", debugToggle);
    r.Field("cam", cam);
    r.Field("creativeApp", creativeApp);
    r.Field("sectionInput", sectionInput);
    r.Field("bgHex", bgHex);
    r.Field("bgColorImg", bgColorImg);
    r.Field("infos", infos);
    r.Field("allAmbiances", allAmbiances);
    r.Field("creativeAppOn", creativeAppOn);
    r.Field("creativeAppOff", creativeAppOff);
    r.Field("searchResultList", searchResultList);
    r.Field("searchResultMenu", searchResultMenu);
    r.Field("searchResultButtonPrefab", searchResultButtonPrefab);
    r.Field("nextEventSeconds", nextEventSeconds);
}

// Puts the hex field, the preview and the camera on the same black, so the three agree before
// anything is typed.
void UIDebug::Awake() {
    const Color black{0, 0, 0, 1};
    if (InputField* field = bgHex.Get()) {
        bgHexHandle_ = field->onEndEdit.AddListener([this](const std::string& text) { onEditBgColor(text); });
        // The field itself is remembered beside the handle: if bgHex is pointed elsewhere later,
        // OnDestroy still removes the listener from the field that has it.
        subscribedBgHex_ = bgHex;
        field->SetText(UI::ToHtmlRgb(black));
    }
    if (Image* preview = bgColorImg.Get())
        preview->SetColor(black);
    if (Camera* camera = cam.Get())
        camera->backgroundColor = black;
    // The search runs from its button only: ending the edit does nothing.
    if (InputField* field = sectionInput.Get()) {
        sectionHandle_ = field->onEndEdit.AddListener([](const std::string&) {});
        subscribedSection_ = sectionInput;
    }
    // Exactly one of the two objects is shown. The choice is made once here and does not follow a
    // later change in availability.
    Show(creativeAppOn, CaptureAvailable());
    Show(creativeAppOff, !CaptureAvailable());
    if (AppController* controller = app.Get()) {
        // The listener captures this, so it must be removed before the panel goes; OnDestroy does
        // so through subscribedApp_.
        cohortHandle_ = controller->onCohortChanged.AddListener([this] { UpdateInfo(); });
        subscribedApp_ = app;
    }
}

void UIDebug::Start() {
    // First fill of the info line; later ones come from the cohort event and from the cohort
    // entries.
    UpdateInfo();
}

// Works from the remembered targets, not the current fields. A target that was never subscribed to
// or has already been destroyed gives null and is skipped.
void UIDebug::OnDestroy() {
    if (InputField* field = subscribedBgHex_.Get())
        field->onEndEdit.RemoveListener(bgHexHandle_);
    if (InputField* field = subscribedSection_.Get())
        field->onEndEdit.RemoveListener(sectionHandle_);
    if (AppController* controller = subscribedApp_.Get())
        controller->onCohortChanged.RemoveListener(cohortHandle_);
}

// Null when either the app controller or its run controller is missing. Callers ask each time
// instead of keeping the pointer, so a replaced controller is picked up.
CoreController* UIDebug::Core() const {
    AppController* controller = app.Get();
    return controller ? controller->coreGame.Get() : nullptr;
}

ChallengeEventsController* UIDebug::Events() const {
    AppController* controller = app.Get();
    return controller ? controller->challengeEventsController.Get() : nullptr;
}

// Guards the list openers below: they dereference creativeApp and its definition only after this
// has returned true.
bool UIDebug::CaptureAvailable() const {
    CreativeAppController* capture = creativeApp.Get();
    return capture && capture->Available();
}

// --- switches

void UIDebug::ToggleUi(bool on) {
    Show(uiObject, on);
}

void UIDebug::ToggleUiProgression(bool on) {
    Show(uiProgressionBar, on);
}

void UIDebug::ToggleuiPopping(bool on) {
    Show(uiPopping, on);
}

void UIDebug::ToggleuiBallCount(bool on) {
    Show(uiBallCount, on);
}

void UIDebug::ToggleCannon(bool on) {
    Show(cannon, on);
}

void UIDebug::ToggleChest(bool on) {
    for (const Ref<SceneObject>& chest : chests)
        Show(chest, on);
}

void UIDebug::ToggleFingerTracking(bool on) {
    Show(fingerTrackingObject, on);
}

void UIDebug::ToggleToggleVisible(bool on) {
    // Inverted: turning the switch on clears the force-unlock flag, turning it off sets it.
    if (UI::UIDebugToggle* toggle = debugToggle.Get())
        toggle->forceUnlockHideToggle = !on;
}

void UIDebug::ToggleForceFireMode(bool on) {
    // Without a run controller the switch has no effect, and the choice is not kept for a
    // controller that appears later.
    if (CoreController* core = Core())
        core->ForceFireMode = on;
}

void UIDebug::ToggleCheatInfinite(bool on) {
    if (CoreController* core = Core())
        core->CheatInfiniteBalls = on;
}

void UIDebug::ToggleCannonCharge(bool on) {
    // Acts on the cannon in use at the time of the press; a cannon that replaces it is not told.
    if (CoreController* core = Core())
        if (Cannon* current = core->CurrentCannon())
            current->SetCharging(on);
}

void UIDebug::ToggleHideBg(bool on) {
    Camera* camera = cam.Get();
    if (!camera)
        return;
    // The layer and the clear mode change together: with the background hidden, the solid clear
    // lets the camera's backgroundColor show, which is the colour onEditBgColor sets. Switching
    // off always goes to the skybox, whatever the clear mode was before.
    camera->SetLayerVisible(BackgroundLayer, !on);
    camera->clearFlags = on ? CameraClear::SOLID_COLOR : CameraClear::SKYBOX;
}

// --- actions

void UIDebug::OpenMenu(SceneObject* menu) {
    // An object without a menu component is ignored, just as a null one is.
    if (!menu)
        return;
    if (auto* m = menu->GetComponent<UI::UIMenuBase>())
        m->Show();
}

void UIDebug::onEditBgColor(const std::string& text) {
    // Text that does not parse as a colour leaves both the camera and the preview as they were.
    const std::optional<Color> color = UI::ParseHtmlColor(text);
    if (!color)
        return;
    if (Camera* camera = cam.Get())
        camera->backgroundColor = *color;
    if (Image* preview = bgColorImg.Get())
        preview->SetColor(*color);
}

// Rebuilds the whole line on each call. With no SDK service in the scene the cohort part is left
// empty and the version is still shown.
void UIDebug::UpdateInfo() {
    UI::TextWrapper* line = infos.Get();
    if (!line)
        return;
    PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene());
    const std::string cohort = sdk ? sdk->GetPlayerCohortName() : std::string();
    line->SetText(
        "Version : " +
        VersionUtils::GetVersionData(SceneService<ContentDatabase>::Of(GetScene()))->GetFullDebugVersion() +
        "\n A/B Cohort : " + cohort);
}

// Lists the run definition's sections, then the capture ones when available, keeping those whose
// name contains the typed text. A section present in both sources is listed twice.
void UIDebug::SearchSection() {
    std::vector<AssetRef<SceneObject>> sections;
    if (CoreController* core = Core(); core && core->coreDef)
        sections = core->coreDef->GetAllSections();
    if (CaptureAvailable())
        for (const SectionPoolElem& e : creativeApp->Def()->creativesSection)
            sections.push_back(e.element);
    BeginResults();
    // Both sides are lowered, so "WALL" finds "Big_Wall_02". An empty field, or none at all,
    // filters nothing and lists every section.
    const std::string needle = Lower(sectionInput ? sectionInput->Text() : std::string());
    for (const AssetRef<SceneObject>& section : sections) {
        const std::string name = TemplateName(section);
        if (!needle.empty() && Lower(name).find(needle) == std::string::npos)
            continue;
        // The section is captured by value because the local vector is gone by the time the button
        // is pressed.
        AddResult(name, [section](UIDebug& d) {
            if (CoreController* core = d.Core())
                core->TestSection(section);
        });
    }
}

void UIDebug::OpenAbCohorts() {
    BeginResults();
    AddResult("NO COHORT", [](UIDebug& d) {
        if (AppController* controller = d.app.Get())
            controller->SetPlayerCohort(std::nullopt);
        // Refreshes the line directly, so it is up to date whether or not the controller raised
        // its cohort event.
        d.UpdateInfo();
    });
    ABTests::ABFeaturesController* features = ABTests::ABFeaturesController::Instance();
    if (!features || !features->def)
        return;
    // Every cohort of every feature, in feature order; a cohort named by several features shows as often.
    for (const ABTests::ABFeature& feature : features->def->features)
        for (const ABTests::ABCohortDef& modifier : feature.modifierCohort) {
            const std::string cohort = modifier.cohort;
            // The prefix belongs to the label alone: cohort "b" is listed as "[OFF]b" but "b" is
            // what gets set.
            AddResult("[OFF]" + cohort, [cohort](UIDebug& d) {
                if (AppController* controller = d.app.Get())
                    controller->SetPlayerCohort(cohort);
                d.UpdateInfo();
            });
        }
}

void UIDebug::OpenAmbiances() {
    BeginResults();
    AddResult("DEFAULT", [](UIDebug&) {
        if (AmbianceController* ambiance = Ambiance()) {
            // The tried ambiance is cleared before the level change is signalled, so the
            // controller handles that signal with no trial in place.
            ambiance->TryAmbiance({});
            ambiance->OnLevelChanged();
        }
    });
    if (!allAmbiances)
        return;
    // Empty references are skipped, as the label and the action both read the definition.
    for (const AssetRef<AmbianceDef>& def : allAmbiances->ambiances) {
        if (!def)
            continue;
        AddResult(def->Name(), [def](UIDebug&) {
            if (AmbianceController* ambiance = Ambiance()) {
                ambiance->TryAmbiance(def);
                ambiance->ForceCannonSkin(def->defaultCannonSkin);
            }
        });
    }
}

void UIDebug::OpenCABalls() {
    // Comes before the availability check on purpose of order: when capture is unavailable the
    // menu still opens, empty, instead of showing the previous list's entries.
    BeginResults();
    if (!CaptureAvailable())
        return;
    AddResult("DEFAULT", [](UIDebug&) {
        if (AmbianceController* ambiance = Ambiance())
            ambiance->ForceBallSkin(nullptr);
    });
    const std::vector<ForcedBallSkin>& skins = creativeApp->Def()->ballSkins;
    for (std::size_t i = 0; i < skins.size(); ++i)
        AddResult(skins[i].name, [i](UIDebug& d) {
            // Looked up again at the press: the list holds no pointer into the definition.
            AmbianceController* ambiance = Ambiance();
            // The index is checked again because the definition may differ by then: entry 3
            // pressed when 3 skins remain fails 3 < 3 and does nothing.
            if (ambiance && d.CaptureAvailable() && i < d.creativeApp->Def()->ballSkins.size())
                ambiance->ForceBallSkin(&d.creativeApp->Def()->ballSkins[i]);
        });
}

void UIDebug::OpenCABallsPrefabs() {
    BeginResults();
    if (!CaptureAvailable())
        return;
    AddResult("DEFAULT", [](UIDebug& d) {
        if (CoreController* core = d.Core())
            core->OverrideBall = {};
    });
    // Here the reference itself is captured, not an index, so the entry keeps its own ball even if
    // the definition's list changes.
    for (const AssetRef<SceneObject>& ball : creativeApp->Def()->ballsPrefabs)
        AddResult(TemplateName(ball), [ball](UIDebug& d) {
            if (CoreController* core = d.Core())
                core->OverrideBall = ball;
        });
}

void UIDebug::OpenCATargetTextures() {
    BeginResults();
    if (!CaptureAvailable())
        return;
    AddResult("DEFAULT", [](UIDebug&) {
        if (AmbianceController* ambiance = Ambiance())
            ambiance->ForceTargetSkin(nullptr);
    });
    const std::vector<ForcedTargetSkin>& skins = creativeApp->Def()->targetsSkins;
    for (std::size_t i = 0; i < skins.size(); ++i)
        AddResult(skins[i].name, [i](UIDebug& d) {
            AmbianceController* ambiance = Ambiance();
            if (ambiance && d.CaptureAvailable() && i < d.creativeApp->Def()->targetsSkins.size())
                ambiance->ForceTargetSkin(&d.creativeApp->Def()->targetsSkins[i]);
        });
}

void UIDebug::OpenSfxOverride(FX* fx) {
    BeginResults();
    if (!CaptureAvailable() || !fx)
        return;
    // Held as a Ref so that an effect destroyed while the list is open reads as null, and the
    // press then does nothing.
    const Ref<FX> target(fx);
    AddResult("DEFAULT", [target](UIDebug& d) {
        if (target && d.creativeApp)
            d.creativeApp->SetSfxOverride(target.Get(), {});
    });
    for (const AssetRef<AudioClip>& clip : creativeApp->Def()->sfxList)
        AddResult(clip ? clip->Name() : std::string(), [target, clip](UIDebug& d) {
            if (target && d.creativeApp)
                d.creativeApp->SetSfxOverride(target.Get(), clip);
        });
}

// --- test operations

void UIDebug::ResetData() {
    // This operation and the ones after it, up to the achievements, only forward to the app
    // controller and do nothing without one.
    if (AppController* controller = app.Get())
        controller->ResetData();
}

void UIDebug::Rich() {
    if (AppController* controller = app.Get())
        controller->Rich();
}

void UIDebug::Poor() {
    if (AppController* controller = app.Get())
        controller->Poor();
}

void UIDebug::DebugNextLevel() {
    if (AppController* controller = app.Get())
        controller->DebugNextLevel();
}

void UIDebug::TestRewarded() {
    if (AppController* controller = app.Get())
        controller->TestRewarded();
}

void UIDebug::UnlockAllAchievements() {
    if (AppController* controller = app.Get())
        controller->UnlockAllAchievements();
}

void UIDebug::SetCurrentEventUndone() {
    if (ChallengeEventsController* events = Events())
        events->SetCurrentEventUndone();
}

void UIDebug::ResetCurrentEventTimer() {
    if (ChallengeEventsController* events = Events())
        events->ResetCurrentEventTimer();
}

void UIDebug::NextEventIn() {
    ChallengeEventsController* events = Events();
    const InputField* field = nextEventSeconds.Get();
    if (!events || !field)
        return;
    std::string_view text = field->Text();
    // std::from_chars accepts no leading space and the check below refuses trailing characters, so
    // both ends are trimmed. Only the view narrows; the field keeps what was typed.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    std::int32_t seconds = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // Past the event's length the start would lie ahead of now, which reads as a clock set back and
    // ends the event at once rather than in that many seconds.
    const std::int32_t length = events->metaDef ? events->metaDef->challengeEventDurationSeconds : 0;
    // With a length of 3600, " 90 " passes as 90. "90s" is refused because parsing stops before
    // the end, "-5" as negative, "3601" as too long, and a number too big for 32 bits through the
    // error code. Without a definition the length is 0 and only 0 passes.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || seconds < 0 ||
        seconds > length) {
        Log::Warning("Next event in: type a whole number of seconds from 0 to " + std::to_string(length),
                     this);
        return;
    }
    events->NextEventIn(seconds);
}

// --- result lists

void UIDebug::ClearResults() {
    SceneObject* list = searchResultList.Get();
    if (!list)
        return;
    // The pointers are copied out first, since destroying a child changes the list being walked.
    std::vector<SceneObject*> children;
    for (const auto& child : list->Children())
        children.push_back(child.get());
    // At once, so the new list lays out alone; a press that re-lists is safe (the press reads as done).
    for (SceneObject* child : children)
        list->GetScene()->DestroyImmediate(child);
}

// Must run before the first AddResult of a list, or its clearing would remove the new entries.
void UIDebug::BeginResults() {
    ClearResults();
    if (UI::UIMenuBase* menu = searchResultMenu.Get())
        menu->Show();
}

// Adds one button under the result list, or nothing when the list or the button prefab is missing.
void UIDebug::AddResult(const std::string& label, std::function<void(UIDebug&)> action) {
    SceneObject* list = searchResultList.Get();
    if (!list || !searchResultButtonPrefab)
        return;
    InstantiateParams params;
    params.parent = list;
    params.active = true;
    SceneObject* copy = list->GetScene()->Instantiate(*searchResultButtonPrefab, params);
    if (!copy)
        return;
    // Named after its entry, so a script can press one by path; a "/" would read as a step.
    std::string name = label;
    // Only the object's name changes: "a/b" is named "a_b" while the button still reads "a/b". An
    // empty label keeps the name the copy was created with.
    std::replace(name.begin(), name.end(), '/', '_');
    if (!name.empty())
        copy->SetName(name);
    if (auto* text = copy->GetComponentInChildren<UI::TextWrapper>(true))
        text->SetText(label);
    if (auto* button = copy->GetComponentInChildren<Button>(true)) {
        // The button holds a Ref instead of this, so a press after the panel is destroyed finds
        // null and skips the action.
        const Ref<UIDebug> self(this);
        button->onClick.AddListener([self, action = std::move(action)] {
            if (UIDebug* d = self.Get())
                action(*d);
        });
    }
}

} // namespace sb
