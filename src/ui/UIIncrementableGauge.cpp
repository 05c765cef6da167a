/*
 * Moves a value and a level towards their targets frame by frame. Update settles the level first
 * and approaches targetValue only once the levels match. Each change of the value goes through
 * SetRawValue, which keeps currentValue_, the anchor and the image fill in step.
 */
#include "src/ui/UIIncrementableGauge.h"

#include <algorithm>

namespace sb::UI {

void UIIncrementableGauge::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("incSpeed", incSpeed);
    r.Field("decSpeed", decSpeed);
    r.Field("levelincSpeed", levelincSpeed);
    r.Field("gaugeRect", gaugeRect);
    r.Field("gaugeImage", gaugeImage);
    r.Field("imageMaxFillRatio", imageMaxFillRatio);
    r.Field("x", x);
    r.Field("y", y);
    r.Field("smoothLevelUp", smoothLevelUp);
    r.Field("smoothLevelDown", smoothLevelDown);
    r.Field("currentLevel", currentLevel);
    r.Field("targetLevel", targetLevel);
    r.Field("targetValue", targetValue);
    r.State("CurrentValue", currentValue_);
}

void UIIncrementableGauge::Awake() {
    // Starts empty at level 0; an authored target is where it heads first.
    currentLevel = 0;
    SetRawValue(0);
}

void UIIncrementableGauge::SetRawValue(float value) {
    currentValue_ = value;
    // Only the drawn value is clamped; currentValue_ keeps what was passed in.
    const float shown = math::Clamp01(value);
    if (RectTransform* rect = gaugeRect.Get()) {
        Vec2 anchor = rect->AnchorMax();
        if (x)
            anchor.x = shown;
        if (y)
            anchor.y = shown;
        rect->SetAnchorMax(anchor);
    }
    if (Image* image = gaugeImage.Get())
        image->SetFillAmount(shown * imageMaxFillRatio);
}

void UIIncrementableGauge::SetTargetValue(float value, std::int32_t level) {
    if (value == targetValue && level == targetLevel)
        return;
    targetValue = math::Clamp01(value);
    targetLevel = level;
}

void UIIncrementableGauge::QuickResetToLevel(std::int32_t level, float value) {
    // Current and target are set together, so Update has nothing left to animate.
    currentLevel = targetLevel = level;
    targetValue = value;
    SetRawValue(value);
}

bool UIIncrementableGauge::StepTowards(float target, float speed) {
    const float step = Time().DeltaTime() * speed;
    const float next = currentValue_ < target ? currentValue_ + step : currentValue_ - step;
    // A step that would overshoot lands on the target: 0.95 plus a step of 0.1 towards 1 gives
    // 1.05 and is set to 1. A value already at the target takes the downward branch and arrives at
    // once.
    const bool arrived = currentValue_ < target ? next >= target : next <= target;
    SetRawValue(arrived ? target : next);
    return arrived;
}

void UIIncrementableGauge::Update() {
    if (currentLevel != targetLevel) {
        const bool up = targetLevel > currentLevel;
        const bool smooth = up ? smoothLevelUp : smoothLevelDown;
        if (!smooth) {
            // Without smoothing the level moves by one each frame, so 2 to 5 takes three frames,
            // with the value already at its target.
            currentLevel += up ? 1 : -1;
            SetRawValue(targetValue);
            return;
        }
        if (StepTowards(up ? 1.0f : 0.0f, levelincSpeed)) {
            currentLevel += up ? 1 : -1;
            // The next level starts at the opposite end. Going smoothly from level 1 to 3 fills to
            // 1 twice, restarting from 0 each time, and then climbs to targetValue at incSpeed.
            SetRawValue(up ? 0.0f : 1.0f);
        }
        return;
    }
    if (currentValue_ != targetValue)
        StepTowards(targetValue, currentValue_ < targetValue ? incSpeed : decSpeed);
}

} // namespace sb::UI
