/*
 * Keeps a tree of objects and takes their components through waking, frames and destruction. A new
 * tree is linked first, then registered, which gives each component a serial and a slot, and only
 * then activated, which runs its callbacks. Frame advances the clock, runs the phases in a fixed
 * order and then carries out the queued destroys. A component that leaves a list is nulled in
 * place and counted, so a walk by index stays valid; the gaps are squeezed out when nothing walks
 * that list. Callbacks may re-enter most of this, so state is set before they are called and
 * checked again afterwards.
 */
#include "engine/scene/Scene.h"

#include "engine/base/Event.h"
#include "engine/base/Graveyard.h"
#include "engine/base/Log.h"
#include "engine/base/Reflect.h"

#include <algorithm>
#include <unordered_map>

namespace sb {

// A null clock makes the scene create and own a SystemClock. The scheduler keeps a reference to
// time_, so routines see the clock as Frame moves it.
Scene::Scene(Clock* clock, std::string name) : name_(std::move(name)), routines_(time_) {
    if (!clock) {
        ownedClock_ = std::make_unique<SystemClock>();
        clock = ownedClock_.get();
    }
    clock_ = clock;
}

Scene::~Scene() {
    // Tear down as a whole: every component gets OnDisable and OnDestroy, then memory goes, all
    // before the systems the components talked to.
    {
        Graveyard::Hold hold;
        // The list is read afresh each round, because a callback may destroy other roots or add
        // new ones.
        while (!roots_.empty())
            DestroyImmediate(roots_.back().get());
    }
    systems_.clear();
}

void Scene::SetClock(Clock* clock) {
    clock_ = clock ? clock : ownedClock_.get();
}

// Systems step, render and hear of destroyed components in the order they were added. A second
// system of the same type takes over the index entry, but both stay in the list.
SceneSystem& Scene::AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system) {
    SceneSystem& ref = *system;
    systems_.push_back(std::move(system));
    systemIndex_[type] = &ref;
    return ref;
}

// --- objects

bool Scene::AcceptsParent(const SceneObject* parent, const std::string& childName) const {
    // No message here: a null parent is the normal way to ask for a root object, and Instantiate
    // reports a parent from another scene itself.
    if (!parent || parent->scene_ != this)
        return false;
    if (!parent->IsAlive()) {
        Log::Error("Cannot parent " + childName + " under " + parent->Name() + ": it is being destroyed",
                   parent);
        return false;
    }
    return true;
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    SceneObject* raw = object.get();
    if (AcceptsParent(parent, raw->Name()))
        parent->AttachChild(std::move(object));
    else
        roots_.push_back(std::move(object));
    RegisterTree(*raw);
    ActivateTree(*raw);
    return raw;
}

namespace {

using ObjectMap = std::unordered_map<const Object*, Object*>;

// First pass of a copy: builds the tree outside any scene and records in the map which copy stands
// for which source object, for RemapTree to use.
std::unique_ptr<SceneObject> CloneTree(const SceneObject& src, ObjectMap& map) {
    auto dst = std::make_unique<SceneObject>(src.Name());
    map[&src] = dst.get();
    dst->SetActive(src.ActiveSelf());
    dst->SetLayer(src.Layer());
    dst->SetLocalPosition(src.LocalPosition());
    dst->SetLocalRotation(src.LocalRotation());
    dst->SetLocalScale(src.LocalScale());
    for (const auto& component : src.Components()) {
        const TypeInfo& type = component->GetType();
        // Only this component is left out. It gets no map entry, so copied references to it go on
        // pointing at the original.
        if (!type.create) {
            Log::Error("Cannot copy a component of type " + type.name + ": it has no factory", &src);
            continue;
        }
        std::unique_ptr<Object> made = type.create();
        // The factory belongs to the source component's own type, which is what makes the
        // static_cast valid. Ownership is released here and handed to the new object by
        // AddComponent below.
        auto* copy = static_cast<Component*>(made.release());
        CopySerializedFields(*copy, *component);
        copy->SetName(component->Name());
        map[component.get()] = copy;
        dst->AddComponent(std::unique_ptr<Component>(copy));
    }
    for (const auto& child : src.Children())
        dst->AttachChild(CloneTree(*child, map));
    return dst;
}

// Second pass: turns references inside the copied tree towards the copies. It needs the finished
// map, since a component on the parent may refer to a child that is cloned after it. Targets
// outside the tree are not in the map and stay as they are.
void RemapTree(SceneObject& object, const ObjectMap& map) {
    for (const auto& component : object.Components()) {
        ForEachField(*component, [&](void* field, const FieldType& type) {
            if (type.kind == FieldKind::OBJECT_REF) {
                auto it = map.find(type.getObject(field));
                if (it != map.end())
                    type.setObject(field, it->second);
            } else if (type.kind == FieldKind::EVENT) {
                // An event's saved calls hold their targets inside the call list, not as reference
                // fields, so each is remapped by hand.
                for (PersistentCall& call : type.calls(field)->calls) {
                    auto it = map.find(call.target.Get());
                    if (it != map.end())
                        call.target = Ref<Object>(it->second);
                }
            }
        });
    }
    for (const auto& child : object.Children())
        RemapTree(*child, map);
}

} // namespace

