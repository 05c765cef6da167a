#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <vector>

namespace sb {

// Flies a pickup between waypoints drawn at random, bobbing up and down and turning towards where
// it goes.
class MovingPickup : public Component {
    SB_OBJECT(MovingPickup, Component)
public:
    float targetReachMaxDist = 0.5f;
    float maxSpeed = 5;
    float smoothTime = 1;
    float ySinusFreq = 0;  // radians per second
    float ySinusAmple = 0; // height of the bob
    float maxDegreRotationPerSec = 90;
    std::vector<Vec3> positions; // world waypoints, at least two

    void Reflect(Reflector& r) override;

    Vec3 CurrentTarget() const { return currentTarget_; }
    Vec3 CurrentNominalPos() const { return currentNominalPos_; }

protected:
    void Start() override;
    void Update() override;

private:
    void ChooseNextTarget();

    Vec3 currentTarget_{0, 0, 0};
    Vec3 currentNominalPos_{0, 0, 0};
    Vec3 currentVelocity_{0, 0, 0};
    bool ready_ = false;
};

} // namespace sb
