#pragma once

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sb {

// Runs a state machine (AnimatorController) on the objects under its own: parameters set by the game
// choose the transitions, and each state's clip animates properties and fires events. It steps in
// Update with the frame's game time (or unscaled time); a disabled animator is frozen. Becoming
// active starts it over from its default state with default parameters, unless keepStateOnDisable.
class Animator : public Component {
    SB_OBJECT(Animator, Component)
public:
    AssetRef<AnimatorController> controller;
    float speed = 1;
    bool unscaledTime = false;
    bool keepStateOnDisable = false;

    void Reflect(Reflector& r) override;

    static std::int32_t StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    // --- parameters (a missing one, or one of another type, is warned about and ignored)
    const std::vector<AnimatorControllerParameter>& Parameters() const;
    int ParameterCount() const { return static_cast<int>(Parameters().size()); }
    bool HasParameter(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(std::int32_t hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(std::int32_t hash);
    void SetBool(std::string_view name, bool value);
    void SetBool(std::int32_t hash, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(std::int32_t hash, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(std::int32_t hash, float value);
    float GetFloat(std::string_view name) const;
    // A trigger that is set and not yet used by a transition.
    bool GetTrigger(std::string_view name) const;

    // --- states
    // Jumps to a state (no blend), at a normalised time.
    void Play(std::string_view state, float normalizedTime = 0);
    bool HasState(std::string_view state) const;
    std::string CurrentStateName() const;
    bool IsInState(std::string_view state) const;
    // The current state's time in passes through it (1.5: half way through the second loop).
    float NormalizedTime() const;
    bool IsInTransition() const { return next_ >= 0; }
    std::string NextStateName() const;

    // Moves the machine on by `deltaSeconds` (before `speed`) and writes the pose. Update calls it.
    void Evaluate(float deltaSeconds);
    // Forgets what it bound to; the next evaluation looks the animated objects up again.
    void Rebind();

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Value {
        float f = 0;
        std::int32_t i = 0;
        bool b = false;
    };
    struct Binding {
        std::string path, component, property;
        Ref<Object> target;
        const AnimatedProperty* access = nullptr;
        void* field = nullptr;
        const FieldType* fieldType = nullptr;
        int channels = 0;
        bool discrete = false;
        bool resolved = false;
        bool failed = false;
        PropertyMemo memo;
        float start[4] = {0, 0, 0, 0}; // values when the running blend began
    };
    struct Channel {
        int binding;
        int channel; // -1: every channel
        const AnimationCurve* curve;
    };
    struct Sample {
        float values[4];
        unsigned mask;
    };

    const AnimatorController* Controller() const { return controller.Get(); }
    int Lookup(std::string_view name, AnimatorParameterType type, const char* action) const;
    int Lookup(std::int32_t hash, AnimatorParameterType type, const char* action) const;
    void ResetState();
    void Enter(int state, double time);
    bool FireEvents(int state, double from, double to);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t, double from, double to) const;
    // `pending`: some transition's conditions hold, and it waits for its exit time.
    bool TryTransitions(double from, double to, bool& pending);
    void TakeTransition(const AnimatorTransition& t);
    const std::vector<Channel>& ChannelsOf(const AnimationClip& clip);
    bool Resolve(Binding& b);
    void Read(Binding& b, float* out);
    struct SampleKey {
        int state = -1;
        const AnimationClip* clip = nullptr;
        double time = 0;
        std::size_t bindings = 0;
        bool valid = false;
    };
    // `key`, when given, remembers what `out` was sampled at; the same state, clip time and bindings
    // sample the same values again (a finished clip holding its last pose), so they are kept.
    void SamplePose(int state, double time, std::vector<Sample>& out, SampleKey* key = nullptr);
    void ApplyPose();

    mutable std::vector<Value> values_;       // filled from the defaults on first use
    mutable std::uint32_t valuesVersion_ = 0; // moves on with every change to values_
    int state_ = -1;
    double time_ = 0; // seconds into the current state, its speed applied
    int next_ = -1;
    double nextTime_ = 0;
    float blendElapsed_ = 0, blendDuration_ = 0;
    bool initialised_ = false;
    std::vector<Binding> bindings_;
    std::map<const AnimationClip*, std::vector<Channel>> channels_;
    std::vector<Sample> from_, to_;
    SampleKey fromKey_;
    // A state none of whose transitions' conditions held under these parameters: until one of them
    // changes, its transitions are not looked at again (no condition reads the time).
    struct Quiet {
        int state = -1;
        const AnimatorController* controller = nullptr;
        std::uint32_t values = 0;
        bool valid = false;
    } quiet_;
    std::string stateName_;
};

} // namespace sb
