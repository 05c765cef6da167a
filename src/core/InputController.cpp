#include "src/core/InputController.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "src/core/CoreController.h"
#include "src/toolkit/utils/UIUtils.h"

namespace sb {

namespace {
bool RayThrough(const Vec2& screen, Vec3& dir) {
    Camera* cam = Camera::Main();
    if (!cam)
        return false;
    dir = cam->ScreenPointToRay(screen).direction;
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
        if (RayThrough(pos, dir)) {
            c->Aim(dir);
            c->Throw(dir);
            downValid = true;
        }
    } else if (input.GetMouseButton(0) && downValid) {
        if (RayThrough(pos, dir))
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

} // namespace sb
