/*
 * Runs a state machine over animation clips and writes the resulting pose to an object tree. Each
 * step advances the current state's time, fires the clip events passed on the way, applies the
 * pose and then looks for a transition to take; during a blend it advances both states and tries
 * no transitions. Parameter setters and the step share values_, whose version number tells the
 * step whether conditions need testing again. Clips reach their targets through bindings_, a list
 * shared by all clips, and channels_, which maps a clip's tracks to indices in it. Events and
 * property setters can run code that disables or destroys this animator, so the step checks for
 * that after them.
 */
#include "engine/anim/Animator.h"

#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/base/Types.h"
#include "engine/scene/SceneObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sb {

namespace {
const char* TypeName(AnimatorParameterType t) {
    return EnumInfoOf<AnimatorParameterType>().NameOf(static_cast<std::int64_t>(t))->c_str();
}
constexpr int MaxLoopsPerStep = 64; // events of a looping clip fired in one step, at most
} // namespace

void Animator::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("controller", controller);
    r.Field("speed", speed);
    r.Field("unscaledTime", unscaledTime);
    r.Field("keepStateOnDisable", keepStateOnDisable);
    r.State("state", stateName_);
}

// Returns a reference, so the case without a controller needs an empty list that outlives the
// call.
const std::vector<AnimatorControllerParameter>& Animator::Parameters() const {
    static const std::vector<AnimatorControllerParameter> none;
    return Controller() ? Controller()->parameters : none;
}

bool Animator::HasParameter(std::string_view name) const {
    return Controller() && Controller()->ParameterIndex(name) >= 0;
}

// The gate in front of the parameter reads and writes by name or hash. It returns an index valid
// in both the controller's parameters and values_, or -1 after a warning, so callers need to test
// just the sign.
int Animator::Lookup(std::string_view name, AnimatorParameterType type, const char* action) const {
    const AnimatorController* c = Controller();
    if (!c) {
        Log::Warning(fmt::format("Animator on {} has no controller to {} '{}'", Owner().Name(), action, name),
                     this);
        return -1;
    }
    const int i = c->ParameterIndex(name);
    if (i < 0) {
        Log::Warning(fmt::format("Animator on {}: no parameter '{}'", Owner().Name(), name), this);
        return -1;
    }
    const AnimatorParameterType actual = c->parameters[static_cast<std::size_t>(i)].type;
    // The action word is more than message text: exactly "read" turns on the looser type check
    // below.
    const bool reading = std::string_view(action) == "read";
    // Reading a trigger as a bool is allowed: it tells whether the trigger is set.
    const bool ok = actual == type || (reading && type == AnimatorParameterType::BOOL &&
                                       actual == AnimatorParameterType::TRIGGER);
    if (!ok) {
        Log::Warning(fmt::format("Animator on {}: '{}' is a {}, not a {}", Owner().Name(), name,
                                 TypeName(actual), TypeName(type)),
                     this);
        return -1;
    }
    // Makes the values from the defaults when they do not match the controller yet, so a parameter
    // can be set or read before the first step has run.
    if (values_.size() != c->parameters.size()) {
        values_.clear();
        for (const AnimatorControllerParameter& p : c->parameters)
            values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
        ++valuesVersion_;
    }
    return i;
}

// Finds the name behind the hash and goes on by name, so both forms share the same type check and
// warnings.
int Animator::Lookup(std::int32_t hash, AnimatorParameterType type, const char* action) const {
    for (const AnimatorControllerParameter& p : Parameters())
        if (p.nameHash == hash)
            return Lookup(p.name, type, action);
    Log::Warning(fmt::format("Animator on {}: no parameter with hash {}", Owner().Name(), hash), this);
    return -1;
}

// Stores into the slot for the type (b, i or f) and raises valuesVersion_, even if the value is
// the same. Without the new version, Evaluate would go on skipping the transition tests of a state
// it has marked quiet.
#define SB_SET(NameOrHash, Type, Member, Value, Action)                                                      \
    if (const int i = Lookup(NameOrHash, AnimatorParameterType::Type, Action); i >= 0) {                     \
        values_[static_cast<std::size_t>(i)].Member = Value;                                                 \
        ++valuesVersion_;                                                                                    \
    }

