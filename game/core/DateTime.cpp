/*
 * Converts between calendar dates, tick counts and the packed 64-bit form. Going in, a text is
 * split into numbers, FromDate checks them, and DaysFromCivil turns them into a day count that is
 * multiplied into ticks. Coming out, Year, Month and Day each divide the ticks back to days and
 * run CivilFromDays. The two day functions must stay exact inverses, with day 0 as 0001-01-01.
 */
#include "game/core/DateTime.h"

namespace StudioZorvik {

namespace {

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Days from 0001-01-01 to the date (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(int y, int m, int d) {
    const std::int64_t yy = y - 1;
    // Counts the full years before y, adding their leap days. For 0005-01-01, yy is 4, giving 1460
    // + 1 = 1461 days.
    std::int64_t days = yy * 365 + yy / 4 - yy / 100 + yy / 400;
    for (int i = 1; i < m; ++i)
        days += DaysInMonth(y, i);
    return days + (d - 1);
}

struct Civil {
    int year, month, day;
};

Civil CivilFromDays(std::int64_t days) {
    // 400-year cycles of 146097 days, then centuries, 4-year cycles and years.
    int year = 1;
    year += static_cast<int>(days / 146097) * 400;
    days %= 146097;
    std::int64_t centuries = days / 36524;
    // The last day of a 400-year cycle, 146096, divides to 4 centuries although it still belongs
    // to the fourth, so the index is held at 3.
    if (centuries == 4) centuries = 3;
    year += static_cast<int>(centuries) * 100;
    days -= centuries * 36524;
    year += static_cast<int>(days / 1461) * 4;
    days %= 1461;
    std::int64_t years = days / 365;
    // The same holds for a leap year's last day: 0004-12-31 is day 1460, which divides to 4. Held
    // at 3, it leaves 365 days, which the month loop turns into December 31.
    if (years == 4) years = 3;
    year += static_cast<int>(years);
    days -= years * 365;
    int month = 1;
    while (days >= DaysInMonth(year, month)) {
        days -= DaysInMonth(year, month);
        ++month;
    }
    return {year, month, static_cast<int>(days) + 1};
}

bool TwoDigits(std::string_view s, std::size_t at, int& out) {
    // Reads two characters without a length check, so the caller must have checked the size first.
    if (s[at] < '0' || s[at] > '9' || s[at + 1] < '0' || s[at + 1] > '9') return false;
    out = (s[at] - '0') * 10 + (s[at + 1] - '0');
    return true;
}

} // namespace

std::optional<DateTime> DateTime::FromDate(int year, int month, int day, DateTimeKind kind) {
    // The month is tested before DaysInMonth runs, because that function indexes its table with
    // it.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    return DateTime{DaysFromCivil(year, month, day) * TicksPerDay, kind};
}

std::optional<DateTime> DateTime::ParseExactDayMonthYear(std::string_view text) {
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
    int day = 0, month = 0, hi = 0, lo = 0;
    if (!TwoDigits(text, 0, day) || !TwoDigits(text, 3, month) || !TwoDigits(text, 6, hi) ||
        !TwoDigits(text, 8, lo))
        return std::nullopt;
    return FromDate(hi * 100 + lo, month, day);
}

int DateTime::Year() const {
    return CivilFromDays(ticks / TicksPerDay).year;
}
int DateTime::Month() const {
    return CivilFromDays(ticks / TicksPerDay).month;
}
int DateTime::Day() const {
    return CivilFromDays(ticks / TicksPerDay).day;
}

std::int64_t DateTime::ToBinary() const {
    // Local is 2, so it sets the sign bit and its packed number is negative.
    const auto bits = static_cast<std::uint64_t>(ticks) | (static_cast<std::uint64_t>(kind) << 62);
    return static_cast<std::int64_t>(bits);
}

DateTime DateTime::FromBinary(std::int64_t packed) {
    const auto bits = static_cast<std::uint64_t>(packed);
    const auto ticks = static_cast<std::int64_t>(bits & ((std::uint64_t{1} << 62) - 1));
    const auto kind = static_cast<std::uint8_t>(bits >> 62);
    if (ticks > MaxTicks) return DateTime{};
    // Kind 3 marks a local time in the hour a clock change repeats: still a local time.
    if (kind == 3) return DateTime{ticks, DateTimeKind::Local};
    return DateTime{ticks, static_cast<DateTimeKind>(kind)};
}

} // namespace StudioZorvik
