/*
 * Builds a creature's face and body out of simple shapes under each head, then animates them
 * without touching the head's own transform. Start makes one set of materials and dresses the
 * heads, which also hooks a listener to each head's hit and death events. A hit only stores a time
 * and swaps a material; Update reads that time to end the flash and shape the squash, and
 * LateUpdate aims the pupils. On death the loose parts move from the head's look to a list of
 * flying parts, which Update carries until they expire. An inactive look marks a head as finished
 * in all of these steps.
 */
#include "src/core/CreatureLook.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshShapes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "src/core/BrokenElem.h"
#include "src/core/Cannon.h"
#include "src/core/HitTarget.h"
#include "src/core/WorldFx.h"

#include <algorithm>
#include <cmath>

namespace sb {

template <>
const EnumInfo& EnumInfoOf<CreatureMouth>() {
    // The numbers must follow the enum's order, which starts at 0 by default. A new mouth needs an
    // entry here and a case in Dress.
    static const EnumInfo info{"CreatureMouth", {{"NONE", 0}, {"SMILE", 1}, {"FANGS", 2}, {"ROAR", 3}}};
    return info;
}

namespace {

// The stages of cracks a head shows on its way to breaking.
constexpr int CrackStages = 2;

// Makes a new material on every call. The shader is named before its properties are queried, and a
// property it lacks is skipped. A negative specular leaves the shader's value alone, as the crack
// material does.
std::shared_ptr<Material> MakeMaterial(const char* shader, Color color, Color emission = {0, 0, 0, 1},
                                       float specular = -1) {
    auto m = std::make_shared<Material>();
    m->shader = shader;
    m->color = color;
    if (m->HasProperty("_EmissionColor"))
        m->SetColor("_EmissionColor", emission);
    if (specular >= 0 && m->HasProperty("_Specular"))
        m->SetFloat("_Specular", specular);
    return m;
}

// Alpha is forced to 1, so a see-through body colour still gives opaque derived colours. The
// default body colour at 0.12 becomes about 0.066, 0.042, 0.102.
Color Scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, 1};
}

// A steady number per head from its place among its siblings, so the same boss looks the same in
// every run without touching the game's random numbers.
float Phase(std::size_t index) {
    // Neighbouring heads land far apart on the circle: indices 0, 1 and 2 give 0, 2.40 and 4.80,
    // and index 3 wraps from 7.20 to about 0.92.
    return std::fmod(static_cast<float>(index) * 2.39996f, 2.0f * math::Pi);
}

// Shared by every creature, so their copies batch into one draw each.
const std::shared_ptr<Mesh>& BodyMesh(float roundness) {
    // One mesh is kept per distinct roundness until the program ends. The returned reference
    // points into this vector, so use it at once: a later call with a new roundness may move the
    // storage.
    static std::vector<std::pair<float, std::shared_ptr<Mesh>>> meshes;
    for (auto& [r, m] : meshes)
        if (r == roundness)
            return m;
    meshes.emplace_back(roundness, MakeRoundedCube(roundness, 0.75f));
    return meshes.back().second;
}

const std::shared_ptr<Mesh>& CrackMesh(int stage) {
    // Raising CrackStages needs another mesh in this list, or the added slots stay null.
    static std::shared_ptr<Mesh> meshes[CrackStages] = {MakeCracks(11, 3, 0.03f), MakeCracks(29, 6, 0.035f)};
    return meshes[std::clamp(stage, 0, CrackStages - 1)];
}

// Position, rotation in degrees and scale are local to the parent. The returned pointer does not
// own the object, so longer-lived users keep a Ref.
SceneObject* Part(Scene& scene, SceneObject& parent, const char* name, PrimitiveType shape,
                  const std::shared_ptr<Material>& material, Vec3 position, Vec3 scale,
                  Vec3 euler = {0, 0, 0}) {
    SceneObject* o = scene.CreateObject(name, &parent);
    o->SetLocalPosition(position);
    o->SetLocalEulerAngles(euler);
    o->SetLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(Mesh::Primitive(shape));
    r->SetSharedMaterial(material);
    r->castShadows = false;
    return o;
}

} // namespace

void CreatureLook::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("bodyColor", bodyColor);
    r.Field("accentColor", accentColor);
    r.Field("roundness", roundness);
    r.Field("eyeSize", eyeSize);
    r.Field("brows", brows);
    r.Field("horns", horns);
    r.Field("hornLength", hornLength);
    r.Field("spikes", spikes);
    r.Field("crown", crown);
    r.Field("mouth", mouth);
    r.Field("deathFx", deathFx);
    r.Field("deathFxSize", deathFxSize);
    r.Field("burstSize", burstSize);
}

