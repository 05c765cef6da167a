/*
 * Shows an integer in a label and moves it linearly to a new target. SetTargetValue records the
 * time and the value shown at that moment, and Update interpolates from that record until
 * currentValue equals targetValue. Init sets both to one value so that nothing moves, while
 * SetCurrentValue changes only the shown one.
 */
#include "src/ui/UIIncrementableCounter.h"

#include "engine/scene/SceneObject.h"
#include "src/toolkit/localization/LocalizationManager.h"
#include "src/toolkit/localization/LocalizationUtils.h"

#include <algorithm>
#include <cmath>

namespace sb::UI {

void UIIncrementableCounter::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("delay", delay);
    r.Field("incDuration", incDuration);
    r.Field("animator", animator);
    r.Field("text", text);
    r.Field("localized", localized);
    r.Field("strFormat", strFormat);
    r.Field("targetValue", targetValue);
    r.Field("currentValue", currentValue);
    r.State("lastTargetChangeTime", lastTargetChangeTime);
    r.State("lastTargetChangeValue", lastTargetChangeValue);
}

std::string UIIncrementableCounter::Format(std::int64_t value) const {
    const std::string number = std::to_string(value);
    if (strFormat.empty())
        return number;
    std::string format = strFormat;
    if (localized) {
        auto* manager = Localization::LocalizationManager::Instance();
        format = Localization::LocalizationUtils::Localize(manager ? manager->CurrentLocale() : nullptr,
                                                           strFormat);
    }
    std::string out;
    // Replaces each exact "{0}" and copies other characters as they are: "x{0}" with 12 gives
    // "x12", while a format without the mark shows no number.
    for (std::size_t i = 0; i < format.size();) {
        if (format.compare(i, 3, "{0}") == 0) {
            out += number;
            i += 3;
        } else {
            out += format[i++];
        }
    }
    return out;
}

void UIIncrementableCounter::SetCurrentValue(std::int64_t value) {
    currentValue = value;
    if (TextWrapper* label = text.Get())
        label->SetText(Format(value));
}

void UIIncrementableCounter::Init(std::int64_t value) {
    SetCurrentValue(value);
    targetValue = value;
}

void UIIncrementableCounter::SetTargetValue(std::int64_t value) {
    if (value == targetValue)
        return;
    if (Animator* a = animator.Get(); a && a->Owner().ActiveSelf()) {
        // The direction is judged against the old target, not the number on screen. The opposite
        // trigger is reset so that a pending one can't fire as well.
        if (value > targetValue) {
            a->ResetTrigger("Decrement");
            a->SetTrigger("Increment");
        } else {
            a->ResetTrigger("Increment");
            a->SetTrigger("Decrement");
        }
    }
    targetValue = value;
    lastTargetChangeTime = Now();
    // Starting from the shown value lets a target that changes in mid-count carry on without a
    // jump.
    lastTargetChangeValue = currentValue;
}

void UIIncrementableCounter::Update() {
    if (currentValue == targetValue)
        return;
    const float t = Now() - lastTargetChangeTime;
    // Tested before the division below, so an incDuration of 0 never reaches it, and the count
    // ends on the exact integer target.
    if (t >= delay + incDuration) {
        SetCurrentValue(targetValue);
        return;
    }
    if (t < delay)
        return;
    const float f = std::clamp((t - delay) / incDuration, 0.0f, 1.0f);
    const float from = static_cast<float>(lastTargetChangeValue);
    // From 0 to 50 with delay 1 and incDuration 2, t = 1.5 gives f = 0.25 and 12.5, shown as 12.
    const float shown = from + f * (static_cast<float>(targetValue) - from);
    const auto value = static_cast<std::int64_t>(std::trunc(shown));
    if (value != currentValue)
        SetCurrentValue(value);
}

} // namespace sb::UI
