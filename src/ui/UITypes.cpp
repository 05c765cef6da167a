/*
 * Makes the game's interface known by name: component types go to Types, callable methods to
 * Methods, and the pointer helpers to UIUtils. RegisterGameUiTypes is the way in; it does its work
 * on the first call and returns at once on later ones. It registers its own types before their
 * methods, and takes in the skins, saga and debug registrations on the way. Some methods are bound
 * through small lambdas that cast the object, convert the argument and forward the call. The last
 * step gives UIUtils a raycast that asks the canvas active at the time of the query.
 */
#include "src/ui/UITypes.h"

#include "engine/assets/ContentDatabase.h"
#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Selectable.h"
#include "src/services/SceneService.h"
#include "src/toolkit/utils/UIUtils.h"
#include "src/ui/HyperLinkOpener.h"
#include "src/ui/SagaUiTypes.h"
#include "src/ui/SkinsUiTypes.h"
#include "src/ui/UIAlignToWorldPosition.h"
#include "src/ui/UIConfirmPopup.h"
#include "src/ui/UICoreGame.h"
#include "src/ui/UIDebug.h"
#include "src/ui/UIDebugPanel.h"
#include "src/ui/UIDebugToggle.h"
#include "src/ui/UIGameOver.h"
#include "src/ui/UIHoldButton.h"
#include "src/ui/UIHud.h"
#include "src/ui/UIIncrementableCounter.h"
#include "src/ui/UIIncrementableGauge.h"
#include "src/ui/UILevelCleared.h"
#include "src/ui/UIMainMenu.h"
#include "src/ui/UIMenusController.h"
#include "src/ui/UIMoveToTarget.h"
#include "src/ui/UIPressFeedback.h"
#include "src/ui/UIRootController.h"
#include "src/ui/UISocialListPopup.h"
#include "src/ui/UISoundPlayer.h"

