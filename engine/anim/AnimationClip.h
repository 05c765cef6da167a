#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/base/Asset.h"
#include "engine/base/Event.h"

#include <string>
#include <vector>

namespace sb {

// One animated channel: the object (a path of names below the animator's object, empty for its own),
// the component on it (a type name, empty for the object's own properties) and the property, with
// the curve of its value over the clip's time. See AnimationBindings for the property names.
struct AnimationTrack {
    std::string path;
    std::string component;
    std::string property;
    AnimationCurve curve;

    void Reflect(Reflector& r);
};

enum class AnimationEventArgument { NONE, BOOL, INT, FLOAT, STRING };

template <>
const EnumInfo& EnumInfoOf<AnimationEventArgument>();

// A named method called on the animator's object when the clip's time passes `time` (a menu's hide
// animation ends by calling "DisableNow").
struct AnimationEvent {
    float time = 0;
    std::string function;
    AnimationEventArgument argument = AnimationEventArgument::NONE;
    std::int32_t intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;

    void Reflect(Reflector& r);
    MethodArg Argument() const;
};

// Curves over time for the properties of an object tree, and the events on the way. Loaded from JSON
// ({"type": "AnimationClip", "tracks": [...], "events": [...]}).
class AnimationClip : public Asset {
    SB_OBJECT(AnimationClip, Asset)
public:
    float length = 0; // seconds; 0: the time of the last key
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events; // sorted by time once loaded

    void Reflect(Reflector& r) override;
    bool OnLoaded(std::string& error) override;

    float Length() const;
};

} // namespace sb
