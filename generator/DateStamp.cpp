#include "DateStamp.h"

#include "TextFormat.h"

#include <ctime>

CalendarDate localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string dateStamp(const CalendarDate& date) {
    return formatted<"%04d%02d%02d">(date.year, date.month, date.day);
}
