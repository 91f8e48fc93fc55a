#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// What Ostravel's console output tells about its run: the announced size and
// thread count ("Dumping 1,000,000 digits to ... with 4 threads ..."), the
// last progress line ("|; Digits-So-Far = N; Digits-Per-Second = N DPS; ETA:
// ...") and, for a run stopped by a signal, the count of digits its file keeps
// ("Stopped by SIGINT: Ostravel_CIFRITCHKI.txt holds N digits."), each line
// ended by "\r" or "\n".
struct OstravelOutput {
  bool started = false;         // the dumping line came
  int64_t announced_digits = 0;
  int64_t threads = 0;          // 0: a run without --threads, which names none
  bool progressed = false;      // at least one progress line came
  int64_t digits = 0;           // Digits-So-Far of the last progress line
  int64_t digits_per_second = 0;
  bool stopped = false;         // the stop line came
  int64_t digits_kept = 0;      // the digits it says the file holds
};

// Reads the output as it arrives, in pieces of any size, keeping only the
// lines it needs: a million progress lines pass through in constant memory.
class OstravelOutputReader {
 public:
  void feed(const char* bytes, size_t count);
  // What the output told, the unended last line included.
  OstravelOutput finish();

 private:
  void line_ended();
  std::string line_;
  OstravelOutput output_;
};

// What the digits file holds: "3." and decimals, nothing else, and with the
// leading 3 at least `announced_digits` digits (a run may write a few more).
struct DigitsFile {
  bool readable = false;
  int64_t digits = 0;  // the 3 included, counted while the form holds
  bool complete = false;
};

DigitsFile check_digits_file(const std::string& path, int64_t announced_digits);
