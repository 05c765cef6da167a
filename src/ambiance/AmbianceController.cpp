/*
 * Keeps run-time copies of the themed materials and recolours them in place, so renderers sharing
 * a copy change together. AwakeInstance makes the copies and subscribes to the core controller;
 * from then on a level start draws an ambiance from the current pool, a section start may switch
 * to the boss variant, and a created section has its renderers pointed at the copies.
 * ApplyAmbiance is where these paths meet: it colours the copies, sets the light and render
 * settings, replaces the decor and records the ambiance as the last one. Forced skins are stored
 * state that later applications consult, so they outlast a level change.
 */
#include "src/ambiance/AmbianceController.h"
#include "src/ambiance/AmbianceComponents.h"

#include "engine/base/Random.h"
#include "engine/scene/Scene.h"
#include "src/core/CoreController.h"
#include "src/core/HitTarget.h"
#include "src/core/Section.h"
#include "src/core/TargetsGroup.h"
#include "src/core/Wall.h"
#include "src/toolkit/pooling/PoolsManager.h"

#include <algorithm>
#include <cmath>

namespace sb {

namespace {

constexpr const char* kEmissionMap = "_EmissionMap";
constexpr const char* kCrack = "_Crack";

// The ambiance's ambient, tinted from above by the sky's horizon colour and from below by the
// ground's, a little brighter above and darker below, so shapes read without adding light overall.
Color HemisphereSky(const AmbianceDef& def) {
    // Each channel is scaled on its own: an ambient of 0.2 becomes 0.14 under a sky channel of 0
    // and 0.23 under a sky channel of 1.
    const Color& a = def.ambiantColor;
    const Color& s = def.skyColor2;
    return {a.r * (0.7f + 0.45f * s.r), a.g * (0.7f + 0.45f * s.g), a.b * (0.7f + 0.45f * s.b), 1};
}

Color HemisphereGround(const AmbianceDef& def) {
    // The factor runs from 0.45 to 0.85 for ground channels between 0 and 1, so an ambient of 0.2
    // gives 0.09 to 0.17.
    const Color& a = def.ambiantColor;
    const Color& g = def.groundColor;
    return {a.r * (0.45f + 0.4f * g.r), a.g * (0.45f + 0.4f * g.g), a.b * (0.45f + 0.4f * g.b), 1};
}

// An unset reference yields a null copy, which is why the code that paints checks each material
// before using it.
std::shared_ptr<Material> CopyOf(const AssetRef<Material>& ref) {
    return ref ? Material::Copy(*ref) : nullptr;
}

} // namespace

void AmbianceController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("dirLight", dirLight);
    r.Field("ballMatRef", ballMatRef);
    r.Field("extraBallMatRef", extraBallMatRef);
    r.Field("cannonMatRef", cannonMatRef);
    r.Field("targetMatRef", targetMatRef);
    r.Field("targetsMatCount", targetsMatCount);
    r.Field("targetsMatMinY", targetsMatMinY);
    r.Field("targetsMatMaxY", targetsMatMaxY);
    r.Field("glassTargetMatRef", glassTargetMatRef);
    r.Field("groundMatRef", groundMatRef);
    r.Field("wallMatRef", wallMatRef);
    r.Field("skyMatRef", skyMatRef);
    r.Field("horizonMatRef", horizonMatRef);
    r.Field("specialsMatRef", specialsMatRef);
    r.Field("coreGame", coreGame);
    r.Field("spawnCont", spawnCont);
    r.Field("arSkin", arSkin);
    r.Field("randomAmbiancesPool", randomAmbiancesPool);
    // The names and colours below are refreshed into members before being passed on, because a
    // dump reads them after this method has returned; locals would be gone by then. A missing
    // material is shown as a colour with zero alpha.
    lastAmbianceName_ = lastAmbiance_ ? lastAmbiance_->Name() : std::string();
    r.State("LastAmbiance", lastAmbianceName_);
    r.State("IsAr", isAr_);
    forcedBallSkinName_ = forcedBallSkin_ ? forcedBallSkin_->name : std::string();
    forcedTargetSkinName_ = forcedTargetSkin_ ? forcedTargetSkin_->name : std::string();
    ballColor_ = ballMat_ ? ballMat_->GetMainColor() : Color{0, 0, 0, 0};
    targetColor_ = targetsMat_.empty() ? Color{0, 0, 0, 0} : targetsMat_.front()->GetMainColor();
    r.State("ForcedBallSkin", forcedBallSkinName_);
    r.State("ForcedTargetSkin", forcedTargetSkinName_);
    r.State("BallColor", ballColor_);
    r.State("TargetColor", targetColor_);
}