namespace sb {

namespace {

// The debug panel's toggles pass their new value; its buttons pass nothing, or a path.
void RegisterDebugMethods() {
    // Each string repeats its method's spelling exactly, down to the lower-case u in
    // ToggleuiPopping. Methods are looked up by this string, so renaming the C++ method alone
    // leaves the wiring intact, while changing the string breaks whatever still uses the old one.
    Methods::Register<UIDebug>("ToggleUi", &UIDebug::ToggleUi);
    Methods::Register<UIDebug>("ToggleUiProgression", &UIDebug::ToggleUiProgression);
    Methods::Register<UIDebug>("ToggleuiPopping", &UIDebug::ToggleuiPopping);
    Methods::Register<UIDebug>("ToggleuiBallCount", &UIDebug::ToggleuiBallCount);
    Methods::Register<UIDebug>("ToggleCannon", &UIDebug::ToggleCannon);
    Methods::Register<UIDebug>("ToggleChest", &UIDebug::ToggleChest);
    Methods::Register<UIDebug>("ToggleFingerTracking", &UIDebug::ToggleFingerTracking);
    Methods::Register<UIDebug>("ToggleToggleVisible", &UIDebug::ToggleToggleVisible);
    Methods::Register<UIDebug>("ToggleForceFireMode", &UIDebug::ToggleForceFireMode);
    Methods::Register<UIDebug>("ToggleCheatInfinite", &UIDebug::ToggleCheatInfinite);
    Methods::Register<UIDebug>("ToggleCannonCharge", &UIDebug::ToggleCannonCharge);
    Methods::Register<UIDebug>("ToggleHideBg", &UIDebug::ToggleHideBg);
    Methods::Register<UIDebug>("SearchSection", &UIDebug::SearchSection);
    Methods::Register<UIDebug>("OpenAbCohorts", &UIDebug::OpenAbCohorts);
    Methods::Register<UIDebug>("OpenAmbiances", &UIDebug::OpenAmbiances);
    Methods::Register<UIDebug>("OpenCABalls", &UIDebug::OpenCABalls);
    Methods::Register<UIDebug>("OpenCABallsPrefabs", &UIDebug::OpenCABallsPrefabs);
    Methods::Register<UIDebug>("OpenCATargetTextures", &UIDebug::OpenCATargetTextures);
    Methods::Register<UIDebug>("onEditBgColor", &UIDebug::onEditBgColor);
    Methods::Register<UIDebug>("UpdateInfo", &UIDebug::UpdateInfo);
    Methods::Register<UIDebug>("ResetData", &UIDebug::ResetData);
    Methods::Register<UIDebug>("Rich", &UIDebug::Rich);
    Methods::Register<UIDebug>("Poor", &UIDebug::Poor);
    Methods::Register<UIDebug>("DebugNextLevel", &UIDebug::DebugNextLevel);
    Methods::Register<UIDebug>("TestRewarded", &UIDebug::TestRewarded);
    Methods::Register<UIDebug>("UnlockAllAchievements", &UIDebug::UnlockAllAchievements);
    Methods::Register<UIDebug>("SetCurrentEventUndone", &UIDebug::SetCurrentEventUndone);
    Methods::Register<UIDebug>("ResetCurrentEventTimer", &UIDebug::ResetCurrentEventTimer);
    Methods::Register<UIDebug>("NextEventIn", &UIDebug::NextEventIn);
    // The menu by its path in the scene ("UI/Menus/Skins"), or, from a "/", inside the panel's own
    // template ("/Capture"), whatever name the scene gives it.
    Methods::Add(UIDebug::StaticType(), "OpenMenu", [](Object& o, const MethodArg& a) {
        // The cast is unchecked. It holds because the entry is added under UIDebug's own type, so
        // the type given to Add and the type cast to must change together.
        auto& debug = static_cast<UIDebug&>(o);
        const std::string path = Methods::Convert<std::string>(a);
        SceneObject* menu = nullptr;
        // An empty path fails this test before front() can read from it, and goes on to the scene
        // search. For "/Capture" the slash is cut off and "Capture" is looked up from the owner's
        // root; the view points into path, which outlives the search.
        if (!path.empty() && path.front() == '/')
            menu = debug.Owner().Root()->Find(std::string_view(path).substr(1));
        else if (Scene* scene = debug.GetScene())
            menu = scene->Find(path);
        // Called even when there is no menu to open: the pointer stays null without a scene, and
        // otherwise is whatever Find returned, so OpenMenu has to accept null.
        debug.OpenMenu(menu);
    });
    // The effect template by its content path ("templates/fx/shot_flash").
    Methods::Add(UIDebug::StaticType(), "OpenSfxOverride", [](Object& o, const MethodArg& a) {
        // The database may be null here; the next statement allows for it, so a missing database
        // and a load that yields nothing both leave fx empty.
        ContentDatabase* content = SceneService<ContentDatabase>::Of(static_cast<UIDebug&>(o).GetScene());
        const std::shared_ptr<SceneObject> fx =
            content ? content->LoadTemplate(Methods::Convert<std::string>(a)) : nullptr;
        // The component is passed as a plain pointer into the template, which the shared pointer
        // above keeps alive at least until this call returns. Without a template, null is passed
        // on.
        static_cast<UIDebug&>(o).OpenSfxOverride(fx ? fx->GetComponent<FX>() : nullptr);
    });
}

} // namespace

void RegisterGameUiTypes() {
    // Shared by all calls and guarded by no lock, so the first call has to finish before another
    // thread makes one.
    static bool done = false;
    if (done)
        return;
    // Set before the work rather than after it, so a call made from inside one of the
    // registrations below would return instead of recursing.
    done = true;
    using namespace UI;
    Types::Register<UIMenuBase>();
    Types::Register<UIMenu>();
    Types::Register<UIMenusController>();
    Types::Register<UIConfirmPopup>();
    Types::Register<UIRootController>();
    Types::Register<UIGameOver>();
    Types::Register<UILevelCleared>();
    Types::Register<UIMainMenu>();
    Types::Register<UICoreGame>();
    Types::Register<UISectionSlot>();
    Types::Register<UIHud>();
    Types::Register<UIBestScorePanel>();
    Types::Register<UIIncrementableCounter>();
    Types::Register<UIIncrementableGauge>();
    Types::Register<UIMoveToTarget>();
    Types::Register<UIAlignToWorldPosition>();
    Types::Register<UIAlignToWorldTarget>();
    Types::Register<UIHoldButton>();
    Types::Register<UIDebugToggle>();
    Types::Register<UIToggleOffGraphic>();
    Types::Register<UIDebugPanel>();
    Types::Register<UIDebug>();
    Types::Register<HyperLinkOpener>();
    Types::Register<UIPressFeedback>();
    // UISoundPlayer is declared in sb::UI, so the short name resolves through the using directive
    // above.
    Types::Register<UISoundPlayer>();
    // The two concrete popups are registered here. Their shared base, UISocialListPopup, leaves
    // Listen and Forget pure virtual, so no instance of it could be created.
    Types::Register<UILeaderboardPopup>();
    Types::Register<UIAchievementsPopup>();
    RegisterSkinsUiTypes();

    // From here on a method is bound to a class and a string together, so one string can serve
    // several classes: Close, Continue, AlignNow and SetTargetValue each appear twice below.
    Methods::Register<UIMenuBase>("Show", &UIMenuBase::Show);
    Methods::Register<UIMenuBase>("Hide", &UIMenuBase::Hide);
    Methods::Register<UIMenuBase>("DisableNow", &UIMenuBase::DisableNow);
    Methods::Register<UIMenuBase>("OnInteraction", &UIMenuBase::OnInteraction);
    // Animation events carry the name "PlaySound", so this string has to match them.
    Methods::Register<UISoundPlayer>("PlaySound", &UISoundPlayer::PlaySound);
    // Close is inherited from UISocialListPopup and forwards to Hide. A pointer to it has the base
    // class's type, so the explicit template argument is what names the popup it is registered
    // for; that is why both popups have a line.
    Methods::Register<UILeaderboardPopup>("Close", &UILeaderboardPopup::Close);
    Methods::Register<UIAchievementsPopup>("Close", &UIAchievementsPopup::Close);
    Methods::Register<UIAchievementsPopup>("ShowAchievements", &UIAchievementsPopup::ShowAchievements);
    Methods::Register<UIMenusController>("HideAll", &UIMenusController::HideAll);
    Methods::Register<UIMenusController>("Back", &UIMenusController::Back);
    Methods::Register<UIConfirmPopup>("OnConfirm", &UIConfirmPopup::OnConfirm);
    Methods::Register<UIConfirmPopup>("OnCancel", &UIConfirmPopup::OnCancel);
    Methods::Register<UIGameOver>("Continue", &UIGameOver::Continue);
    Methods::Register<UIGameOver>("Retry", &UIGameOver::Retry);
    Methods::Register<UILevelCleared>("Continue", &UILevelCleared::Continue);
    Methods::Register<UILevelCleared>("DoubleDurrency", &UILevelCleared::DoubleDurrency);
    Methods::Register<UICoreGame>("QuitGame", &UICoreGame::QuitGame);
    Methods::Register<UICoreGame>("Skip", &UICoreGame::Skip);
    Methods::Register<UICoreGame>("OnEnd", &UICoreGame::OnEnd);
    Methods::Register<UIHud>("InitCurrency", &UIHud::InitCurrency);
    Methods::Register<UIHud>("UpdateCurrency", &UIHud::UpdateCurrency);
    Methods::Register<UIMainMenu>("StartGame", &UIMainMenu::StartGame);
    Methods::Register<UIMainMenu>("OpenSkins", &UIMainMenu::OpenSkins);
    Methods::Register<UIMainMenu>("OpenSagaMenu", &UIMainMenu::OpenSagaMenu);
    Methods::Register<UIMainMenu>("ShowLeaderboard", &UIMainMenu::ShowLeaderboard);
    Methods::Register<UIMainMenu>("ShowAchievements", &UIMainMenu::ShowAchievements);
    Methods::Register<UIMainMenu>("ShowGdpr", &UIMainMenu::ShowGdpr);
    Methods::Register<UIMainMenu>("HideLogo", &UIMainMenu::HideLogo);
    // The argument is dropped: ToggleMenu is called the same way whatever the caller sends.
    Methods::Add(UIMainMenu::StaticType(), "ToggleMenu",
                 [](Object& o, const MethodArg&) { static_cast<UIMainMenu&>(o).ToggleMenu(); });
    // As with ToggleAudio below, the argument is converted to the bool the method takes, so the
    // menu is told a state and not merely that something was pressed.
    Methods::Add(UIMainMenu::StaticType(), "ToggleVibrate", [](Object& o, const MethodArg& a) {
        static_cast<UIMainMenu&>(o).ToggleVibrate(Methods::Convert<bool>(a));
    });
    Methods::Add(UIMainMenu::StaticType(), "ToggleAudio", [](Object& o, const MethodArg& a) {
        static_cast<UIMainMenu&>(o).ToggleAudio(Methods::Convert<bool>(a));
    });
    // The counter takes a 64-bit whole number while the gauge below, bound under the same string,
    // takes a float, so each lambda converts the argument to its own class's type.
    Methods::Add(UIIncrementableCounter::StaticType(), "SetTargetValue", [](Object& o, const MethodArg& a) {
        static_cast<UIIncrementableCounter&>(o).SetTargetValue(Methods::Convert<std::int64_t>(a));
    });
    Methods::Add(UIIncrementableGauge::StaticType(), "SetTargetValue", [](Object& o, const MethodArg& a) {
        auto& gauge = static_cast<UIIncrementableGauge&>(o);
        // The method wants a level as well, but the call carries a single value, so the gauge's
        // present targetLevel is passed back in. With targetLevel at 3, an argument of 0.5 becomes
        // SetTargetValue(0.5, 3).
        gauge.SetTargetValue(Methods::Convert<float>(a), gauge.targetLevel);
    });
    Methods::Add(UIIncrementableGauge::StaticType(), "SetRawValue", [](Object& o, const MethodArg& a) {
        static_cast<UIIncrementableGauge&>(o).SetRawValue(Methods::Convert<float>(a));
    });
    Methods::Register<UIMoveToTarget>("StartMove", &UIMoveToTarget::StartMove);
    Methods::Register<UIAlignToWorldPosition>("AlignNow", &UIAlignToWorldPosition::AlignNow);
    Methods::Register<UIAlignToWorldTarget>("AlignNow", &UIAlignToWorldTarget::AlignNow);
    Methods::Register<UIDebugToggle>("ToggleClicked", &UIDebugToggle::ToggleClicked);
    Methods::Register<UIDebugToggle>("SubmitPassword", &UIDebugToggle::SubmitPassword);
    Methods::Register<UIDebugToggle>("SetEnabled", &UIDebugToggle::SetEnabled);
    // The debug panel follows the same order as the rest: UIDebug's type was registered above, its
    // methods come now.
    RegisterDebugMethods();

    RegisterSagaUiTypes();

    UIUtils::AddButtonType(Button::StaticType());
    // The lambda captures nothing and asks for the active canvas on each call. It is installed
    // once while scenes come and go, so a canvas pointer kept from this moment could outlive its
    // scene.
    UIUtils::SetRaycaster([](const Vec2& point) {
        CanvasSystem* canvas = CanvasSystem::Active();
        // With no active canvas the answer is an empty list, which says that nothing of the
        // interface lies under the point.
        return canvas ? canvas->RaycastObjects(point) : std::vector<SceneObject*>{};
    });
}

} // namespace sb
