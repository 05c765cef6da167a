#include "src/toolkit/utils/UIUtils.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace sb {

namespace {
UIUtils::Raycaster& CurrentRaycaster() {
    static UIUtils::Raycaster raycaster;
    return raycaster;
}
std::vector<const TypeInfo*>& ButtonTypes() {
    static std::vector<const TypeInfo*> types;
    return types;
}

bool Blocks(const SceneObject& element) {
    for (const auto& c : element.Components()) {
        if (dynamic_cast<const UIInputBlocker*>(c.get()))
            return true;
        for (const TypeInfo* button : ButtonTypes())
            if (c->GetType().IsA(*button))
                return true;
    }
    return false;
}
} // namespace

bool UIUtils::IsInputBlocked(const Vec2& inputPos) {
    if (!CurrentRaycaster())
        return false;
    for (SceneObject* element : CurrentRaycaster()(inputPos))
        if (element && Blocks(*element))
            return true;
    return false;
}

void UIUtils::SetRaycaster(Raycaster raycaster) {
    CurrentRaycaster() = std::move(raycaster);
}

void UIUtils::AddButtonType(const TypeInfo& type) {
    if (std::find(ButtonTypes().begin(), ButtonTypes().end(), &type) == ButtonTypes().end())
        ButtonTypes().push_back(&type);
}

bool UIUtils::HasRaycaster() {
    return static_cast<bool>(CurrentRaycaster());
}

} // namespace sb