void AmbianceController::AwakeInstance() {
    isAr_ = false;
    forcedCannonSkin_ = {};
    forcedAmbianceSkin_ = {};
    forcedBallSkin_.reset();
    forcedTargetSkin_.reset();

    ballMat_ = CopyOf(ballMatRef);
    extraBallMat_ = CopyOf(extraBallMatRef);
    cannonMat_ = CopyOf(cannonMatRef);
    glassTargetsMat_ = CopyOf(glassTargetMatRef);
    crackedGlassMats_.clear();
    if (glassTargetMatRef)
        for (int stage = 1; stage <= kCrackStages; ++stage) {
            auto copy = Material::Copy(*glassTargetMatRef);
            copy->SetName(glassTargetMatRef->Name() + "_cracked_" + std::to_string(stage));
            // The crack amount rises evenly with the stage: with six stages, stage 1 gets about
            // 0.17, stage 3 gets 0.5 and stage 6 gets 1. The vector is filled in stage order, so
            // stage n sits at index n - 1, as GlassTargetsMat expects.
            copy->SetFloat(kCrack, static_cast<float>(stage) / kCrackStages);
            crackedGlassMats_.push_back(std::move(copy));
        }
    wallMat_ = CopyOf(wallMatRef);

    targetsMat_.clear();
    if (targetMatRef)
        for (std::int32_t i = 0; i < targetsMatCount; ++i) {
            // One copy per height band, lowest first. ApplyAmbiance colours them by index and
            // GetTargetMat picks them by index, so the order carries meaning. A count of zero or
            // less leaves the list empty, and targets that aren't breakable then keep their own
            // material.
            auto copy = Material::Copy(*targetMatRef);
            copy->SetName(targetMatRef->Name() + "_" + std::to_string(i));
            targetsMat_.push_back(std::move(copy));
        }

    skyMat_ = CopyOf(skyMatRef);
    // Needs skyMat_ to be made already, since it does nothing without one.
    InstallSky();

    groundMat_ = CopyOf(groundMatRef);
    horizonMat_ = CopyOf(horizonMatRef);

    if (CoreController* core = coreGame.Get()) {
        // The followed controller is remembered apart from coreGame, a public field that can be
        // reassigned, so OnDestroy removes the listeners from the object they were added to.
        listened_ = Ref<CoreController>(core);
        levelListener_ = core->onLevelStarted.AddListener([this] { OnLevelChanged(); });
        sectionListener_ = core->onSectionStarted.AddListener([this] { OnSectionStarted(); });
        createdListener_ = core->onSectionCreated.AddListener([this](Section* section) {
            if (section)
                PaintSection(*section);
        });
    } else {
        Log::Warning("AmbianceController has no core controller to follow (coreGame is missing)", this);
    }

    specialMats_.clear();
    for (const SpecialMatDef& special : specialsMatRef) {
        if (!special.materialRef)
            continue;
        auto copy = Material::Copy(*special.materialRef);
        copy->SetName(special.materialRef->Name() + "_" + special.id);
        // Keyed by id, which is how ambiances and GetSpecialMat name a special material; entries
        // without a reference material get no copy and are later reported as undefined.
        specialMats_[special.id] = std::move(copy);
    }
}

