/*
 * Holds the one shared pointer to the active social service, without owning it.
 */
#include "src/meta/SocialService.h"

namespace sb {

namespace {
SocialService* current = nullptr;
}

SocialService* SocialService::Current() {
    return current;
}

void SocialService::SetCurrent(SocialService* service) {
    current = service;
}

} // namespace sb