// The result belongs to no scene and none of its callbacks have run; Adopt can take it in later.
std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original) {
    ObjectMap map;
    std::unique_ptr<SceneObject> copy = CloneTree(original, map);
    RemapTree(*copy, map);
    return copy;
}

SceneObject* Scene::Instantiate(const SceneObject& original, const InstantiateParams& params) {
    Graveyard::Hold hold;
    ObjectMap map;
    std::unique_ptr<SceneObject> copy = CloneTree(original, map);
    RemapTree(*copy, map);
    // Set before ActivateTree, so a copy asked to be inactive wakes neither itself nor its
    // children.
    if (params.active)
        copy->activeSelf_ = *params.active;
    SceneObject* raw = copy.get();
    if (AcceptsParent(params.parent, raw->Name())) {
        params.parent->AttachChild(std::move(copy));
        if (params.worldPositionStays) {
            // Works out the local values that give the copy the original's world placement under
            // the new parent. Scale is divided axis by axis: a world scale of 6 under a parent
            // scaled by 2 becomes a local 3.
            const Vec3 scale = original.LossyScale();
            const Vec3 parentScale = params.parent->LossyScale();
            raw->localPosition_ = params.parent->InverseTransformPoint(original.Position());
            raw->localRotation_ = glm::inverse(params.parent->Rotation()) * original.Rotation();
            raw->localScale_ = scale / parentScale;
        }
    } else {
        // AcceptsParent has already logged a dying parent, so only the wrong scene is reported
        // here. Either way the copy becomes a root.
        if (params.parent && params.parent->scene_ != this)
            Log::Error("Instantiate: the parent " + params.parent->Name() + " is not in this scene",
                       &original);
        roots_.push_back(std::move(copy));
    }
    // These are local values and come last, so they win over the placement worked out above.
    if (params.position)
        raw->localPosition_ = *params.position;
    if (params.rotation)
        raw->localRotation_ = glm::normalize(*params.rotation);
    // The fields were written directly, so the change is announced once here, before any callback
    // can read the transform.
    raw->MarkTransformChanged();
    RegisterTree(*raw);
    ActivateTree(*raw);
    // The copy's own Awake or OnEnable may have destroyed it. The hold keeps the memory readable
    // for this test, and the caller gets null.
    return raw->IsAlive() ? raw : nullptr;
}

SceneObject* Scene::Adopt(std::unique_ptr<SceneObject> root) {
    Graveyard::Hold hold;
    SceneObject* raw = root.get();
    roots_.push_back(std::move(root));
    RegisterTree(*raw);
    ActivateTree(*raw);
    return raw->IsAlive() ? raw : nullptr;
}

// Links and registers all the roots before waking the first, so an Awake in one root can already
// find the others.
void Scene::Adopt(std::vector<std::unique_ptr<SceneObject>> roots) {
    Graveyard::Hold hold;
    std::vector<Ref<SceneObject>> added;
    for (auto& root : roots) {
        added.emplace_back(root.get());
        roots_.push_back(std::move(root));
    }
    for (auto& root : added)
        RegisterTree(*root);
    // An earlier root's Awake may destroy a later one.
    for (auto& root : added)
        if (SceneObject* o = root.Get())
            ActivateTree(*o);
}

