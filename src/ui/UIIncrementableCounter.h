#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "src/toolkit/localization/TextWrapper.h"

#include <cstdint>
#include <string>

namespace sb::UI {

// A number that counts towards its target: after `delay`, over `incDuration`, on the unscaled clock (it
// keeps counting during a pause). The animator's "Increment" or "Decrement" fires when the target moves.
class UIIncrementableCounter : public Component {
    SB_OBJECT(UIIncrementableCounter, Component)
public:
    float delay = 0;
    float incDuration = 0.1f;
    Ref<Animator> animator;
    Ref<TextWrapper> text;
    bool localized = false;
    std::string strFormat;
    std::int64_t targetValue = 0;
    std::int64_t currentValue = 0;
    float lastTargetChangeTime = 0;
    std::int64_t lastTargetChangeValue = 0;

    void Reflect(Reflector& r) override;

    void Init(std::int64_t value);
    void SetTargetValue(std::int64_t value);
    void SetCurrentValue(std::int64_t value);
    // What the label shows for a value.
    std::string Format(std::int64_t value) const;

protected:
    void Update() override;

private:
    float Now() const { return static_cast<float>(Time().UnscaledTime()); }
};

} // namespace sb::UI
