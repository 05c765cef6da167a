/*
 * Fills the popup for a locked skin and sells the skin from it. ShowSkin stores the skin in
 * currentSkin, and Purchase later acts on that field, so ShowSkin has to come first. Progress,
 * ownership and payment are left to AppController, while the caption is found by way of the skin's
 * achievement and its condition type.
 */
#include "src/ui/UILockedSkin.h"

#include "src/ambiance/SkinPictures.h"
#include "src/meta/AchievementsController.h"
#include "src/meta/AppController.h"
#include "src/services/ABFeatures.h"
#include "src/services/ABFeaturesController.h"
#include "src/ui/SkinsText.h"

namespace sb {

void UILockedSkin::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("thumb", thumb);
    r.Field("caption", caption);
    r.Field("ratio", ratio);
    r.Field("descByType", descByType);
    r.Field("achievementCont", achievementCont);
    r.Field("purchaseCont", purchaseCont);
    r.Field("purchaseCost", purchaseCost);
    r.State("currentSkin", currentSkin);
}

std::optional<std::string> UILockedSkin::GetDescription(const SkinBase& skin) const {
    AppController* app = appController.Get();
    AchievementsController* achievements = app ? app->achievementsController.Get() : nullptr;
    const AchievementDef* def =
        achievements ? achievements->GetAchievementDef(skin.unlockAchievementId) : nullptr;
    if (!def)
        return std::nullopt;
    // The first entry of the matching type wins. With no match the result is empty and ShowSkin
    // leaves the caption as it is.
    for (const UILockedSkinDescription& entry : descByType)
        if (entry.type == def->conditionType)
            return SkinsText::Localized(entry.locKey);
    return std::nullopt;
}

void UILockedSkin::ShowSkin(const AssetRef<SkinBase>& skin) {
    AppController* app = appController.Get();
    // Stored even when null, so that Purchase then does nothing rather than buying the skin shown
    // before.
    currentSkin = skin;
    if (!skin || !app)
        return;
    // Shown first: a label's text only reaches it once its object has been active.
    Show();
    if (SceneObject* o = achievementCont.Get())
        o->SetActive(!skin->unlockAchievementId.empty());
    if (SceneObject* o = purchaseCont.Get()) {
        // A cost of 0 marks a skin that is not sold, whatever the flag says.
        const bool forSale = skin->purchaseCost > 0 &&
                             ABTests::ABFeaturesController::IsActive(ABFeatures::FEAT_SKINS_PURCHASE);
        o->SetActive(forSale);
        if (forSale)
            if (UI::UIIncrementableCounter* price = purchaseCost.Get())
                price->Init(skin->purchaseCost);
    }
    if (Image* image = thumb.Get(); image && GetScene()) {
        image->texture = SkinPictures::Of(*GetScene()).PictureOf(skin);
        // The texture is assigned straight to the field, so the image is told separately to
        // rebuild.
        image->SetVerticesDirty();
    }
    std::int32_t current = 0, target = 0;
    app->GetSkinUnlockCompletionData(skin.Get(), current, target);
    if (auto description = GetDescription(*skin))
        if (UI::TextWrapper* label = caption.Get())
            if (auto text = SkinsText::Format(*description, target, 0, "the description of " + skin->Name()))
                label->SetText(*text);
    // The caption takes just the target, the ratio both numbers: 3 of 10 reads "3/10".
    if (UI::TextWrapper* label = ratio.Get())
        if (auto text = SkinsText::Format("{0}/{1}", current, target, "the unlock ratio"))
            label->SetText(*text);
}

void UILockedSkin::Purchase() {
    AppController* app = appController.Get();
    if (!app || !currentSkin)
        return;
    // A second tap on the buy button (while the popup animates out, say) must not pay twice: a skin
    // already owned is not bought again.
    if (app->IsSkinUnlocked(currentSkin.Get())) {
        Hide();
        return;
    }
    // A refused purchase leaves the popup open with the skin still selected.
    if (app->PurchaseSkin(currentSkin.Get()))
        Hide();
}

} // namespace sb
