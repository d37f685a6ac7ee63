#pragma once
// A calendar date and time as the preference store keeps it: a tick count (100-nanosecond units since
// 0001-01-01 00:00) and a kind. Its packed 64-bit form holds the ticks in the low 62 bits and the kind
// in the top two bits; stored dates are the decimal text of that form.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace StudioZorvik {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = TicksPerSecond * 86'400;
    /// 9999-12-31 23:59:59.9999999.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    /// The date at midnight; none for a day that does not exist (or a year outside 1..9999).
    static std::optional<DateTime> FromDate(int year, int month, int day,
                                            DateTimeKind kind = DateTimeKind::Unspecified);
    /// "dd/MM/yyyy" exactly: two-digit day and month, four-digit year, "/" between; none otherwise.
    static std::optional<DateTime> ParseExactDayMonthYear(std::string_view text);

    int Year() const;
    int Month() const;
    int Day() const;

    std::int64_t ToBinary() const;
    /// The date of a packed form; ticks outside the calendar give the zero date.
    static DateTime FromBinary(std::int64_t packed);

    bool operator==(const DateTime&) const = default;
};

} // namespace StudioZorvik
