#pragma once
// A local date and time for the tests whose files are named by when they were made.
#include <ctime>

namespace testsupport {

// `month` from 1 (January) to 12, as a calendar writes it.
inline std::tm local_time(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return t;
}

}  // namespace testsupport
