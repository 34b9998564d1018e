#pragma once

#include "CalendarDate.h"

#include <string>

// Today's date on the local calendar.
CalendarDate localToday();

// Whether the date is one of the calendar, of a year from 1 to 9999 (the stamp's four digits).
bool isCalendarDate(const CalendarDate& date);

// "YYYYMMDD", month and day zero-padded.
std::string dateStamp(const CalendarDate& date);
