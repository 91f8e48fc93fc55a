#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "results/conditions/condition_flags.h"
#include "results/conditions/conditions_sampler.h"
#include "results/record/machine.h"

// Repeated figures of one measurement: the repetitions of a copy, or the
// per-second rates of a factorization run.
struct Spread {
  double best = 0;
  double median = 0;
  double mean = 0;
  double spread = 0;  // (best - worst) / best
};

// One measurement as a program records it.
struct Measurement {
  std::string program;               // "Femsorid.elf"
  nlohmann::ordered_json measured;   // what was measured: copy width, threads, sizes, seconds ...
  double figure = 0;
  std::string unit;                  // "MB/s", "FPS" or "DPS"
  std::optional<Spread> spread;      // absent when the program measures none
  bool noisy = false;                // the spread was above what the program calls noisy
  std::vector<double> samples;       // each repetition's or each second's figure, for judging a change
  std::string code_path;             // the code the figure came from: "YMM copy kernel", "spigot engine avx2"
  nlohmann::ordered_json per_processor;  // a per-core run's entry for each processor; null otherwise
};

// The record: one JSON object on one line (no line end), fields in a fixed
// order: time, program, version, measured, figure, unit, best, median, mean,
// spread, noisy (these five only with a spread), samples, flags,
// per_processor (only for a per-core run), machine, conditions. Figures are
// kept to one decimal, the spread to four. What the conditions lack is null,
// never a guess.
std::string record_line(const Measurement& measurement, const Machine& machine, const RunConditions& conditions,
                        std::time_t at, const std::string& version);

// The conditions as the record keeps them.
nlohmann::ordered_json conditions_json(const RunConditions& conditions, const std::string& code_path);

// The conditions' flags, then "noisy" for a noisy spread and "no noise
// estimate" where fewer than two samples give no spread to judge by.
std::vector<ConditionFlag> measurement_flags(const Measurement& measurement, const RunConditions& conditions);

// The compiler that built this program: "GCC 12.2.0".
std::string compiler_text();

// "2025-01-02T03:04:05Z".
std::string iso8601_utc(std::time_t at);

// The inverse of iso8601_utc, exactly that form; false for anything else.
bool parse_iso8601_utc(const std::string& text, std::time_t& at);
