#include "engine/anim/SmoothDamp.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace sb::math {

namespace {

float Dot(float a, float b) {
    return a * b;
}
float Dot(const Vec2& a, const Vec2& b) {
    return glm::dot(a, b);
}
float Dot(const Vec3& a, const Vec3& b) {
    return glm::dot(a, b);
}

float Length1(const float& v) {
    return std::fabs(v);
}
float Length2(const Vec2& v) {
    return glm::length(v);
}
float Length3(const Vec3& v) {
    return glm::length(v);
}

// The critically damped spring, integrated exactly enough with a rational approximation of exp(-x)
// (Game Programming Gems 4, "Critically Damped Ease-In/Ease-Out Smoothing").
template <class V>
V Damp(const V& current, V target, V& velocity, float smoothTime, float deltaTime, float maxSpeed,
       float (*length)(const V&)) {
    // Also catches NaN. velocity is left as it was, so a step of no length does not lose the
    // motion.
    if (!(deltaTime > 0))
        return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // With smoothTime 0.5 and deltaTime 0.1, x is 0.4 and decay about 0.670.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const V goal = target;
    V change = current - target;
    // The speed cap shortens the distance the spring sees: maxSpeed 10 and smoothTime 0.5 limit it
    // to 5. An infinite cap skips this.
    const float maxChange = maxSpeed * smoothTime;
    const float distance = length(change);
    if (std::isfinite(maxChange) && distance > maxChange && distance > 0)
        change = change * (maxChange / distance);
    target = current - change;
    const V temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;
    // Never pass the goal: land on it and stop.
    const V toGoal = goal - current;
    const V past = output - goal;
    // A positive product means output lies beyond the goal as seen from current. The test uses
    // goal because the cap may have pulled target closer.
    if (Dot(toGoal, past) > 0) {
        output = goal;
        velocity = V(0);
    }
    return output;
}

} // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    return Damp<float>(current, target, velocity, smoothTime, deltaTime, maxSpeed, &Length1);
}

Vec2 SmoothDamp(const Vec2& current, const Vec2& target, Vec2& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    return Damp<Vec2>(current, target, velocity, smoothTime, deltaTime, maxSpeed, &Length2);
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    return Damp<Vec3>(current, target, velocity, smoothTime, deltaTime, maxSpeed, &Length3);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    // From 350 to 10 the difference of -340 becomes +20, so the target is 370. The result is not
    // wrapped back into 0..360.
    float delta = std::fmod(target - current, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    else if (delta < -180.0f)
        delta += 360.0f;
    return SmoothDamp(current, current + delta, velocity, smoothTime, deltaTime, maxSpeed);
}

} // namespace sb::math
