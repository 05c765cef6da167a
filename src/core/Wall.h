#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace sb {

// A wall of a section or a boss: the ambiance draws it with its wall material.
class Wall : public Component {
    SB_OBJECT(Wall, Component)
public:
    Ref<MeshRenderer> mainRenderer;

    void Reflect(Reflector& r) override;

    // The boss is beaten: the intact look goes, its pieces stay.
    void HideMain();
};

} // namespace sb
