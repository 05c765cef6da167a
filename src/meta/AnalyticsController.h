#pragma once

#include "engine/base/Reflect.h"
#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <string>

namespace sb {

class AppController;
class Asset;

// Turns the game's events into design events for the analytics SDK, and tells the publisher SDK
// when a run starts and finishes. Every value is read at the moment of the event.
class AnalyticsController : public Component {
    SB_OBJECT(AnalyticsController, Component)
public:
    Ref<AppController> app;

    // Handlers, public so tests and the debug menu can drive them as the events do.
    void OnGameStarted();
    void OnSectionStarted();
    void OnSectionEnded();
    void OnGameOver();
    void OnGameContinued();
    void OnChallengeSucceed(const std::shared_ptr<Asset>& challenge);
    void OnLevelChanged();
    void OnCannonSkinChanged();

    void Reflect(Reflector& r) override;

protected:
    void Start() override;

private:
    // One handler's events: a failure is logged and the rest of that block is not sent.
    void Guarded(const char* what, const std::function<void()>& send);
    void Send(const std::string& id) const;
    std::string Level() const;
    std::string SectionName() const;
    std::string SectionIndex() const;
    std::string ChallengeName() const;
    std::string CannonSkinName() const;
};

} // namespace sb
