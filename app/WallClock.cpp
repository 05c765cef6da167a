/*
 * Works out a wall clock that starts at a chosen instant and moves at a multiple of the run's
 * elapsed time, and turns the text naming that instant into Unix seconds. The local reading is
 * built on the UTC one, so both share one formula and one upper limit. Parsing tries plain digits
 * first and a date second, and both paths end at the same range check.
 */
#include "app/WallClock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace sb {

std::int64_t ShiftedClock::UtcUnixSeconds() const {
    // With a start of 1000, a rate of 60 and 2.51 s elapsed, 150.6 is floored to 150 and the clock
    // reads 1150.
    const double elapsed = elapsed_ ? elapsed_() : 0.0;
    // A fast clock stops at the end of year 9999, past which the saved dates cannot go.
    const double moved = std::floor(std::max(0.0, elapsed) * rate_);
    // The limit is applied while the sum is still a double, because casting one too large for the
    // integer is undefined.
    return static_cast<std::int64_t>(
        std::min(static_cast<double>(start_) + moved, static_cast<double>(MaxNowUnixSeconds)));
}

DateTime ShiftedClock::LocalNow() const {
    const std::time_t now = static_cast<std::time_t>(UtcUnixSeconds());
    std::tm local{};
    if (!localtime_r(&now, &local))
        return UtcNow();
    // tm counts years from 1900 and months from 0, so 127 and 2 become 2027 and 3.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

namespace {

// Reads exactly `digits` decimal digits at `pos`.
bool Digits(std::string_view text, std::size_t& pos, int digits, int& out) {
    // Checking the length first keeps the loop inside the text. A failure may leave pos and out
    // partly advanced, so callers give up on the whole text.
    if (pos + static_cast<std::size_t>(digits) > text.size())
        return false;
    out = 0;
    for (int i = 0; i < digits; ++i, ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9')
            return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

// A mismatch leaves pos where it was, which lets ParseNow use this for an optional character too.
bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

// The month indexes the table, so callers must have checked it to be 1 to 12.
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

std::optional<std::int64_t> UnixSeconds(std::string_view text) {
    // Twelve digits hold the latest allowed instant and cannot overflow the sum. A bare "2027" is
    // 2027 seconds into 1970, not a year.
    if (text.empty() || text.size() > 12)
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::optional<std::int64_t> ParseNow(std::string_view text) {
    std::optional<std::int64_t> result = UnixSeconds(text);
    if (!result) {
        std::size_t pos = 0;
        DateTime t;
        if (!Digits(text, pos, 4, t.year) || !Expect(text, pos, '-') || !Digits(text, pos, 2, t.month) ||
            !Expect(text, pos, '-') || !Digits(text, pos, 2, t.day))
            return std::nullopt;
        if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.year < 1970)
            return std::nullopt;
        if (pos < text.size()) {
            // A zone can only follow a time: "2027-03-14Z" is refused here.
            if (text[pos] != 'T' && text[pos] != ' ')
                return std::nullopt;
            ++pos;
            if (!Digits(text, pos, 2, t.hour) || !Expect(text, pos, ':') || !Digits(text, pos, 2, t.minute))
                return std::nullopt;
            // Seconds may be left out, but a colon after the minutes must bring two digits.
            if (pos < text.size() && text[pos] == ':' && !(++pos, Digits(text, pos, 2, t.second)))
                return std::nullopt;
            if (t.hour > 23 || t.minute > 59 || t.second > 59)
                return std::nullopt;
        }
        std::optional<std::int64_t> offset; // seconds east of UTC; none: local time
        if (pos < text.size()) {
            const char sign = text[pos++];
            if (sign == 'Z' && pos == text.size()) {
                offset = 0;
            } else if (sign == '+' || sign == '-') {
                int hours = 0, minutes = 0;
                if (!Digits(text, pos, 2, hours))
                    return std::nullopt;
                // The result is ignored because the colon is optional: +0100 and +01:00 mean the
                // same.
                Expect(text, pos, ':');
                if (!Digits(text, pos, 2, minutes) || pos != text.size() || hours > 23 || minutes > 59)
                    return std::nullopt;
                offset = (sign == '+' ? 1 : -1) * (hours * 3600 + minutes * 60);
            } else {
                return std::nullopt;
            }
        }
        if (offset) {
            // East of UTC is ahead of it, so the offset is taken away: 23:59:30+01:00 is 22:59:30
            // UTC.
            result = Clock::ToUnixSeconds(t) - *offset;
        } else {
            std::tm local{};
            local.tm_year = t.year - 1900;
            local.tm_mon = t.month - 1;
            local.tm_mday = t.day;
            local.tm_hour = t.hour;
            local.tm_min = t.minute;
            local.tm_sec = t.second;
            local.tm_isdst = -1; // the zone's own rule for that day
            const std::time_t seconds = std::mktime(&local);
            if (seconds == static_cast<std::time_t>(-1))
                return std::nullopt;
            result = static_cast<std::int64_t>(seconds);
        }
    }
    // The year check above is not enough, as an offset can cross the limits:
    // 1970-01-01T00:00+01:00 comes to -3600.
    if (*result < 0 || *result > MaxNowUnixSeconds)
        return std::nullopt;
    return result;
}

} // namespace sb