void AmbianceController::InstallSky() {
    // The render settings may come to life after this controller: installing again when an
    // ambiance applies makes sure the scene draws our copy.
    Scene* scene = GetScene();
    RenderSettings* settings = scene && skyMat_ ? RenderSettings::Find(*scene) : nullptr;
    // Setting is skipped when our copy is already in place, so repeated calls from ApplyAmbiance
    // cost only the lookup.
    if (settings && settings->skyMaterial.Get() != skyMat_.get())
        settings->SetSkyMaterial(skyMat_);
}

void AmbianceController::OnDestroy() {
    if (CoreController* core = listened_.Get()) {
        core->onLevelStarted.RemoveListener(levelListener_);
        core->onSectionStarted.RemoveListener(sectionListener_);
        core->onSectionCreated.RemoveListener(createdListener_);
    }
}

std::shared_ptr<Material> AmbianceController::GetTargetMat(float y) const {
    if (targetsMat_.empty())
        return nullptr;
    const float span = targetsMatMaxY - targetsMatMinY;
    // Heights outside the range clamp to the first or last band, and a zero span picks the first
    // instead of dividing by zero. With five bands between 0 and 4, a height of 2.5 gives t =
    // 0.625, scaled = 2.5 and so band 2; the fraction is dropped, so the last band is reached only
    // at the top of the range.
    const float t = span != 0 ? math::Clamp01((y - targetsMatMinY) / span) : 0.0f;
    // NaN heights (a target thrown out of the world) take the first band.
    const float scaled = std::isnan(t) ? 0.0f : t * static_cast<float>(targetsMat_.size() - 1);
    const auto index = static_cast<std::size_t>(scaled);
    // The NaN case has to be settled before the cast above, because converting NaN to an integer
    // is undefined behaviour.
    return targetsMat_[index < targetsMat_.size() ? index : targetsMat_.size() - 1];
}

std::shared_ptr<Material> AmbianceController::GlassTargetsMat(std::int32_t remaining,
                                                              std::int32_t hitCount) const {
    // A pane with no hits left is breaking (or was never set up, as pickups are): it shows whole.
    if (hitCount <= 0 || remaining <= 0 || remaining >= hitCount || crackedGlassMats_.empty())
        return glassTargetsMat_;
    // Rounded up, so the first hit on any pane already shows cracks; a pane at its last hit shows
    // most of the network.
    const float wear = 1.0f - static_cast<float>(remaining) / static_cast<float>(hitCount);
    const int stages = static_cast<int>(crackedGlassMats_.size());
    // The small subtraction keeps rounding error from pushing an exact stage up by one. With six
    // stages and three hits, two remaining gives wear 1/3, or 2 stages, so stage 2; one remaining
    // gives stage 4. Stage 6 needs a pane of more than six hits: at 10 hits with one left, 5.4
    // rounds up to 6.
    const int stage =
        std::clamp(static_cast<int>(std::ceil(wear * static_cast<float>(stages) - 1e-4f)), 1, stages);
    return crackedGlassMats_[static_cast<std::size_t>(stage - 1)];
}

std::shared_ptr<Material> AmbianceController::GetSpecialMat(const std::string& id) const {
    auto it = specialMats_.find(id);
    return it == specialMats_.end() ? nullptr : it->second;
}

// Precedence is AR, then a forced ambiance skin, then the random pool. AR without a skin gives an
// empty pool and does not fall back to the others. The empty list is static because the result is
// a reference that must outlive the call.
const std::vector<AssetRef<AmbianceDef>>& AmbianceController::CurrentPool() const {
    static const std::vector<AssetRef<AmbianceDef>> none;
    if (isAr_) {
        const AmbianceSkinDef* skin = arSkin.Get();
        return skin ? skin->ambiancesList : none;
    }
    if (forcedAmbianceSkin_)
        return forcedAmbianceSkin_->ambiancesList;
    return randomAmbiancesPool;
}

