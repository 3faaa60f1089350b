// Date as ECMAScript defines it: the time value in ms since 1970 UTC, its
// fields in local time and UTC, fields past their range carried on, setters
// that change some fields and keep the rest, and NaN for what is no date.
// Played in a zone five hours and three quarters ahead of UTC.
#include "Avm1Support.h"
#include "FixedZone.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

// Every row traced after "var d;", in one movie of each of SWF 6, 7 and 8
// played in the fixed zone.
template <size_t N> void expectDateRows(const TraceRow (&rows)[N])
{
    const FixedZone zone;
    expectTraceRows("var d;", rows, N, 6, 8);
}

} // namespace

TEST(Avm1Date, FieldsInLocalTimeAndUtc)
{
    const TraceRow rows[] = {
        {"(d = new Date(2000, 0, 31, 12, 30, 15, 250))", "Mon Jan 31 12:30:15 GMT+0545 2000"},
        {"d.getTime()", "949301115250"},
        {"d - 0", "949301115250"},
        {"d.getFullYear() + \" \" + d.getMonth() + \" \" + d.getDate() + \" \" + d.getDay()", "2000 0 31 1"},
        {"d.getHours() + \":\" + d.getMinutes() + \":\" + d.getSeconds() + \".\" + d.getMilliseconds()", "12:30:15.250"},
        {"d.getUTCHours() + \":\" + d.getUTCMinutes() + \" \" + d.getUTCDate() + \" \" + d.getUTCDay()", "6:45 31 1"},
        {"d.getTimezoneOffset()", "-345"},
        {"d.getYear() + \" \" + d.getUTCYear()", "100 100"},
        {"new Date(0)", "Thu Jan 1 05:45:00 GMT+0545 1970"},
        {"new Date(-1)", "Thu Jan 1 05:44:59 GMT+0545 1970"},
        {"Date.UTC(2000, 0, 1)", "946684800000"},
        {"Date.UTC(2000, 12, 1) == Date.UTC(2001, 0, 1)", "true"},
        {"new Date(99, 11, 31).getFullYear()", "1999"},
        {"new Date(99.5, 0).getFullYear() + \" \" + new Date(100, 0).getFullYear()", "1999 100"},
        {"new Date(2000, 1, 30).getDate()", "1"},
        {"new Date(1600, 1, 29).getDate()", "29"},
        {"new Date(1900, 1, 29).getMonth()", "2"},
        // The constructor counts every year below 100 from 1900, a negative one too.
        {"new Date(-5000, 0, 1).getFullYear()", "-3100"},
        {"new Date(-1, 0).getFullYear()", "1899"},
        {"new Date(8.64e15).getUTCFullYear()", "275760"},
        {"new Date(8.64e15 + 1)", "Invalid Date"},
        {"new Date(0 / 0).getMonth()", "NaN"},
        {"typeof Date()", "string"},
    };
    expectDateRows(rows);
}

TEST(Avm1Date, ArgumentsEndAtTheFirstUndefinedOne)
{
    // Each method reads its arguments as if the call ended before the
    // first undefined one; Date.UTC needs a year and a month; setMonth
    // given nothing takes January and setMinutes 0 (its fields made whole
    // towards 0), where the other setters make no date.
    const TraceRow rows[] = {
        {"typeof Date.UTC() + \" \" + typeof Date.UTC(2000) + \" \" + typeof Date.UTC(2000, undefined, 5)",
         "undefined undefined undefined"},
        {"Date.UTC(2000, 0, undefined, 5)", "946684800000"},
        {"new Date(2000, 0, undefined, 5).getHours()", "0"},
        {"isNaN(new Date(undefined).getTime())", "false"},
        {"(function () { var d = new Date(2000, 5, 15); d.setMonth(); return d.getMonth() + \" \" + d.getDate(); })()",
         "0 15"},
        {"(function () { var d = new Date(2000, 5, 15, 10, 30); d.setMinutes(); return d.getHours() + \":\" + d.getMinutes(); })()",
         "10:0"},
        {"(function () { var d = new Date(2000, 5, 15, 10, 30); d.setMinutes(-1.5); return d.getHours() + \":\" + d.getMinutes(); })()",
         "9:59"},
        {"(function () { var d = new Date(2000, 5, 15, 10); d.setHours(undefined, 5); return d.getTime(); })()", "NaN"},
        {"(function () { var d = new Date(2000, 5, 15); d.setDate(undefined); return d.getTime(); })()", "NaN"},
    };
    expectDateRows(rows);
}

