/*
 * Checks a clip as it loads and puts it in the order playback relies on. OnLoaded stops at the
 * first problem and names the faulty entry, then leaves keys and events sorted by time. Length
 * reads the end of each curve on that basis, and Argument turns an event's stored fields into the
 * one value handed to the called method.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/anim/AnimationBindings.h"
#include "engine/scene/SceneObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sb {

template <>
const EnumInfo& EnumInfoOf<AnimationEventArgument>() {
    static const EnumInfo info{"AnimationEventArgument",
                               {{"NONE", 0}, {"BOOL", 1}, {"INT", 2}, {"FLOAT", 3}, {"STRING", 4}}};
    return info;
}

void AnimationTrack::Reflect(Reflector& r) {
    r.Field("path", path);
    r.Field("component", component);
    r.Field("property", property);
    r.Field("curve", curve);
}

void AnimationEvent::Reflect(Reflector& r) {
    r.Field("time", time);
    r.Field("function", function);
    r.Field("argument", argument);
    r.Field("intArgument", intArgument);
    r.Field("floatArgument", floatArgument);
    r.Field("stringArgument", stringArgument);
}

// The kind picks which field counts and the others are ignored. BOOL has no field of its own and
// reads intArgument, so 2 gives true.
MethodArg AnimationEvent::Argument() const {
    switch (argument) {
    case AnimationEventArgument::BOOL:
        return intArgument != 0;
    case AnimationEventArgument::INT:
        return static_cast<std::int64_t>(intArgument);
    case AnimationEventArgument::FLOAT:
        return static_cast<double>(floatArgument);
    case AnimationEventArgument::STRING:
        return stringArgument;
    case AnimationEventArgument::NONE:
        break;
    }
    return {};
}

void AnimationClip::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("length", length);
    r.Field("loop", loop);
    r.Field("tracks", tracks);
    r.Field("events", events);
}

bool AnimationClip::OnLoaded(std::string& error) {
    if (!std::isfinite(length) || length < 0) {
        error = "length must be a number not below 0";
        return false;
    }
    // Find in the loop below can see a property once it is registered, so this comes first.
    AnimationBindings::RegisterBuiltIns();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        AnimationTrack& t = tracks[i];
        std::string base;
        int channel = -1;
        if (!AnimationBindings::ParseProperty(t.property, base, channel)) {
            error = fmt::format("tracks/{}: '{}' is not a property name", i, t.property);
            return false;
        }
        if (t.component.empty()) {
            // The object's own properties are known now; a component's are checked when bound.
            const AnimatedProperty* p = AnimationBindings::Find(SceneObject::StaticType(), base);
            if (!p) {
                error = fmt::format("tracks/{}: a scene object has no property '{}' (localPosition, "
                                    "localRotation, localScale, active)",
                                    i, base);
                return false;
            }
            // Channels count from 0: on a property with three, ".w" gives 3 and is refused, while
            // -1, no suffix, passes.
            if (channel >= p->channels) {
                error = fmt::format("tracks/{}: '{}' has no channel {}", i, t.property, channel);
                return false;
            }
        }
        if (t.curve.keys.empty()) {
            error = fmt::format("tracks/{}: the curve has no keys", i);
            return false;
        }
        // Length takes the last key as the latest, which holds after this sort.
        t.curve.SortKeys();
    }
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].function.empty() || !std::isfinite(events[i].time) || events[i].time < 0) {
            error = fmt::format("events/{}: an event needs a function and a time not below 0", i);
            return false;
        }
    // Stable, so events at the same time keep the order they were listed in.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return true;
}

// A set length wins even when keys or events run past it. With length 0, curves ending at 1.5 and
// 2 and an event at 2.5 give 2.5. The result can be 0, so a caller must check before dividing by
// it.
float AnimationClip::Length() const {
    if (length > 0)
        return length;
    float end = 0;
    for (const AnimationTrack& t : tracks)
        if (!t.curve.keys.empty())
            end = std::max(end, t.curve.keys.back().time);
    for (const AnimationEvent& e : events)
        end = std::max(end, e.time);
    return end;
}

} // namespace sb