// An object's own components are registered before its children's, and the serial decides the
// order of the frame callbacks. With the next serial at 7, a root with two components gets 7 and
// 8, and its child's component gets 9.
void Scene::RegisterTree(SceneObject& root) {
    root.scene_ = this;
    for (const auto& c : root.components_)
        RegisterComponent(*c);
    for (const auto& child : root.children_)
        RegisterTree(*child);
}

void Scene::RegisterComponent(Component& c) {
    ++structureVersion_;
    c.serial_ = nextSerial_++;
    // Remembering the slot lets Unregister clear it without a search.
    c.sceneIndex_ = components_.size();
    components_.push_back(&c);
    ++liveComponents_;
}

void Scene::ActivateTree(SceneObject& root) {
    Refresh(root);
}

// Brings the object's activity in line with its own flag and its parent's, then passes the change
// down. A child whose own flag is off returns early, so its subtree stays inactive when the parent
// wakes.
void Scene::Refresh(SceneObject& object) {
    if (!object.IsAlive())
        return; // a dying object never comes back
    const bool parentActive = object.parent_ ? object.parent_->activeInHierarchy_ : true;
    const bool shouldBe = object.activeSelf_ && parentActive;
    if (shouldBe == object.activeInHierarchy_)
        return; // unchanged: the subtree is already consistent with it
    ++structureVersion_;
    // Set before the callbacks, so a nested Refresh of this object finds it up to date and
    // children see their parent's new state.
    object.activeInHierarchy_ = shouldBe;
    Graveyard::Hold hold;
    // False once a callback destroyed the object or flipped it back (that call did the rest).
    const auto stillSo = [&] { return object.IsAlive() && object.activeInHierarchy_ == shouldBe; };

    // Walk copies: callbacks may add, remove or destroy components and children. Nested calls
    // stack their own copies above this one.
    const std::size_t firstComponent = componentScratch_.size();
    for (const auto& c : object.components_)
        componentScratch_.push_back(c.get());
    const std::size_t endComponent = componentScratch_.size();
    for (std::size_t i = firstComponent; i < endComponent && stillSo(); ++i) {
        // Read by index, because a nested Refresh may grow and reallocate the vector. If this call
        // holds slots 0 to 2, a nested one fills from 3 and cuts back to 3 when done.
        Component& c = *componentScratch_[i];
        if (!c.IsAlive())
            continue;
        if (shouldBe)
            BringToLife(c);
        else
            Deactivate(c);
    }
    componentScratch_.resize(firstComponent);

    const std::size_t firstChild = objectScratch_.size();
    for (const auto& child : object.children_)
        objectScratch_.push_back(child.get());
    const std::size_t endChild = objectScratch_.size();
    for (std::size_t i = firstChild; i < endChild && stillSo(); ++i) {
        SceneObject& child = *objectScratch_[i];
        // A callback may have moved the child to another parent, whose state now decides for it.
        if (child.IsAlive() && child.parent_ == &object)
            Refresh(child);
    }
    objectScratch_.resize(firstChild);
}

// Runs Awake once per component, even on a disabled one, and OnEnable only when it is enabled. The
// conditions are tested again after each callback because it may destroy, disable or deactivate.
void Scene::BringToLife(Component& c) {
    if (!c.IsAlive() || c.pendingDestroy_ || !c.owner_->activeInHierarchy_)
        return;
    Graveyard::Hold hold;
    if (!c.awoken_) {
        c.awoken_ = true;
        // RunStarts compares this with the current frame to hold Start back to a later one.
        c.awakeFrame_ = time_.frameCount_;
        c.startSlot_ = pendingStart_.size();
        pendingStart_.push_back(&c);
        c.Awake();
        if (!c.IsAlive() || !c.owner_->activeInHierarchy_)
            return;
    }
    // If Awake enabled the component through SetEnabled, OnEnable has already run and live_ is
    // set, so it does not run twice.
    if (c.enabled_ && !c.live_ && !c.pendingDestroy_) {
        c.live_ = true;
        c.OnEnable();
        if (c.live_ && c.IsAlive())
            JoinFrameLists(c);
    }
}

void Scene::Deactivate(Component& c) {
    if (c.live_) {
        c.live_ = false;
        LeaveFrameLists(c);
        c.OnDisable();
    }
    // Outside the test above, so routines of a disabled component stop too. Component::SetEnabled
    // does not do this: routines outlive disabling the component but not deactivating its object.
    routines_.StopAll(&c);
}

