#pragma once

#include "engine/base/Clock.h"

#include <cstdint>

namespace sb::DateTicks {

// The saved record's time unit: 100-nanosecond intervals since 0001-01-01 00:00:00 of the proleptic
// Gregorian calendar, with no time-zone offset applied to the number.
inline constexpr std::int64_t PerSecond = 10'000'000;
inline constexpr std::int64_t UnixEpoch = 621'355'968'000'000'000; // 1970-01-01 00:00:00

inline std::int64_t FromUnixSeconds(std::int64_t seconds) {
    return UnixEpoch + seconds * PerSecond;
}
// Whole seconds, rounded towards the past.
inline std::int64_t ToUnixSeconds(std::int64_t ticks) {
    const std::int64_t sinceEpoch = ticks - UnixEpoch;
    return sinceEpoch >= 0 ? sinceEpoch / PerSecond : -((-sinceEpoch + PerSecond - 1) / PerSecond);
}
// A calendar date and time as the number it is stored as (local or UTC, as the field says).
inline std::int64_t FromDateTime(const DateTime& date) {
    return FromUnixSeconds(Clock::ToUnixSeconds(date));
}
inline DateTime ToDateTime(std::int64_t ticks) {
    return Clock::FromUnixSeconds(ToUnixSeconds(ticks));
}

} // namespace sb::DateTicks
