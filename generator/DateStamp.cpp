/*
 * Takes today's date from the system clock and turns dates into sortable text.
 */
#include "DateStamp.h"

#include "LocalTime.h"
#include "TextFormat.h"

#include <ctime>

CalendarDate localToday() {
    const std::tm local = sys::localTime(std::time(nullptr));
    // std::tm counts years from 1900 and months from 0: 124 and 1 give 2024 and 2.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string dateStamp(const CalendarDate& date) {
    return formatted<"%04d%02d%02d">(date.year, date.month, date.day);
}
