#include "bandwidth_report.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "grouping.h"

BandwidthSummary summarize(const std::vector<double>& mb_per_s) {
  BandwidthSummary summary;
  if (mb_per_s.empty()) return summary;
  std::vector<double> sorted = mb_per_s;
  std::sort(sorted.begin(), sorted.end());
  const size_t n = sorted.size();
  summary.best = sorted.back();
  summary.median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  summary.mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(n);
  summary.spread = summary.best > 0 ? (summary.best - sorted.front()) / summary.best : 0;
  return summary;
}

double copy_mb_per_s(size_t bytes_copied, double seconds) {
  return seconds > 0 ? 2.0 * static_cast<double>(bytes_copied) / seconds / 1e6 : 0;
}

std::string mb_per_s_text(double mb_per_s) {
  return grouped(static_cast<uint64_t>(std::llround(std::max(0.0, mb_per_s)))) + " MB/s";
}

std::string size_text(size_t bytes) {
  if (bytes != 0 && bytes % (size_t{1} << 20) == 0) return grouped(bytes >> 20) + " MiB";
  if (bytes != 0 && bytes % (size_t{1} << 10) == 0) return grouped(bytes >> 10) + " KiB";
  return grouped(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string bandwidth_result_line(const std::string& width, size_t threads, Figure figure,
                                  int repetitions, size_t buffer_bytes, double mb_per_s) {
  const std::string threads_text = grouped(threads) + (threads == 1 ? " thread" : " threads");
  // The front end's row keeps only the head and the figure, and at its font
  // size about 45 characters fit after its own label; the details go between.
  const std::string head = width + " copy, " + threads_text + (figure == Figure::mean ? ", mean" : "");
  const std::string figure_text = (figure == Figure::best ? "best of " : "mean of ") + std::to_string(repetitions);
  return head + ": observed " + figure_text + " copies of " + size_text(buffer_bytes) + ", bandwidth " +
         mb_per_s_text(mb_per_s);
}

std::string bandwidth_failure_line(const std::string& width, const std::string& reason) {
  return width + " copy: " + reason + ", so observed nothing: bandwidth not measured";
}
