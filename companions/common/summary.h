#pragma once
#include <string>
#include <vector>

// Repeated measurements of one figure: their best (largest), median, mean and
// spread, (best - worst) / best.
struct Summary {
  double best = 0;
  double median = 0;
  double mean = 0;
  double spread = 0;
};

Summary summarize(const std::vector<double>& figures);

// Measurements that differ by more than this are flagged as noisy.
constexpr double noisy_spread = 0.10;

inline bool noisy(const Summary& summary) { return summary.spread > noisy_spread; }

// "spread 21%" for the last line of a noisy run: the nearest whole percent,
// but at least 11%, so it never reads as if it were not above 10%, and at
// most 99%, which keeps the text's width.
std::string spread_note(double spread);

// The one doubt a last line has room for, in the place of at most "spread
// 99%": a disturbance of the run ("busy", "throttled", "on battery", "hot"),
// which explains a spread too; else a noisy spread's note; else "".
std::string result_doubt(double spread, const std::string& disturbance);
