#pragma once
// The certificate date is an era, a year counted in that era, a month and a
// day, each kept as the teacher set it.
#include <QString>

// The number of days of the month (1-12) of the certificate date. The year
// is counted in the era: for an era the Japanese calendar knows ("令和",
// "平成", …) and for "西暦" February has 29 days exactly in leap years. For
// any other era text the year cannot be placed, so February keeps 29 days:
// a real date is never refused. A month outside 1-12 gives 31.
int DaysInMonth(const QString& era, int year, int month);

// day, no later than the last day of its month (see DaysInMonth).
int DayWithinMonth(const QString& era, int year, int month, int day);
