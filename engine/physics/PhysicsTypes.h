#pragma once

#include "engine/base/Reflect.h"

namespace sb {

// How a push given to a body is read: FORCE and ACCELERATION act over the next physics step,
// IMPULSE and VELOCITY_CHANGE change the velocity at once. ACCELERATION and VELOCITY_CHANGE ignore
// the body's mass.
enum class ForceMode { FORCE, ACCELERATION, IMPULSE, VELOCITY_CHANGE };

// DISCRETE tests overlaps at the end of each step, so a fast small body can pass through a thin
// wall; both continuous modes sweep the body along its motion and stop it at the first surface.
enum class CollisionDetectionMode { DISCRETE, CONTINUOUS, CONTINUOUS_SPECULATIVE };

// The local axis a capsule's length runs along.
enum class CapsuleAxis { X, Y, Z };

// Whether a query reports trigger volumes.
enum class QueryTriggers { COLLIDE, IGNORE };

template <>
const EnumInfo& EnumInfoOf<ForceMode>();
template <>
const EnumInfo& EnumInfoOf<CollisionDetectionMode>();
template <>
const EnumInfo& EnumInfoOf<CapsuleAxis>();
template <>
const EnumInfo& EnumInfoOf<QueryTriggers>();

// Registers the physics components so content can name them.
void RegisterPhysicsTypes();

} // namespace sb