void AmbianceController::UpdateAmbiance(std::int32_t /*index*/) {
    const auto& pool = CurrentPool();
    if (pool.empty()) {
        Log::Error("AmbianceController has no ambiance to draw from", this);
        return;
    }
    // The size is passed as the upper bound, so the index is valid only as long as Random::Range
    // excludes that bound for integers.
    ApplyAmbiance(pool[static_cast<std::size_t>(Random::Range(0, static_cast<int>(pool.size())))]);
}

void AmbianceController::OnLevelChanged() {
    UpdateAmbiance(0);
}

void AmbianceController::TryAmbiance(const AssetRef<AmbianceDef>& def) {
    if (def)
        ApplyAmbiance(def);
}

void AmbianceController::PaintCannon(Material& material, const CannonSkinDef& skin) {
    material.SetMainTexture(skin.cannonTexture.Shared());
    material.SetMainColor(skin.cannonColor);
}

void AmbianceController::PaintBall(Material& material, const Color& color,
                                   const std::shared_ptr<Texture>& texture) {
    material.SetMainColor(color);
    material.SetMainTexture(texture);
    // The ball's emission map is the same texture as its main one, so both must be set together or
    // the glow would keep the previous skin's pattern.
    material.SetTexture(kEmissionMap, texture);
}

void AmbianceController::ApplyCannonSkin(const CannonSkinDef* skin) {
    if (!skin)
        return;
    if (cannonMat_)
        PaintCannon(*cannonMat_, *skin);
    if (ballMat_) {
        // A forced ball skin overrides only the ball part of the cannon skin; the cannon above
        // still takes the skin's own look. The extra-ball copy is not touched here.
        const bool forced = forcedBallSkin_.has_value();
        const auto& texture = forced ? forcedBallSkin_->ballsTexture : skin->ballsTexture;
        PaintBall(*ballMat_, forced ? forcedBallSkin_->ballsColor : skin->ballsColor, texture.Shared());
    }
}

