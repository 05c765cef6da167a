/*
 * Lists the fields of the skin and ambiance definitions for a reflector, and lets a definition be
 * previewed on the running ambiance controller. Each Reflect hands the reflector to its base
 * first, so the shop fields of SkinBase come ahead of what a cannon or ambiance skin adds. A field
 * left out of these lists is not seen by whatever walks the object through the reflector. Both Try
 * methods do nothing when there is no controller instance.
 */
#include "src/ambiance/SkinBase.h"

#include "src/ambiance/AmbianceController.h"
#include "src/ambiance/AmbianceDef.h"

namespace sb {

void SkinBase::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("unlockAchievementId", unlockAchievementId);
    r.Field("purchaseCost", purchaseCost);
    r.Field("thumbnail", thumbnail);
    r.Field("featureOnly", featureOnly);
}

void CannonSkinDef::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("prefab", prefab);
    r.Field("cannonColor", cannonColor);
    r.Field("cannonTexture", cannonTexture);
    r.Field("ballsColor", ballsColor);
    r.Field("ballsTexture", ballsTexture);
}

void AmbianceSkinDef::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ambiancesList", ambiancesList);
}

void AmbianceSkinDef::Try() {
    AmbianceController* controller = AmbianceController::Instance();
    // The pointer passed below has an empty owner: it reads as this but has a use count of zero,
    // so a weak_ptr made from it counts as expired at once.
    if (!controller)
        return;
    // Definitions live as long as the content database that loaded them: a reference that does not
    // own this one is enough for the preview.
    controller->ForceAmbiancesSkin(
        AssetRef<AmbianceSkinDef>(std::shared_ptr<AmbianceSkinDef>(std::shared_ptr<void>(), this), Path()));
}

void AmbianceDef::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("defaultCannonSkin", defaultCannonSkin);
    r.Field("targetsColorGradient", targetsColorGradient);
    r.Field("glassTargetsColor", glassTargetsColor);
    r.Field("groundColor", groundColor);
    r.Field("wallColor", wallColor);
    r.Field("horizonColor", horizonColor);
    r.Field("dirLightColor", dirLightColor);
    r.Field("ambiantColor", ambiantColor);
    r.Field("skyColor1", skyColor1);
    r.Field("skyColor2", skyColor2);
    r.Field("skyColor3", skyColor3);
    r.Field("specialColors", specialColors);
    r.Field("prefabs", prefabs);
    r.Field("bossVariant", bossVariant);
    r.Field("exposure", exposure);
    r.Field("gradeColor", gradeColor);
}

// Hands over the same kind of non-owning reference as AmbianceSkinDef::Try, but for one ambiance
// instead of a skin's whole list.
void AmbianceDef::Try() {
    if (AmbianceController* controller = AmbianceController::Instance())
        controller->TryAmbiance(
            AssetRef<AmbianceDef>(std::shared_ptr<AmbianceDef>(std::shared_ptr<void>(), this), Path()));
}

void AmbiancesDef::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ambiances", ambiances);
    r.Field("abTestCohortOnly", abTestCohortOnly);
}

} // namespace sb
