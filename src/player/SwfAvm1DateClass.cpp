// Date: the constructor, Date.UTC and Date.prototype, each field in local
// time and in UTC, with ECMAScript's rules for fields past their range and
// for time values that are no dates (NaN).
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfAvm1DateMath.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>

namespace vantor::avm1builtins {

namespace {

using avm1date::Fields;

constexpr double MsPerMinute = 60000;
constexpr int YearBase = 1900;          // getYear counts from it; a year 0 to 99 is one after it
constexpr int LastTwoDigitYear = 99;
constexpr int MinutesPerHour = 60;

bool isDate(const V &self)
{
    return self.isObject() && self.o->kind == K::Date;
}

double timeValue(const V &self)
{
    return isDate(self) ? self.o->primitive.n : NaN;
}

// The Date functions read at most seven arguments as numbers, and stop at
// the first undefined one: what follows it counts as not given. Every
// method reads them first, whatever it is called on, getters too.
QVector<double> dateNumbers(SwfAvm1 &vm, const Args &a)
{
    constexpr int MaxDateArguments = 7;
    QVector<double> n;
    for (int i = 0; i < MaxDateArguments && i < a.size() && a[i].type != V::Undefined && !vm.throwing(); ++i)
        n << vm.toNumber(a[i]);
    return n;
}

// setYear: a year whose whole part is 0 to 99 is that year of the 1900s.
double centuryYear(double y)
{
    const double whole = std::trunc(y);
    return whole >= 0 && whole <= LastTwoDigitYear ? whole + YearBase : y;
}

// The constructor and Date.UTC: any year below 100 counts from 1900.
double constructorYear(double y)
{
    return y < LastTwoDigitYear + 1 ? y + YearBase : y;
}

// The time value of the year, month, date, hours ... given; local time unless utc.
double timeFromArgs(const QVector<double> &n, bool utc)
{
    Fields f;
    for (int i = 0; i < avm1date::FieldCount && i < n.size(); ++i)
        f[i] = n[i];
    f.year = constructorYear(f.year);
    const double t = avm1date::timeOf(f);
    return avm1date::timeClip(utc ? t : avm1date::utcOf(t));
}

QString dateText(double t)
{
    static const char *const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (std::isnan(t))
        return QStringLiteral("Invalid Date");
    const double local = avm1date::localTime(t);
    const Fields f = avm1date::fieldsOf(local);
    const int offset = int((local - t) / MsPerMinute);
    auto two = [](double v) { return QStringLiteral("%1").arg(int(v), 2, 10, QLatin1Char('0')); };
    return QStringLiteral("%1 %2 %3 %4:%5:%6 GMT%7%8%9 %10")
        .arg(QLatin1String(days[avm1date::weekDay(local)]), QLatin1String(months[int(f.month)]))
        .arg(int(f.date))
        .arg(two(f.hours), two(f.minutes), two(f.seconds))
        .arg(QChar(offset < 0 ? u'-' : u'+'))
        .arg(two(std::abs(offset) / MinutesPerHour), two(std::abs(offset) % MinutesPerHour))
        .arg(QString::number(qint64(f.year)));
}

V dateConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    // Called as a function: the present moment as text, no argument read.
    if (!vm.constructing())
        return V::string(dateText(double(QDateTime::currentMSecsSinceEpoch())));
    // One number is the time value itself; two or more are the fields.
    const QVector<double> n = dateNumbers(vm, a);
    double t;
    if (n.isEmpty())
        t = double(QDateTime::currentMSecsSinceEpoch());
    else if (n.size() == 1)
        t = avm1date::timeClip(n[0]);
    else
        t = timeFromArgs(n, false);
    if (constructsSelf(vm, self, K::Date)) {
        self.o->primitive = V::number(t);
        return self;
    }
    return V::string(dateText(double(QDateTime::currentMSecsSinceEpoch())));
}

// Date.UTC needs a year and a month at least.
constexpr int UtcLeastArgs = 2;

V dateUTC(SwfAvm1 &vm, const V &, const Args &a)
{
    const QVector<double> n = dateNumbers(vm, a);
    return n.size() < UtcLeastArgs ? V() : V::number(timeFromArgs(n, true));
}

// A getter: one field of the time value in local time or UTC; NaN for no date.
template <int FieldIndex, bool Utc>
V dateGet(SwfAvm1 &, const V &self, const Args &)
{
    if (!isDate(self))
        return V();
    const double t = timeValue(self);
    if (std::isnan(t))
        return V::number(NaN);
    return V::number(avm1date::fieldsOf(Utc ? t : avm1date::localTime(t))[FieldIndex]);
}

template <bool Utc>
V dateGetDay(SwfAvm1 &, const V &self, const Args &)
{
    if (!isDate(self))
        return V();
    const double t = timeValue(self);
    return V::number(std::isnan(t) ? NaN : avm1date::weekDay(Utc ? t : avm1date::localTime(t)));
}

template <bool Utc>
V dateGetYear(SwfAvm1 &, const V &self, const Args &)
{
    if (!isDate(self))
        return V();
    const double t = timeValue(self);
    return V::number(std::isnan(t) ? NaN : avm1date::fieldsOf(Utc ? t : avm1date::localTime(t)).year - YearBase);
}

V dateGetTimezoneOffset(SwfAvm1 &, const V &self, const Args &)
{
    if (!isDate(self))
        return V();
    const double t = timeValue(self);
    return V::number(std::isnan(t) ? NaN : -avm1date::localOffset(t) / MsPerMinute);
}

V dateGetTime(SwfAvm1 &, const V &self, const Args &)
{ return isDate(self) ? V::number(timeValue(self)) : V(); }

V dateSetTime(SwfAvm1 &vm, const V &self, const Args &a)
{
    const QVector<double> n = dateNumbers(vm, a);
    if (!isDate(self))
        return V();
    self.o->primitive = V::number(n.isEmpty() ? NaN : avm1date::timeClip(n[0]));
    return self.o->primitive;
}

// A number made a 32-bit integer towards 0, saturating; NaN is 0.
qint32 toWholeInt32(double v)
{
    if (std::isnan(v))
        return 0;
    return qint32(std::clamp(v, double(std::numeric_limits<qint32>::min()), double(std::numeric_limits<qint32>::max())));
}

// A setter: the fields from FirstField on, as many as given (up to Count),
// replace those of the time value; a missing first one makes it no date,
// but for setMonth, which takes January, and setMinutes, which takes 0 (its
// minutes, seconds and milliseconds are made whole towards 0).
// Only the year setters start a date that is none from 1 January 1970.
// Up to SWF 7 the year, month and date setters keep the time within the
// day as the remainder of the local time by a day, which before 1970 is
// negative: the date made is a day earlier.
constexpr int LastVersionWithSignedTimeOfDay = 7;
constexpr double MsPerDay = 86400000;

template <int FirstField, int Count, bool Utc>
V dateSetNumbers(SwfAvm1 &vm, const V &self, const QVector<double> &n)
{
    if (!isDate(self))
        return V();
    double t = self.o->primitive.n;
    if (std::isnan(t) && FirstField != avm1date::Year)
        return V::number(NaN);
    const double at = std::isnan(t) ? 0 : (Utc ? t : avm1date::localTime(t));
    Fields f = avm1date::fieldsOf(at);
    if (n.isEmpty())
        f[FirstField] = FirstField == avm1date::Month ? 0 : NaN;
    for (int i = 0; i < Count && i < n.size(); ++i)
        f[FirstField + i] = n[i];
    if (FirstField == avm1date::Minutes)
        for (int i = 0; i < Count; ++i)
            f[FirstField + i] = double(toWholeInt32(f[FirstField + i]));
    double made = avm1date::timeOf(f);
    if (FirstField <= avm1date::Date && vm.version() <= LastVersionWithSignedTimeOfDay
        && std::fmod(at, MsPerDay) < 0)
        made -= MsPerDay;
    t = avm1date::timeClip(Utc ? made : avm1date::utcOf(made));
    self.o->primitive = V::number(t);
    return V::number(t);
}

template <int FirstField, int Count, bool Utc>
V dateSet(SwfAvm1 &vm, const V &self, const Args &a)
{
    return dateSetNumbers<FirstField, Count, Utc>(vm, self, dateNumbers(vm, a));
}

// setYear: a year 0 to 99 is one of the 1900s.
V dateSetYear(SwfAvm1 &vm, const V &self, const Args &a)
{
    QVector<double> n = dateNumbers(vm, a).mid(0, 1);
    if (!n.isEmpty())
        n[0] = centuryYear(n[0]);
    return dateSetNumbers<avm1date::Year, 1, false>(vm, self, n);
}

V dateToString(SwfAvm1 &, const V &self, const Args &)
{ return isDate(self) ? V::string(dateText(timeValue(self))) : V(); }

// A method that takes no arguments still reads them as the others do.
template <SwfAvm1Native Method> V readingArguments(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!a.isEmpty()) {
        dateNumbers(vm, a);
        if (vm.throwing())
            return V();
    }
    return Method(vm, self, a);
}