void AmbianceController::ApplyAmbiance(const AssetRef<AmbianceDef>& ref) {
    const AmbianceDef* def = ref.Get();
    if (!def)
        return;
    // With neither a forced nor a default skin this passes null, and the cannon and ball copies
    // keep the look they had.
    ApplyCannonSkin(forcedCannonSkin_ ? forcedCannonSkin_.Get() : def->defaultCannonSkin.Get());

    const Gradient& gradient =
        forcedTargetSkin_ ? forcedTargetSkin_->colorGradient : def->targetsColorGradient;
    const auto count = static_cast<float>(targetsMat_.size());
    for (std::size_t i = 0; i < targetsMat_.size(); ++i) {
        Material& m = *targetsMat_[i];
        // Bands sample the gradient at i / count, so four bands take 0, 0.25, 0.5 and 0.75. With
        // no bands the loop body never runs, and the division by zero is never reached.
        m.SetMainColor(gradient.Evaluate(static_cast<float>(i) / count));
        if (forcedTargetSkin_) {
            m.SetMainTexture(forcedTargetSkin_->texture.Shared());
            m.SetTexture(kEmissionMap, forcedTargetSkin_->emissionTexture.Shared());
        } else if (targetMatRef) {
            // The reference textures are put back each time, otherwise a forced skin's textures
            // would stay on the copies after the skin is cleared.
            m.SetMainTexture(targetMatRef->GetMainTexture());
            m.SetTexture(kEmissionMap, targetMatRef->GetTexture(kEmissionMap));
        }
    }

    if (glassTargetsMat_)
        glassTargetsMat_->SetMainColor(def->glassTargetsColor);
    // The cracked copies must take the same colour as the whole one, or a pane would change colour
    // at its first hit.
    for (const std::shared_ptr<Material>& cracked : crackedGlassMats_)
        cracked->SetMainColor(def->glassTargetsColor);
    if (groundMat_)
        groundMat_->SetMainColor(def->groundColor);
    if (wallMat_)
        wallMat_->SetMainColor(def->wallColor);
    if (horizonMat_)
        horizonMat_->SetMainColor(def->horizonColor);
    if (skyMat_) {
        skyMat_->SetColor("_SkyColor1", def->skyColor1);
        skyMat_->SetColor("_SkyColor2", def->skyColor2);
        skyMat_->SetColor("_SkyColor3", def->skyColor3);
    }
    if (DirectionalLight* light = dirLight.Get())
        light->SetColor(def->dirLightColor);
    InstallSky();
    if (Scene* scene = GetScene())
        if (RenderSettings* settings = RenderSettings::Find(*scene)) {
            // The ambient is a hemisphere: the sky's colour from above, the ground's bounce from below.
            settings->SetAmbientColor(def->ambiantColor);
            settings->SetHemisphere(HemisphereSky(*def), HemisphereGround(*def));
            settings->SetExposure(def->exposure);
            settings->SetGradeColor(def->gradeColor);
        }

    for (const SpecialColorDef& sc : def->specialColors) {
        const std::shared_ptr<Material> m = GetSpecialMat(sc.id);
        if (!m) {
            Log::Error("Ambiance " + def->Name() + " is trying to set undefined special material " + sc.id +
                           ". Please check ambiance or define it in AmbianceController ",
                       this);
            // An unknown id costs only that one entry; the remaining colours and the decor are
            // still applied.
            continue;
        }
        m->SetMainColor(sc.color);
        // Only materials that have a separate tint property get it set, in step with the main
        // colour.
        if (m->HasProperty("_TintColor"))
            m->SetColor("_TintColor", sc.color);
        if (sc.texture) {
            m->SetMainTexture(sc.texture.Shared());
        } else {
            // Put back the reference texture a previous ambiance may have replaced.
            for (const SpecialMatDef& special : specialsMatRef)
                if (special.id == sc.id) {
                    m->SetMainTexture(special.materialRef ? special.materialRef->GetMainTexture() : nullptr);
                    break;
                }
        }
    }

    // The old decor goes before the new set is spawned under the same parent; the other way round,
    // Cleanup would remove the new objects too. It also runs when the ambiance has no prefabs,
    // leaving the container empty.
    Cleanup();
    if (SceneObject* cont = spawnCont.Get())
        for (const AssetRef<SceneObject>& prefab : def->prefabs)
            if (prefab)
                Pooling::PoolsManager::InstantiatePrefab(prefab, cont, Vec3(0), math::Identity(), true);

    // Recorded for the boss switch and for the Force methods, which reapply or look up the current
    // ambiance. An empty reference returned early above, so it never overwrites the last valid
    // one.
    lastAmbiance_ = ref;
}

void AmbianceController::OnSectionStarted() {
    const CoreController* core = coreGame.Get();
    // The variant becomes the last ambiance in turn, so a further boss section changes nothing
    // unless the variant has a bossVariant of its own. Nothing here switches back: the boss look
    // lasts until another ambiance is applied.
    if (core && core->IsBigBoss() && lastAmbiance_ && lastAmbiance_->bossVariant)
        ApplyAmbiance(lastAmbiance_->bossVariant);
}

void AmbianceController::PaintSection(Section& section) {
    // The targets a section's groups set up; inactive ones wait for a later section.
    for (TargetsGroup* group : section.Owner().GetComponentsInChildren<TargetsGroup>(true))
        for (HitTarget* target : group->Owner().GetComponentsInChildren<HitTarget>()) {
            PaintTarget(*target);
            // Only breakable targets are followed, since the material of the others depends on
            // height and not on hits.
            if (target->breakable && target->TakesAmbianceMaterial())
                FollowWear(*target);
        }
    if (wallMat_)
        for (Wall* wall : section.Owner().GetComponentsInChildren<Wall>(true))
            for (MeshRenderer* r : wall->Owner().GetComponentsInChildren<MeshRenderer>(true))
                r->SetSharedMaterial(wallMat_);
}

