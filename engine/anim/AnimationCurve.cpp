/*
 * Evaluates a curve at a given time, and builds or edits its keys. Evaluate brings a time outside
 * the keys back into their range with Wrap, finds the two keys around it and lets Segment
 * interpolate between them. That search needs keys in time order, so an unsorted curve is
 * evaluated through a sorted copy, made again at each call.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace sb {

template <>
const EnumInfo& EnumInfoOf<CurveWrap>() {
    static const EnumInfo info{"CurveWrap", {{"CLAMP", 0}, {"LOOP", 1}, {"PING_PONG", 2}}};
    return info;
}

void Keyframe::Reflect(Reflector& r) {
    r.Field("time", time);
    r.Field("value", value);
    r.Field("inTangent", inTangent);
    r.Field("outTangent", outTangent);
}

void AnimationCurve::Reflect(Reflector& r) {
    r.Field("keys", keys);
    r.Field("preWrapMode", preWrapMode);
    r.Field("postWrapMode", postWrapMode);
}

namespace {

// Folds a time into the range from start to end. With keys from 1 to 3, time 3.5 becomes 1.5 under
// LOOP and 2.5 under PING_PONG, whose period is twice the span because it runs there and back.
float Wrap(float time, float start, float end, CurveWrap mode) {
    const float span = end - start;
    if (span <= 0 || mode == CurveWrap::CLAMP)
        return std::clamp(time, start, end);
    float offset = std::fmod(time - start, mode == CurveWrap::LOOP ? span : 2 * span);
    // fmod keeps the sign of its first argument, so a time before start needs one period added.
    if (offset < 0)
        offset += mode == CurveWrap::LOOP ? span : 2 * span;
    if (mode == CurveWrap::PING_PONG && offset > span)
        offset = 2 * span - offset;
    return start + offset;
}

float Segment(const Keyframe& a, const Keyframe& b, float time) {
    const float dt = b.time - a.time;
    if (dt <= 0)
        return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent))
        return a.value; // stepped
    // The tangents are per second while s runs from 0 to 1, hence the factor dt on them. Flat keys
    // of 0 at time 0 and 10 at time 2 give 1.5625 at time 0.5.
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty())
        return 0;
    const auto byTime = [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; };
    if (!std::is_sorted(keys.begin(), keys.end(), byTime)) {
        // Hand-written content may list keys out of order; they mean the same curve.
        AnimationCurve sorted = *this;
        sorted.SortKeys();
        return sorted.Evaluate(time);
    }
    if (keys.size() == 1 || !std::isfinite(time))
        return keys.front().value;
    const float start = keys.front().time;
    const float end = keys.back().time;
    if (time < start)
        time = Wrap(time, start, end, preWrapMode);
    else if (time > end)
        time = Wrap(time, start, end, postWrapMode);
    // After these two returns the time lies strictly between the first and last key, so the search
    // finds a key that has one before it.
    if (time <= start)
        return keys.front().value;
    if (time >= end)
        return keys.back().value;
    // The first key after `time`; the segment runs from the one before it.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    return Segment(*(next - 1), *next, time);
}

// The binary search assumes sorted keys. Adding a key at 1 between keys at 0 and 2 returns 1, and
// the indices of later keys move up by one.
int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == key.time)
        *at = key;
    else
        at = keys.insert(at, key);
    return static_cast<int>(at - keys.begin());
}

// Stable, so keys sharing a time keep their order, which decides the direction of a jump there.
void AnimationCurve::SortKeys() {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    AnimationCurve c;
    if (timeStart == timeEnd) {
        c.keys = {{timeStart, valueStart, 0, 0}};
        return c;
    }
    // With both tangents equal to this slope the cubic reduces to a straight line. From (0, 0) to
    // (2, 10) it is 5.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    c.keys = {{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}};
    return c;
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    AnimationCurve c;
    if (timeStart == timeEnd) {
        c.keys = {{timeStart, valueStart, 0, 0}};
        return c;
    }
    c.keys = {{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}};
    return c;
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    AnimationCurve c;
    c.keys = {{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}};
    return c;
}

} // namespace sb
