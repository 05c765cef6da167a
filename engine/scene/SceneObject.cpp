/*
 * Keeps a scene tree in which parents own their children, and computes world transforms from local
 * ones on demand. Local position, rotation and scale are the stored truth; the world matrix and
 * rotation are caches. A change marks the subtree dirty on the way down, and the next read
 * rebuilds the caches by asking the parent first. World-space setters convert to local values and
 * go through the local setters, so invalidation has one path. Inside a scene, re-parenting,
 * activation and adding a component are handed on to the scene, which may run callbacks; a
 * template has no scene, so there they change data alone.
 */
#include "engine/scene/SceneObject.h"

#include "engine/base/Graveyard.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace sb {

SceneObject::SceneObject(std::string name) {
    SetName(std::move(name));
}

SceneObject::~SceneObject() {
    ReleaseReferences();
    // Children first, then own components, so nothing outlives what it points at.
    children_.clear();
    // Without these explicit clears, members would be destroyed in reverse order of declaration,
    // components before children.
    components_.clear();
}

// An empty path returns this object, and empty or "." parts are skipped, so "/A" and "A" find the
// same child. "A/../B" steps into A, back here, then into B, so A must exist. Among siblings with
// the same name the first wins, and ".." above a root gives null.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            current = current->parent_;
            continue;
        }
        const SceneObject* next = nullptr;
        for (const auto& child : current->children_)
            if (child->Name() == part) {
                next = child.get();
                break;
            }
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

// The result starts with the root's own name, while Find starts among the children: for
// "Root/A/B", the root must be asked for "A/B".
std::string SceneObject::Path() const {
    std::string path = Name();
    for (const SceneObject* p = parent_; p; p = p->parent_)
        path = p->Name() + "/" + path;
    return path;
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

// The walk starts at the object itself, so an object counts as its own child; SetParent relies on
// this to refuse parenting an object to itself.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = this; p; p = p->parent_)
        if (p == &ancestor)
            return true;
    return false;
}

std::size_t SceneObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return i;
    // Also the answer for an object that no list holds, so 0 does not prove it is the first
    // sibling.
    return 0;
}

void SceneObject::SetSiblingIndex(std::size_t index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list)
        return;
    const auto at = std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == this; });
    if (at == list->end())
        return; // a dying object is no longer listed
    const auto from = static_cast<std::size_t>(at - list->begin());
    // The index is the final position, counted after removal: in [A, B, C], moving A to 2 leaves
    // [B, C], then inserts at 2 for [B, C, A]. Larger values are clamped to the last place.
    index = std::min(index, list->size() - 1);
    auto moved = std::move((*list)[from]);
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(from));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), std::move(moved));
    if (scene_)
        scene_->NoteStructureChange();
}

SceneObject* SceneObject::AttachChild(std::unique_ptr<SceneObject> child) {
    child->parent_ = this;
    child->MarkTransformChanged();
    children_.push_back(std::move(child));
    return children_.back().get();
}

// Ownership passes to the caller, and dropping the result destroys the subtree. Null when the
// object is not a direct child.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == child) {
            std::unique_ptr<SceneObject> out = std::move(*it);
            children_.erase(it);
            out->parent_ = nullptr;
            out->MarkTransformChanged();
            return out;
        }
    return nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_)
        return;
    if (!IsAlive()) {
        Log::Error("Cannot re-parent " + Name() + ": it is being destroyed", this);
        return;
    }
    if (parent && !parent->IsAlive()) {
        Log::Error("Cannot parent " + Name() + " under " + parent->Name() + ": it is being destroyed", this);
        return;
    }
    // A cycle would make the objects own each other and the walks up through parent_ never end.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Cannot parent " + Name() + " under its own descendant " + parent->Name(), this);
        return;
    }
    if (parent && parent->scene_ != scene_) {
        Log::Error("Cannot move " + Name() + " between a scene and a template", this);
        return;
    }
    // Read before detaching, while the old ancestors still contribute to the world values.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();

    // Owns the object between the two lists; erasing the old entry without it would destroy the
    // object in the middle of its own method.
    std::unique_ptr<SceneObject> self;
    if (parent_) {
        self = parent_->DetachChild(this);
    } else if (scene_) {
        auto& roots = scene_->roots_;
        for (auto it = roots.begin(); it != roots.end(); ++it)
            if (it->get() == this) {
                self = std::move(*it);
                roots.erase(it);
                break;
            }
    }
    if (!self) {
        Log::Error("Cannot re-parent " + Name() + ": it has no owner", this);
        return;
    }
    if (parent) {
        parent->AttachChild(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    if (worldPositionStays) {
        if (parent) {
            const Vec3 parentScale = parent->LossyScale();
            localPosition_ = parent->InverseTransformPoint(worldPos);
            localRotation_ = glm::normalize(glm::inverse(parent->Rotation()) * worldRot);
            // Undoes LossyScale axis by axis: world scale 6 under a parent scale of 2 gives local
            // 3. An axis where the parent is 0 keeps the world value, avoiding a division by zero.
            localScale_ = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                               parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                               parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // The local fields were written directly above, so the caches are invalidated here, before
    // Refresh can run callbacks that read the new transform.
    MarkTransformChanged();
    if (scene_) {
        scene_->NoteStructureChange();
        scene_->Refresh(*this);
    }
}

bool SceneObject::ActiveInTemplate() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_)
            return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Children keep their own flags, so reactivating a parent does not switch on a child that was
    // turned off itself.
    activeSelf_ = active;
    if (scene_)
        scene_->Refresh(*this);
}

// --- transform

void SceneObject::MarkTransformChanged() {
    // Does not stop at nodes that are already dirty: transformVersion_ has to advance on each
    // change, even if nobody read the world values in between.
    worldDirty_ = true;
    ++transformVersion_;
    for (auto& child : children_)
        child->MarkTransformChanged();
}

void SceneObject::UpdateWorld() const {
    if (!worldDirty_)
        return;
    // Applies scale first, then rotation, then translation. With a parent at x = 5 scaled by 2, a
    // local x of 1 ends at 1 * 2 + 5 = 7.
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    if (parent_) {
        world_ = parent_->LocalToWorld() * local;
        // Kept apart from the matrix, whose axes also carry scale.
        worldRotation_ = glm::normalize(parent_->Rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

Vec3 SceneObject::LocalEulerAngles() const {
    return math::ToEuler(localRotation_);
}

void SceneObject::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkTransformChanged();
}
void SceneObject::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkTransformChanged();
}
void SceneObject::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkTransformChanged();
}
void SceneObject::SetLocalEulerAngles(const Vec3& degrees) {
    SetLocalRotation(math::FromEuler(degrees));
}
// Sets both values with a single walk of the subtree and one version step.
void SceneObject::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    MarkTransformChanged();
}

