#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "results/conditions/condition_flags.h"
#include "results/conditions/conditions_sampler.h"
#include "results/record/machine.h"
#include "suite/stopping_rule.h"

// The record of one measurement, as the programs write it and every view
// reads it. A record is one JSON object on one line; record_line writes it
// and read_record reads it back, and nothing else knows its keys. Records of
// every earlier version read: what an older record lacks is absent here
// (an empty optional), never guessed.

// Ruvalto.elf and Femsorid.elf: copies of one buffer into another.
struct BandwidthSettings {
  std::string copy;                     // the register width: "XMM", "YMM"; "" where unknown
  std::string figure;                   // "best" or "mean" of the copies; "" where unknown
  std::optional<int> repetitions;       // timed copies
  std::optional<uint64_t> buffer_bytes; // each of the two buffers
  std::optional<int> threads;           // how many ran: one on each processor the run could use
};

// Glenwarp.elf: every processor factoring for a while.
struct FactorizationSettings {
  std::optional<int> threads;  // how many ran: one on each processor the run could use
  std::optional<double> seconds;
  std::optional<uint64_t> factored;
};

// Glenwarp.elf --per-core: one processor at a time; the figure is their mean.
struct PerCoreSettings {
  std::optional<double> seconds_each;
  std::optional<int> processors_measured;
};

// Ostravel, run through record-ostravel.
struct PiDigitsSettings {
  std::optional<uint64_t> digits;            // those the run computed (a stopped run: those its file kept)
  std::optional<uint64_t> announced_digits;  // those it set out to compute
  std::optional<double> seconds;
  std::optional<bool> complete;              // false for a run that did not finish
  std::optional<int> exit_status;
  std::optional<int> threads;                // only where the run asked for a count; absent is one thread
  std::optional<std::string> engine;         // "avx512", "avx2", "sse2", "portable"; absent where not known
};

// A figure of a program this version does not know; shown with what every
// record has.
struct OtherSettings {};

// What was measured, by kind of figure.
using Settings = std::variant<BandwidthSettings, FactorizationSettings, PerCoreSettings, PiDigitsSettings, OtherSettings>;

// How many threads a figure ran on, as a setting: the companions' "one per
// processor" is one setting whatever the machine's count, so that machines
// of different sizes share a figure; an explicit count is a setting of its own.
struct ThreadSetting {
  bool per_processor = false;
  int count = 1;  // the explicit count; unused where per_processor
  bool operator==(const ThreadSetting& other) const {
    return per_processor == other.per_processor && (per_processor || count == other.count);
  }
  bool operator!=(const ThreadSetting& other) const { return !(*this == other); }
};

ThreadSetting thread_setting(const Settings& settings);

// Repeated figures of one measurement: the repetitions of a copy, or the
// per-second rates of a factorization run.
struct Spread {
  double best = 0;
  double median = 0;
  double mean = 0;
  double spread = 0;  // (best - worst) / best
};

// The 95% interval of the median of a run's samples and what ended the run.
struct RecordedInterval {
  std::optional<MedianInterval> interval;  // nothing: too few samples for one ("no interval")
  RunEnd end = RunEnd::length_given;
};

RecordedInterval recorded_interval(const SampledRun& run);

// A flag a record carries: "busy", with its reason in words.
using RecordFlag = ConditionFlag;

// The conditions a run was measured under, as its record keeps them.
struct RecordConditions {
  RunConditions run;
  std::string compiler;                  // "GCC 12.2.0"; "" where unknown
  std::optional<std::string> code_path;  // "YMM copy kernel, non-temporal stores"
};

// One processor of a per-core run.
struct ProcessorEntry {
  int processor = 0;
  std::string state;             // "measured", "offline", "not allowed", "failed", "not pinned"
  std::string core_type;         // "core", "atom" or ""
  std::vector<int> siblings;     // the processors of its core, itself included
  std::optional<double> figure;  // only where measured
  std::optional<double> spread;  // of its per-second rates, where measured
  std::vector<double> samples;   // its per-second rates
  std::optional<RecordedInterval> median_interval;  // of its samples' median; absent in records older than it
  std::vector<RecordFlag> flags;
  std::optional<RecordConditions> conditions;  // what its own sampler saw, where measured
};

struct Record {
  std::time_t time = 0;
  std::string program;  // "Femsorid.elf"
  std::string version;
  Settings settings = OtherSettings{};
  double figure = 0;
  std::string unit;              // "MB/s", "FPS" or "DPS"
  std::optional<Spread> spread;  // only where the program measured a spread
  bool noisy = false;            // the spread was above what the program calls noisy
  std::optional<std::vector<double>> samples;  // each repetition's or second's figure; absent in the oldest records
  std::optional<RecordedInterval> median_interval;  // absent in records older than the stopping rule
  std::vector<RecordFlag> flags;
  std::vector<ProcessorEntry> per_processor;   // a per-core run's processors; empty for other runs
  Machine machine;
  std::optional<RecordConditions> conditions;  // absent in records older than the conditions
  // The results file it was read from; "" where it was not read from a file.
  // Not part of its line: it tells apart machines whose records carry no id.
  std::string file;
  // The record as read, unknown fields included: what --json passes on.
  // Empty in a record that was not read.
  nlohmann::ordered_json json;
};

// The record as one line (no line end), fields in a fixed order: time,
// program, version, measured, figure, unit, best, median, mean, spread, noisy
// (these five only with a spread), samples, median_interval and ended_by
// (only where known), flags, per_processor (only for a per-core run),
// machine, conditions (with the energy and the trace where known). Figures are kept to one decimal, the
// spread to four. What the conditions lack is null, never a guess.
std::string record_line(const Record& record);

// The record of one line, or nothing when the line is not one: a JSON object
// with a valid "time", a "program", a numeric "figure" no run could exceed,
// a "unit" and a "machine" object naming the processor. Fields it does not
// know are ignored (and kept in `json`); texts are made visible.
std::optional<Record> read_record(const std::string& line);

// A run that was cut short (Ostravel stopped before its last digit).
bool unfinished(const Record& record);

// A run whose samples give no spread: it kept fewer than two. Records older
// than the samples are judged by the spread they carry.
bool single_sample(const Record& record);

// A run of Glenwarp.elf --per-core.
bool per_core(const Record& record);

// The flags a run's conditions call for, then "noisy" for a noisy spread and
// "no interval", with the reason, where the samples give no interval of their
// median. Records before the interval carry "no noise estimate" instead.
std::vector<RecordFlag> measurement_flags(const Record& record, const RunConditions& conditions);

// The compiler that built this program: "GCC 12.2.0".
std::string compiler_text();

// "2025-01-02T03:04:05Z".
std::string iso8601_utc(std::time_t at);

// The inverse of iso8601_utc, exactly that form; false for anything else.
bool parse_iso8601_utc(const std::string& text, std::time_t& at);
