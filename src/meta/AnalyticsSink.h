#pragma once

#include <optional>
#include <string>

namespace sb {

// The analytics SDK as the game calls it: initialise, then record design events by text id.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Initialize() = 0;
    virtual void DesignEvent(const std::string& id, std::optional<double> value = std::nullopt) = 0;
};

} // namespace sb