// The reference points at the cache, which a later read may rewrite after a change; copy it to
// keep an old value.
const Mat4& SceneObject::LocalToWorld() const {
    UpdateWorld();
    return world_;
}
Mat4 SceneObject::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

Vec3 SceneObject::Position() const {
    return Vec3(LocalToWorld()[3]);
}
Quat SceneObject::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}
// Multiplies scales per axis and ignores rotation, so it is approximate under a rotated object
// whose ancestor has uneven scale.
Vec3 SceneObject::LossyScale() const {
    Vec3 s = localScale_;
    for (const SceneObject* p = parent_; p; p = p->parent_)
        s *= p->localScale_;
    return s;
}
Vec3 SceneObject::EulerAngles() const {
    return math::ToEuler(Rotation());
}

void SceneObject::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
void SceneObject::SetRotation(const Quat& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left: 120 degrees
    // about Y under a parent turned 90 leaves 30 local.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}
void SceneObject::SetEulerAngles(const Vec3& degrees) {
    SetRotation(math::FromEuler(degrees));
}
void SceneObject::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    if (parent_)
        SetLocalPositionAndRotation(parent_->InverseTransformPoint(p), glm::inverse(parent_->Rotation()) * q);
    else
        SetLocalPositionAndRotation(p, q);
}

Vec3 SceneObject::Forward() const {
    return Rotation() * math::Forward;
}
Vec3 SceneObject::Right() const {
    return Rotation() * math::Right;
}
Vec3 SceneObject::Up() const {
    return Rotation() * math::Up;
}

Vec3 SceneObject::TransformPoint(const Vec3& p) const {
    return Vec3(LocalToWorld() * Vec4(p, 1.0f));
}
Vec3 SceneObject::InverseTransformPoint(const Vec3& p) const {
    return Vec3(WorldToLocal() * Vec4(p, 1.0f));
}
// Rotation alone: position and scale have no effect, so the length is kept.
Vec3 SceneObject::TransformDirection(const Vec3& d) const {
    return Rotation() * d;
}
Vec3 SceneObject::InverseTransformDirection(const Vec3& d) const {
    return glm::inverse(Rotation()) * d;
}

void SceneObject::Translate(const Vec3& delta, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void SceneObject::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
    const Quat r = math::FromEuler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes.
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void SceneObject::LookAt(const Vec3& target, const Vec3& up) {
    SetRotation(math::LookRotation(target - Position(), up));
}

// --- components

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component)
        return nullptr;
    if (!IsAlive()) {
        Log::Error("Cannot add a component to " + Name() + ": it is being destroyed", this);
        return nullptr;
    }
    Component* c = component.get();
    // Owner and list entry are set before the scene is told, so an Awake that looks up sibling
    // components already finds a complete object.
    c->owner_ = this;
    components_.push_back(std::move(component));
    if (scene_) {
        // Delays freeing whatever the callbacks destroy, so that c can still be asked whether it
        // is alive.
        Graveyard::Hold hold;
        scene_->RegisterComponent(*c);
        scene_->BringToLife(*c);
        if (!c->IsAlive())
            return nullptr; // its Awake or OnEnable destroyed it, or its object
    }
    return c;
}

// The object itself is tried before its components, which go in order; children are not searched.
Object* SceneObject::FindTyped(bool (*accepts)(const Object*)) {
    if (accepts(this))
        return this;
    for (const auto& c : components_)
        if (accepts(c.get()))
            return c.get();
    return nullptr;
}

} // namespace sb
