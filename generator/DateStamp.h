#pragma once

#include "CalendarDate.h"

#include <string>

// Today's date on the local calendar.
CalendarDate localToday();

// "YYYYMMDD", month and day zero-padded.
std::string dateStamp(const CalendarDate& date);
