/*
 * Builds a scrolling column of map zones from the bottom up and puts level buttons on them. Setup
 * stores the controller and the level last seen; Refresh then throws away the old content, stacks
 * zones until the levels due are covered, adds buttons and clouds, and scrolls to the player's
 * level. The lists of zones and buttons are valid only until the next Refresh, which destroys the
 * objects behind them.
 */
#include "src/ui/UISagaMap.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollRect.h"
#include "src/meta/AppController.h"
#include "src/ui/UISagaMapButton.h"
#include "src/ui/UISagaMapLayout.h"
#include "src/ui/UISagaMapZone.h"

#include <algorithm>

namespace sb {

void UISagaMap::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("container", container);
    r.Field("levelsAfter", levelsAfter);
    r.Field("gotoDeltaY", gotoDeltaY);
    r.Field("buttonPrefab", buttonPrefab);
    r.Field("clouds", clouds);
    r.Field("topCloudsAnchor", topCloudsAnchor);
    r.Field("refWidth", refWidth);
    r.Field("marginTop", marginTop);
    r.State("allButtons", allButtons);
    r.State("lastLevel", lastLevel);
    r.State("app", app);
}

void UISagaMap::Setup(AppController* controller) {
    app = Ref<AppController>(controller);
    // Starting from the current level means the first Refresh sees no change and plays no
    // transition; only a level gained after this call does.
    lastLevel = controller ? controller->GetPlayerLevel() : 0;
}

SceneObject* UISagaMap::Copy(const SceneObject& original) {
    Scene* scene = GetScene();
    RectTransform* parent = container.Get();
    if (!scene || !parent)
        return nullptr;
    InstantiateParams params;
    params.parent = &parent->Owner();
    params.active = true;
    return scene->Instantiate(original, params);
}

void UISagaMap::Refresh() {
    RectTransform* content = container.Get();
    if (!content)
        return;
    SceneObject& holder = content->Owner();
    // The loop ends because DestroyImmediate takes the child away at once; with a deferred destroy
    // the count would not fall.
    while (holder.ChildCount() > 0)
        DestroyImmediate(holder.Child(holder.ChildCount() - 1));
    allButtons.clear();
    zones_.clear();

    if (RectTransform* view = content->ParentRect()) {
        // Zones are laid out in units of refWidth, so a viewport 1080 wide with refWidth 540 gives
        // a scale of 2. Positions and heights below stay unscaled.
        const float scale = refWidth > 0 ? view->Rect().width / refWidth : 1.0f;
        holder.SetLocalScale({scale, scale, 1});
    }

    AppController* controller = app.Get();
    const std::int32_t level = controller ? controller->GetPlayerLevel() : 0;
    const MetaDef* meta = controller ? controller->metaDef.Get() : nullptr;
    float y = 0;
    if (meta && !meta->mapZones.empty()) {
        const auto& defs = meta->mapZones;
        // Widened to 64 bits so that the sum can't overflow. With level 7, levelsAfter 3 and zones
        // of 5 levels, lastShown is 10: zones start at 0, 5 and 10, and the extra one after the
        // loop at 15.
        const std::int64_t lastShown = static_cast<std::int64_t>(level) + levelsAfter;
        std::size_t zone = 0;
        std::int64_t start = 0;
        while (start <= lastShown) {
            CreateZone(defs[zone], static_cast<std::int32_t>(start), y);
            // A zone counts at least one level, so the walk always ends.
            start += std::max(defs[zone].levelCount, 1);
            zone = (zone + 1) % defs.size();
        }
        // The next zone peeks out above the top edge, under the top clouds.
        float above = y;
        // Given a copy of y, so this zone's height doesn't count towards the scrollable height set
        // below. It still joins zones_ and gets its buttons.
        CreateZone(defs[zone], static_cast<std::int32_t>(start), above);
    }
    content->SetSizeWithCurrentAnchors(1, y + marginTop);

    // Compared before lastLevel is updated further down, so the change is animated by one Refresh
    // and not repeated by the next.
    const bool transition = level != lastLevel;
    const std::vector<Ref<UISagaMapZone>> built = zones_;
    if (const SceneObject* prefab = buttonPrefab.Get()) {
        for (const Ref<UISagaMapZone>& ref : built) {
            UISagaMapZone* zone = ref.Get();
            if (!zone)
                continue;
            for (std::int32_t n = 0; n < zone->Def().levelCount; ++n)
                if (UISagaMapButton* button =
                        zone->CreateButton(controller, *prefab, n, transition, *content))
                    allButtons.emplace_back(button);
        }
    }
    CreateClouds();
    lastLevel = level;
    GotoToButton(level);
}

