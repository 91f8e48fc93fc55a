#pragma once
#include <ctime>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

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
};

// The record: one JSON object on one line (no line end), fields in a fixed
// order: time, program, version, measured, figure, unit, best, median, mean,
// spread, noisy (the last five only with a spread), machine. Figures are kept
// to one decimal, the spread to four.
std::string record_line(const Measurement& measurement, const Machine& machine, std::time_t at,
                        const std::string& version);

// "2025-01-02T03:04:05Z".
std::string iso8601_utc(std::time_t at);

// The inverse of iso8601_utc, exactly that form; false for anything else.
bool parse_iso8601_utc(const std::string& text, std::time_t& at);
