#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace sb::UI {

// A gauge with levels: the value runs from 0 to 1 within a level and moves towards its target on the game
// clock; a change of level fills up (or empties) through each level in between, smoothly or at once. The
// value shows as the top-right anchor of `gaugeRect` (x and/or y) and as the fill of `gaugeImage`.
class UIIncrementableGauge : public Component {
    SB_OBJECT(UIIncrementableGauge, Component)
public:
    float incSpeed = 1;
    float decSpeed = 1;
    float levelincSpeed = 1;
    Ref<RectTransform> gaugeRect;
    Ref<Image> gaugeImage;
    float imageMaxFillRatio = 1;
    bool x = true;
    bool y = false;
    bool smoothLevelUp = false;
    bool smoothLevelDown = false;
    std::int32_t currentLevel = 0;
    std::int32_t targetLevel = 0;
    float targetValue = 0;

    void Reflect(Reflector& r) override;

    float CurrentValue() const { return currentValue_; }
    void SetTargetValue(float value, std::int32_t level);
    void QuickResetToLevel(std::int32_t level, float value);
    void SetRawValue(float value);

protected:
    void Awake() override;
    void Update() override;

private:
    // One step towards `target` at `speed`; true on arrival.
    bool StepTowards(float target, float speed);

    float currentValue_ = 0;
};

} // namespace sb::UI