void Animator::SetTrigger(std::string_view name) {
    SB_SET(name, TRIGGER, b, true, "set")
}
void Animator::SetTrigger(std::int32_t hash) {
    SB_SET(hash, TRIGGER, b, true, "set")
}
void Animator::ResetTrigger(std::string_view name) {
    SB_SET(name, TRIGGER, b, false, "reset")
}
void Animator::ResetTrigger(std::int32_t hash) {
    SB_SET(hash, TRIGGER, b, false, "reset")
}
void Animator::SetBool(std::string_view name, bool value) {
    SB_SET(name, BOOL, b, value, "set")
}
void Animator::SetBool(std::int32_t hash, bool value) {
    SB_SET(hash, BOOL, b, value, "set")
}
void Animator::SetInteger(std::string_view name, int value) {
    SB_SET(name, INT, i, value, "set")
}
void Animator::SetInteger(std::int32_t hash, int value) {
    SB_SET(hash, INT, i, value, "set")
}
void Animator::SetFloat(std::string_view name, float value) {
    SB_SET(name, FLOAT, f, value, "set")
}
void Animator::SetFloat(std::int32_t hash, float value) {
    SB_SET(hash, FLOAT, f, value, "set")
}
#undef SB_SET

bool Animator::GetBool(std::string_view name) const {
    const int i = Lookup(name, AnimatorParameterType::BOOL, "read");
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
// Reading does not use the trigger up; it stays set until a transition conditioned on it is taken,
// ResetTrigger is called or the state is reset.
bool Animator::GetTrigger(std::string_view name) const {
    const int i = Lookup(name, AnimatorParameterType::TRIGGER, "read");
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = Lookup(name, AnimatorParameterType::INT, "read");
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = Lookup(name, AnimatorParameterType::FLOAT, "read");
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}

// --- states

bool Animator::HasState(std::string_view state) const {
    return Controller() && Controller()->StateIndex(state) >= 0;
}

std::string Animator::CurrentStateName() const {
    const AnimatorController* c = Controller();
    if (!c)
        return {};
    // Before the first step no state has been entered, so this answers with the default one.
    // During a blend it is still the state being left.
    const int s = state_ >= 0 ? state_ : c->DefaultStateIndex();
    return s >= 0 ? c->states[static_cast<std::size_t>(s)].name : std::string();
}

std::string Animator::NextStateName() const {
    const AnimatorController* c = Controller();
    return c && next_ >= 0 ? c->states[static_cast<std::size_t>(next_)].name : std::string();
}

bool Animator::IsInState(std::string_view state) const {
    return CurrentStateName() == state;
}

float Animator::NormalizedTime() const {
    const AnimatorController* c = Controller();
    if (!c || state_ < 0)
        return 0;
    // Not wrapped to one pass: 3 seconds into a state of length 2 gives 1.5.
    return static_cast<float>(time_ / c->states[static_cast<std::size_t>(state_)].Length());
}

void Animator::Play(std::string_view state, float normalizedTime) {
    const AnimatorController* c = Controller();
    const int s = c ? c->StateIndex(state) : -1;
    if (s < 0) {
        Log::Warning(fmt::format("Animator on {}: no state '{}'", Owner().Name(), state), this);
        return;
    }
    // Has to come before Enter. Evaluate also resets when the counts differ, and doing it there
    // would throw away the state entered here.
    if (values_.size() != c->parameters.size())
        ResetState();
    // The start is a fraction of the state's length: 0.5 in a 2 second state starts at 1 second.
    // Negative values start at 0.
    Enter(s, std::max(0.0f, normalizedTime) * c->states[static_cast<std::size_t>(s)].Length());
}

// Drops any blend under way. The pose is not applied here; that is left to the caller or the next
// step.
void Animator::Enter(int state, double time) {
    state_ = state;
    time_ = time;
    next_ = -1;
    blendElapsed_ = blendDuration_ = 0;
    stateName_ = state >= 0 ? Controller()->states[static_cast<std::size_t>(state)].name : std::string();
}

// Puts the parameters back to their defaults and leaves no state entered, so the next Evaluate
// starts in the default one. Bindings are kept, as they depend on the object tree and not on the
// state.
void Animator::ResetState() {
    values_.clear();
    ++valuesVersion_;
    if (const AnimatorController* c = Controller())
        for (const AnimatorControllerParameter& p : c->parameters)
            values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    state_ = -1;
    next_ = -1;
    time_ = nextTime_ = 0;
    blendElapsed_ = blendDuration_ = 0;
    stateName_.clear();
}

// The three go together: channels_ holds indices into bindings_, and the sample behind fromKey_ is
// laid out by the same indices. The next pose looks its targets up again, including those that had
// failed.
void Animator::Rebind() {
    bindings_.clear();
    channels_.clear();
    fromKey_.valid = false;
}

void Animator::OnEnable() {
    // What was set before the first enable (by a component that woke first in the same activation: a
    // menu hidden as the interface is built) is kept; a later enable starts over unless told not to.
    if (initialised_ && !keepStateOnDisable)
        ResetState();
    initialised_ = true;
}

void Animator::Update() {
    Evaluate(unscaledTime ? Time().UnscaledDeltaTime() : Time().DeltaTime());
}

// --- the step

void Animator::Evaluate(float deltaSeconds) {
    // The work of one step. With no controller or no states it does nothing.
    const AnimatorController* c = Controller();
    if (!c || c->states.empty())
        return;
    if (values_.size() != c->parameters.size())
        ResetState();
    if (state_ < 0)
        Enter(c->DefaultStateIndex(), 0);

    // Time never runs backwards: a negative delta or speed gives a step of 0, and a speed that is
    // not finite counts as 1.
    const double step =
        std::max(0.0, static_cast<double>(deltaSeconds) * (std::isfinite(speed) ? speed : 1.0f));
    Ref<Animator> self(this);
    const double from = time_;
    // The state's speed multiplies the animator's: a delta of 0.1 at animator speed 2 and state
    // speed 0.5 advances the state by 0.1 seconds.
    time_ += step * std::max(0.0f, c->states[static_cast<std::size_t>(state_)].speed);
    if (!FireEvents(state_, from, time_))
        return;
    if (next_ >= 0) {
        const double nextFrom = nextTime_;
        nextTime_ += step * std::max(0.0f, c->states[static_cast<std::size_t>(next_)].speed);
        if (!FireEvents(next_, nextFrom, nextTime_))
            return;
        // The blend runs on the animator's step alone, so the two states' speeds do not change how
        // long it lasts.
        blendElapsed_ += static_cast<float>(step);
        if (blendElapsed_ >= blendDuration_) {
            ApplyPose(); // the blend's last pose, fully on the destination's side
            // Enter comes after the pose because it clears next_. That is tested again since a
            // setter called by ApplyPose may have played another state or reset this one. The
            // destination carries on from the time it reached during the blend.
            if (self && next_ >= 0)
                Enter(next_, nextTime_);
            return;
        }
        ApplyPose();
        return;
    }
    // The state's own pose at this time first, so a state left now still shows where it ended.
    ApplyPose();
    if (!self || !IsActiveAndEnabled())
        return;
    // An earlier step found no transition with its conditions met, and conditions depend just on
    // the parameter values. With the same state, controller and version the answer cannot have
    // changed, so the tests are skipped.
    if (quiet_.valid && quiet_.state == state_ && quiet_.controller == c && quiet_.values == valuesVersion_)
        return;
    bool pending = false;
    // A taken transition shows in this same step, through a second pose. If the conditions of some
    // transition hold but its exit time has not come, passing time alone can make it ready, so the
    // state must not be marked quiet.
    if (TryTransitions(from, time_, pending))
        ApplyPose();
    else if (!pending)
        quiet_ = {state_, c, valuesVersion_, true};
}

// Fires the events from `from` up to but not including `to`, so one that falls on the border of
// two steps fires once: an event at 1.0 is left out of 0.9 to 1.0 and fires in 1.0 to 1.1. Returns
// false when the caller must stop the step.
bool Animator::FireEvents(int state, double from, double to) {
    const AnimatorState& s = Controller()->states[static_cast<std::size_t>(state)];
    const AnimationClip* clip = s.motion.Get();
    if (!clip || clip->events.empty() || !(to > from))
        return true;
    const double length = clip->Length();
    // Events due in this step, each with the pass it falls in; calling them may change anything.
    std::vector<const AnimationEvent*> due;
    if (!clip->loop || length <= 0) {
        for (const AnimationEvent& e : clip->events)
            if (e.time >= from && e.time < to)
                due.push_back(&e);
    } else {
        // Splits the step into passes of the clip. With length 2, a step from 3.5 to 4.5 covers
        // passes 1 and 2, with the windows 1.5 to 2 and 0 to 0.5. The cap keeps a long step over a
        // very short clip from queuing events without limit.
        const auto firstPass = static_cast<long long>(std::floor(from / length));
        const auto lastPass =
            std::min(static_cast<long long>(std::floor(to / length)), firstPass + MaxLoopsPerStep);
        for (long long pass = firstPass; pass <= lastPass; ++pass) {
            const double base = static_cast<double>(pass) * length;
            const double a = std::max(from, base) - base;
            const double b = std::min(to, base + length) - base;
            for (const AnimationEvent& e : clip->events) {
                // An event at the very end of a looping clip belongs to that pass.
                const double t = std::min(static_cast<double>(e.time), length - 1e-6);
                if (t >= a && t < b)
                    due.push_back(&e);
            }
        }
    }
    Ref<Animator> self(this);
    for (const AnimationEvent* e : due) {
        // Receivers are collected before any is called, because a method may add or remove
        // components while the list is being walked. One that is gone by its turn yields null and
        // is passed over.
        std::vector<Ref<Component>> receivers;
        for (const auto& comp : Owner().Components())
            if (Methods::Find(comp->GetType(), e->function))
                receivers.emplace_back(comp.get());
        if (receivers.empty())
            Log::Warning(fmt::format("Animation event '{}' of {} has no receiver on {}", e->function,
                                     clip->Name(), Owner().Name()),
                         this);
        for (const Ref<Component>& r : receivers)
            if (Component* comp = r.Get())
                Methods::Call(*comp, e->function, e->Argument());
        // Checked after each event; the remaining due events are dropped.
        if (!self || !IsActiveAndEnabled() || !Controller())
            return false; // the event switched us off
    }
    return true;
}

// The conditions are joined by "and", so an empty list holds. The indices are used unchecked:
// values_ must already match the controller's parameters, which Evaluate sees to before it tries
// transitions.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    const AnimatorController& c = *Controller();
    for (const AnimatorCondition& cond : t.conditions) {
        const auto index = static_cast<std::size_t>(cond.parameterIndex);
        const Value& v = values_[index];
        const AnimatorParameterType type = c.parameters[index].type;
        const float number = type == AnimatorParameterType::FLOAT ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (cond.mode) {
        case AnimatorConditionMode::IF:
            ok = v.b;
            break;
        case AnimatorConditionMode::IF_NOT:
            ok = !v.b;
            break;
        case AnimatorConditionMode::GREATER:
            ok = number > cond.threshold;
            break;
        case AnimatorConditionMode::LESS:
            ok = number < cond.threshold;
            break;
        case AnimatorConditionMode::EQUALS:
            // The threshold is a float, so it is rounded to the nearest integer before the
            // comparison: 2.0 matches 2.
            ok = v.i == static_cast<std::int32_t>(std::lround(cond.threshold));
            break;
        case AnimatorConditionMode::NOT_EQUAL:
            ok = v.i != static_cast<std::int32_t>(std::lround(cond.threshold));
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// The exit time is measured in lengths of the current state, so 0.75 is three quarters through.
// Without looping it stays reached once passed, and a condition met later can leave at once.
bool Animator::ExitTimeReached(const AnimatorTransition& t, double from, double to) const {
    if (!t.hasExitTime)
        return true;
    const AnimatorState& s = Controller()->states[static_cast<std::size_t>(state_)];
    const double length = s.Length();
    const double e = t.exitTime;
    const double nTo = to / length;
    if (!s.motion || !s.motion->loop)
        return nTo >= e;
    // A looping state passes its exit time once per loop: e, e + 1, e + 2...
    const double nFrom = from > 0 ? from / length : -1.0;
    // Counts how often the exit time has been passed by n. With an exit time of 0.75, going from
    // 0.7 to 0.8 raises the count from 0 to 1 and is a pass, while 0.8 to 1.7 stays at 1 and is
    // not. Starting from -1 when the state has just begun lets an exit time of 0 count in the
    // first step.
    auto passes = [e](double n) { return n < e ? 0.0 : std::floor(n - e) + 1; };
    return passes(nTo) > passes(nFrom);
}

// Transitions from any state come before the state's own, each list in its order, and the first
// ready one wins. `pending` reports one whose conditions hold but which still waits for its exit
// time.
bool Animator::TryTransitions(double from, double to, bool& pending) {
    const AnimatorController& c = *Controller();
    for (const AnimatorTransition& t : c.anyStateTransitions) {
        // Otherwise a condition that stays true would restart the target state again and again.
        if (t.target == state_ && !t.canTransitionToSelf)
            continue;
        if (ConditionsHold(t)) {
            if (ExitTimeReached(t, from, to)) {
                TakeTransition(t);
                return true;
            }
            pending = true;
        }
    }
    for (const AnimatorTransition& t : c.states[static_cast<std::size_t>(state_)].transitions)
        if (ConditionsHold(t)) {
            if (ExitTimeReached(t, from, to)) {
                TakeTransition(t);
                return true;
            }
            pending = true;
        }
    return false;
}

void Animator::TakeTransition(const AnimatorTransition& t) {
    const AnimatorController& c = *Controller();
    // Uses up just the triggers this transition asked for; others stay set for a later one.
    for (const AnimatorCondition& cond : t.conditions)
        if (c.parameters[static_cast<std::size_t>(cond.parameterIndex)].type ==
            AnimatorParameterType::TRIGGER) {
            values_[static_cast<std::size_t>(cond.parameterIndex)].b = false;
            ++valuesVersion_;
        }
    if (t.duration <= 0) {
        Enter(t.target, 0);
        return;
    }
    // Blend: remember where every property of both states stands now.
    for (int s : {state_, t.target})
        if (const AnimationClip* clip = c.states[static_cast<std::size_t>(s)].motion.Get())
            for (const Channel& ch : ChannelsOf(*clip)) {
                // The start values stand in for a side of the blend that does not animate the
                // property. The reference is taken after ChannelsOf has run, as that may add to
                // bindings_.
                Binding& b = bindings_[static_cast<std::size_t>(ch.binding)];
                if (Resolve(b))
                    Read(b, b.start);
            }
    // state_ stays the one being left until Evaluate finishes the blend.
    next_ = t.target;
    nextTime_ = 0;
    blendElapsed_ = 0;
    blendDuration_ = t.duration;
}

// --- bindings and pose

const std::vector<Animator::Channel>& Animator::ChannelsOf(const AnimationClip& clip) {
    // The list is kept per clip and points at the clip's own curves, so the clip's tracks must
    // stay in place while it is in use.
    auto it = channels_.find(&clip);
    if (it != channels_.end())
        return it->second;
    std::vector<Channel> list;
    for (const AnimationTrack& track : clip.tracks) {
        std::string base;
        int channel = -1;
        if (!AnimationBindings::ParseProperty(track.property, base, channel))
            continue; // refused when the clip loaded
        // Tracks on the same property share one binding, across clips too: "localPosition.x" and
        // "localPosition.y" become channels 0 and 1 of one entry. That lets two states' samples be
        // blended index by index.
        int index = -1;
        for (std::size_t i = 0; i < bindings_.size(); ++i)
            if (bindings_[i].path == track.path && bindings_[i].component == track.component &&
                bindings_[i].property == base)
                index = static_cast<int>(i);
        if (index < 0) {
            Binding b;
            b.path = track.path;
            b.component = track.component;
            b.property = base;
            bindings_.push_back(std::move(b));
            index = static_cast<int>(bindings_.size()) - 1;
        }
        list.push_back({index, channel, &track.curve});
    }
    return channels_.emplace(&clip, std::move(list)).first->second;
}

// Finds the target behind a binding on first use, and again if the target has since been
// destroyed. A failure is remembered, so it warns once and is not retried until Rebind.
bool Animator::Resolve(Binding& b) {
    if (b.resolved && b.target)
        return true;
    if (b.failed)
        return false;
    // Needed before the lookup below, or the scene object's own properties would not be in the
    // table.
    AnimationBindings::RegisterBuiltIns();
    const std::string what = (b.path.empty() ? std::string(".") : b.path) +
                             (b.component.empty() ? "" : ":" + b.component) + " " + b.property;
    auto fail = [&](const std::string& why) {
        b.failed = true;
        Log::Warning(fmt::format("Animator on {} cannot animate {}: {}", Owner().Name(), what, why), this);
        return false;
    };
    SceneObject* object = b.path.empty() ? &Owner() : Owner().Find(b.path);
    if (!object)
        return fail("no such object");
    Object* target = object;
    if (!b.component.empty()) {
        const TypeInfo* type = Types::Find(b.component);
        Component* found = nullptr;
        // The first match is taken. A component fits if its type is or derives from the named one,
        // or if its type name is the same text.
        for (const auto& comp : object->Components())
            if ((type && comp->GetType().IsA(*type)) || comp->GetType().name == b.component) {
                found = comp.get();
                break;
            }
        if (!found)
            return fail("the object has no such component");
        target = found;
    }
    // A registered property goes before a reflected field of the same name. Reflected fields are
    // tried for components alone; a track on the object itself must name a registered property.
    b.access = AnimationBindings::Find(target->GetType(), b.property);
    b.field = nullptr;
    if (b.access) {
        b.channels = b.access->channels;
        b.discrete = b.access->discrete;
    } else if (b.component.empty() || !AnimationBindings::FindField(*target, b.property, b.field, b.fieldType,
                                                                    b.channels, b.discrete)) {
        return fail("no such property");
    }
    // The memo is cleared with the new target, since the angles it held belonged to the previous
    // one.
    b.target = Ref<Object>(target);
    b.memo = {};
    b.resolved = true;
    if (b.access && b.access->prepare)
        b.access->prepare(*target);
    return true;
}

// Call it only after Resolve has returned true for the binding; the target and field are used
// unchecked.
void Animator::Read(Binding& b, float* out) {
    if (b.access)
        b.access->get(*b.target, out, b.memo);
    else
        ReadChannels(b.field, *b.fieldType, out);
}

// Fills `out` with one sample per binding, whose mask has a bit set for each channel the clip
// drives. With a key, `out` is reused if nothing it depends on has changed.
void Animator::SamplePose(int state, double time, std::vector<Sample>& out, SampleKey* key) {
    const AnimationClip* clip = Controller()->states[static_cast<std::size_t>(state)].motion.Get();
    const std::vector<Channel>* channels = clip ? &ChannelsOf(*clip) : nullptr;
    double t = 0;
    // A looping clip wraps, so 5 seconds into a length of 2 reads the curves at 1. Others hold
    // their end.
    if (clip) {
        const double length = clip->Length();
        if (length <= 0)
            t = 0;
        else if (clip->loop)
            t = std::fmod(time, length);
        else
            t = std::min(time, length);
    }
    // Pays off when time stands still, as for a clip held at its end. The binding count is part of
    // the test because another clip may have added entries since, which would leave `out` too
    // short.
    if (key && key->valid && key->state == state && key->clip == clip && key->time == t &&
        key->bindings == bindings_.size() && out.size() == bindings_.size()) {
        // Kept only while every binding it wrote still resolves (a failure is for good, so the
        // same ones resolved when it was taken).
        bool kept = true;
        if (channels)
            for (const Channel& ch : *channels)
                if (!Resolve(bindings_[static_cast<std::size_t>(ch.binding)])) {
                    kept = false;
                    break;
                }
        if (kept)
            return;
    }
    out.assign(bindings_.size(), Sample{{0, 0, 0, 0}, 0});
    // The key stays invalid until the sample is complete.
    if (key)
        *key = {state, clip, t, bindings_.size(), false};
    if (!channels) {
        if (key)
            key->valid = true;
        return;
    }
    for (const Channel& ch : *channels) {
        Binding& b = bindings_[static_cast<std::size_t>(ch.binding)];
        if (!Resolve(b))
            continue;
        const float v = ch.curve->Evaluate(static_cast<float>(t));
        Sample& s = out[static_cast<std::size_t>(ch.binding)];
        // A track without a suffix writes its value to all the property's channels. With one, just
        // that bit is set: "localPosition.y" gives mask 2. A channel the property lacks, such as
        // "w" on three channels, matches nothing.
        for (int c = 0; c < b.channels; ++c)
            if (ch.channel < 0 || ch.channel == c) {
                s.values[c] = v;
                s.mask |= 1u << c;
            }
    }
    if (key)
        key->valid = true;
}

// Samples the current state, and the destination too during a blend, then writes the result to the
// targets binding by binding.
void Animator::ApplyPose() {
    const bool blending = next_ >= 0 && blendDuration_ > 0;
    SamplePose(state_, time_, from_, &fromKey_);
    if (blending)
        SamplePose(next_, nextTime_, to_);
    // Sampling the second state may have added bindings after the first was sized, so both are
    // brought to the same length. The new entries have an empty mask and count as not driven.
    from_.resize(bindings_.size(), Sample{{0, 0, 0, 0}, 0});
    to_.resize(bindings_.size(), Sample{{0, 0, 0, 0}, 0});
    // 0.1 seconds into a blend of 0.4 gives a weight of 0.25 for the destination.
    const float w = blending ? std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f) : 1.0f;
    Ref<Animator> self(this);
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const unsigned m1 = from_[i].mask;
        const unsigned m2 = blending ? to_[i].mask : 0u;
        // A property neither state drives is not written, so what other code set there stays.
        if (!(m1 | m2))
            continue;
        Binding& b = bindings_[i];
        if (!Resolve(b))
            continue;
        float out[4] = {0, 0, 0, 0};
        // The setter takes all channels at once, so the present values are read first and the
        // channels no clip drives go back as they were: animating just y keeps x and z.
        Read(b, out);
        for (int c = 0; c < b.channels; ++c) {
            const unsigned bit = 1u << c;
            if (!blending) {
                if (m1 & bit)
                    out[c] = from_[i].values[c];
                continue;
            }
            if (!((m1 | m2) & bit))
                continue;
            // If one state alone drives the channel, the other side uses the value from when the
            // transition was taken. With a start of 2, a destination of 6 and weight 0.25 the
            // result is 3. Discrete properties switch over at half the blend.
            const float a = (m1 & bit) ? from_[i].values[c] : b.start[c];
            const float z = (m2 & bit) ? to_[i].values[c] : b.start[c];
            out[c] = b.discrete ? (w < 0.5f ? a : z) : a + (z - a) * w;
        }
        if (b.access)
            b.access->set(*b.target, out, b.memo);
        else
            WriteChannels(b.field, *b.fieldType, out);
        if (!self || !IsActiveAndEnabled())
            return; // it switched off its own object
    }
}

} // namespace sb
