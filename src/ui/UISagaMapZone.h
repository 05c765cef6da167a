#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "src/meta/MetaDef.h"

#include <cstdint>
#include <vector>

namespace sb {

class AppController;
class UISagaMapButton;

// The root of one zone's view on the saga map: its art, and where its n-th level button stands.
class UISagaMapZone : public Component {
    SB_OBJECT(UISagaMapZone, Component)
public:
    std::vector<Ref<RectTransform>> buttonsPositions;

    void Reflect(Reflector& r) override;

    void Setup(const SagaMapZoneDef& zoneDef, std::int32_t startLevelIdx);
    // The button of the zone's n-th level, placed at its authored position and then moved under
    // `parent` where it stays; none (logged) when the zone has no position for it.
    UISagaMapButton* CreateButton(AppController* app, const SceneObject& buttonTemplate,
                                  std::int32_t indexInZone, bool transition, RectTransform& parent);

    const SagaMapZoneDef& Def() const { return def_; }
    std::int32_t StartLevelIdx() const { return startLevelIdx_; }

private:
    SagaMapZoneDef def_;
    std::int32_t startLevelIdx_ = 0;
};

} // namespace sb
