#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "src/core/ThrownObject.h"

#include <string>

namespace sb {

// The themed components bind their renderer to one of the ambiance controller's shared materials
// on their first frame, so objects created later pick up the current look.

// A ball: the normal or the extra-ball material.
class AmbianceBallMat : public Component {
    SB_OBJECT(AmbianceBallMat, Component)
public:
    bool extra = false;

    void Reflect(Reflector& r) override;
    void SetExtra(bool isExtra);

protected:
    void Awake() override;
    void Start() override;

private:
    void Apply();
    Ref<MeshRenderer> renderer_;
};

class AmbianceCannon : public Component {
    SB_OBJECT(AmbianceCannon, Component)
protected:
    void Start() override;
};

class AmbianceGround : public Component {
    SB_OBJECT(AmbianceGround, Component)
protected:
    void Start() override;
};

class AmbianceHorizon : public Component {
    SB_OBJECT(AmbianceHorizon, Component)
protected:
    void Start() override;
};

// Decor with a colour of its own in each ambiance, under an id.
class AmbianceSpecialColor : public Component {
    SB_OBJECT(AmbianceSpecialColor, Component)
public:
    std::string id;

    void Reflect(Reflector& r) override;

protected:
    void Start() override;
};

} // namespace sb
