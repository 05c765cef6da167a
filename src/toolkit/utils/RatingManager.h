#pragma once

#include "engine/base/Asset.h"
#include "engine/platform/Application.h"
#include "engine/scene/UniqueInstance.h"

#include <string>
#include <vector>

namespace sb {

struct RatingPlatformConf {
    RuntimePlatform platform = RuntimePlatform::ANDROID;
    std::string ratingUrl;
    void Reflect(Reflector& r);
};

// The store-rating address of each platform.
class RatingConf : public Asset {
    SB_OBJECT(RatingConf, Asset)
public:
    std::vector<RatingPlatformConf> platformsConf;
    void Reflect(Reflector& r) override;
};

// Opens the store page where the player rates the game, for the platform it runs on.
class RatingManager : public UniqueInstance<RatingManager> {
    SB_OBJECT(RatingManager, UniqueInstance<RatingManager>)
public:
    AssetRef<RatingConf> conf;

    void Reflect(Reflector& r) override;

    // True when the platform has an address and it was handed to the URL opener.
    bool OpenRating();
    static bool TryOpenRating();
};

} // namespace sb
