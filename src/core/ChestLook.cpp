/*
 * Opens a chest when the HitTarget on the same object dies: Awake subscribes to its death, Open
 * records the time and throws the coins, and Update then swings the lid and flies the coins until
 * they expire. The opening time drives the lid, while each coin carries its own age and velocity.
 */
#include "src/core/ChestLook.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "src/core/HitTarget.h"

#include <algorithm>
#include <cmath>

namespace sb {

void ChestLook::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("lid", lid);
    r.Field("openAngle", openAngle);
    r.Field("openSeconds", openSeconds);
    r.Field("coinCount", coinCount);
    r.Field("coinMesh", coinMesh);
    r.Field("coinMaterial", coinMaterial);
    r.Field("coinSize", coinSize);
    r.Field("coinSpeed", coinSpeed);
    r.Field("coinSeconds", coinSeconds);
}

void ChestLook::Awake() {
    if (HitTarget* t = GetComponent<HitTarget>()) {
        target_ = Ref<HitTarget>(t);
        deathListener_ = t->onDeath.AddListener([this] { Open(); });
    }
}

void ChestLook::OnDestroy() {
    // The target may already be gone, so it is read through the reference before the listener is
    // removed.
    if (HitTarget* t = target_.Get())
        t->onDeath.RemoveListener(deathListener_);
    // Coins are created under the chest's parent, so they would not go with the chest and are
    // destroyed here.
    for (Coin& c : coins_)
        if (SceneObject* o = c.object.Get())
            Destroy(o);
    coins_.clear();
}

void ChestLook::Open() {
    // A second call would restart the lid and throw another set of coins.
    if (Opened())
        return;
    // Set before the early return below, so a chest with no coins still opens its lid.
    openedAt_ = Time().Time();
    Scene* scene = GetScene();
    if (!scene || coinCount <= 0)
        return;
    // The coins leave from the chest's top and fly on their own, so they outlive its shrinking.
    SceneObject& chest = Owner();
    const Vec3 top = chest.TransformPoint({0, 0.5f, 0});
    const Vec3 up = glm::normalize(chest.TransformDirection({0, 1, 0}));
    for (std::int32_t i = 0; i < coinCount; ++i) {
        const float a = static_cast<float>(i) * 2.39996f; // the golden angle spreads them round
        // Cycles the outward lean through 0.35, 0.475 and 0.6, so neighbouring coins rise at
        // different steepness.
        const float lean = 0.35f + 0.25f * static_cast<float>(i % 3) / 2.0f;
        const Vec3 dir = glm::normalize(up + Vec3{std::cos(a) * lean, 0, std::sin(a) * lean});
        SceneObject* coin = scene->CreateObject("ChestCoin", chest.Parent());
        coin->SetPosition(top);
        coin->SetLocalScale({coinSize, coinSize * 0.12f, coinSize});
        coin->SetLocalEulerAngles({90, 0, 0});
        auto* r = coin->AddComponent<MeshRenderer>();
        if (coinMesh)
            r->SetMesh(coinMesh.Shared());
        else
            r->SetMesh(Mesh::Primitive(PrimitiveType::CYLINDER));
        r->SetSharedMaterial(coinMaterial);
        r->castShadows = false;
        // Launch speed runs from 0.8 to 1.0 of coinSpeed in five steps and spin from 540 to 810
        // degrees a second in four, which keeps the coins out of step.
        coins_.push_back({Ref<SceneObject>(coin),
                          dir * coinSpeed * (0.8f + 0.05f * static_cast<float>(i % 5)),
                          540.0f + 90.0f * static_cast<float>(i % 4), 0});
    }
}

void ChestLook::Update() {
    if (!Opened())
        return;
    const float since = static_cast<float>(Time().Time() - openedAt_);
    if (SceneObject* l = lid.Get()) {
        // Flung open past its stop, then settling back a little.
        const float t = std::clamp(since / std::max(openSeconds, 1e-3f), 0.0f, 1.0f);
        const float overshoot = 1.0f + 0.12f * std::sin(t * math::Pi);
        l->SetLocalEulerAngles({openAngle * t * overshoot, 0, 0});
    }
    const float dt = Time().DeltaTime();
    for (Coin& c : coins_) {
        SceneObject* o = c.object.Get();
        if (!o)
            continue;
        c.age += dt;
        if (c.age >= coinSeconds) {
            Destroy(o);
            continue;
        }
        // Velocity changes before position, so gravity already acts on a coin's first step.
        c.velocity.y -= 9.81f * dt;
        o->SetPosition(o->Position() + c.velocity * dt);
        o->SetLocalEulerAngles({90, c.spin * c.age, 0});
    }
    // Erasing waits until the loop is over so its iteration stays valid; the age test drops coins
    // destroyed just above, whatever their reference still reads.
    std::erase_if(coins_, [this](const Coin& c) { return !c.object.Get() || c.age >= coinSeconds; });
}

} // namespace sb
