#include "src/core/FireMode.h"

#include "engine/scene/SceneObject.h"

namespace sb {

void FireMode::Awake() {
    animator = Ref<Animator>(GetComponent<Animator>());
    particles.clear();
    for (ParticleSystem* p : Owner().GetComponentsInChildren<ParticleSystem>(true))
        particles.emplace_back(p);
    on_ = true; // so that the first SetOn(false) really switches everything off
    SetOn(false);
}

void FireMode::SetOn(bool on) {
    // Called every frame by the controller: only a change touches the animator and the particles.
    if (on == on_)
        return;
    on_ = on;
    if (animator)
        animator->SetBool("On", on);
    for (const Ref<ParticleSystem>& ref : particles) {
        ParticleSystem* p = ref.Get();
        if (!p)
            continue;
        p->SetEmissionEnabled(on);
        // Systems that do not play on their own start with the first switch on.
        if (on && !p->IsPlaying())
            p->Play();
    }
}

void FireMode::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.State("animator", animator);
    r.State("particles", particles);
    r.State("On", on_);
}

} // namespace sb