// Uses y as a running cursor: the zone is placed at y, which then grows by its height, so heights
// of 800 and 600 give positions 0 and 800 and leave y at 1400. Without a template y stays put,
// though the caller still counts the zone's levels. A copy lacking UISagaMapZone takes up space
// but gets no buttons.
UISagaMapZone* UISagaMap::CreateZone(const SagaMapZoneDef& def, std::int32_t startLevel, float& y) {
    const SceneObject* prefab = def.prefab.Get();
    if (!prefab) {
        Log::Error("A saga map zone has no template: " + def.prefab.Path(), this);
        return nullptr;
    }
    SceneObject* copy = Copy(*prefab);
    if (!copy)
        return nullptr;
    // Later zones go behind earlier ones.
    copy->SetSiblingIndex(0);
    UISagaMapZone* zone = copy->GetComponent<UISagaMapZone>();
    if (zone) {
        zone->Setup(def, startLevel);
        zones_.emplace_back(zone);
    } else {
        Log::Error("The saga map zone template " + def.prefab.Path() + " has no UISagaMapZone", this);
    }
    if (RectTransform* rect = copy->GetComponent<RectTransform>()) {
        rect->SetAnchoredPosition({0, y});
        y += rect->Rect().height;
    }
    return zone;
}

void UISagaMap::CreateClouds() {
    const SceneObject* prefab = clouds.Get();
    if (!prefab)
        return;
    if (SceneObject* bottom = Copy(*prefab))
        if (RectTransform* rect = bottom->GetComponent<RectTransform>()) {
            // A pivot on the top edge, anchored to the container's bottom, makes these clouds hang
            // below the map; the top copy mirrors this and extends upwards.
            rect->SetPivot({0.5f, 1});
            rect->SetAnchors({0.5f, 0}, {0.5f, 0});
        }
    if (SceneObject* top = Copy(*prefab))
        if (RectTransform* rect = top->GetComponent<RectTransform>()) {
            rect->SetPivot({0.5f, 0});
            rect->SetAnchors({0.5f, 1}, {0.5f, 1});
            rect->SetAnchoredPosition(topCloudsAnchor);
        }
}

// Does nothing when no button has this index, as for a level beyond the zones built.
void UISagaMap::GotoToButton(std::int32_t index) {
    RectTransform* content = container.Get();
    if (!content)
        return;
    UISagaMapButton* target = nullptr;
    for (const Ref<UISagaMapButton>& ref : allButtons)
        if (UISagaMapButton* button = ref.Get(); button && button->LevelIndex() == index) {
            target = button;
            break;
        }
    auto* buttonRect = target ? target->Owner().GetComponent<RectTransform>() : nullptr;
    SceneObject* view = content->Owner().Parent();
    if (!buttonRect || !view)
        return;
    // Bringing the container's layout up to date places the viewport above it too.
    Vec3 containerWorld = SagaMapLayout::WorldPivot(*content);
    // Shifts the container by the gap between the button and the viewport's position: with the
    // viewport at 400 and the button at 1000, it moves down by 600. gotoDeltaY is then added in
    // the container's anchored units, not world units.
    containerWorld.y += view->Position().y - SagaMapLayout::WorldPivot(*buttonRect).y;
    SagaMapLayout::MoveTo(*content, containerWorld);
    content->SetAnchoredPosition(content->AnchoredPosition() + Vec2(0, gotoDeltaY));
    // A flick left over from the last showing would carry the map away from the button.
    if (auto* scroll = view->GetComponent<ScrollRect>())
        scroll->StopMovement();
}

} // namespace sb
