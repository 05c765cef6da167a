#include "src/game/TimedToggle.h"

namespace sb {

void TimedToggle::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("target", target);
    r.Field("interval", interval);
    r.Field("unscaled", unscaled);
    r.Field("onToggled", onToggled);
    r.State("toggleCount", toggleCount_);
}

void TimedToggle::OnEnable() {
    blink_ = StartRoutine(Blink());
}

// A disabled component keeps its routines; this one must not blink twice after a re-enable.
void TimedToggle::OnDisable() {
    StopRoutine(blink_);
}

void TimedToggle::Toggle() {
    SceneObject* t = target.Get();
    if (!t)
        return;
    t->SetActive(!t->ActiveSelf());
    ++toggleCount_;
    onToggled.Invoke(t->ActiveSelf());
}

Routine TimedToggle::Blink() {
    // A non-positive interval would spin forever within one frame.
    if (interval <= 0)
        co_return;
    while (true) {
        if (unscaled)
            co_await WaitForSecondsRealtime{interval};
        else
            co_await WaitForSeconds{interval};
        Toggle();
    }
}

} // namespace sb
