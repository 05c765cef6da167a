#pragma once

#include "engine/base/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace sb {

// An asset a content file names but that is only loaded the first time something reads it, so a
// launch does not build what nothing shows. Copies of a reference share one: it loads once and a
// broken one is reported once.
class PendingAsset {
public:
    // The asset, or null with the reason in `error`.
    using Resolver = std::function<std::shared_ptr<Object>(std::string& error)>;

    explicit PendingAsset(Resolver resolver) : resolver_(std::move(resolver)) {}
    PendingAsset(const PendingAsset&) = delete;
    PendingAsset& operator=(const PendingAsset&) = delete;

    // Loads on the first call; a failure is logged as an error then and null is kept.
    const std::shared_ptr<Object>& Get();
    // Same, with the failure returned instead of logged (empty when it loaded).
    const std::shared_ptr<Object>& Get(std::string& error);
    bool Resolved() const { return !resolver_; }

private:
    Resolver resolver_;
    std::shared_ptr<Object> asset_;
    std::string error_;
};

} // namespace sb