TEST(Avm1Date, SettersChangeTheirFieldsAndKeepTheRest)
{
    const TraceRow rows[] = {
        {"(d = new Date(2000, 0, 31, 12, 30, 15, 250), d.setMonth(1), d)", "Thu Mar 2 12:30:15 GMT+0545 2000"},
        {"(d.setDate(0), d)", "Tue Feb 29 12:30:15 GMT+0545 2000"},
        {"(d.setFullYear(2004, 1, 29), d)", "Sun Feb 29 12:30:15 GMT+0545 2004"},
        {"(d.setHours(25), d)", "Mon Mar 1 01:30:15 GMT+0545 2004"},
        {"(d.setMinutes(-1), d)", "Mon Mar 1 00:59:15 GMT+0545 2004"},
        {"(d.setSeconds(5, 7), d.getSeconds() + \".\" + d.getMilliseconds())", "5.7"},
        {"(d.setYear(99), d.getFullYear())", "1999"},
        {"(d.setYear(1850), d.getFullYear())", "1850"},
        {"(d.setUTCHours(0, 0, 0, 0), d.getUTCHours() + \" \" + d.getHours() + \":\" + d.getMinutes())", "0 5:45"},
        {"d.setUTCDate(3) == d.getTime()", "true"},
        {"d.setMilliseconds()", "NaN"},
        {"d", "Invalid Date"},
        {"d.setDate(4)", "NaN"},
        {"(d.setFullYear(2010), d)", "Fri Jan 1 00:00:00 GMT+0545 2010"},
        {"(d.setTime(1e3), d.getTime())", "1000"},
        {"(d.setTime(9e15), d.getTime())", "NaN"},
    };
    expectDateRows(rows);
}

TEST(Avm1Date, EveryMethodReadsItsArgumentsFirst)
{
    // Whatever it is called on, and getters too; Date called as a function
    // reads none.
    const FixedZone zone;
    const TraceRow rows[] = {
        {"(log = [], new Date(0).getFullYear(tell('a'), tell('b')), log.join())", "a,b"},
        {"(log = [], Date.prototype.getTime.call({}, tell('a')), log.join())", "a"},
        {"(log = [], Date.prototype.setDate.call({}, tell('a')), log.join())", "a"},
        {"(log = [], Date.prototype.toString.call(5, tell('a')), log.join())", "a"},
        {"(log = [], new Date(0).setYear(tell('a', 99), tell('b', 1)), log.join())", "a,b"},
        {"(log = [], new Date(0).getTime(undefined, tell('a')), log.join())", ""},
        {"(log = [], Date(tell('a')), log.join())", ""},
        {"(log = [], new Date(tell('a', 0), tell('b', 0)), log.join())", "a,b"},
    };
    expectTraceRows("var log = []; function tell(n, v) { return {n: n, v: v, valueOf: function () { log.push(this.n); return this.v; }}; }",
                    rows, std::size(rows), 6, 8);
}

TEST(Avm1Date, UpToSwf7TheDaySettersKeepASignedTimeOfDay)
{
    // Before 1970 the time within the day is the negative remainder there,
    // so setting the year, month or date lands a day earlier; at midnight,
    // after 1970 and for the time setters nothing moves.
    const FixedZone zone;
    const char *pre = "(d = new Date(Date.UTC(1969, 5, 10, 12)), ";
    const std::string rowsText[] = {
        std::string(pre) + "d.setUTCDate(15), d.getUTCDate() + ' ' + d.getUTCHours())",
        std::string(pre) + "d.setUTCMonth(7), d.getUTCMonth() + ' ' + d.getUTCDate())",
        std::string(pre) + "d.setUTCFullYear(2000), d.getUTCFullYear() + ' ' + d.getUTCMonth() + ' ' + d.getUTCDate())",
        std::string(pre) + "d.setUTCHours(3), d.getUTCDate() + ' ' + d.getUTCHours())",
        "(d = new Date(Date.UTC(1969, 5, 10)), d.setUTCDate(15), d.getUTCDate())",
        "(d = new Date(Date.UTC(2000, 5, 10, 12)), d.setUTCDate(15), d.getUTCDate())",
    };
    const TraceRow upToSwf7[] = {
        {rowsText[0].c_str(), "14 12"}, {rowsText[1].c_str(), "7 9"}, {rowsText[2].c_str(), "2000 5 9"},
        {rowsText[3].c_str(), "10 3"},  {rowsText[4].c_str(), "15"},  {rowsText[5].c_str(), "15"},
    };
    const TraceRow fromSwf8[] = {
        {rowsText[0].c_str(), "15 12"}, {rowsText[1].c_str(), "7 10"}, {rowsText[2].c_str(), "2000 5 10"},
        {rowsText[3].c_str(), "10 3"},  {rowsText[4].c_str(), "15"},   {rowsText[5].c_str(), "15"},
    };
    expectTraceRows("var d;", upToSwf7, std::size(upToSwf7), 6, 7);
    expectTraceRows("var d;", fromSwf8, std::size(fromSwf8), 8, 8);
}
