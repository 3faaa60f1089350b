#include "player/SwfAvm1DateMath.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace vantor::avm1date {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double MsPerSecond = 1000, MsPerMinute = 60000, MsPerHour = 3600000, MsPerDay = 86400000;
constexpr double MaxTime = 8.64e15;
constexpr double MeanYearDays = 365.2425;
constexpr int MonthsPerYear = 12;
// The days before each month in a common year; from March on a leap year adds one.
constexpr int MonthStart[MonthsPerYear + 1] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int LeapMonth = 2;

double positiveMod(double a, double b)
{
    const double r = std::fmod(a, b);
    return r < 0 ? r + b : r;
}

double day(double t) { return std::floor(t / MsPerDay); }

double dayFromYear(double y)
{
    return 365 * (y - 1970) + std::floor((y - 1969) / 4) - std::floor((y - 1901) / 100) + std::floor((y - 1601) / 400);
}

bool leapYear(double y)
{
    return std::fmod(y, 4) == 0 && (std::fmod(y, 100) != 0 || std::fmod(y, 400) == 0);
}

double yearFromTime(double t)
{
    double y = std::floor(t / (MsPerDay * MeanYearDays)) + 1970;
    while (dayFromYear(y) * MsPerDay > t)
        --y;
    while (dayFromYear(y + 1) * MsPerDay <= t)
        ++y;
    return y;
}

int monthStart(int month, bool leap) { return MonthStart[month] + (leap && month >= LeapMonth ? 1 : 0); }

double integer(double v) { return std::trunc(v); }

} // namespace

double &Fields::operator[](int i)
{
    double *all[FieldCount] = {&year, &month, &date, &hours, &minutes, &seconds, &ms};
    return *all[i];
}

double timeClip(double t)
{
    if (!std::isfinite(t) || std::fabs(t) > MaxTime)
        return NaN;
    return integer(t) + 0.0;
}

Fields fieldsOf(double t)
{
    Fields f;
    f.year = yearFromTime(t);
    const bool leap = leapYear(f.year);
    const double inYear = day(t) - dayFromYear(f.year);
    int m = 0;
    while (m < MonthsPerYear - 1 && inYear >= monthStart(m + 1, leap))
        ++m;
    f.month = m;
    f.date = inYear - monthStart(m, leap) + 1;
    const double inDay = positiveMod(t, MsPerDay);
    f.hours = std::floor(inDay / MsPerHour);
    f.minutes = std::floor(positiveMod(inDay, MsPerHour) / MsPerMinute);
    f.seconds = std::floor(positiveMod(inDay, MsPerMinute) / MsPerSecond);
    f.ms = positiveMod(inDay, MsPerSecond);
    return f;
}

int weekDay(double t)
{
    constexpr double DaysPerWeek = 7, ThursdayFirst = 4; // 1 January 1970 was a Thursday
    return int(positiveMod(day(t) + ThursdayFirst, DaysPerWeek));
}

double timeOf(Fields f)
{
    for (int i = 0; i < FieldCount; ++i)
        if (!std::isfinite(f[i]))
            return NaN;
    const double months = integer(f.month);
    const double year = integer(f.year) + std::floor(months / MonthsPerYear);
    const int month = int(positiveMod(months, MonthsPerYear));
    const double days = dayFromYear(year) + monthStart(month, leapYear(year)) + integer(f.date) - 1;
    const double time = integer(f.hours) * MsPerHour + integer(f.minutes) * MsPerMinute
                        + integer(f.seconds) * MsPerSecond + integer(f.ms);
    return days * MsPerDay + time;
}

double localOffset(double utc)
{
    if (!std::isfinite(utc))
        return 0;
    tzset(); // the zone may have changed since the last look
    const time_t seconds = time_t(std::floor(utc / MsPerSecond));
    tm parts{};
    if (!localtime_r(&seconds, &parts))
        return 0;
    return double(parts.tm_gmtoff) * MsPerSecond;
}

double localTime(double utc) { return utc + localOffset(utc); }

double utcOf(double local)
{
    const double guess = local - localOffset(local);
    return local - localOffset(guess);
}

} // namespace vantor::avm1date
