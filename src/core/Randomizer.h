#pragma once

#include "engine/base/Asset.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <vector>

namespace sb {

// The placements a Randomizer chooses from.
class RandomDef : public Asset {
    SB_OBJECT(RandomDef, Asset)
public:
    std::vector<Vec3> possibleRotations; // Euler degrees
    std::vector<Vec3> possiblePositions; // world positions

    void Reflect(Reflector& r) override;
};

// Gives its object one of the def's rotations and positions when created, so a level can look
// different on each play.
class Randomizer : public Component {
    SB_OBJECT(Randomizer, Component)
public:
    AssetRef<RandomDef> def;

    void Reflect(Reflector& r) override;

    void ApplyRandomRotation();
    void ApplyRandomPosition();
    void ApplyRandomAll();

protected:
    void Awake() override;
};

} // namespace sb
