#pragma once
#include <string>
#include <vector>

#include "results/conditions/conditions_sampler.h"

// A reason to doubt a figure, with the reason in words.
struct ConditionFlag {
  std::string name;    // "throttled", "hot", "on battery", "busy", "governor", "virtual machine"
  std::string reason;  // what a reader is told, the name included: "busy: others took 0.48 of a processor"
};

// Other processes taking more than this share of one processor while a
// measurement runs make it busy: a desktop's idle background stays well below.
constexpr double busy_share = 0.2;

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
