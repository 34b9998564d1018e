/*
 * Reads today's local date, tests dates against the calendar and spells them as eight digits.
 */
#include "DateStamp.h"

#include "LocalTime.h"
#include "TextFormat.h"

#include <chrono>
#include <ctime>

CalendarDate localToday() {
    const std::tm local = sys::localTime(std::time(nullptr));
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool isCalendarDate(const CalendarDate& date) {
    // Must precede the casts: chrono's month and day hold only small values, so 257 might pass as
    // 1.
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) return false;
    const std::chrono::year_month_day ymd{std::chrono::year{date.year}, std::chrono::month{static_cast<unsigned>(date.month)},
                                          std::chrono::day{static_cast<unsigned>(date.day)}};
    // Catches days the month lacks: 2023-02-29 fails, 2024-02-29 passes.
    return ymd.ok();
}

std::string dateStamp(const CalendarDate& date) {
    return formatted<"$year$$month$$day$">(slot<"year">(NumberText(date.year, 4)), slot<"month">(NumberText(date.month, 2)),
                                           slot<"day">(NumberText(date.day, 2)));
}
