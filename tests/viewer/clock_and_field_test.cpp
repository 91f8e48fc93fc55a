/*
 * Checks how date and time strings in month-day-year and hours:minutes:seconds form become a count
 * of seconds since 01-01-1970 00:00:00, first against fixed values and then as one-second steps
 * across day, month and year ends. It also checks that read_epoch_time does not mix a date and a
 * time read on either side of midnight, and that EPOCHTIME follows the headless platform's clock
 * as scripted time advances. Last, it checks ADDCOMMASPADDEDLEN, which pads and groups a number to
 * the field width held in the state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/platform/headless_platform.h"
#include "frontend/viewer/epoch_time.h"
#include "frontend/viewer/number_field.h"

namespace viewer {
namespace {

// The seconds member is only read in the first test; the pair test leaves it at 0 and compares
// neighbours instead.
struct EpochCase {
  const char* date;
  const char* time;
  uint64_t seconds;
};

TEST(EpochTime, CountsSecondsOfTheLocalClock) {
  const EpochCase cases[] = {
      {"01-01-1970", "00:00:00", 0},
      {"01-02-1970", "00:00:00", 86400},
      {"01-01-1970", "23:59:59", 86399},
      {"02-01-1970", "00:00:00", 31 * 86400ull},
      {"03-01-1970", "00:00:00", 59 * 86400ull},
      {"12-31-1970", "23:59:59", 365 * 86400ull - 1},
      {"01-01-1971", "00:00:00", 365 * 86400ull},
      {"01-01-1973", "00:00:00", (3 * 365 + 1) * 86400ull},  // 1972 was a leap year
      {"02-29-1972", "00:00:00", (2 * 365 + 59) * 86400ull},
      {"03-01-1972", "00:00:00", (2 * 365 + 60) * 86400ull},
      {"01-01-2000", "00:00:00", 946684800},
      {"03-01-2024", "12:34:56", 1709296496},
      {"07-31-2026", "23:59:59", 1785542399},
      {"08-01-2026", "00:00:00", 1785542400},
  };
  for (const auto& c : cases)
    EXPECT_EQ(epoch_seconds(c.date, c.time), c.seconds) << c.date << " " << c.time;
}

TEST(EpochTime, OneSecondLaterIsOneMoreAcrossDayMonthAndYearEnds) {
  // Each pair is the last second of a day and the first of the next, covering leap 2024, non-leap
  // 2025 and a year end.
  const EpochCase pairs[][2] = {
      {{"01-31-2025", "23:59:59", 0}, {"02-01-2025", "00:00:00", 0}},
      {{"02-28-2025", "23:59:59", 0}, {"03-01-2025", "00:00:00", 0}},
      {{"02-28-2024", "23:59:59", 0}, {"02-29-2024", "00:00:00", 0}},
      {{"02-29-2024", "23:59:59", 0}, {"03-01-2024", "00:00:00", 0}},
      {{"12-31-2023", "23:59:59", 0}, {"01-01-2024", "00:00:00", 0}},
      {{"12-31-2024", "23:59:59", 0}, {"01-01-2025", "00:00:00", 0}},
      {{"04-30-2026", "23:59:59", 0}, {"05-01-2026", "00:00:00", 0}},
  };
  for (const auto& p : pairs)
    EXPECT_EQ(epoch_seconds(p[1].date, p[1].time), epoch_seconds(p[0].date, p[0].time) + 1) << p[1].date;
}

// A clock that gives its readings in turn, as the platform would around midnight.
struct ScriptedClock {
  std::vector<std::string> dates, times;
  size_t next_date = 0, next_time = 0;
  // std::min keeps the index on the last entry, so calls past the end repeat the final reading.
  // With four dates, a fifth call still gives "05-11-2026".
  std::string date() { return dates[std::min(next_date++, dates.size() - 1)]; }
  std::string time() { return times[std::min(next_time++, times.size() - 1)]; }
};

TEST(EpochTime, ReadingsThatStraddleMidnightAreTakenAgain) {
  // The date is read before midnight, the time just after it.
  ScriptedClock clock{{"05-10-2026", "05-11-2026", "05-11-2026", "05-11-2026"},
                      {"00:00:00", "00:00:01"}};
  // Taken as read first, the pair would be 05-10-2026 with 00:00:00, almost a day early; the
  // expected result is the later, matching pair 05-11-2026 00:00:01.
  uint64_t t = read_epoch_time([&] { return clock.date(); }, [&] { return clock.time(); });
  EXPECT_EQ(t, epoch_seconds("05-11-2026", "00:00:01"));
}

TEST(EpochTime, ReadsTheDisplaysClock) {
  platform::HeadlessPlatform p;
  // struct tm counts years from 1900 and months from 0, so tm_mon = 1 is February.
  p.clock_start.tm_year = 2024 - 1900;
  p.clock_start.tm_mon = 1;
  p.clock_start.tm_mday = 29;
  p.clock_start.tm_hour = 23;
  p.clock_start.tm_min = 59;
  p.clock_start.tm_sec = 58;
  display::Display d(p);
  EXPECT_EQ(EPOCHTIME(d), epoch_seconds("02-29-2024", "23:59:58"));
  // Two seconds take 23:59:58 on the leap day past midnight, to 03-01-2024 00:00:00.
  p.advance_ms(2000);
  EXPECT_EQ(EPOCHTIME(d), epoch_seconds("03-01-2024", "00:00:00"));
}

TEST(NumberField, GroupsAndPadsToTheFieldLength) {
  struct Case {
    float width, x;
    const char* text;
  };
  // Only the lowest digits that fit the width are kept, and the commas count toward it. At width
  // 6, 123456 keeps "23,456". At width 3, 5 becomes "005" with no comma, and width 0 gives an
  // empty string.
  const Case cases[] = {
      {6, 0, "00,000"},     {6, 56, "00,056"},      {6, 999, "00,999"},     {6, 1000, "01,000"},
      {6, 1024, "01,024"},  {6, 12345, "12,345"},   {6, 123456, "23,456"},  {6, 1234567, "34,567"},
      {6, 16777216, "77,216"}, {9, 1234567, "1,234,567"}, {3, 5, "005"},      {3, 1234, "234"},
      {19, 0, "000,000,000,000,000"}, {0, 12, ""},
  };
  for (const auto& c : cases) {
    // A fresh state for each case, so only the field width differs.
    state::State s;
    s.FIELDLINELENPNG = c.width;
    EXPECT_EQ(ADDCOMMASPADDEDLEN(s, c.x), c.text) << c.x << " in " << c.width;
  }
}

}  // namespace
}  // namespace viewer
