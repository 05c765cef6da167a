#pragma once

// The simulation's fixed tuning. The physics benchmark gives its plain-Bullet baseline the same
// values, so that the two measure the same work.
namespace sb::PhysicsSettings {

// A body counts as resting while it moves slower than these; it sleeps once it and every body it
// touches have rested for kTimeToSleep seconds. Low enough that a slow slide or roll keeps going
// (a rolling ball also turns, which keeps it awake), high enough that the solver's jitter at the
// top of a ten-box tower does not keep the tower awake for ever.
inline constexpr float kLinearSleep = 0.15f; // metres per second
inline constexpr float kAngularSleep = 0.2f; // radians per second
inline constexpr float kTimeToSleep = 1.0f;  // seconds

// Ten-box towers stand still with twenty passes and creep with ten.
inline constexpr int kSolverIterations = 20;
// Deep overlaps are pushed apart without adding speed (Bullet's split impulse), so bodies that
// start inside each other separate instead of flying off.
inline constexpr bool kSplitImpulse = true;
inline constexpr float kSplitImpulsePenetration = -0.04f;

} // namespace sb::PhysicsSettings