// The effect is parented beside the object rather than under it. Setting the scale outright keeps
// repeats from compounding, and the floor of 0.01 stops a zero or negative size from collapsing or
// mirroring it.
void CreatureLook::PlayBurst(const AssetRef<SceneObject>& effect, SceneObject& at, float size) {
    // From the template's own scale: a pooled copy comes back with whatever size it last played at.
    if (FX* fx = PlayWorldFx(effect, &at, at.Parent()); fx && effect)
        fx->Owner().SetLocalScale(effect->LocalScale() * std::max(size, 0.01f));
}

void CreatureLook::Start() {
    // Colours are read once, here, so later edits to the fields do not reach the materials. All
    // heads of this component share them, which is why a flash swaps the material instead of
    // recolouring it.
    bodyMat_ = MakeMaterial("Lit", bodyColor, Scaled(bodyColor, 0.12f), 0.5f);
    accentMat_ = MakeMaterial("Lit", accentColor, Scaled(accentColor, 0.2f), 0.8f);
    eyeMat_ = MakeMaterial("Lit", {0.97f, 0.97f, 0.95f, 1}, {0.35f, 0.35f, 0.33f, 1}, 0.9f);
    pupilMat_ = MakeMaterial("Lit", {0.05f, 0.04f, 0.08f, 1}, {0, 0, 0, 1}, 1.0f);
    mouthMat_ = MakeMaterial("Lit", {0.25f, 0.03f, 0.08f, 1}, {0.05f, 0, 0.01f, 1}, 0.2f);
    toothMat_ = MakeMaterial("Lit", {1, 0.98f, 0.9f, 1}, {0.3f, 0.3f, 0.28f, 1}, 0.9f);
    crackMat_ = MakeMaterial("Unlit", Scaled(bodyColor, 0.25f));
    flashMat_ = MakeMaterial("Lit", {1, 1, 1, 1}, {0.9f, 0.9f, 0.85f, 1}, 0);
    heads_.clear();
    std::size_t index = 0;
    for (HitTarget* target : Owner().GetComponentsInChildren<HitTarget>())
        Dress(*target, index++);
}