void Scene::Destroy(Object* object, float delaySeconds) {
    if (!object || !object->IsAlive())
        return;
    // A component with a delay stays unmarked, because pendingDestroy_ would keep it from being
    // woken or enabled before its time.
    if (auto* o = dynamic_cast<SceneObject*>(object))
        o->pendingDestroy_ = true;
    else if (auto* c = dynamic_cast<Component*>(object); c && delaySeconds <= 0)
        c->pendingDestroy_ = true;
    // The delay runs in game time, and a negative one counts as zero. At time 10 a delay of 2 is
    // stored as 12; with a time scale of 0 it does not come due.
    pendingDestroy_.push_back({Ref<Object>(object), time_.time_ + std::max(0.0f, delaySeconds)});
}

void Scene::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive())
        return; // dead already: its teardown ran, or is running further up the stack
    Graveyard::Hold hold;
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        if (o->scene_ == this)
            DestroyTreeNow(*o);
        else
            Log::Error("DestroyImmediate: " + o->Name() + " is not in this scene", o);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->GetScene() == this)
            DestroyComponentNow(*c);
        else
            Log::Error("DestroyImmediate: " + c->GetType().name + " is not in this scene", c);
    } else {
        Log::Error("DestroyImmediate: " + object->Name() + " is not a scene object or a component");
    }
}

// Destruction is one sequence whatever calls it, and from wherever: mark dead, detach, run the
// callbacks, and leave the memory to the graveyard. Being dead first is what makes it re-entrant:
// a callback that destroys the same object again finds it dead and returns, and one that destroys
// anything else runs the same sequence for it inside this one.

void Scene::MarkDead(Component& c) {
    c.ReleaseReferences();
    // This also stops BringToLife and SetEnabled from running OnEnable on it again.
    c.pendingDestroy_ = true;
}

void Scene::DestroyComponentNow(Component& c) {
    MarkDead(c);
    SceneObject& owner = *c.owner_;
    auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != owner.components_.end()) {
        // Taken out of the owner before the callbacks, so they no longer meet it among the owner's
        // components. The reference c stays valid because the caller holds the graveyard.
        std::unique_ptr<Component> owned = std::move(*it);
        owner.components_.erase(it);
        Graveyard::Bury(std::move(owned));
    }
    Unregister(c);
    Deactivate(c);
    // A component that never ran Awake gets no OnDestroy.
    if (c.awoken_)
        c.OnDestroy();
    routines_.StopAll(&c);
    TellSystems(c);
}

void Scene::DestroyTreeNow(SceneObject& root) {
    std::vector<SceneObject*> order; // parents before children, in child order
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        // Pushed in reverse so that the first child is popped first. For a root with children A
        // and B, where A has a child C, the order is root, A, C, B.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    std::vector<Component*> components;
    for (SceneObject* o : order) {
        o->ReleaseReferences();
        o->pendingDestroy_ = true;
        for (const auto& c : o->components_) {
            // The whole tree is marked before any callback runs, so a callback that destroys a
            // neighbour finds it dead already.
            MarkDead(*c);
            components.push_back(c.get());
        }
    }
    Graveyard::Bury(Unlink(root));
    for (Component* c : components)
        Unregister(*c);
    // The whole tree is disabled before anything in it is destroyed: OnDestroy may still look at
    // its neighbours. What the callbacks add to the dying tree never wakes and goes with it.
    for (Component* c : components)
        Deactivate(*c);
    for (Component* c : components) {
        if (c->awoken_)
            c->OnDestroy();
        routines_.StopAll(c);
    }
    for (Component* c : components)
        TellSystems(*c);
    // Cleared last, so the callbacks above still see the tree's objects with the activity they
    // had.
    for (SceneObject* o : order)
        o->activeInHierarchy_ = false;
}

std::unique_ptr<SceneObject> Scene::Unlink(SceneObject& root) {
    // The parent link stays, so the dying tree keeps its world placement during its callbacks;
    // the parent no longer lists it.
    auto& list = root.parent_ ? root.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &root; });
    if (it == list.end())
        return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list.erase(it);
    ++structureVersion_;
    return owned;
}

