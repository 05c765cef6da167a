#pragma once

#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/scene/UniqueInstance.h"
#include "src/ambiance/AmbianceDef.h"
#include "src/ambiance/SkinBase.h"
#include "src/capture/ForcedSkins.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sb {

class HitTarget;
class Section;
class CoreController;

// A reference material of special decor, under an id.
struct SpecialMatDef {
    std::string id;
    AssetRef<Material> materialRef;

    void Reflect(Reflector& r) {
        r.Field("id", id);
        r.Field("materialRef", materialRef);
    }
};

// The single owner of every themed material. It makes one run-time copy of each reference material
// when created; themed objects point their renderers at those copies, so applying an ambiance only
// recolours the copies and the whole scene changes at once.
class AmbianceController : public UniqueInstance<AmbianceController> {
    SB_OBJECT(AmbianceController, UniqueInstance<AmbianceController>)
public:
    Ref<DirectionalLight> dirLight;
    AssetRef<Material> ballMatRef;
    AssetRef<Material> extraBallMatRef;
    AssetRef<Material> cannonMatRef;
    AssetRef<Material> targetMatRef;
    std::int32_t targetsMatCount = 1;
    float targetsMatMinY = 0; // height above a target's group of the first band
    float targetsMatMaxY = 1; // ... and of the last
    AssetRef<Material> glassTargetMatRef;
    AssetRef<Material> groundMatRef;
    AssetRef<Material> wallMatRef;
    AssetRef<Material> skyMatRef;
    AssetRef<Material> horizonMatRef;
    std::vector<SpecialMatDef> specialsMatRef;
    Ref<CoreController> coreGame; // whose level and section events it follows
    Ref<SceneObject> spawnCont;   // decor parent
    AssetRef<AmbianceSkinDef> arSkin;
    std::vector<AssetRef<AmbianceDef>> randomAmbiancesPool;

    void Reflect(Reflector& r) override;

    // --- the shared copies
    const std::shared_ptr<Material>& BallMat() const { return ballMat_; }
    const std::shared_ptr<Material>& ExtraBallMat() const { return extraBallMat_; }
    const std::shared_ptr<Material>& CannonMatRef() const { return cannonMat_; }
    const std::shared_ptr<Material>& GlassTargetsMat() const { return glassTargetsMat_; }
    // The glass copy for a pane worn down to `remaining` of its `hitCount` hits: the intact copy, or
    // one of a few cracked copies (the same colour, "_Crack" rising with the wear), so panes at the
    // same stage still draw together.
    std::shared_ptr<Material> GlassTargetsMat(std::int32_t remaining, std::int32_t hitCount) const;
    static constexpr int kCrackStages = 6;
    const std::shared_ptr<Material>& GroundMat() const { return groundMat_; }
    const std::shared_ptr<Material>& WallMat() const { return wallMat_; }
    const std::shared_ptr<Material>& SkyMat() const { return skyMat_; }
    const std::shared_ptr<Material>& HorizonMat() const { return horizonMat_; }
    const std::vector<std::shared_ptr<Material>>& TargetsMat() const { return targetsMat_; }
    const std::map<std::string, std::shared_ptr<Material>>& SpecialMats() const { return specialMats_; }

    // The band for a height above the target's group.
    std::shared_ptr<Material> GetTargetMat(float y) const;
    std::shared_ptr<Material> GetSpecialMat(const std::string& id) const;

    // Applies an ambiance drawn at random from the current pool (the index plays no part).
    void UpdateAmbiance(std::int32_t index = 0);
    void OnLevelChanged();
    // A big-boss section switches to the boss variant of the current ambiance.
    void OnSectionStarted();
    void TryAmbiance(const AssetRef<AmbianceDef>& def);
    // A new section's targets (those that take the theme) and walls get the shared copies.
    void PaintSection(Section& section);
    // Glass takes the glass copy, the others the band of their height above their group.
    void PaintTarget(HitTarget& target) const;
    // Glass shows its wear: the section's panes are repainted as their hit counts go down.
    void FollowWear(HitTarget& target);
    void ApplyAmbiance(const AssetRef<AmbianceDef>& def);
    void ApplyCannonSkin(const CannonSkinDef* skin);
    // What a cannon skin does to a cannon material: its main texture and colour.
    static void PaintCannon(Material& material, const CannonSkinDef& skin);
    // ... and to a ball material: colour, main texture and emission map.
    static void PaintBall(Material& material, const Color& color, const std::shared_ptr<Texture>& texture);
    void ForceCannonSkin(const AssetRef<CannonSkinDef>& skinDef);
    void ForceAmbiancesSkin(const AssetRef<AmbianceSkinDef>& skinDef);
    void ForceRandomAmbiancePool();
    void UpdateRandomAmbiancePool(std::vector<AssetRef<AmbianceDef>> ambiances);
    // Null clears the forced look.
    void ForceBallSkin(const ForcedBallSkin* ballSkin);
    void ForceTargetSkin(const ForcedTargetSkin* targetSkin);
    void SetAr(bool ar);
    // Takes every decor object away.
    void Cleanup();

    const AmbianceDef* LastAmbiance() const { return lastAmbiance_.Get(); }
    const AssetRef<CannonSkinDef>& ForcedCannonSkin() const { return forcedCannonSkin_; }
    const AssetRef<AmbianceSkinDef>& ForcedAmbianceSkin() const { return forcedAmbianceSkin_; }
    const std::optional<ForcedBallSkin>& GetForcedBallSkin() const { return forcedBallSkin_; }
    const std::optional<ForcedTargetSkin>& GetForcedTargetSkin() const { return forcedTargetSkin_; }
    bool IsAr() const { return isAr_; }

protected:
    void AwakeInstance() override;
    void OnDestroy() override;

private:
    const std::vector<AssetRef<AmbianceDef>>& CurrentPool() const;
    void InstallSky();

    std::shared_ptr<Material> ballMat_, extraBallMat_, cannonMat_, glassTargetsMat_, groundMat_, wallMat_,
        skyMat_, horizonMat_;
    std::vector<std::shared_ptr<Material>> targetsMat_;
    std::vector<std::shared_ptr<Material>> crackedGlassMats_; // stage 1..kCrackStages
    std::map<std::string, std::shared_ptr<Material>> specialMats_;
    AssetRef<AmbianceDef> lastAmbiance_;
    AssetRef<CannonSkinDef> forcedCannonSkin_;
    AssetRef<AmbianceSkinDef> forcedAmbianceSkin_;
    std::optional<ForcedBallSkin> forcedBallSkin_;
    std::optional<ForcedTargetSkin> forcedTargetSkin_;
    bool isAr_ = false;
    Ref<CoreController> listened_;
    std::uint64_t levelListener_ = 0, sectionListener_ = 0, createdListener_ = 0;
    std::string lastAmbianceName_; // for dumps, which read fields after Reflect returns
    // What the capture mode forces and what the balls and the lowest targets show, for dumps.
    std::string forcedBallSkinName_, forcedTargetSkinName_;
    Color ballColor_{0, 0, 0, 0}, targetColor_{0, 0, 0, 0};
};

} // namespace sb
