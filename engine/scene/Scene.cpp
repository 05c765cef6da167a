#include "engine/scene/Scene.h"

#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/base/Reflect.h"

#include <algorithm>
#include <unordered_map>

namespace sb {

Scene::Scene(Clock* clock, std::string name) : name_(std::move(name)), routines_(time_) {
    if (!clock) {
        ownedClock_ = std::make_unique<SystemClock>();
        clock = ownedClock_.get();
    }
    clock_ = clock;
}

Scene::~Scene() {
    // Tear down as a whole: every component gets OnDisable and OnDestroy, then memory goes.
    while (!roots_.empty())
        DestroyImmediate(roots_.back().get());
    systems_.clear();
}

void Scene::SetClock(Clock* clock) {
    clock_ = clock ? clock : ownedClock_.get();
}

SceneSystem& Scene::AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system) {
    SceneSystem& ref = *system;
    systems_.push_back(std::move(system));
    systemIndex_[type] = &ref;
    return ref;
}

// --- objects

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    SceneObject* raw = object.get();
    if (parent && parent->scene_ == this)
        parent->AttachChild(std::move(object));
    else
        roots_.push_back(std::move(object));
    RegisterTree(*raw);
    ActivateTree(*raw);
    return raw;
}

namespace {

using ObjectMap = std::unordered_map<const Object*, Object*>;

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
        if (!type.create) {
            Log::Error("Cannot copy a component of type " + type.name + ": it has no factory", &src);
            continue;
        }
        std::unique_ptr<Object> made = type.create();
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

void RemapTree(SceneObject& object, const ObjectMap& map) {
    for (const auto& component : object.Components()) {
        ForEachField(*component, [&](void* field, const FieldType& type) {
            if (type.kind == FieldKind::OBJECT_REF) {
                auto it = map.find(type.getObject(field));
                if (it != map.end())
                    type.setObject(field, it->second);
            } else if (type.kind == FieldKind::EVENT) {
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

std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original) {
    ObjectMap map;
    std::unique_ptr<SceneObject> copy = CloneTree(original, map);
    RemapTree(*copy, map);
    return copy;
}

SceneObject* Scene::Instantiate(const SceneObject& original, const InstantiateParams& params) {
    ObjectMap map;
    std::unique_ptr<SceneObject> copy = CloneTree(original, map);
    RemapTree(*copy, map);
    if (params.active)
        copy->activeSelf_ = *params.active;
    SceneObject* raw = copy.get();
    if (params.parent && params.parent->scene_ == this) {
        params.parent->AttachChild(std::move(copy));
        if (params.worldPositionStays) {
            const Vec3 scale = original.LossyScale();
            const Vec3 parentScale = params.parent->LossyScale();
            raw->localPosition_ = params.parent->InverseTransformPoint(original.Position());
            raw->localRotation_ = glm::inverse(params.parent->Rotation()) * original.Rotation();
            raw->localScale_ = scale / parentScale;
        }
    } else {
        if (params.parent)
            Log::Error("Instantiate: the parent " + params.parent->Name() + " is not in this scene",
                       &original);
        roots_.push_back(std::move(copy));
    }
    if (params.position)
        raw->localPosition_ = *params.position;
    if (params.rotation)
        raw->localRotation_ = glm::normalize(*params.rotation);
    raw->MarkTransformChanged();
    RegisterTree(*raw);
    ActivateTree(*raw);
    return raw;
}

SceneObject* Scene::Adopt(std::unique_ptr<SceneObject> root) {
    SceneObject* raw = root.get();
    roots_.push_back(std::move(root));
    RegisterTree(*raw);
    ActivateTree(*raw);
    return raw;
}

void Scene::Adopt(std::vector<std::unique_ptr<SceneObject>> roots) {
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

void Scene::RegisterTree(SceneObject& root) {
    root.scene_ = this;
    for (const auto& c : root.components_)
        RegisterComponent(*c);
    for (const auto& child : root.children_)
        RegisterTree(*child);
}

void Scene::RegisterComponent(Component& c) {
    c.sceneIndex_ = components_.size();
    components_.push_back(&c);
    ++liveComponents_;
}

void Scene::ActivateTree(SceneObject& root) {
    Refresh(root);
}

void Scene::Refresh(SceneObject& object) {
    const bool parentActive = object.parent_ ? object.parent_->activeInHierarchy_ : true;
    const bool shouldBe = object.activeSelf_ && parentActive;
    if (shouldBe != object.activeInHierarchy_) {
        object.activeInHierarchy_ = shouldBe;
        // Index loops: callbacks may add components or children.
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            if (object.activeInHierarchy_ != shouldBe)
                break; // a callback flipped the object back; that call did the rest
            Component& c = *object.components_[i];
            if (shouldBe)
                BringToLife(c);
            else
                Deactivate(c);
        }
        if (object.activeInHierarchy_ != shouldBe)
            return;
    } else {
        return; // unchanged: the subtree is already consistent with it
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        Refresh(*object.children_[i]);
}

void Scene::BringToLife(Component& c) {
    if (c.pendingDestroy_ || !c.owner_->activeInHierarchy_)
        return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awakeFrame_ = time_.frameCount_;
        pendingStart_.push_back(&c);
        c.Awake();
        if (!c.IsAlive() || !c.owner_->activeInHierarchy_)
            return;
    }
    if (c.enabled_ && !c.live_ && !c.pendingDestroy_) {
        c.live_ = true;
        c.OnEnable();
    }
}

void Scene::Deactivate(Component& c) {
    if (c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
    routines_.StopAll(&c);
}

void Scene::Destroy(Object* object, float delaySeconds) {
    if (!object)
        return;
    if (auto* o = dynamic_cast<SceneObject*>(object))
        o->pendingDestroy_ = true;
    else if (auto* c = dynamic_cast<Component*>(object); c && delaySeconds <= 0)
        c->pendingDestroy_ = true;
    pendingDestroy_.push_back({Ref<Object>(object), time_.time_ + std::max(0.0f, delaySeconds)});
}

void Scene::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive())
        return;
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        DestroyTreeNow(*o);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(*c);
    } else {
        Log::Error("DestroyImmediate: " + object->Name() + " is not a scene object or a component");
    }
}

void Scene::DestroyComponentNow(Component& c) {
    c.pendingDestroy_ = true;
    Deactivate(c);
    if (c.awoken_)
        c.OnDestroy();
    routines_.StopAll(&c);
    Forget(c);
    SceneObject& owner = *c.owner_;
    auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != owner.components_.end())
        owner.components_.erase(it); // frees it; its references already read none
}

void Scene::DestroyTreeNow(SceneObject& root) {
    // Disable the whole tree first, then destroy: OnDestroy may still look at its neighbours.
    std::vector<SceneObject*> order;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    std::vector<Ref<Component>> components;
    for (SceneObject* o : order) {
        o->pendingDestroy_ = true;
        for (const auto& c : o->components_) {
            c->pendingDestroy_ = true;
            components.emplace_back(c.get());
        }
    }
    for (auto& ref : components)
        if (Component* c = ref.Get())
            Deactivate(*c);
    for (auto& ref : components)
        if (Component* c = ref.Get(); c && c->awoken_) {
            c->OnDestroy();
            routines_.StopAll(c);
        }
    if (!root.IsAlive())
        return; // an OnDestroy destroyed the tree already
    for (auto& ref : components)
        if (Component* c = ref.Get())
            Forget(*c);

    std::unique_ptr<SceneObject> owned;
    if (root.parent_) {
        owned = root.parent_->DetachChild(&root);
    } else {
        auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &root; });
        if (it != roots_.end()) {
            owned = std::move(*it);
            roots_.erase(it);
        }
    }
    // Releasing owned runs the destructors; every Ref to the tree reads none from here.
}

