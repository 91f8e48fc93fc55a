/*
 * Turns a measurement's conditions into named doubts, each with the sentence a reader is shown,
 * and picks out those that disturb a figure. Flags are pushed in the fixed order throttled, hot,
 * on battery, busy, governor, virtual machine, so first_disturbance returns the earliest of the
 * first four that apply.
 */
#include "results/conditions/condition_flags.h"

#include <cstdio>
#include <unistd.h>

namespace {

// The pattern must take exactly one double; any text past 95 characters is cut off.
std::string format(const char* pattern, double value) {
  char text[96];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

}  // namespace

std::optional<double> others_share(const RunConditions& conditions) {
  // Over a 10-second run on 2 processors the measuring time is 20 seconds, so 0.4 seconds taken by
  // others is a share of 0.02.
  const double measuring_seconds =
      conditions.wall_seconds * static_cast<double>(conditions.start.processors.size());
  // The negated test also turns away NaN, so a zero, negative or unknown measuring time gives no
  // share instead of a division.
  if (!conditions.others_cpu_seconds || !(measuring_seconds > 0)) return std::nullopt;
  return *conditions.others_cpu_seconds / measuring_seconds;
}

bool disturbs(const std::string& flag_name) {
  return flag_name == "throttled" || flag_name == "hot" || flag_name == "on battery" || flag_name == "busy";
}

std::string first_disturbance(const std::vector<ConditionFlag>& flags) {
  for (const ConditionFlag& flag : flags)
    if (disturbs(flag.name)) return flag.name;
  return "";
}

std::vector<ConditionFlag> condition_flags(const RunConditions& conditions) {
  std::vector<ConditionFlag> flags;
  const StartConditions& start = conditions.start;
  // One gain reads "1 time", more read "3 times".
  if (conditions.throttle_gained && *conditions.throttle_gained > 0)
    flags.push_back({"throttled", "throttled " + std::to_string(*conditions.throttle_gained) +
                                      (*conditions.throttle_gained == 1 ? " time" : " times") + " for heat"});
  if (conditions.hottest_max_c && *conditions.hottest_max_c >= hot_celsius)
    flags.push_back({"hot", format("hot: a processor sensor read %.0f °C", *conditions.hottest_max_c)});
  // An unknown power source compares unequal, so it raises no flag.
  if (start.power == std::optional<std::string>("battery")) flags.push_back({"on battery", "on battery"});
  // /proc/stat counts in ticks, so a short run's share is only trusted
  // beyond a tick per processor at either end.
  const double ticks = 2.0 * static_cast<double>(start.processors.size()) / static_cast<double>(sysconf(_SC_CLK_TCK));
  const std::optional<double> share = others_share(conditions);
  if (share && *share > busy_share && *conditions.others_cpu_seconds > ticks) {
    char reason[128];
    std::snprintf(reason, sizeof reason, "busy: others took %.1f%% of the measuring processors' time (%.2f of a processor)",
                  100 * *share, *conditions.others_cpu_seconds / conditions.wall_seconds);
    flags.push_back({"busy", reason});
  }
  if (start.governors) {
    std::string others;
    // Every governor other than performance is listed in the order read, repeats included,
    // separated by commas.
    for (const std::string& governor : *start.governors)
      if (governor != "performance") others += (others.empty() ? "" : ", ") + governor;
    if (!others.empty()) flags.push_back({"governor", "governor " + others + ", not performance"});
  }
  if (start.virtual_machine)
    flags.push_back({"virtual machine", "virtual machine: the host's load is unseen"});
  return flags;
}
