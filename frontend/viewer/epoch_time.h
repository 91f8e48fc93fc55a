#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "frontend/display/display.h"

namespace viewer {

// Seconds since 1 January 1970 00:00:00 of the local clock, without time-zone
// or daylight-saving correction. Only differences of two results are used, to
// measure idle time.
uint64_t EPOCHTIME(display::Display& d);

// The count for a date "MM-DD-YYYY" and a time "HH:MM:SS". Every fourth year
// from 1972 is a leap year.
uint64_t epoch_seconds(const std::string& date, const std::string& time);

// Reads date and time so that both belong to the same day: when the date
// changes between the readings, both are read again.
uint64_t read_epoch_time(const std::function<std::string()>& date,
                         const std::function<std::string()>& time);

}  // namespace viewer