void CreatureLook::Dress(HitTarget& target, std::size_t index) {
    Scene* scene = GetScene();
    if (!scene)
        return;
    SceneObject& head = target.Owner();
    // The creature's own colours stand in for the ambiance's glass.
    target.keepMaterial = true;
    // The head's plain look (its box and painted-on eyes) gives way to the creature; its pieces
    // keep their place and take the creature's colour, so a broken head scatters as itself.
    for (MeshRenderer* r : head.GetComponentsInChildren<MeshRenderer>(true)) {
        if (r->Owner().GetComponent<BrokenElem>())
            r->SetSharedMaterial(bodyMat_);
        else
            r->SetEnabled(false);
    }

    Dressed d;
    d.target = Ref<HitTarget>(&target);
    d.phase = Phase(index);
    d.restMaterial = bodyMat_;
    // Created after the loop above, which would otherwise switch off the creature's own renderers
    // too.
    SceneObject* look = scene->CreateObject("Look", &head);
    d.look = Ref<SceneObject>(look);
    SceneObject* body = scene->CreateObject("Body", look);
    auto* bodyRenderer = body->AddComponent<MeshRenderer>();
    bodyRenderer->SetMesh(BodyMesh(roundness));
    bodyRenderer->SetSharedMaterial(bodyMat_);
    d.body = Ref<MeshRenderer>(bodyRenderer);

    // The face is on -Z, towards the cannon.
    const float front = -0.5f;
    const float e = eyeSize;
    for (int side : {-1, 1}) {
        // With an eye size of 0.3 the eye's centre sits at z -0.47 and the pupil's at -0.56, far
        // enough out to show. LateUpdate rewrites the pupil with the same -0.3 factor, so change
        // both together.
        const Vec3 at{static_cast<float>(side) * 0.21f, 0.12f, front + e * 0.1f};
        d.eyes.emplace_back(
            Part(*scene, *look, "Eye", PrimitiveType::SPHERE, eyeMat_, at, {e, e, e * 0.55f}));
        d.pupils.emplace_back(Part(*scene, *look, "Pupil", PrimitiveType::SPHERE, pupilMat_,
                                   at + Vec3{0, 0, -e * 0.3f}, Vec3{e * 0.45f, e * 0.45f, e * 0.2f}));
        // Multiplying the tilt by the side raises both outer ends and lowers the inner ones.
        if (brows)
            Part(*scene, *look, "Brow", PrimitiveType::CUBE, pupilMat_,
                 at + Vec3{static_cast<float>(side) * 0.02f, e * 0.62f, -e * 0.2f}, {e * 1.1f, 0.05f, 0.04f},
                 {0, 0, static_cast<float>(side) * 18.0f});
    }
    switch (mouth) {
    case CreatureMouth::NONE:
        break;
    case CreatureMouth::SMILE:
        Part(*scene, *look, "Mouth", PrimitiveType::CAPSULE, mouthMat_, {0, -0.2f, front + 0.01f},
             {0.07f, 0.16f, 0.04f}, {0, 0, 90});
        break;
    case CreatureMouth::FANGS:
        Part(*scene, *look, "Mouth", PrimitiveType::CUBE, mouthMat_, {0, -0.2f, front},
             {0.42f, 0.09f, 0.04f});
        for (int side : {-1, 1})
            Part(*scene, *look, "Fang", PrimitiveType::CONE, toothMat_,
                 {static_cast<float>(side) * 0.13f, -0.27f, front - 0.02f}, {0.08f, 0.12f, 0.05f},
                 {0, 0, 180});
        break;
    case CreatureMouth::ROAR:
        Part(*scene, *look, "Mouth", PrimitiveType::SPHERE, mouthMat_, {0, -0.22f, front + 0.02f},
             {0.34f, 0.2f, 0.06f});
        for (int i = -1; i <= 1; ++i)
            Part(*scene, *look, "Tooth", PrimitiveType::CONE, toothMat_,
                 {static_cast<float>(i) * 0.09f, -0.15f, front - 0.02f}, {0.06f, 0.08f, 0.04f}, {0, 0, 180});
        break;
    }
    for (std::int32_t i = 0; i < horns; ++i) {
        // Pairs from the outside in, leaning outwards.
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        // Integer division gives both horns of a pair the same distance: 0.34 for the first pair,
        // 0.22 for the second, 0.10 for the third. A fourth pair would go negative and swap sides.
        const float x = side * (0.34f - 0.12f * static_cast<float>(i / 2));
        Part(*scene, *look, "Horn", PrimitiveType::CONE, accentMat_, {x, 0.42f + hornLength * 0.35f, 0.05f},
             {0.16f, hornLength, 0.16f}, {0, 0, -side * 28.0f});
    }
    for (std::int32_t i = 0; i < spikes; ++i) {
        // A single spike goes in the middle, which also avoids dividing by zero. Three spikes get
        // z -0.3, 0 and 0.3.
        const float t = spikes == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(spikes - 1);
        Part(*scene, *look, "Spike", PrimitiveType::CONE, accentMat_, {0, 0.5f, -0.3f + 0.6f * t},
             {0.14f, 0.22f, 0.14f}, {0, 0, 0});
    }
    if (crown) {
        Part(*scene, *look, "Crown", PrimitiveType::CYLINDER, accentMat_, {0, 0.52f, 0},
             {0.62f, 0.05f, 0.62f});
        for (int i = 0; i < 5; ++i) {
            // The five points span -1 to 1 radian: the middle one is at z -0.28, the outer ones at
            // x ±0.24 and z -0.15.
            const float a = (static_cast<float>(i) - 2.0f) * 0.5f; // across the front
            Part(*scene, *look, "Point", PrimitiveType::CONE, accentMat_,
                 {std::sin(a) * 0.28f, 0.66f, -std::cos(a) * 0.28f}, {0.1f, 0.2f, 0.1f});
        }
    }
    for (int stage = 0; stage < CrackStages; ++stage) {
        SceneObject* crack = scene->CreateObject("Crack", look);
        // Each stage lies slightly nearer the viewer, at z -0.506 and then -0.508, so the layers
        // do not share a plane with each other or the front at -0.5.
        crack->SetLocalPosition({0, 0.02f, front - 0.006f - 0.002f * static_cast<float>(stage)});
        // The phase is in radians and the rotation in degrees, hence the factor; it turns the same
        // crack mesh differently on each head.
        crack->SetLocalEulerAngles({0, 0, d.phase * 57.3f});
        crack->SetLocalScale({0.9f, 0.9f, 1});
        auto* r = crack->AddComponent<MeshRenderer>();
        r->SetMesh(CrackMesh(stage));
        r->SetSharedMaterial(crackMat_);
        r->castShadows = false;
        crack->SetActive(false);
        d.cracks.emplace_back(crack);
    }

    // The listeners capture an index because push_back may move the entries, which would leave a
    // captured reference dangling. Their ids must be stored before the entry is moved into the
    // list.
    const std::size_t slot = heads_.size();
    d.hitListener = target.onHit.AddListener([this, slot] { OnHeadHit(slot); });
    d.deathListener = target.onDeath.AddListener([this, slot] { OnHeadDeath(slot); });
    heads_.push_back(std::move(d));
}

