/*
 * Places its object at random from the lists of a def, once in Awake and again whenever one of the
 * public methods is called.
 */
#include "src/core/Randomizer.h"

#include "engine/base/Random.h"
#include "engine/scene/SceneObject.h"

namespace sb {

void RandomDef::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("possibleRotations", possibleRotations);
    r.Field("possiblePositions", possiblePositions);
}

void Randomizer::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("def", def);
}

void Randomizer::Awake() {
    ApplyRandomAll();
}

void Randomizer::ApplyRandomRotation() {
    if (!def || def->possibleRotations.empty())
        return;
    const auto& list = def->possibleRotations;
    Owner().SetRotation(
        math::FromEuler(list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))]));
}

void Randomizer::ApplyRandomPosition() {
    // Without a def or any positions the object stays where it was placed.
    if (!def || def->possiblePositions.empty())
        return;
    const auto& list = def->possiblePositions;
    Owner().SetPosition(list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))]);
}

void Randomizer::ApplyRandomAll() {
    // The two draws are separate, so 3 rotations and 4 positions allow 12 placements.
    ApplyRandomRotation();
    ApplyRandomPosition();
}

} // namespace sb
