/*
 * Looks up the running platform's entry in a configuration asset and hands its address to the
 * device's URL opener. The static entry point finds the scene's instance first, then follows the
 * same lookup.
 */
#include "src/toolkit/utils/RatingManager.h"

#include "engine/base/Log.h"
#include "engine/platform/DeviceBridge.h"

namespace sb {

void RatingPlatformConf::Reflect(Reflector& r) {
    r.Field("platform", platform);
    r.Field("ratingUrl", ratingUrl);
}

void RatingConf::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("platformsConf", platformsConf);
}

void RatingManager::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("conf", conf);
}

bool RatingManager::OpenRating() {
    // The first entry for the platform decides: a later duplicate is not tried, even when opening
    // the first one answers false.
    if (conf)
        for (const RatingPlatformConf& entry : conf->platformsConf)
            if (entry.platform == Application::Platform())
                return DeviceBridges::OpenUrl(entry.ratingUrl);
    Log::Error("OpenRating called but no conf defined for current platform.", this);
    return false;
}

bool RatingManager::TryOpenRating() {
    RatingManager* instance = Instance();
    if (!instance) {
        Log::Error("TryOpenRating but there is not RatingManager instance in the scene.");
        return false;
    }
    return instance->OpenRating();
}

} // namespace sb
