#pragma once

#include <chrono>
#include <cstdint>

namespace sb {

// A calendar date and time of day as the device shows it.
struct DateTime {
    int year = 1970, month = 1, day = 1; // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Wall clocks and the monotonic real-time counter, read through one injectable interface so tests
// decide what time it is.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds on a monotonic counter; only differences matter.
    virtual double RealSeconds() const = 0;
    // Seconds since the Unix epoch, UTC.
    virtual std::int64_t UtcUnixSeconds() const = 0;
    virtual DateTime UtcNow() const;
    virtual DateTime LocalNow() const = 0;

    static DateTime FromUnixSeconds(std::int64_t seconds);
    static std::int64_t ToUnixSeconds(const DateTime& utc);

    // The clock of code that has no scene at hand (a seed, a file's time stamp, a throttle): the
    // system's, unless the app or a test puts another in. Null goes back to the system's.
    static const Clock& Current();
    static void SetCurrent(const Clock* clock);
};

class SystemClock final : public Clock {
public:
    double RealSeconds() const override;
    std::int64_t UtcUnixSeconds() const override;
    DateTime LocalNow() const override;
};

// Time moves only when a test says so.
class ManualClock final : public Clock {
public:
    double RealSeconds() const override { return real_; }
    std::int64_t UtcUnixSeconds() const override { return utc_; }
    DateTime LocalNow() const override { return FromUnixSeconds(utc_ + localOffset_); }

    void AdvanceReal(double seconds) { real_ += seconds; }
    void SetUtc(std::int64_t unixSeconds) { utc_ = unixSeconds; }
    void SetUtc(const DateTime& utc) { utc_ = ToUnixSeconds(utc); }
    void SetLocalOffset(std::int64_t seconds) { localOffset_ = seconds; }

private:
    double real_ = 0;
    std::int64_t utc_ = 1767225600; // 2026-01-01 00:00:00 UTC
    std::int64_t localOffset_ = 0;
};

} // namespace sb
