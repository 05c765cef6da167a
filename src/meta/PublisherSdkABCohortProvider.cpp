#include "src/meta/PublisherSdkABCohortProvider.h"

#include "src/services/PublisherSdk.h"

namespace sb {

std::string PublisherSdkABCohortProvider::GetPlayerCohort() {
    PublisherSdk* sdk = PublisherSdk::Current();
    return sdk ? sdk->GetPlayerCohortName() : std::string();
}

} // namespace sb
