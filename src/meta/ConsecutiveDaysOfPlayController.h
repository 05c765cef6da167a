#pragma once

#include "engine/base/Clock.h"
#include "engine/base/Event.h"
#include "engine/base/Reflect.h"
#include "engine/scene/Component.h"
#include "src/persistence/SavedDataController.h"

#include <cstdint>

namespace sb {

// Counts the days of play in a row on the device's local calendar: a run on the day after the last
// counted one extends the streak, a skipped day (or a clock moved back) starts it again at 1.
class ConsecutiveDaysOfPlayController : public Component {
    SB_OBJECT(ConsecutiveDaysOfPlayController, Component)
public:
    Ref<SavedDataController> savedDataController;
    GameEvent<> onConsecutivesDaysUpdated;

    std::int32_t GetCurrentDaysInRow();
    // Counts today when it is a new day: saves and announces the change.
    void RefreshNow();

    // Midnight (local wall clock, as ticks) at the start of `now`'s day.
    static std::int64_t GetDayStartTime(const DateTime& now);
    // A first count: today, one day in a row. Neither saved nor announced.
    static void InitData(const DateTime& now, ConsecutiveDaysOfPlayData& data);
    // True when the data changed.
    static bool RefreshData(const DateTime& now, ConsecutiveDaysOfPlayData& data);

    void Reflect(Reflector& r) override;

protected:
    void Start() override;

private:
    ConsecutiveDaysOfPlayData* Data();
    DateTime LocalNow() const;
};

} // namespace sb
