/*
 * Builds the per-processor view from the kernel's files under root: the present and online lists,
 * the hybrid core-type lists, and each processor's sibling list. Each file is read as a single
 * line and parsed as a processor list, so an unreadable file gives an empty list. Missing type
 * files leave core_type empty.
 */
#include "companions/factorize/processor_layout.h"

#include <algorithm>

#include "results/conditions/kernel_files.h"

namespace {

using Path = std::filesystem::path;

// An unreadable file gives an empty list rather than an error.
std::vector<int> processor_list(const Path& file) {
  const auto line = read_line(file);
  return line ? parse_processor_list(*line) : std::vector<int>{};
}

// Linear search, which is enough for lists as long as the processor count.
bool holds(const std::vector<int>& list, int processor) {
  return std::find(list.begin(), list.end(), processor) != list.end();
}

}  // namespace

std::vector<ProcessorSlot> read_processor_layout(const Path& root, const std::vector<int>& allowed) {
  const Path cpu_folder = root / "sys/devices/system/cpu";
  const std::vector<int> present = processor_list(cpu_folder / "present");
  const auto online_line = read_line(cpu_folder / "online");
  // Without the "online" list (a kernel without CPU hot-plug) every present
  // processor is online.
  const std::vector<int> online = online_line ? parse_processor_list(*online_line) : present;
  const std::vector<int> big = processor_list(root / "sys/devices/cpu_core/cpus");
  const std::vector<int> small = processor_list(root / "sys/devices/cpu_atom/cpus");

  std::vector<ProcessorSlot> slots;
  for (const int processor : present) {
    ProcessorSlot slot;
    slot.processor = processor;
    // Online is tested before the mask, so a processor that is both offline and outside the mask
    // is reported as offline.
    slot.state = !holds(online, processor)  ? ProcessorSlot::State::offline
                 : !holds(allowed, processor) ? ProcessorSlot::State::not_allowed
                                              : ProcessorSlot::State::measurable;
    // A processor named in both lists is taken as "core".
    slot.core_type = holds(big, processor) ? "core" : holds(small, processor) ? "atom" : "";
    const Path topology = processor_folder(root, processor) / "topology";
    slot.siblings = processor_list(topology / "thread_siblings_list");
    // Falls back to core_cpus_list when thread_siblings_list is empty or cannot be read.
    if (slot.siblings.empty()) slot.siblings = processor_list(topology / "core_cpus_list");
    slots.push_back(slot);
  }
  return slots;
}

std::string unmeasured_reason(ProcessorSlot::State state) {
  switch (state) {
    case ProcessorSlot::State::offline:
      return "offline";
    case ProcessorSlot::State::not_allowed:
      return "not allowed by the affinity mask";
    case ProcessorSlot::State::measurable:
      break;
  }
  // Only a measurable state reaches this line, and it has no reason.
  return "";
}

std::string core_type_text(const std::string& core_type) {
  if (core_type == "core") return "P-core";
  if (core_type == "atom") return "E-core";
  return "";
}
