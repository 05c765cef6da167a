#pragma once

#include "engine/anim/Animator.h"
#include "engine/base/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "src/core/CoreDef.h"

#include <cstdint>

namespace sb {

class TargetsGroup;

// A coin thrown out when a currency section is cleared: decoration, never collected one by one.
class Currency : public Component {
    SB_OBJECT(Currency, Component)
public:
    Ref<RigidBody> body;

    // The launch, as an instant change of velocity.
    void Spawn(const Vec3& direction, float speed);

    void Reflect(Reflector& r) override;
};

// Placed in a section that pays currency: throws the coins of the amount won.
class CurrencySpawner : public Component {
    SB_OBJECT(CurrencySpawner, Component)
public:
    float minSpeed = 4;
    float maxSpeed = 8;
    float initDelay = 0;
    float spawnDelay = 0.05f;
    // Half-ranges of each coin's random offset and of the random turn of the spawner's forward.
    Vec3 randomDeltaMax{0, 0, 0};
    Vec3 randomAddRotMax{0, 0, 0};

    void Spawn(const AssetRef<CoreDef>& coreDef, std::int32_t count);
    Routine SpawnRoutine(AssetRef<CoreDef> def, std::int32_t count);

    void Reflect(Reflector& r) override;
};

// A chest inside a target group that opens (trigger "Open") once its group has ended.
class CurrencyChest : public Component {
    SB_OBJECT(CurrencyChest, Component)
public:
    Ref<TargetsGroup> group;
    Ref<Animator> animator;

    bool Opened() const { return opened; }

    void Reflect(Reflector& r) override;

protected:
    void Start() override;
    void Update() override;

private:
    bool opened = false;
};

} // namespace sb
