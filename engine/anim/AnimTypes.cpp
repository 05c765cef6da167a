/*
 * Registers the three animation classes with the type registry, then has the bindings table fill
 * itself with the built-in properties.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Types.h"

namespace sb {

void RegisterAnimTypes() {
    Types::Register<Animator>();
    Types::Register<AnimatorController>();
    Types::Register<AnimationClip>();
    AnimationBindings::RegisterBuiltIns();
}

} // namespace sb
