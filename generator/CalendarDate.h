#pragma once

// A local calendar date, as stamped into the test scaffold's file name.
struct CalendarDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
};