template <bool Utc>
constexpr NativeMethod getters[] = {
    {Utc ? "getUTCFullYear" : "getFullYear", readingArguments<dateGet<avm1date::Year, Utc>>, 0},
    {Utc ? "getUTCMonth" : "getMonth", readingArguments<dateGet<avm1date::Month, Utc>>, 0},
    {Utc ? "getUTCDate" : "getDate", readingArguments<dateGet<avm1date::Date, Utc>>, 0},
    {Utc ? "getUTCDay" : "getDay", readingArguments<dateGetDay<Utc>>, 0},
    {Utc ? "getUTCHours" : "getHours", readingArguments<dateGet<avm1date::Hours, Utc>>, 0},
    {Utc ? "getUTCMinutes" : "getMinutes", readingArguments<dateGet<avm1date::Minutes, Utc>>, 0},
    {Utc ? "getUTCSeconds" : "getSeconds", readingArguments<dateGet<avm1date::Seconds, Utc>>, 0},
    {Utc ? "getUTCMilliseconds" : "getMilliseconds", readingArguments<dateGet<avm1date::Milliseconds, Utc>>, 0},
    {Utc ? "getUTCYear" : "getYear", readingArguments<dateGetYear<Utc>>, 0},
    {Utc ? "setUTCFullYear" : "setFullYear", dateSet<avm1date::Year, 3, Utc>, 3},
    {Utc ? "setUTCMonth" : "setMonth", dateSet<avm1date::Month, 2, Utc>, 2},
    {Utc ? "setUTCDate" : "setDate", dateSet<avm1date::Date, 1, Utc>, 1},
    {Utc ? "setUTCHours" : "setHours", dateSet<avm1date::Hours, 4, Utc>, 4},
    {Utc ? "setUTCMinutes" : "setMinutes", dateSet<avm1date::Minutes, 3, Utc>, 3},
    {Utc ? "setUTCSeconds" : "setSeconds", dateSet<avm1date::Seconds, 2, Utc>, 2},
    {Utc ? "setUTCMilliseconds" : "setMilliseconds", dateSet<avm1date::Milliseconds, 1, Utc>, 1},
};

} // namespace

void installDate(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *dp = vm.dateProto;
    SwfAvm1Object *dateCtor = ctor(vm, g, "Date", dateConstructor, dp, K::Date);
    vm.method(dateCtor, "UTC", dateUTC, 7);
    for (const NativeMethod &m : getters<false>)
        vm.method(dp, m.name, m.f, m.length);
    for (const NativeMethod &m : getters<true>)
        vm.method(dp, m.name, m.f, m.length);
    installMethods(vm, dp, {
        {"getTimezoneOffset", readingArguments<dateGetTimezoneOffset>}, {"getTime", readingArguments<dateGetTime>},
        {"valueOf", readingArguments<dateGetTime>}, {"setTime", dateSetTime, 1}, {"setYear", dateSetYear, 1},
        {"toString", readingArguments<dateToString>},
    });
}

} // namespace vantor::avm1builtins
