#pragma once
#include <functional>
#include <string>
#include <vector>

#include "results/conditions/energy_counters.h"
#include "suite/stopping_rule.h"

// Repeated measurements of one figure: their best (largest), median, mean and
// spread, (best - worst) / best.
struct Summary {
  double best = 0;
  double median = 0;
  double mean = 0;
  double spread = 0;
};

Summary summarize(const std::vector<double>& figures);

// The one doubt a last line has room for, where "+-999%" fits: a disturbance
// of the run ("busy", "throttled", "on battery", "hot"), which explains a wide
// interval too; else a noisy run's interval ("+-7.5%"); else "".
std::string result_doubt(const SampledRun& run, const std::string& disturbance);

// "11,900 to 12,100 FPS (+-0.9%)" with the values in `value_text`'s words, or
// "none: fewer than six samples, or samples worth fewer".
std::string interval_line(const SampledRun& run, const std::function<std::string(double)>& value_text);

// "energy: 123.4 J in 10.50 s, 11.8 W (package-0 123.4 J: core 80.1 J, dram
// 9.0 J; psys 150.2 J); 1,234 factorizations per joule", the work per joule
// of the packages' energy; or why there is none.
std::string energy_line(const std::optional<RunEnergy>& energy, double work, const std::string& work_name);
