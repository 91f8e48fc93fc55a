#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Every processor the kernel knows of, as a per-core run sees it.
struct ProcessorSlot {
  int processor = 0;
  // Why a processor is not measured: it is offline, or this process's
  // affinity mask leaves it out. Measurable otherwise.
  enum class State { measurable, offline, not_allowed } state = State::measurable;
  // "core" or "atom" where the kernel names the hybrid part's core types
  // (sys/devices/cpu_core/cpus, cpu_atom/cpus); "" elsewhere.
  std::string core_type;
  // The processors sharing its core (thread_siblings_list), itself
  // included; empty where the kernel does not say (an offline processor).
  std::vector<int> siblings;
};

// The processors of root/sys/devices/system/cpu ("/" for this machine):
// those the "present" list names, each offline unless the "online" list
// names it, and not allowed unless it is in `allowed`. In processor order;
// empty when the "present" list cannot be read.
std::vector<ProcessorSlot> read_processor_layout(const std::filesystem::path& root, const std::vector<int>& allowed);

// "offline", "not allowed by the affinity mask", or "" for a measurable one.
std::string unmeasured_reason(ProcessorSlot::State state);

// "P-core" for "core", "E-core" for "atom", "" for none.
std::string core_type_text(const std::string& core_type);