void Scene::Forget(Component& c) {
    for (auto& system : systems_)
        system->OnComponentDestroyed(c);
    if (c.sceneIndex_ < components_.size() && components_[c.sceneIndex_] == &c) {
        components_[c.sceneIndex_] = nullptr;
        componentsDirty_ = true;
        --liveComponents_;
    }
    if (!c.started_)
        std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
    c.live_ = false;
}

// --- frame loop

void Scene::Frame(double realDeltaSeconds) {
    const float unscaled =
        static_cast<float>(std::min<double>(std::max(0.0, realDeltaSeconds), time_.maximumDeltaTime_));
    time_.unscaledDeltaTime_ = unscaled;
    time_.deltaTime_ = unscaled * time_.timeScale_;
    time_.unscaledTime_ += unscaled;
    time_.time_ += time_.deltaTime_;
    ++time_.frameCount_;

    ++iterating_;
    // Fixed steps catch game time up in whole steps.
    const double step = time_.fixedDeltaTime_;
    while (time_.fixedTime_ + step <= time_.time_ + 1e-9) {
        time_.fixedTime_ += step;
        time_.inFixedStep_ = true;
        const std::size_t n = components_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Component* c = components_[i]; c && c->live_ && c->started_)
                c->FixedUpdate();
        for (std::size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->FixedStep(step);
        time_.inFixedStep_ = false;
    }

    RunStarts();

    {
        const std::size_t n = components_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Component* c = components_[i]; c && c->live_ && c->started_)
                c->Update();
    }

    routines_.RunFramePhase();

    {
        const std::size_t n = components_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Component* c = components_[i]; c && c->live_ && c->started_)
                c->LateUpdate();
    }

    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->Render();

    routines_.RunEndOfFramePhase();
    --iterating_;

    FlushDestroys();
    CompactComponents();
}

void Scene::RunStarts() {
    if (pendingStart_.empty())
        return;
    // Start may create components; they join the list and wait for the next frame.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c || c->started_ || !c->live_ || c->awakeFrame_ >= time_.frameCount_)
            continue;
        c->started_ = true;
        c->Start();
    }
    std::erase_if(pendingStart_, [](Component* c) { return !c || c->started_; });
}

void Scene::FlushDestroys() {
    if (pendingDestroy_.empty())
        return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& p : pendingDestroy_)
        (p.at <= time_.time_ + 1e-9 ? due : later).push_back(std::move(p));
    pendingDestroy_ = std::move(later);
    for (auto& p : due)
        if (Object* o = p.target.Get())
            DestroyImmediate(o);
}

void Scene::CompactComponents() {
    if (!componentsDirty_ || iterating_ > 0)
        return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]) {
            c->sceneIndex_ = out;
            components_[out++] = c;
        }
    components_.resize(out);
    componentsDirty_ = false;
}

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