void AmbianceController::PaintTarget(HitTarget& target) const {
    if (!target.TakesAmbianceMaterial())
        return;
    std::shared_ptr<Material> material;
    if (target.breakable) {
        material = GlassTargetsMat(target.RemainingHitCount(), target.hitCount);
    } else {
        SceneObject& owner = target.Owner();
        // The search starts at the parent, so a group component on the target itself is not
        // considered. Heights are taken relative to the group: a target at 12 in a group at 10
        // uses the band for 2. Without a group the world height is used.
        const TargetsGroup* group =
            owner.Parent() ? owner.Parent()->GetComponentInParent<TargetsGroup>(true) : nullptr;
        const float groupY = group ? group->Owner().Position().y : 0.0f;
        material = GetTargetMat(owner.Position().y - groupY);
    }
    if (!material)
        return;
    for (MeshRenderer* r : target.Owner().GetComponentsInChildren<MeshRenderer>(true))
        if (!r->Owner().GetComponent<AmbianceSpecialColor>())
            r->SetSharedMaterial(material);
}

void AmbianceController::FollowWear(HitTarget& target) {
    // The callback holds Refs rather than raw pointers and looks both up when it fires, doing
    // nothing if either is gone. A dead target is left as it is.
    const Ref<AmbianceController> self(this);
    const Ref<HitTarget> pane(&target);
    target.onWorn.AddListener([self, pane] {
        AmbianceController* controller = self.Get();
        HitTarget* t = pane.Get();
        if (controller && t && !t->Dead())
            controller->PaintTarget(*t);
    });
}

void AmbianceController::ForceCannonSkin(const AssetRef<CannonSkinDef>& skinDef) {
    forcedCannonSkin_ = skinDef;
    // An empty skin clears the forcing, but this call then paints nothing; the ambiance's default
    // skin returns when an ambiance is next applied.
    ApplyCannonSkin(forcedCannonSkin_.Get());
}

void AmbianceController::ForceAmbiancesSkin(const AssetRef<AmbianceSkinDef>& skinDef) {
    // Stored before the redraw, because CurrentPool reads it. While AR is on, the draw still comes
    // from the AR skin.
    forcedAmbianceSkin_ = skinDef;
    OnLevelChanged();
}

void AmbianceController::ForceRandomAmbiancePool() {
    forcedAmbianceSkin_ = {};
    OnLevelChanged();
}

void AmbianceController::UpdateRandomAmbiancePool(std::vector<AssetRef<AmbianceDef>> ambiances) {
    // Nothing is redrawn here; the new pool counts from the next draw, and only when neither AR
    // nor a forced ambiance skin takes precedence.
    randomAmbiancesPool = std::move(ambiances);
}

void AmbianceController::ForceBallSkin(const ForcedBallSkin* ballSkin) {
    if (ballSkin)
        forcedBallSkin_ = *ballSkin;
    else
        forcedBallSkin_.reset();
    // The skin in force: without a forced one, the current ambiance's own, so the new ball look
    // shows at once rather than at the next level.
    const CannonSkinDef* inForce = forcedCannonSkin_.Get();
    if (!inForce && lastAmbiance_)
        inForce = lastAmbiance_->defaultCannonSkin.Get();
    ApplyCannonSkin(inForce);
}

void AmbianceController::ForceTargetSkin(const ForcedTargetSkin* targetSkin) {
    if (targetSkin)
        forcedTargetSkin_ = *targetSkin;
    else
        forcedTargetSkin_.reset();
    if (lastAmbiance_)
        ApplyAmbiance(lastAmbiance_);
}

void AmbianceController::SetAr(bool ar) {
    // The flag is set first because the redraw chooses its pool by it.
    isAr_ = ar;
    OnLevelChanged();
}

void AmbianceController::Cleanup() {
    SceneObject* cont = spawnCont.Get();
    if (!cont)
        return;
    // Taken off at once (not at the end of the frame), so a new set never meets the old one.
    for (std::size_t i = cont->ChildCount(); i-- > 0;) {
        SceneObject* child = cont->Child(i);
        // Deactivated before it is detached, so it is not active at the scene root in between, and
        // handed to the pool last.
        child->SetActive(false);
        child->SetParent(nullptr, false);
        Pooling::PoolsManager::ReleaseObject(child);
    }
}

} // namespace sb
