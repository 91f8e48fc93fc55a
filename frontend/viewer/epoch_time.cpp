#include "frontend/viewer/epoch_time.h"

namespace viewer {
namespace {

// The value of the digits of text[pos, pos + len); reading stops at the first
// other character, so a malformed text gives a small number, not a crash.
uint64_t decimal_value(const std::string& text, size_t pos, size_t len) {
  uint64_t v = 0;
  for (size_t i = pos; i < pos + len && i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') break;
    v = v * 10 + uint64_t(text[i] - '0');
  }
  return v;
}

// Days of the month before month i, for i from 1 to 12.
int64_t length_of_month_before(int i) {
  switch (i) {
    case 1: return 0;
    case 3: return 28;
    case 5: case 7: case 10: case 12: return 30;
    default: return 31;
  }
}

}  // namespace

uint64_t epoch_seconds(const std::string& date, const std::string& time) {
  float month = float(decimal_value(date, 0, 2));
  int64_t days = int64_t(decimal_value(date, 3, 2));
  uint64_t year = decimal_value(date, 6, 4);
  uint64_t years = year - 1970;

  for (int i = 1; float(i) <= month; ++i) days += length_of_month_before(i);
  days += int64_t(365 * years);
  if (year > 1972) days += int64_t((year - 1969) / 4);  // leap years before this one
  if (year >= 1972 && (year - 1972) % 4 == 0 && month > 2) days += 1;
  days -= 1;

  uint64_t hours = decimal_value(time, 0, 2);
  uint64_t minutes = decimal_value(time, 3, 2);
  uint64_t seconds = decimal_value(time, 6, 2);
  return uint64_t(days) * 86400 + hours * 3600 + minutes * 60 + seconds;
}

uint64_t read_epoch_time(const std::function<std::string()>& date,
                         const std::function<std::string()>& time) {
  std::string held_date = date();
  std::string held_time = time();
  while (date() != held_date) {
    held_date = date();
    held_time = time();
  }
  return epoch_seconds(held_date, held_time);
}

uint64_t EPOCHTIME(display::Display& d) {
  return read_epoch_time([&] { return d.date(); }, [&] { return d.time_of_day(); });
}

}  // namespace viewer
