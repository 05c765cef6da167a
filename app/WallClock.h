#pragma once

#include "engine/base/Clock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sb {

// The latest instant --now takes: the end of year 9999, UTC.
constexpr std::int64_t MaxNowUnixSeconds = 253402300799;
// How much faster than the run's own time the wall clock may go: a year in about half a minute.
constexpr double MaxClockRate = 1e6;

// The wall clock of a tester's choosing: it reads `start` when the run begins and then moves `rate`
// seconds for every second of the run's unscaled time, so days and events pass on demand, and alike
// on every run of a headless script. The monotonic counter stays the system's: frame pacing and the
// publisher's throttles keep real time.
class ShiftedClock final : public Clock {
public:
    ShiftedClock(std::int64_t startUnixSeconds, double rate) : start_(startUnixSeconds), rate_(rate) {}

    // Seconds of the run so far; until one is given the clock stands at its start.
    void SetElapsedSource(std::function<double()> elapsed) { elapsed_ = std::move(elapsed); }

    double RealSeconds() const override { return system_.RealSeconds(); }
    std::int64_t UtcUnixSeconds() const override;
    // The device's own time zone at that instant (summer time included).
    DateTime LocalNow() const override;

private:
    SystemClock system_;
    std::int64_t start_;
    double rate_;
    std::function<double()> elapsed_;
};

// "2027-03-14T23:59:30Z", "2027-03-14T23:59:30+01:00", "2027-03-14 23:59", "2027-03-14" (a date or
// time with no zone is the device's local time, as in ISO 8601) or Unix seconds ("1804809600").
// nullopt when the text is none of these, names a day or time that does not exist, or lies outside
// 1970 to 9999.
std::optional<std::int64_t> ParseNow(std::string_view text);

} // namespace sb
