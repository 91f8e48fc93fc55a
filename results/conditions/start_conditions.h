#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What a measurement starts under, as the kernel tells it. Every field is
// empty (nothing) where this machine does not have it: a virtual machine has
// no cpufreq, no sensors and no power supply; nothing is filled in by guess.
struct StartConditions {
  std::vector<int> processors;  // the processors that measure
  std::optional<std::vector<std::string>> governors;            // their scaling_governor values, each once, sorted
  std::optional<std::vector<std::string>> energy_preferences;   // energy_performance_preference, likewise
  std::optional<bool> smt;                  // smt/active
  std::optional<std::string> power;         // "mains" or "battery"
  bool virtual_machine = false;             // /proc/cpuinfo's "hypervisor" flag
  std::optional<std::string> dmi_product;   // "vendor product" from /sys/class/dmi/id
  std::optional<std::string> microcode;     // "0xa201210"
  std::optional<std::vector<std::string>> core_types;  // "core", "atom" on hybrid parts, each once
  std::optional<std::string> kernel;        // /proc/sys/kernel/osrelease
};

// Reads the conditions of `processors` from root/proc and root/sys.
StartConditions read_start_conditions(const std::filesystem::path& root, const std::vector<int>& processors);

// The power source from root/sys/class/power_supply: "mains" when an adapter
// is online, "battery" when a system battery discharges or every adapter is
// offline; nothing without a system battery or adapter. Batteries of devices
// (scope "Device": a wireless mouse) say nothing about this machine.
std::optional<std::string> read_power_source(const std::filesystem::path& root);
