/*
 * Keeps the streak as a count plus the midnight of the last counted day. Start fills an empty
 * record through InitData and then goes through RefreshNow, which can also be called later in a
 * session. The static functions do the date arithmetic on the values passed in, while the members
 * supply the clock, the record and the event.
 */
#include "src/meta/ConsecutiveDaysOfPlayController.h"

#include "engine/scene/Scene.h"
#include "src/persistence/DateTicks.h"

namespace sb {

namespace {
constexpr std::int64_t TicksPerDay = 86400 * DateTicks::PerSecond;
}

// Dropping the time of day makes the comparison one of calendar dates: 23:59 and 00:01 two minutes
// later give midnights a whole day apart.
std::int64_t ConsecutiveDaysOfPlayController::GetDayStartTime(const DateTime& now) {
    DateTime midnight = now;
    midnight.hour = midnight.minute = midnight.second = 0;
    return DateTicks::FromDateTime(midnight);
}

void ConsecutiveDaysOfPlayController::InitData(const DateTime& now, ConsecutiveDaysOfPlayData& data) {
    // Zero marks a record that was never counted; an existing streak is left untouched.
    if (data.lastDayStartTime != 0)
        return;
    data.lastDayStartTime = GetDayStartTime(now);
    data.daysInRow = 1;
}

bool ConsecutiveDaysOfPlayController::RefreshData(const DateTime& now, ConsecutiveDaysOfPlayData& data) {
    const std::int64_t today = GetDayStartTime(now);
    // Whole ticks compared against day lengths: the same as a fractional day count, without rounding.
    const std::int64_t delta = today - data.lastDayStartTime;
    // Same day, nothing to count. From a last day of the 10th, a run on the 11th adds one, while a
    // run on the 12th or on the 9th falls through to the reset.
    if (delta >= 0 && delta < TicksPerDay)
        return false;
    if (delta >= TicksPerDay && delta < 2 * TicksPerDay) {
        data.lastDayStartTime = today;
        // A hand-edited count at the top of the range stays there instead of wrapping negative.
        if (data.daysInRow < INT32_MAX)
            ++data.daysInRow;
        return true;
    }
    data.lastDayStartTime = today;
    data.daysInRow = 1;
    return true;
}

ConsecutiveDaysOfPlayData* ConsecutiveDaysOfPlayController::Data() {
    return savedDataController ? &savedDataController->SavedData().consecutiveDays : nullptr;
}

DateTime ConsecutiveDaysOfPlayController::LocalNow() const {
    Scene* scene = GetScene();
    return scene ? scene->GetClock().LocalNow() : SystemClock().LocalNow();
}

std::int32_t ConsecutiveDaysOfPlayController::GetCurrentDaysInRow() {
    ConsecutiveDaysOfPlayData* data = Data();
    return data ? data->daysInRow : 0;
}

void ConsecutiveDaysOfPlayController::RefreshNow() {
    ConsecutiveDaysOfPlayData* data = Data();
    if (!data)
        return;
    if (RefreshData(LocalNow(), *data)) {
        // Counted at start-up or at a run's first section: written with what follows.
        savedDataController->SetDirty();
        onConsecutivesDaysUpdated.Invoke();
    }
}

void ConsecutiveDaysOfPlayController::Start() {
    if (ConsecutiveDaysOfPlayData* data = Data()) {
        // The copy shows whether InitData changed anything, so an existing record is not marked
        // dirty for nothing.
        const ConsecutiveDaysOfPlayData before = *data;
        InitData(LocalNow(), *data);
        if (!(*data == before))
            savedDataController->SetDirty();
    }
    // After a first count today is already the last day, so this changes nothing and raises no
    // event.
    RefreshNow();
}

void ConsecutiveDaysOfPlayController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("savedDataController", savedDataController);
    r.Field("onConsecutivesDaysUpdated", onConsecutivesDaysUpdated);
}

} // namespace sb
