#include "companions/bandwidth/bandwidth_report.h"

#include <algorithm>
#include <cmath>

#include "suite/grouping.h"
#include "companions/common/summary.h"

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

std::string bandwidth_result_line(const std::string& width, size_t threads, Figure figure, size_t buffer_bytes,
                                  double mb_per_s, const SampledRun& run, const std::string& disturbance) {
  const std::string threads_text = grouped(threads) + (threads == 1 ? " thread" : " threads");
  const std::string mean_text = figure == Figure::mean ? ", mean" : "";
  const std::string figure_text = (figure == Figure::best ? "best of " : "mean of ") + std::to_string(run.samples.size()) +
                                  " copies of " + size_text(buffer_bytes);
  // The front end's row keeps only the head and the figure, and at its font
  // size about 45 characters fit after its own label; the details go between.
  // A doubt about the figure takes the thread count's place in the head.
  const std::string doubt = result_doubt(run, disturbance);
  if (!doubt.empty())
    return width + " copy" + mean_text + ", " + doubt + ": observed " + figure_text + " on " +
           threads_text + ", bandwidth " + mb_per_s_text(mb_per_s);
  return width + " copy, " + threads_text + mean_text + ": observed " + figure_text + ", bandwidth " +
         mb_per_s_text(mb_per_s);
}

std::string bandwidth_failure_line(const std::string& width, const std::string& reason) {
  return width + " copy: " + reason + ", so observed nothing: bandwidth not measured";
}
