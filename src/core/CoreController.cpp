#include "src/core/CoreController.h"

#include "engine/base/Log.h"
#include "src/toolkit/pooling/PoolsManager.h"

namespace sb {

void CoreController::CreateSection(const AssetRef<SceneObject>& sectionTemplate) {
    currentSectionPrefab = sectionTemplate;
    if (!sectionTemplate) {
        Log::Error("Cannot create a section without a template", this);
        return;
    }
    Scene* scene = GetScene();
    if (!scene) {
        Log::Error("Cannot create a section outside a scene", this);
        return;
    }
    SceneObject* copy = Pooling::PoolsManager::InstantiatePrefab(*sectionTemplate, *scene, instanceCont.Get(),
                                                                 Vec3(0), math::Identity(), false);
    if (!copy)
        return;
    copy->SetName(sectionTemplate->Name());
    copy->SetActive(true);
    currentSection = Ref<Section>(copy->GetComponent<Section>());
    if (!currentSection)
        Log::Warning("The section template " + sectionTemplate.Path() + " has no Section", copy);
}

void CoreController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("coreDef", coreDef);
    r.Field("instanceCont", instanceCont);
    r.State("CurrentLevelIdx", currentLevelIdx);
    r.State("CurrentSectionIdx", currentSectionIdx);
    r.State("levelSeed", levelSeed);
    r.State("levelPreviousSection", levelPreviousSection);
    r.State("currentSectionPrefab", currentSectionPrefab);
    r.State("CurrentSection", currentSection);
}

} // namespace sb
