/*
 * Gives the reflection system the names of the physics enums and registers the concrete physics
 * components. The numbers in each table follow the order of the enumerators in the header, so
 * reordering or extending an enum means changing its table too.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/base/Types.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace sb {

template <>
const EnumInfo& EnumInfoOf<ForceMode>() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const EnumInfo info{"ForceMode",
                               {{"FORCE", 0}, {"ACCELERATION", 1}, {"IMPULSE", 2}, {"VELOCITY_CHANGE", 3}}};
    return info;
}

template <>
const EnumInfo& EnumInfoOf<CollisionDetectionMode>() {
    static const EnumInfo info{"CollisionDetectionMode",
                               {{"DISCRETE", 0}, {"CONTINUOUS", 1}, {"CONTINUOUS_SPECULATIVE", 2}}};
    return info;
}

template <>
const EnumInfo& EnumInfoOf<CapsuleAxis>() {
    static const EnumInfo info{"CapsuleAxis", {{"X", 0}, {"Y", 1}, {"Z", 2}}};
    return info;
}

template <>
const EnumInfo& EnumInfoOf<QueryTriggers>() {
    static const EnumInfo info{"QueryTriggers", {{"COLLIDE", 0}, {"IGNORE", 1}}};
    return info;
}

void RegisterPhysicsTypes() {
    // Collider is abstract and not listed; a new concrete collider needs its own line here.
    Types::Register<RigidBody>();
    Types::Register<BoxCollider>();
    Types::Register<SphereCollider>();
    Types::Register<CapsuleCollider>();
    Types::Register<MeshCollider>();
}

} // namespace sb
