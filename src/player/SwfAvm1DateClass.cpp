// Date: the constructor, Date.UTC and Date.prototype, in local time.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>

namespace vantor::avm1builtins {

namespace {

QDateTime dateOf(const V &self)
{
    const double t = self.isObject() ? self.o->primitive.n : NaN;
    if (std::isnan(t))
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(qint64(t));
}

V dateField(const V &self, int which)
{
    const QDateTime d = dateOf(self);
    if (!d.isValid())
        return V::number(NaN);
    switch (which) {
    case 0: return V::number(d.date().year());
    case 1: return V::number(d.date().month() - 1);
    case 2: return V::number(d.date().day());
    case 3: return V::number(d.date().dayOfWeek() % 7);
    case 4: return V::number(d.time().hour());
    case 5: return V::number(d.time().minute());
    case 6: return V::number(d.time().second());
    case 7: return V::number(d.time().msec());
    case 8: return V::number(d.date().year() - 1900);
    default: return V::number(-d.offsetFromUtc() / 60);
    }
}

double makeTime(SwfAvm1 &vm, const Args &a)
{
    auto num = [&](int i, double dflt) { return i < a.size() ? vm.toNumber(a[i]) : dflt; };
    double y = num(0, 1970);
    if (y >= 0 && y < 100)
        y += 1900;
    const double mo = num(1, 0), d = num(2, 1), h = num(3, 0), mi = num(4, 0), s = num(5, 0), ms = num(6, 0);
    for (double x : {y, mo, d, h, mi, s, ms})
        if (std::isnan(x) || std::isinf(x))
            return NaN;
    QDate date(int(y), 1, 1);
    date = date.addMonths(int(mo)).addDays(qint64(d) - 1);
    QDateTime dt(date, QTime(0, 0));
    return double(dt.toMSecsSinceEpoch()) + ((h * 60 + mi) * 60 + s) * 1000 + ms;
}

V dateConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    double t;
    if (a.isEmpty())
        t = double(QDateTime::currentMSecsSinceEpoch());
    else if (a.size() == 1)
        t = vm.toNumber(a[0]);
    else
        t = makeTime(vm, a);
    if (constructsSelf(vm, self, K::Date)) {
        self.o->primitive = V::number(t);
        return self;
    }
    return V::string(QDateTime::currentDateTime().toString(QStringLiteral("ddd MMM d HH:mm:ss yyyy")));
}

V dateUTC(SwfAvm1 &vm, const V &, const Args &a)
{
    const double local = makeTime(vm, a);
    if (std::isnan(local))
        return V::number(NaN);
    const QDateTime d = QDateTime::fromMSecsSinceEpoch(qint64(local));
    return V::number(local + d.offsetFromUtc() * 1000.0);
}

V dateGetTime(SwfAvm1 &, const V &self, const Args &)
{
    return self.isObject() ? V::number(self.o->primitive.n) : V::number(NaN);
}

V dateValueOf(SwfAvm1 &, const V &self, const Args &)
{
    return self.isObject() ? V::number(self.o->primitive.n) : V::number(NaN);
}

V dateSetTime(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (self.isObject())
        self.o->primitive = V::number(vm.toNumber(arg(a, 0)));
    return self.isObject() ? self.o->primitive : V();
}

V dateToString(SwfAvm1 &, const V &self, const Args &)
{
    const QDateTime d = dateOf(self);
    if (!d.isValid())
        return V::string(QStringLiteral("Invalid Date"));
    const int off = d.offsetFromUtc() / 60;
    return V::string(d.toString(QStringLiteral("ddd MMM d HH:mm:ss"))
                     + QStringLiteral(" GMT%1%2%3 ").arg(QChar(off < 0 ? u'-' : u'+')).arg(std::abs(off) / 60, 2, 10, QLatin1Char('0')).arg(std::abs(off) % 60, 2, 10, QLatin1Char('0'))
                     + QString::number(d.date().year()));
}

} // namespace

void installDate(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *dp = vm.dateProto;
    SwfAvm1Object *dateCtor = ctor(vm, g, "Date", dateConstructor, dp, K::Date);
    vm.method(dateCtor, "UTC", dateUTC, 7);
    const char *const fields[] = {"getFullYear", "getMonth",   "getDate",         "getDay",  "getHours",
                                  "getMinutes",  "getSeconds", "getMilliseconds", "getYear", "getTimezoneOffset"};
    static SwfAvm1Native getters[] = {
        [](SwfAvm1 &, const V &s, const Args &) { return dateField(s, 0); },
        [](SwfAvm1 &, const V &s, const Args &) { return dateField(s, 1); },
        [](SwfAvm1 &, const V &s, const Args &) { return dateField(s, 2); },
        [](SwfAvm1 &, const V &s, const Args &) { return dateField(s, 3); },
        [](SwfAvm1 &, const V &s, const Args &) { return dateField(s, 4); },
        [](SwfAvm1 &, const V &s, const Args &) { return dateField(s, 5); },
        [](SwfAvm1 &, const V &s, const Args &) { return dateField(s, 6); },
        [](SwfAvm1 &, const V &s, const Args &) { return dateField(s, 7); },
        [](SwfAvm1 &, const V &s, const Args &) { return dateField(s, 8); },
        [](SwfAvm1 &, const V &s, const Args &) { return dateField(s, 9); },
    };
    for (int i = 0; i < 10; ++i)
        vm.method(dp, fields[i], getters[i]);
    vm.method(dp, "getTime", dateGetTime);
    vm.method(dp, "valueOf", dateValueOf);
    vm.method(dp, "setTime", dateSetTime, 1);
    vm.method(dp, "toString", dateToString);
}

} // namespace vantor::avm1builtins
