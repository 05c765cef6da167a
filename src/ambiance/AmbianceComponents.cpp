/*
 * Puts the materials of the current ambiance on the renderers of scene objects. The cannon,
 * ground, horizon and special-colour components do so once, in Start. The ball component does it
 * again at each set-up, because a pooled ball can change between normal and extra. Without an
 * AmbianceController or a material to give, a renderer keeps what it had.
 */
#include "src/ambiance/AmbianceComponents.h"

#include "engine/scene/SceneObject.h"
#include "src/ambiance/AmbianceController.h"

namespace sb {

namespace {

void Bind(Component& c, const std::shared_ptr<Material>& material) {
    if (!material)
        return;
    if (MeshRenderer* r = c.GetComponent<MeshRenderer>())
        r->SetSharedMaterial(material);
}

} // namespace

void AmbianceBallMat::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("extra", extra);
}

void AmbianceBallMat::Awake() {
    renderer_ = Ref<MeshRenderer>(GetComponent<MeshRenderer>());
    // A pooled ball is set up again before each throw; the first set-up came before this Awake.
    if (ThrownObject* ball = GetComponentInParent<ThrownObject>(true)) {
        // The listener holds a Ref and checks it at each call, because the ball's event can fire
        // after this component is gone.
        Ref<AmbianceBallMat> self(this);
        ball->onSetup.AddListener([self](bool isExtra) {
            if (AmbianceBallMat* mat = self.Get())
                mat->SetExtra(isExtra);
        });
        if (ball->Extra())
            SetExtra(*ball->Extra());
    }
}

// Also covers a ball that had no set-up by the time of Awake, which applied no material to it.
void AmbianceBallMat::Start() {
    Apply();
}

void AmbianceBallMat::SetExtra(bool isExtra) {
    extra = isExtra;
    Apply();
}

void AmbianceBallMat::Apply() {
    // Set up while the ball is still inactive, before this component was created.
    if (!renderer_)
        renderer_ = Ref<MeshRenderer>(GetComponent<MeshRenderer>());
    const AmbianceController* ambiance = AmbianceController::Instance();
    MeshRenderer* r = renderer_.Get();
    if (!ambiance || !r)
        return;
    const auto& material = extra ? ambiance->ExtraBallMat() : ambiance->BallMat();
    if (material)
        r->SetSharedMaterial(material);
}

void AmbianceCannon::Start() {
    if (const AmbianceController* ambiance = AmbianceController::Instance())
        Bind(*this, ambiance->CannonMatRef());
}

void AmbianceGround::Start() {
    if (const AmbianceController* ambiance = AmbianceController::Instance())
        Bind(*this, ambiance->GroundMat());
}

void AmbianceHorizon::Start() {
    if (const AmbianceController* ambiance = AmbianceController::Instance())
        Bind(*this, ambiance->HorizonMat());
}

void AmbianceSpecialColor::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("id", id);
}

void AmbianceSpecialColor::Start() {
    const AmbianceController* ambiance = AmbianceController::Instance();
    MeshRenderer* r = GetComponent<MeshRenderer>();
    if (!ambiance || !r)
        return;
    // A missing controller or renderer has already returned quietly, so the error is logged only
    // for an id that yields no material.
    if (auto material = ambiance->GetSpecialMat(id))
        r->SetSharedMaterial(material);
    else
        Log::Error("AmbianceSpecialColor failed to find special material id " + id, this);
}

} // namespace sb
