/*
 * Asks the publisher SDK installed in this provider's scene for the cohort name, looking it up
 * afresh on each call.
 */
#include "src/meta/PublisherSdkABCohortProvider.h"

#include "src/services/PublisherSdk.h"
#include "src/services/SceneService.h"

namespace sb {

std::string PublisherSdkABCohortProvider::GetPlayerCohort() {
    PublisherSdk* sdk = SceneService<PublisherSdk>::Of(GetScene());
    return sdk ? sdk->GetPlayerCohortName() : std::string();
}

} // namespace sb
