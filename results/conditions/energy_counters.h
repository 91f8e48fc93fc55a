#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The energy the processors' RAPL counters saw, from the kernel's powercap
// zones root/sys/class/powercap/intel-rapl:* (on AMD processors too). The
// intel-rapl-mmio zones repeat a package through another interface and are
// left out, or it would count twice.

// The energy between two readings of a counter that wraps to 0 past
// `range_uj` (its max_energy_range_uj): a reading below the one before means
// it wrapped, and the wrap adds the range.
uint64_t energy_between_uj(uint64_t before, uint64_t after, uint64_t range_uj);

// The same over readings in order, read often enough that a counter never
// wraps twice between two of them.
uint64_t energy_over_uj(const std::vector<uint64_t>& readings, uint64_t range_uj);

// One zone's energy over the timed work.
struct ZoneEnergy {
  std::string zone;     // "intel-rapl:0:1"
  std::string name;     // "package-0", "core", "uncore", "dram"
  std::string package;  // a subdomain's package ("package-0"); "" for a package
  double joules = 0;
};

// The energy of a run's timed work. A counter that exists but is closed to
// this user leaves the rest empty and says so (since Linux 5.10, and kernels
// it was taken back to, energy_uj is readable by root only).
struct RunEnergy {
  bool root_only = false;
  std::vector<ZoneEnergy> zones;        // each package, followed by its subdomains
  std::optional<double> psys_joules;    // the whole platform's, the packages within it: never added to them
  double seconds = 0;                   // of the timed work

  // The packages' sum: their subdomains lie within them.
  double package_joules() const;
  std::optional<double> mean_watts() const;
};

constexpr const char* energy_root_only_text = "energy counters are readable by root only";

// Work per joule of the packages' energy: factorizations, megabytes copied;
// nothing without energy to divide by.
std::optional<double> work_per_joule(double work, const std::optional<RunEnergy>& energy);

// The counters, opened once. `poll` reads every counter and adds what it
// moved since the last read; the sampler calls it often enough that no
// counter wraps twice between calls (a 2^32 uJ counter wraps after 71 s at
// 60 W), and `begin`/`end` mark the timed work's boundaries. Not thread-safe:
// the caller serializes.
class EnergyCounters {
 public:
  explicit EnergyCounters(const std::filesystem::path& root);
  ~EnergyCounters();
  EnergyCounters(const EnergyCounters&) = delete;
  EnergyCounters& operator=(const EnergyCounters&) = delete;

  void poll();
  void begin(double seconds);
  void end(double seconds);

  // Nothing without counters (a virtual machine); else the energy from begin
  // to end (from construction, or to the last poll, where either is missing).
  std::optional<RunEnergy> result() const;

  // Whether there are counters this process may read.
  bool readable() const { return !zones_.empty() && !root_only_; }

  // The packages' energy so far, for the trace's power.
  double package_microjoules() const;

 private:
  struct Zone {
    ZoneEnergy energy;
    bool psys = false;
    int fd = -1;
    uint64_t range_uj = 0;
    uint64_t last_uj = 0;
    uint64_t total_uj = 0;
    uint64_t begin_uj = 0;
    uint64_t end_uj = 0;
  };
  std::vector<Zone> zones_;
  bool found_ = false;
  bool root_only_ = false;
  bool ended_ = false;
  double begin_seconds_ = 0;
  double end_seconds_ = 0;
};
