/*
 * Takes the cohort name from PublisherSdk::Current() rather than from a scene lookup; empty when
 * that is null.
 */
#include "src/meta/QuenzaABCohortProvider.h"

#include "src/services/PublisherSdk.h"

namespace sb {

std::string QuenzaABCohortProvider::GetPlayerCohort() {
    PublisherSdk* sdk = PublisherSdk::Current();
    return sdk ? sdk->GetPlayerCohortName() : std::string();
}

} // namespace sb
