#pragma once

#include "engine/base/Reflect.h"

#include <vector>

namespace sb {

// One key of a curve: a value at a time, with the slopes (value per second) it leaves and enters
// with. An infinite slope holds the value until the next key.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    void Reflect(Reflector& r);
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// What a curve does before its first key and after its last one.
enum class CurveWrap { CLAMP, LOOP, PING_PONG };

template <>
const EnumInfo& EnumInfoOf<CurveWrap>();

// A float over time, cubic Hermite between keys, in time order (keys listed out of order are sorted
// for the evaluation).
struct AnimationCurve {
    std::vector<Keyframe> keys;
    CurveWrap preWrapMode = CurveWrap::CLAMP;
    CurveWrap postWrapMode = CurveWrap::CLAMP;

    void Reflect(Reflector& r);

    // 0 for a curve without keys; the key's value for a single key.
    float Evaluate(float time) const;
    // Inserts a key in time order; a key already at that time is replaced. Returns its index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    void SortKeys();
    std::size_t Length() const { return keys.size(); }
    float Duration() const { return keys.empty() ? 0.0f : keys.back().time - keys.front().time; }

    // A straight line between two points.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both ends: starts and stops smoothly.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
};

} // namespace sb