void Scene::Unregister(Component& c) {
    ++structureVersion_;
    LeaveFrameLists(c);
    // The slot is compared with the component, so it cannot be cleared or counted twice.
    if (c.sceneIndex_ < components_.size() && components_[c.sceneIndex_] == &c) {
        components_[c.sceneIndex_] = nullptr;
        ++deadSlots_;
        --liveComponents_;
    }
    if (c.startSlot_ != Component::NoSlot) {
        // Nulled and not erased: erasing would shift the slots the other waiting components
        // remember, and RunStarts may be walking the list.
        pendingStart_[c.startSlot_] = nullptr;
        c.startSlot_ = Component::NoSlot;
        ++deadStarts_;
    }
    CompactIfSparse();
}

void Scene::TellSystems(Component& c) {
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnComponentDestroyed(c);
}

// --- frame loop

void Scene::Frame(double realDeltaSeconds) {
    // Whatever this frame destroys is freed when it returns, after every loop below.
    Graveyard::Hold hold;
    // Negative deltas count as zero and long ones are cut to the maximum, so at the default of a
    // third of a second a half-second hitch advances unscaled time by a third.
    const float unscaled =
        static_cast<float>(std::min<double>(std::max(0.0, realDeltaSeconds), time_.maximumDeltaTime_));
    time_.unscaledDeltaTime_ = unscaled;
    time_.deltaTime_ = unscaled * time_.timeScale_;
    time_.unscaledTime_ += unscaled;
    time_.time_ += time_.deltaTime_;
    ++time_.frameCount_;

    ++iterating_;
    // Fixed steps catch game time up in whole steps, a few at most: what they cannot reach this
    // frame is dropped from game time.
    const double step = time_.fixedDeltaTime_;
    // With a step of 0.02 and at most 4 steps, a lag of 0.1 exceeds 0.08: 0.02 is taken off game
    // time and off this frame's delta, and four steps run below. Unscaled time keeps the full
    // amount.
    if (const double lag = time_.time_ - time_.fixedTime_; lag > step * time_.maximumFixedSteps_ + 1e-9) {
        const double dropped = lag - step * time_.maximumFixedSteps_;
        time_.time_ -= dropped;
        time_.deltaTime_ = static_cast<float>(std::max(0.0, time_.deltaTime_ - dropped));
    }
    // The small tolerance keeps rounding from putting off a step that is due. A remainder carries
    // over: a lag of 0.05 runs two steps and leaves 0.01 for the next frame.
    while (time_.fixedTime_ + step <= time_.time_ + 1e-9) {
        time_.fixedTime_ += step;
        time_.inFixedStep_ = true;
        RunFramePhase(FramePhase::FIXED_UPDATE);
        for (std::size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->FixedStep(step);
        time_.inFixedStep_ = false;
    }

    // Before Update, so a component started here also gets its first Update and LateUpdate in this
    // frame.
    RunStarts();

    RunFramePhase(FramePhase::UPDATE);

    routines_.RunFramePhase();

    RunFramePhase(FramePhase::LATE_UPDATE);

    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->Render();

    routines_.RunEndOfFramePhase();
    // Lowered before the clean-up, because the compaction calls below return at once while it is
    // above zero.
    --iterating_;

    FlushDestroys();
    CompactComponents();
    CompactFrameLists();
}

void Scene::RunStarts() {
    // False when no live component is waiting, which spares walking a list of disabled ones every
    // frame.
    if (!startsMayRun_)
        return;
    // Start may create components; they join the list and wait for the next frame.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // A component woken in frame 12 fails the last test until frame 13. One that is disabled
        // stays in the list until it is enabled.
        if (!c || c->started_ || !c->live_ || c->awakeFrame_ >= time_.frameCount_)
            continue;
        // Set before Start, so a component that disables and enables itself in there can join the
        // frame lists.
        c->started_ = true;
        c->Start();
        if (c->live_ && c->IsAlive())
            JoinFrameLists(*c);
    }
    CompactStarts();
}

namespace {
constexpr std::uint8_t Bit(FramePhase phase) {
    // The phases map to 1, 2 and 4, so one byte holds a component's membership of all three lists.
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(phase));
}
} // namespace