void CreatureLook::OnDestroy() {
    // The listeners hold this component's pointer, so they must go before it does. Targets already
    // gone read as null and need nothing.
    for (Dressed& d : heads_)
        if (HitTarget* t = d.target.Get()) {
            t->onHit.RemoveListener(d.hitListener);
            t->onDeath.RemoveListener(d.deathListener);
        }
}

void CreatureLook::OnHeadHit(std::size_t index) {
    Dressed& d = heads_[index];
    // A second hit during a flash restarts both the flash and the squash.
    d.hitTime = Time().Time();
    if (MeshRenderer* body = d.body.Get())
        body->SetSharedMaterial(flashMat_);
}

void CreatureLook::OnHeadDeath(std::size_t index) {
    Dressed& d = heads_[index];
    SceneObject* look = d.look.Get();
    // The look is switched off at the end of this method, so a repeated death event stops here and
    // cannot burst the head twice.
    if (!look || !look->ActiveSelf())
        return;
    HitTarget* t = d.target.Get();
    // The body is gone (its pieces fall as debris); eyes, horns and the rest fly apart. Their paths
    // come from the part's place on the face, never from the game's random numbers.
    if (MeshRenderer* body = d.body.Get())
        body->Owner().SetActive(false);
    for (const Ref<SceneObject>& crack : d.cracks)
        if (SceneObject* c = crack.Get())
            c->SetActive(false);
    const Vec3 centre = look->Position();
    std::uint32_t k = static_cast<std::uint32_t>(index) * 7919u + 17u;
    std::vector<SceneObject*> parts;
    // Body and cracks were hidden first, so this filter leaves them out. The parts are gathered
    // before moving because SetParent changes the child list being walked.
    for (const auto& child : look->Children())
        if (child->ActiveSelf() && child->GetComponent<MeshRenderer>())
            parts.push_back(child.get());
    for (SceneObject* part : parts) {
        k = k * 1664525u + 1013904223u;
        // Sixteen bits of the stepped value become a spread from 0 to 1. The unsigned arithmetic
        // may wrap, which is well defined.
        const float spread = static_cast<float>(k >> 8 & 0xffff) / 65535.0f;
        Vec3 out = part->Position() - centre;
        out = glm::length(out) > 1e-4f ? glm::normalize(out) : Vec3{0, 1, 0};
        // Reparented with the world pose kept, and before the look is hidden, or the parts would
        // vanish with it.
        part->SetParent(&Owner(), true);
        // Speed outwards is 3 to 5, plus a lift and a push along -Z. A spread of 0.5 with out
        // along X gives (4, 3.5, -1.5) before burstSize. The scale is read after reparenting, so
        // shrinking starts from the size on show.
        flying_.push_back({Ref<SceneObject>(part),
                           (out * (3.0f + 2.0f * spread) + Vec3{0, 3.5f, -1.5f}) * burstSize,
                           Vec3{360.0f * spread, 540.0f - 360.0f * spread, 200.0f}, part->LocalScale(), 0});
    }
    look->SetActive(false);
    if (t)
        PlayBurst(deathFx, t->Owner(), deathFxSize);
}

void CreatureLook::UpdateFlying(float dt) {
    for (Flying& f : flying_) {
        SceneObject* part = f.part.Get();
        if (!part)
            continue;
        f.age += dt;
        if (f.age >= BurstSeconds) {
            Destroy(part);
            continue;
        }
        f.velocity.y -= 9.81f * dt;
        part->SetPosition(part->Position() + f.velocity * dt);
        part->SetLocalEulerAngles(part->LocalEulerAngles() + f.spin * dt);
        // Scaled from the stored size rather than the current one, so the shrink is linear: half
        // size at 0.45 of 0.9 seconds.
        part->SetLocalScale(f.scale * (1.0f - f.age / BurstSeconds));
    }
    // The age test also drops parts just handed to Destroy, whether or not their references
    // already read as none.
    std::erase_if(flying_, [](const Flying& f) { return !f.part.Get() || f.age >= BurstSeconds; });
}

