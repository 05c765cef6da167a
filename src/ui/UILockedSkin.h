#pragma once

#include "engine/ui/Image.h"
#include "src/ambiance/SkinBase.h"
#include "src/meta/AchievementsDef.h"
#include "src/toolkit/localization/TextWrapper.h"
#include "src/ui/UIIncrementableCounter.h"
#include "src/ui/UIMenu.h"

#include <optional>
#include <string>
#include <vector>

namespace sb {

// The text that describes an achievement of one kind, with {0} for its target.
struct UILockedSkinDescription {
    AchievementType type = AchievementType::TOTAL_GAME_COUNT;
    std::string locKey;

    void Reflect(Reflector& r) {
        r.Field("type", type);
        r.Field("locKey", locKey);
    }
};

// The popup over a locked skin: its picture, what unlocks it and how far the player is, and, when
// the skin is for sale, its price and the buy button.
class UILockedSkin : public UIMenu {
    SB_OBJECT(UILockedSkin, UIMenu)
public:
    Ref<Image> thumb;
    Ref<UI::TextWrapper> caption;
    Ref<UI::TextWrapper> ratio;
    std::vector<UILockedSkinDescription> descByType;
    Ref<SceneObject> achievementCont;
    Ref<SceneObject> purchaseCont;
    Ref<UI::UIIncrementableCounter> purchaseCost;
    AssetRef<SkinBase> currentSkin;

    void Reflect(Reflector& r) override;

    void ShowSkin(const AssetRef<SkinBase>& skin);
    void Purchase();
    std::optional<std::string> GetDescription(const SkinBase& skin) const;
};

} // namespace sb