// Puts a started, live component on the list of each phase it is not already on and has not been
// found idle for. The lists stay sorted by serial, which the binary searches rely on.
void Scene::JoinFrameLists(Component& c) {
    if (!c.started_) {
        // Just enabled, or awake, with its Start still to come.
        startsMayRun_ = startsMayRun_ || c.live_;
        return;
    }
    if (!c.live_)
        return;
    for (FramePhase phase : {FramePhase::FIXED_UPDATE, FramePhase::UPDATE, FramePhase::LATE_UPDATE}) {
        const std::uint8_t bit = Bit(phase);
        if ((c.framePhases_ & bit) || (c.idlePhases_ & bit))
            continue;
        c.framePhases_ |= bit;
        FrameList& list = frameLists_[static_cast<std::size_t>(phase)];
        // The newest serial can simply be appended; it moves no other entry, so it is not counted
        // as an insertion.
        if (list.entries.empty() || list.entries.back().serial < c.serial_) {
            list.entries.push_back({c.serial_, &c});
            continue;
        }
        auto it =
            std::lower_bound(list.entries.begin(), list.entries.end(), c.serial_,
                             [](const FrameEntry& e, std::uint64_t serial) { return e.serial < serial; });
        if (it != list.entries.end() && it->serial == c.serial_) {
            it->component = &c; // its old entry was not compacted away yet
            --list.dead;
            continue;
        }
        // Goes in by serial: 7 joining 3, 5, 9 lands between 5 and 9. The count tells
        // RunFramePhase that later entries have shifted.
        list.entries.insert(it, {c.serial_, &c});
        ++list.insertions;
    }
}

void Scene::DropFromFrameList(Component& c, FramePhase phase) {
    const std::uint8_t bit = Bit(phase);
    // Remembered even when the component is not listed, so JoinFrameLists passes this phase over
    // from now on.
    c.idlePhases_ |= bit;
    if (!(c.framePhases_ & bit))
        return;
    c.framePhases_ &= static_cast<std::uint8_t>(~bit);
    FrameList& list = frameLists_[static_cast<std::size_t>(phase)];
    auto it = std::lower_bound(list.entries.begin(), list.entries.end(), c.serial_,
                               [](const FrameEntry& e, std::uint64_t serial) { return e.serial < serial; });
    if (it != list.entries.end() && it->serial == c.serial_ && it->component == &c) {
        // The entry keeps its serial, so the list stays sorted, and it keeps its place, so a
        // running walk is not shifted.
        it->component = nullptr;
        ++list.dead;
    }
}

void Scene::LeaveFrameLists(Component& c) {
    if (c.framePhases_ == 0)
        return;
    for (FramePhase phase : {FramePhase::FIXED_UPDATE, FramePhase::UPDATE, FramePhase::LATE_UPDATE}) {
        const std::uint8_t idle = c.idlePhases_;
        DropFromFrameList(c, phase);
        c.idlePhases_ = idle; // leaving is not learning that it has nothing to do there
    }
}

std::size_t Scene::FrameListSize(FramePhase phase) const {
    const FrameList& list = frameLists_[static_cast<std::size_t>(phase)];
    return list.entries.size() - list.dead;
}

void Scene::RunFramePhase(FramePhase phase) {
    FrameList& list = frameLists_[static_cast<std::size_t>(phase)];
    // The size is read each round, so a component appended by a callback is still reached in this
    // phase. One inserted before the current place waits for the next run.
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        Component* c = list.entries[i].component;
        if (!c)
            continue;
        const std::uint64_t serial = list.entries[i].serial;
        // Kept to notice a shift. If serial 4 joins 3, 5, 9 while 5 runs at index 1, 5 moves to
        // index 2; the search below sets i to 2, so 9 comes next and 5 is not called twice.
        const std::uint64_t insertions = list.insertions;
        switch (phase) {
        case FramePhase::FIXED_UPDATE:
            c->FixedUpdate();
            break;
        case FramePhase::UPDATE:
            c->Update();
            break;
        case FramePhase::LATE_UPDATE:
            c->LateUpdate();
            break;
        }
        // A component enabled by that call landed before the end: find this one's place again.
        if (list.insertions != insertions)
            i = static_cast<std::size_t>(
                std::upper_bound(list.entries.begin(), list.entries.end(), serial,
                                 [](std::uint64_t s, const FrameEntry& e) { return s < e.serial; }) -
                list.entries.begin() - 1);
    }
}

