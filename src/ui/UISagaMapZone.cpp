/*
 * Builds a zone's level buttons from a shared template. Setup stores the zone's definition and
 * first level index, which CreateButton adds to the index within the zone, so Setup has to come
 * first. Each button is placed on its marker under the zone and then handed to the map's
 * rectangle.
 */
#include "src/ui/UISagaMapZone.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "src/ui/UISagaMapButton.h"
#include "src/ui/UISagaMapLayout.h"

#include <fmt/format.h>

#include <string>

namespace sb {

void UISagaMapZone::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("buttonsPositions", buttonsPositions);
    r.State("StartLevelIdx", startLevelIdx_);
    r.State("levelCount", def_.levelCount);
}

void UISagaMapZone::Setup(const SagaMapZoneDef& zoneDef, std::int32_t startLevelIdx) {
    def_ = zoneDef;
    startLevelIdx_ = startLevelIdx;
}

UISagaMapButton* UISagaMapZone::CreateButton(AppController* app, const SceneObject& buttonTemplate,
                                             std::int32_t indexInZone, bool transition,
                                             RectTransform& parent) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    RectTransform* position =
        indexInZone >= 0 && static_cast<std::size_t>(indexInZone) < buttonsPositions.size()
            ? buttonsPositions[static_cast<std::size_t>(indexInZone)].Get()
            : nullptr;
    if (!position) {
        Log::Error(
            fmt::format("Missing button position for index {0} in map zone {1}", indexInZone, Owner().Name()),
            this);
        return nullptr;
    }
    Scene* scene = GetScene();
    if (!scene)
        return nullptr;
    InstantiateParams params;
    params.parent = &Owner();
    params.active = true;
    SceneObject* copy = scene->Instantiate(buttonTemplate, params);
    if (!copy)
        return nullptr;
    // Placed where the zone's marker is, then kept there in the map's own rectangle, so the buttons
    // draw above every zone.
    if (auto* rect = copy->GetComponent<RectTransform>()) {
        SagaMapLayout::MoveTo(*rect, SagaMapLayout::WorldPivot(*position));
        // The world position is read before the change of parent and applied again after it:
        // SetParent with false keeps the local values, which would put the button elsewhere under
        // a parent with another origin or scale.
        const Vec3 world = SagaMapLayout::WorldPivot(*rect);
        copy->SetParent(&parent.Owner(), false);
        SagaMapLayout::MoveTo(*rect, world);
    } else {
        copy->SetParent(&parent.Owner(), true);
    }
    UISagaMapButton* button = copy->GetComponent<UISagaMapButton>();
    if (!button) {
        Log::Error("The saga map's button template has no UISagaMapButton", this);
        DestroyImmediate(copy);
        return nullptr;
    }
    // Named by level, so scripts and dumps can tell the buttons apart.
    copy->SetName(buttonTemplate.Name() + "_" + std::to_string(startLevelIdx_ + indexInZone));
    // With a zone starting at level 20, index 3 gives the button level 23.
    button->Setup(app, startLevelIdx_ + indexInZone, transition);
    return button;
}

} // namespace sb
