#pragma once

#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"

namespace sb {

// One piece of a breakable target: kept still inside it until released, then falls and shrinks away.
class BrokenElem : public Component {
    SB_OBJECT(BrokenElem, Component)
public:
    bool startVisible = true;    // false hides the piece until it is released
    bool removeCollider = false; // a released piece falls through everything

    void Reflect(Reflector& r) override;

    void OnStart();
    // Shows the piece, lets it fall, and shrinks it away over two seconds.
    void Activate();
    bool Activated() const { return activated_; }
    RigidBody* Body() const { return body_.Get(); }

protected:
    void Awake() override;

private:
    Routine Shrink();

    Ref<RigidBody> body_;
    bool activated_ = false;
};

// Seconds a dead target or a released piece takes to shrink away.
inline constexpr float kShrinkDuration = 2.0f;

} // namespace sb
