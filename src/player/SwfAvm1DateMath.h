#pragma once
// The time values of Date, as ECMAScript counts them: milliseconds since
// 1 January 1970 UTC in a double, the calendar worked out arithmetically
// (proleptic Gregorian, any year), local time by the system's time zone.
namespace vantor::avm1date {

// A time value's calendar fields, in one time (local or UTC).
struct Fields {
    double year = 1970, month = 0, date = 1, hours = 0, minutes = 0, seconds = 0, ms = 0;
    double &operator[](int i);
};
enum Field { Year, Month, Date, Hours, Minutes, Seconds, Milliseconds, FieldCount };

// NaN for a time value out of range (more than 8.64e15 ms either side) or
// not finite; otherwise the value without its fraction.
double timeClip(double t);
Fields fieldsOf(double t);
int weekDay(double t);
// The fields as a time value (months and days past their range carry on); NaN when one is not finite.
double timeOf(Fields f);
// The zone's offset at a UTC instant, in ms (summer time included).
double localOffset(double utc);
double localTime(double utc);
double utcOf(double local);

} // namespace vantor::avm1date
