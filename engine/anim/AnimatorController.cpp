/*
 * Describes the data of an animation state machine to the reflection system and checks it once it
 * has been read. The Reflect methods expose the authored fields; OnLoaded then validates them and
 * writes the derived ones: name hashes, parameter indices and transition targets. Names are
 * checked first, because transitions and conditions are resolved by name. The first problem found
 * ends the check with a message that gives its place in the controller.
 */
#include "engine/anim/AnimatorController.h"

#include <fmt/format.h>

#include <cmath>

namespace sb {

template <>
const EnumInfo& EnumInfoOf<AnimatorParameterType>() {
    static const EnumInfo info{"AnimatorParameterType",
                               {{"FLOAT", 0}, {"INT", 1}, {"BOOL", 2}, {"TRIGGER", 3}}};
    return info;
}

template <>
const EnumInfo& EnumInfoOf<AnimatorConditionMode>() {
    static const EnumInfo info{
        "AnimatorConditionMode",
        {{"IF", 0}, {"IF_NOT", 1}, {"GREATER", 2}, {"LESS", 3}, {"EQUALS", 4}, {"NOT_EQUAL", 5}}};
    return info;
}

// Works on single bytes; the cast to unsigned char keeps a byte above 127 from being sign-extended
// into the upper bits of h. The arithmetic is unsigned so that overflow wraps, and only the result
// becomes signed.
std::int32_t AnimatorStringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

void AnimatorControllerParameter::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("type", type);
    r.Field("defaultFloat", defaultFloat);
    r.Field("defaultInt", defaultInt);
    r.Field("defaultBool", defaultBool);
    r.State("nameHash", nameHash);
}

void AnimatorCondition::Reflect(Reflector& r) {
    r.Field("parameter", parameter);
    r.Field("mode", mode);
    r.Field("threshold", threshold);
}

void AnimatorTransition::Reflect(Reflector& r) {
    r.Field("to", to);
    r.Field("conditions", conditions);
    r.Field("hasExitTime", hasExitTime);
    r.Field("exitTime", exitTime);
    r.Field("duration", duration);
    r.Field("canTransitionToSelf", canTransitionToSelf);
}

void AnimatorState::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("motion", motion);
    r.Field("speed", speed);
    r.Field("transitions", transitions);
}

// The result is above 0 whatever the clip reports, so a caller can divide by it: no clip, or one
// of length 0, counts as one second. The state's speed is not applied.
float AnimatorState::Length() const {
    const float l = motion ? motion->Length() : 0.0f;
    return l > 0 ? l : 1.0f;
}

void AnimatorController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("parameters", parameters);
    r.Field("states", states);
    r.Field("defaultState", defaultState);
    r.Field("anyStateTransitions", anyStateTransitions);
}

int AnimatorController::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Gives -1 for a controller without states and for a default name that matches none; OnLoaded
// refuses both.
int AnimatorController::DefaultStateIndex() const {
    if (states.empty())
        return -1;
    return defaultState.empty() ? 0 : StateIndex(defaultState);
}

namespace {

// Stores the parameter's index in the condition and checks that the mode suits its type. An empty
// string means success; the text leaves out the place, which the callers put in front.
std::string CheckCondition(AnimatorCondition& c, const AnimatorController& controller) {
    c.parameterIndex = controller.ParameterIndex(c.parameter);
    if (c.parameterIndex < 0)
        return fmt::format("no parameter '{}'", c.parameter);
    const AnimatorParameterType type = controller.parameters[static_cast<std::size_t>(c.parameterIndex)].type;
    const bool switchLike = type == AnimatorParameterType::BOOL || type == AnimatorParameterType::TRIGGER;
    switch (c.mode) {
    case AnimatorConditionMode::IF:
    case AnimatorConditionMode::IF_NOT:
        if (!switchLike)
            return fmt::format("'{}' is a number: test it with GREATER, LESS, EQUALS or NOT_EQUAL",
                               c.parameter);
        break;
    case AnimatorConditionMode::GREATER:
    case AnimatorConditionMode::LESS:
        if (switchLike)
            return fmt::format("'{}' is a bool or trigger: test it with IF or IF_NOT", c.parameter);
        break;
    case AnimatorConditionMode::EQUALS:
    case AnimatorConditionMode::NOT_EQUAL:
        // Floats are refused here too, so a float can only be tested with GREATER or LESS.
        if (type != AnimatorParameterType::INT)
            return fmt::format("EQUALS and NOT_EQUAL test integers; '{}' is not one", c.parameter);
        break;
    }
    return {};
}

// Resolves the target state and the conditions in place. State and parameter names must have been
// checked for duplicates before this runs.
std::string CheckTransition(AnimatorTransition& t, const AnimatorController& controller) {
    t.target = controller.StateIndex(t.to);
    if (t.target < 0)
        return fmt::format("no state '{}'", t.to);
    // With no condition there is nothing else to hold the transition back, so it needs an exit
    // time.
    if (!t.hasExitTime && t.conditions.empty())
        return "a transition needs a condition or an exit time";
    // NaN compares false with everything, so the sign tests alone would let it through.
    if (!std::isfinite(t.exitTime) || t.exitTime < 0 || !std::isfinite(t.duration) || t.duration < 0)
        return "exitTime and duration must be numbers not below 0";
    for (std::size_t i = 0; i < t.conditions.size(); ++i)
        if (std::string why = CheckCondition(t.conditions[i], controller); !why.empty())
            return fmt::format("conditions/{}: {}", i, why);
    return {};
}

} // namespace

bool AnimatorController::OnLoaded(std::string& error) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        // A look-up by name finds the first match, so a repeat shows as a different index: the
        // name of entry 0 used again at entry 2 gives 0, not 2.
        if (parameters[i].name.empty() || ParameterIndex(parameters[i].name) != static_cast<int>(i)) {
            error = fmt::format("parameters/{}: names must be present and unique", i);
            return false;
        }
        parameters[i].nameHash = AnimatorStringToHash(parameters[i].name);
    }
    if (states.empty()) {
        error = "a controller needs at least one state";
        return false;
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name.empty() || StateIndex(states[i].name) != static_cast<int>(i)) {
            error = fmt::format("states/{}: names must be present and unique", i);
            return false;
        }
        if (!std::isfinite(states[i].speed)) {
            error = fmt::format("states/{}: speed must be a number", i);
            return false;
        }
        states[i].nameHash = AnimatorStringToHash(states[i].name);
    }
    if (DefaultStateIndex() < 0) {
        error = fmt::format("defaultState: no state '{}'", defaultState);
        return false;
    }
    // Runs after all states have passed, so a transition may name a state further down the list. A
    // nested failure reads like "states/1/transitions/0: conditions/2: no parameter 'run'".
    for (std::size_t s = 0; s < states.size(); ++s)
        for (std::size_t i = 0; i < states[s].transitions.size(); ++i)
            if (std::string why = CheckTransition(states[s].transitions[i], *this); !why.empty()) {
                error = fmt::format("states/{}/transitions/{}: {}", s, i, why);
                return false;
            }
    for (std::size_t i = 0; i < anyStateTransitions.size(); ++i)
        if (std::string why = CheckTransition(anyStateTransitions[i], *this); !why.empty()) {
            error = fmt::format("anyStateTransitions/{}: {}", i, why);
            return false;
        }
    return true;
}

} // namespace sb
