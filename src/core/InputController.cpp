/*
 * Polls the pointer each frame and turns it into aims and throws: a camera ray finds the touched
 * point, and the core controller gives the direction that leads through it. downValid carries the
 * acceptance of a press over to the frames in which it is held. A separate debug component keeps a
 * rectangle under the pointer.
 */
#include "src/core/InputController.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Screen.h"
#include "src/core/CoreController.h"
#include "src/toolkit/utils/UIUtils.h"

namespace sb {

namespace {
// The aim that sends the ball through what the finger is on (CoreController::TouchedPoint).
bool AimThrough(Scene* scene, const CoreController& core, const Vec2& screen, Vec3& dir) {
    Camera* cam = scene ? Camera::Main(*scene) : nullptr;
    // Without a main camera dir is left unwritten, so callers may use it only when this returns
    // true.
    if (!cam)
        return false;
    const Ray ray = cam->ScreenPointToRay(screen);
    dir = core.AimDirThrough(core.TouchedPoint(ray.origin, ray.direction));
    return true;
}
} // namespace

void InputController::Update() {
    CoreController* c = core.Get();
    if (!c)
        return;
    const Input& input = Input::Get();
    const Vec2 pos = input.MousePosition();
    Vec3 dir;
    if (input.GetMouseButtonDown(0) && !UIUtils::IsInputBlocked(pos)) {
        if (AimThrough(GetScene(), *c, pos, dir)) {
            c->Aim(dir);
            c->Throw(dir);
            // Set only by a press that was not blocked and found a camera. The interface is not
            // tested again while the finger is held, so a drag that slides over it keeps steering.
            downValid = true;
        }
    } else if (input.GetMouseButton(0) && downValid) {
        if (AimThrough(GetScene(), *c, pos, dir))
            c->Aim(dir);
    } else if (input.GetMouseButtonUp(0)) {
        downValid = false;
    }
}

void InputController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("core", core);
    r.State("downValid", downValid);
}

void DebugFingerTracking::Update() {
    RectTransform* r = rect.Get();
    if (!r)
        return;
    const Input& input = Input::Get();
    const bool held = input.GetMouseButton(0);
    if (r->Owner().ActiveSelf() != held)
        r->Owner().SetActive(held);
    const int w = Screen::Width(), h = Screen::Height();
    if (!held || w <= 0 || h <= 0)
        return;
    const Vec2 p = input.MousePosition();
    // Equal anchors pin the rectangle to one point given as a share of the screen: a touch at
    // (270, 960) on 1080 by 1920 gives (0.25, 0.5).
    const Vec2 anchor{p.x / static_cast<float>(w), p.y / static_cast<float>(h)};
    r->SetAnchors(anchor, anchor);
}

void DebugFingerTracking::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("rect", rect);
}

} // namespace sb