void Scene::CompactFrameLists() {
    if (iterating_ > 0)
        return;
    for (FrameList& list : frameLists_) {
        if (list.dead == 0)
            continue;
        std::erase_if(list.entries, [](const FrameEntry& e) { return e.component == nullptr; });
        list.dead = 0;
    }
}

void Scene::FlushDestroys() {
    if (pendingDestroy_.empty())
        return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& p : pendingDestroy_)
        (p.at <= time_.time_ + 1e-9 ? due : later).push_back(std::move(p));
    // Stored before anything is destroyed, so what the callbacks queue is added to this list and
    // waits for a later flush.
    pendingDestroy_ = std::move(later);
    // The reference reads null when an earlier entry's destruction already took this object, or
    // when it was queued twice.
    for (auto& p : due)
        if (Object* o = p.target.Get())
            DestroyImmediate(o);
}

void Scene::CompactComponents() {
    if (deadSlots_ == 0 || iterating_ > 0)
        return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]) {
            // Each survivor's remembered slot moves with it: in A, null, C the last one goes from
            // 2 to 1. The order is kept.
            c->sceneIndex_ = out;
            components_[out++] = c;
        }
    components_.resize(out);
    deadSlots_ = 0;
}

// Only where nothing walks the start list: after RunStarts' loop, or between frames.
void Scene::CompactStarts() {
    std::size_t out = 0;
    bool mayRun = false;
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c)
            continue;
        if (c->started_) {
            // Without this, Unregister would later null a slot that belongs to another component.
            c->startSlot_ = Component::NoSlot;
            continue;
        }
        // Disabled components stay in the list but do not make RunStarts walk it; enabling one
        // sets the flag again through JoinFrameLists.
        mayRun = mayRun || c->live_;
        c->startSlot_ = out;
        pendingStart_[out++] = c;
    }
    startsMayRun_ = mayRun;
    pendingStart_.resize(out);
    deadStarts_ = 0;
}

void Scene::CompactIfSparse() {
    // Between frames nothing walks the lists, and without frames they would only grow (a burst of
    // instantiate and destroy); compacting at half dead keeps each destruction constant on average.
    if (iterating_ > 0)
        return;
    // With 33 dead slots a list of 60 is compacted, since 66 is more than 60, and one of 70 is
    // not. The floor of 32 leaves short lists alone.
    if (deadSlots_ > 32 && deadSlots_ * 2 > components_.size())
        CompactComponents();
    if (deadStarts_ > 32 && deadStarts_ * 2 > pendingStart_.size())
        CompactStarts();
    for (const FrameList& list : frameLists_)
        if (list.dead > 32 && list.dead * 2 > list.entries.size()) {
            // One call compacts every frame list with dead entries, so the search can stop.
            CompactFrameLists();
            break;
        }
}

// Matches the part before the first slash against the roots and leaves the rest to that root. The
// first root with the name decides: if it lacks the rest of the path, later roots of the same name
// are not tried.
SceneObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : roots_)
        if (root->Name() == first)
            return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
    return nullptr;
}

// --- free functions

SceneObject* Instantiate(const SceneObject& original, Scene& scene, const InstantiateParams& params) {
    return scene.Instantiate(original, params);
}

namespace {
// Null for an object that is neither a scene object nor a component, and for one not placed in a
// scene; the callers log both cases alike.
Scene* SceneOf(Object* object) {
    if (auto* o = dynamic_cast<SceneObject*>(object))
        return o->GetScene();
    if (auto* c = dynamic_cast<Component*>(object))
        return c->GetScene();
    return nullptr;
}
} // namespace

void Destroy(Object* object, float delaySeconds) {
    if (!object)
        return;
    if (Scene* scene = SceneOf(object))
        scene->Destroy(object, delaySeconds);
    else
        Log::Error("Destroy: " + object->Name() + " is not in a scene");
}

void DestroyImmediate(Object* object) {
    if (!object)
        return;
    if (Scene* scene = SceneOf(object))
        scene->DestroyImmediate(object);
    else
        Log::Error("DestroyImmediate: " + object->Name() + " is not in a scene");
}

} // namespace sb
