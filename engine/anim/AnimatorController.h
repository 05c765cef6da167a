#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/base/Asset.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sb {

enum class AnimatorParameterType { FLOAT, INT, BOOL, TRIGGER };
enum class AnimatorConditionMode { IF, IF_NOT, GREATER, LESS, EQUALS, NOT_EQUAL };

template <>
const EnumInfo& EnumInfoOf<AnimatorParameterType>();
template <>
const EnumInfo& EnumInfoOf<AnimatorConditionMode>();

// A named value the game sets on an animator; its hash is what look-ups by hash use.
struct AnimatorControllerParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::TRIGGER;
    float defaultFloat = 0;
    std::int32_t defaultInt = 0;
    bool defaultBool = false;
    std::int32_t nameHash = 0; // derived from the name when loaded

    void Reflect(Reflector& r);
};

// IF / IF_NOT test a bool or trigger; GREATER / LESS a float or int; EQUALS / NOT_EQUAL an int.
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::IF;
    float threshold = 0;
    int parameterIndex = -1; // resolved when loaded

    void Reflect(Reflector& r);
};

// Leaves for `to` when every condition holds (and, with an exit time, once the state's normalised time
// reaches it), blending over `duration` seconds. Triggers it tests are used up when it is taken.
struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    bool canTransitionToSelf = false; // transitions from any state only
    int target = -1;                  // resolved when loaded

    void Reflect(Reflector& r);
};

struct AnimatorState {
    std::string name;
    AssetRef<AnimationClip> motion; // may be empty: the state animates nothing
    float speed = 1;
    std::vector<AnimatorTransition> transitions;
    std::int32_t nameHash = 0;

    void Reflect(Reflector& r);
    // Seconds of one pass through the state (1 for a state with nothing to play).
    float Length() const;
};

// The state machine an animator runs: its parameters, states and transitions, authored in JSON
// ({"type": "AnimatorController", ...}).
class AnimatorController : public Asset {
    SB_OBJECT(AnimatorController, Asset)
public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorState> states;
    std::string defaultState; // empty: the first state
    std::vector<AnimatorTransition> anyStateTransitions;

    void Reflect(Reflector& r) override;
    bool OnLoaded(std::string& error) override;

    int StateIndex(std::string_view name) const;
    int ParameterIndex(std::string_view name) const;
    int DefaultStateIndex() const;
};

// The hash animators use for parameter and state names (32-bit FNV-1a).
std::int32_t AnimatorStringToHash(std::string_view name);

} // namespace sb
