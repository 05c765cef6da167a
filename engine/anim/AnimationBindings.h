#pragma once

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Reflect.h"

#include <string>
#include <string_view>

namespace sb {

// What a binding remembers between evaluations (rotations keep the Euler angles they were given, so
// animating one axis does not flip the others).
struct PropertyMemo {
    float values[4] = {0, 0, 0, 0};
    Quat written{1, 0, 0, 0};
    bool valid = false;
};

// A property an animation can drive on an object or component: one to four float channels.
struct AnimatedProperty {
    int channels = 1;
    bool discrete = false; // switched, never blended (active flags, integers, booleans)
    void (*get)(Object& target, float* out, PropertyMemo& memo) = nullptr;
    void (*set)(Object& target, const float* values, PropertyMemo& memo) = nullptr;
    // Once, when an animator binds to the target (a renderer takes a material of its own, say).
    void (*prepare)(Object& target) = nullptr;
};

// The properties animations can name. The scene object's own are "localPosition", "localRotation"
// (Euler degrees), "localScale" and "active"; other modules register their components' own (rendering
// registers a mesh renderer's colour as "color"). Any other reflected
// field of a component (a float, integer, boolean, vector or colour) can be animated by its field
// name. A channel is picked with a suffix: ".x" ".y" ".z" ".w" or ".r" ".g" ".b" ".a"; "alpha" is
// "color.a".
namespace AnimationBindings {

void Register(const TypeInfo& type, std::string property, AnimatedProperty access);
// Looks on the type, then on its bases.
const AnimatedProperty* Find(const TypeInfo& type, std::string_view property);
// Splits "localPosition.y" into ("localPosition", 1); channel -1 means every channel.
bool ParseProperty(std::string_view text, std::string& base, int& channel);
// The engine's own properties above. Idempotent; the animator calls it.
void RegisterBuiltIns();

// A reflected field of the object that animations can write, and its channel count; false when it
// has none of that name or of an animatable kind. Its channels are read and written with
// ReadChannels and WriteChannels.
bool FindField(Object& target, std::string_view name, void*& field, const FieldType*& type, int& channels,
               bool& discrete);

} // namespace AnimationBindings
} // namespace sb
