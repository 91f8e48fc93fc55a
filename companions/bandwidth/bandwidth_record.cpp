/*
 * Builds the results record for one bandwidth run from its SampledRun. The figure is the best or
 * the mean of the copies' MB/s, as the command line asked, and the spread, noise flag, samples and
 * median's interval are taken from the same run.
 */
#include "companions/bandwidth/bandwidth_record.h"

#include "companions/common/summary.h"
#include "results/record/record_append.h"

Record bandwidth_record(const BandwidthRun& run) {
  const Summary summary = summarize(run.copies.samples);
  const bool best = run.args.figure == Figure::best;
  Record record;
  record.program = run.program;
  // The repetition count recorded is the number of samples actually taken, which the stopping rule
  // may have chosen.
  record.settings = BandwidthSettings{run.register_width, best ? "best" : "mean",
                                      static_cast<int>(run.copies.samples.size()),
                                      run.buffer_bytes, static_cast<int>(run.threads)};
  record.figure = best ? summary.best : summary.mean;
  record.unit = "MB/s";
  record.spread = Spread{summary.best, summary.median, summary.mean, summary.spread};
  record.noisy = noisy(run.copies);
  record.samples = run.copies.samples;
  record.median_interval = recorded_interval(run.copies);
  record.conditions = recorded_conditions(run.conditions, run.register_width + " copy kernel, non-temporal stores");
  return record;
}
