#include "engine/base/PendingAsset.h"

#include "engine/base/Log.h"

namespace sb {

const std::shared_ptr<Object>& PendingAsset::Get(std::string& error) {
    if (resolver_) {
        // Taken out first: a load that reads this same reference again meets a resolved one.
        Resolver resolve = std::move(resolver_);
        resolver_ = nullptr;
        asset_ = resolve(error_);
    }
    error = error_;
    return asset_;
}

const std::shared_ptr<Object>& PendingAsset::Get() {
    const bool first = !Resolved();
    std::string error;
    const std::shared_ptr<Object>& asset = Get(error);
    if (first && !error.empty())
        Log::Error(error);
    return asset;
}

} // namespace sb
