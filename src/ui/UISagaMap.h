#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "src/meta/MetaDef.h"

#include <cstdint>
#include <vector>

namespace sb {

class AppController;
class UISagaMapButton;
class UISagaMapZone;

// The player's career as a vertical path of level buttons through the zones of the meta definition
// (repeated past their end), rebuilt on every showing and scrolled so the current level sits at a
// fixed height. `container` holds zones, buttons and clouds; its parent is the visible viewport.
class UISagaMap : public Component {
    SB_OBJECT(UISagaMap, Component)
public:
    Ref<RectTransform> container;
    std::int32_t levelsAfter = 3;
    float gotoDeltaY = 0;
    AssetRef<SceneObject> buttonPrefab;
    AssetRef<SceneObject> clouds;
    Vec2 topCloudsAnchor{0, 0};
    float refWidth = 540;
    float marginTop = 0;

    void Reflect(Reflector& r) override;

    void Setup(AppController* app);
    void Refresh();
    void GotoToButton(std::int32_t index);

    // Debug controls.
    void DebugRefresh() { Refresh(); }
    void GoTo0() { GotoToButton(0); }
    void GoTo50() { GotoToButton(50); }
    void GoTo99() { GotoToButton(99); }

    const std::vector<Ref<UISagaMapButton>>& AllButtons() const { return allButtons; }
    const std::vector<Ref<UISagaMapZone>>& Zones() const { return zones_; }
    std::int32_t LastLevel() const { return lastLevel; }

private:
    UISagaMapZone* CreateZone(const SagaMapZoneDef& def, std::int32_t startLevel, float& y);
    void CreateClouds();
    SceneObject* Copy(const SceneObject& original);

    std::vector<Ref<UISagaMapButton>> allButtons;
    std::vector<Ref<UISagaMapZone>> zones_;
    std::int32_t lastLevel = -1;
    Ref<AppController> app;
};

} // namespace sb
