#pragma once
#include <optional>
#include <string>
#include <vector>

#include "results/conditions/conditions_sampler.h"

// A reason to doubt a figure, with the reason in words.
struct ConditionFlag {
  std::string name;    // "throttled", "hot", "on battery", "busy", "governor", "virtual machine"
  std::string reason;  // what a reader is told, the name included: "busy: others took 0.48 of a processor"
};

// Other processes taking more than this share of the measuring processors'
// time make a measurement busy: each of its threads lost about as much, and a
// figure loses more than that (0.11 of a processor beside a two-thread run,
// 5.5% of its time, cost it about 10%), while a quiet desktop's background
// stays under 1%.
constexpr double busy_share = 0.02;

// Others' processor time as a share of the measuring processors' time over
// the run; nothing where the run or its processors are unknown.
std::optional<double> others_share(const RunConditions& conditions);

// A processor sensor at or above this many °C is near where processors
// start to slow themselves down.
constexpr double hot_celsius = 90;

// The flags the conditions call for, in a fixed order.
std::vector<ConditionFlag> condition_flags(const RunConditions& conditions);

// Whether a flag of this name says the figure tells more about what else went
// on than about the machine: throttled, hot, on battery, busy.
bool disturbs(const std::string& flag_name);

// The first disturbing flag's name, or "": the word a program's last line
// has room for.
std::string first_disturbance(const std::vector<ConditionFlag>& flags);