void CreatureLook::UpdateCracks(Dressed& d) const {
    const HitTarget* t = d.target.Get();
    if (!t || t->hitCount <= 0)
        return;
    // The share of its hits the head has taken picks how far the cracks have run.
    const float taken =
        static_cast<float>(t->hitCount - t->RemainingHitCount()) / static_cast<float>(t->hitCount);
    // With two stages the thresholds are one third and two thirds, so a head of three hits shows
    // one crack layer after each of its first two. The small margin absorbs rounding in those
    // fractions.
    for (std::size_t stage = 0; stage < d.cracks.size(); ++stage)
        if (SceneObject* crack = d.cracks[stage].Get())
            crack->SetActive(taken >=
                             static_cast<float>(stage + 1) / static_cast<float>(d.cracks.size() + 1) - 1e-4f);
}

Vec3 CreatureLook::LookTarget() const {
    Scene* scene = GetScene();
    if (!scene)
        return {0, 0, 0};
    // The cannon comes first, then the main camera, then the world origin.
    if (const Cannon* cannon = scene->FindComponent<Cannon>())
        return cannon->Owner().Position();
    if (const Camera* camera = Camera::Main(*scene))
        return camera->Owner().Position();
    return {0, 0, 0};
}

void CreatureLook::Update() {
    // Runs outside the head loop, so parts keep flying after the last head has broken.
    UpdateFlying(Time().DeltaTime());
    const double now = Time().Time();
    for (Dressed& d : heads_) {
        SceneObject* look = d.look.Get();
        if (!look || !look->ActiveSelf())
            continue;
        // From the live count, which the hit takes off after telling its listeners.
        UpdateCracks(d);
        // Subtracted in double before narrowing, to keep precision in long runs. An unhit head
        // starts at -1e9, so it neither flashes nor squashes.
        const float since = static_cast<float>(now - d.hitTime);
        if (MeshRenderer* body = d.body.Get())
            if (since >= FlashSeconds && body->SharedMaterial() == flashMat_.get())
                body->SetSharedMaterial(d.restMaterial);
        // A hit squashes the head flat and wide, then it springs back; at rest it breathes.
        const float squash = since >= 0 && since < 1.0f
                                 ? SquashAmount * std::exp(-since * 7.0f) * std::cos(since * 26.0f)
                                 : 0.0f;
        const float t = static_cast<float>(now);
        const float breathe = 0.03f * std::sin(t * 2.3f + d.phase);
        // At the moment of a hit, breathing aside, the squash is 0.2: height 0.8 and width 1.12.
        const float sy = 1.0f - squash + breathe;
        const float sxz = 1.0f + squash * 0.6f - breathe * 0.5f;
        look->SetLocalScale({sxz, sy, sxz});
        // A height of 0.8 shifts the look down by 0.1, which keeps its bottom at -0.5.
        look->SetLocalPosition({0, (sy - 1.0f) * 0.5f, 0}); // squashes onto its feet
        look->SetLocalEulerAngles({0, 0, 3.5f * std::sin(t * 1.4f + d.phase * 1.7f)});
    }
}

void CreatureLook::LateUpdate() {
    // Eyes follow the cannon after everything has moved this frame.
    const Vec3 target = LookTarget();
    for (Dressed& d : heads_) {
        SceneObject* look = d.look.Get();
        if (!look || !look->ActiveSelf())
            continue;
        for (std::size_t i = 0; i < d.eyes.size() && i < d.pupils.size(); ++i) {
            SceneObject* eye = d.eyes[i].Get();
            SceneObject* pupil = d.pupils[i].Get();
            if (!eye || !pupil)
                continue;
            const Vec3 centre = eye->LocalPosition();
            // Turned into the look's own space, so the wobble's tilt is allowed for and -Z means
            // straight ahead.
            Vec3 dir = look->InverseTransformDirection(target - eye->Position());
            const float len = glm::length(dir);
            dir = len > 1e-5f ? dir / len : Vec3{0, 0, -1};
            // The pupil slides the way the cannon lies across the face, as far as the eye allows.
            const float maxOff = eyeSize * PupilTravel;
            // Dividing by the forward part projects the direction onto the face; the floor of 0.3
            // keeps a cannon beside or behind the head from blowing it up. At eye size 0.3 the
            // limit is 0.066, so direction (0.6, 0, -0.8) gives 0.099 and is cut to 0.066.
            Vec2 off = Vec2{dir.x, dir.y} / std::max(-dir.z, 0.3f) * (maxOff * 2.0f);
            if (glm::length(off) > maxOff)
                off = off / glm::length(off) * maxOff;
            const Vec2 clamped = off;
            // Measured from the eye's centre, so offsets do not add up over frames.
            pupil->SetLocalPosition(centre + Vec3{clamped.x, clamped.y, -eyeSize * 0.3f});
        }
    }
}

} // namespace sb
