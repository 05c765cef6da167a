/*
 * Holds one process-wide SDK pointer without owning it, null until SetCurrent runs.
 */
#include "src/services/PublisherSdk.h"

namespace sb {

namespace {
PublisherSdk* current = nullptr;
}

PublisherSdk* PublisherSdk::Current() {
    return current;
}

void PublisherSdk::SetCurrent(PublisherSdk* sdk) {
    current = sdk;
}

} // namespace sb
