#pragma once

#include "engine/scene/Component.h"

#include <cstdint>
#include <string>

namespace sb {

class SceneObject;

// Billboard: every frame its object takes the main camera's world rotation.
class FacingCamera : public Component {
    SB_OBJECT(FacingCamera, Component)
protected:
    void Update() override;
};

// Gives the mesh renderer on its object a sorting layer and order, when created and whenever they change.
class SortingLayer : public Component {
    SB_OBJECT(SortingLayer, Component)
public:
    void Reflect(Reflector& r) override;

    const std::string& SortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name);
    std::int32_t SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(std::int32_t order);
    void Apply();

protected:
    void Awake() override;

private:
    std::string sortingLayerName_ = "Default";
    std::int32_t sortingOrder_ = 0;
};

// Moves its object to the midpoint of two others.
class PlaceBetween : public Component {
    SB_OBJECT(PlaceBetween, Component)
public:
    Ref<SceneObject> obj1;
    Ref<SceneObject> obj2;

    void Reflect(Reflector& r) override;
    void Place();
};

// Deactivates its own object on its first frame (objects that are authored visible but start hidden).
class DisableOnStart : public Component {
    SB_OBJECT(DisableOnStart, Component)
protected:
    void Start() override;
};

} // namespace sb
