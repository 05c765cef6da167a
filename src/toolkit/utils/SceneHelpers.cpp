/*
 * Small components that each adjust their own object: its rotation, its renderer's sorting, its
 * position or its active state. They share no state and work independently of each other.
 */
#include "src/toolkit/utils/SceneHelpers.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace sb {

void FacingCamera::Update() {
    if (Scene* scene = GetScene(); Camera* camera = scene ? Camera::Main(*scene) : nullptr)
        Owner().SetRotation(camera->Owner().Rotation());
}

void SortingLayer::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("SortingLayerName", sortingLayerName_);
    r.Field("SortingOrder", sortingOrder_);
}

void SortingLayer::SetSortingLayerName(std::string name) {
    sortingLayerName_ = std::move(name);
    Apply();
}

void SortingLayer::SetSortingOrder(std::int32_t order) {
    sortingOrder_ = order;
    Apply();
}

// Without a MeshRenderer on the object the values are only stored; call this again once a renderer
// has been added.
void SortingLayer::Apply() {
    if (auto* renderer = Owner().GetComponent<MeshRenderer>()) {
        renderer->sortingLayerName = sortingLayerName_;
        renderer->sortingOrder = sortingOrder_;
    }
}

void SortingLayer::Awake() {
    Apply();
}

void PlaceBetween::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("obj1", obj1);
    r.Field("obj2", obj2);
}

void PlaceBetween::Place() {
    // With obj1 at x = 2 and obj2 at x = 6 the object lands at x = 4; if either is missing it
    // stays put.
    if (obj1 && obj2)
        Owner().SetPosition((obj1->Position() + obj2->Position()) * 0.5f);
}

void DisableOnStart::Start() {
    Owner().SetActive(false);
}

} // namespace sb
