/*
 * Reads RAPL energy counters under sys/class/powercap and keeps package, psys and subdomain zones
 * open for rereading. Each zone's rise between polls is added up, with a counter that wraps past
 * its range still counted. begin and end mark the timed window by polling and storing each total.
 * result() reports joules per zone over that window, or only that the counters exist but need
 * root. Package totals for power and work per joule add only zones that name no package, so
 * subdomains and psys are not counted twice.
 */
#include "results/conditions/energy_counters.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "results/conditions/kernel_files.h"

namespace {

using Path = std::filesystem::path;

bool starts_with(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// "intel-rapl:0:1" -> "intel-rapl:0"; a package's own zone has one colon.
std::string parent_zone(const std::string& zone) {
  // A name with a single colon, or with none, has its first and last colon at the same place and
  // so gets no parent.
  const size_t last = zone.rfind(':');
  return zone.find(':') == last ? "" : zone.substr(0, last);
}

}  // namespace

uint64_t energy_between_uj(uint64_t before, uint64_t after, uint64_t range_uj) {
  // One wrap between readings is assumed: with a range of 1000, going from 900 to 100 counts as
  // 200.
  return after >= before ? after - before : range_uj - before + after;
}

uint64_t energy_over_uj(const std::vector<uint64_t>& readings, uint64_t range_uj) {
  uint64_t sum = 0;
  // Fewer than two readings give 0.
  for (size_t i = 1; i < readings.size(); ++i) sum += energy_between_uj(readings[i - 1], readings[i], range_uj);
  return sum;
}

double RunEnergy::package_joules() const {
  double sum = 0;
  for (const ZoneEnergy& zone : zones)
    if (zone.package.empty()) sum += zone.joules;
  return sum;
}

std::optional<double> RunEnergy::mean_watts() const {
  // A root-only result, no zones or a window of zero seconds gives no mean.
  if (root_only || zones.empty() || seconds <= 0) return std::nullopt;
  return package_joules() / seconds;
}

std::optional<double> work_per_joule(double work, const std::optional<RunEnergy>& energy) {
  if (!energy || energy->root_only || energy->zones.empty() || energy->package_joules() <= 0) return std::nullopt;
  return work / energy->package_joules();
}

EnergyCounters::EnergyCounters(const Path& root) {
  std::vector<Zone> found;
  for (const Path& folder : entries(root / "sys/class/powercap", "intel-rapl:")) {
    const std::optional<std::string> name = read_line(folder / "name");
    const std::optional<long long> range = read_integer(folder / "max_energy_range_uj");
    // Folders with no name or no positive range are skipped and do not count as found.
    if (!name || !range || *range <= 0) continue;
    // This is set before the open, so a zone that cannot be read still makes result() report
    // root_only instead of nothing.
    found_ = true;
    const int fd = open((folder / "energy_uj").c_str(), O_RDONLY | O_CLOEXEC);
    // Told by the error itself: the kernel's version says nothing, as the
    // root-only rule was taken back to older kernels.
    if (fd < 0) {
      // Any other error just skips the zone.
      if (errno == EACCES || errno == EPERM) root_only_ = true;
      continue;
    }
    const std::optional<long long> reading = reread_integer(fd);
    if (!reading || *reading < 0) {
      // Some kernels open the file and refuse the read instead.
      if (errno == EACCES || errno == EPERM) root_only_ = true;
      close(fd);
      continue;
    }
    Zone zone;
    zone.energy.zone = folder.filename().string();
    zone.energy.name = *name;
    zone.psys = *name == "psys";
    zone.fd = fd;
    zone.range_uj = static_cast<uint64_t>(*range);
    zone.last_uj = static_cast<uint64_t>(*reading);
    found.push_back(std::move(zone));
  }
  // Each subdomain names its package and follows it; entries() sorts by
  // zone, so "intel-rapl:0:1" already follows "intel-rapl:0".
  for (Zone& zone : found) {
    const std::string parent = parent_zone(zone.energy.zone);
    for (const Zone& other : found)
      if (!parent.empty() && other.energy.zone == parent) zone.energy.package = other.energy.name;
  }
  // Only psys, zones named "package…" and subdomains are kept; the rest have their descriptors
  // closed.
  for (Zone& zone : found)
    if (zone.psys || starts_with(zone.energy.name, "package") || !zone.energy.package.empty())
      zones_.push_back(std::move(zone));
    else
      close(zone.fd);
}

EnergyCounters::~EnergyCounters() {
  for (const Zone& zone : zones_) close(zone.fd);
}

void EnergyCounters::poll() {
  for (Zone& zone : zones_) {
    const std::optional<long long> reading = reread_integer(zone.fd);
    if (!reading || *reading < 0) continue;
    const uint64_t now = static_cast<uint64_t>(*reading);
    // A failed read is skipped and last_uj stays as it was, so the next good read covers the gap
    // as long as the counter wrapped at most once.
    zone.total_uj += energy_between_uj(zone.last_uj, now, zone.range_uj);
    zone.last_uj = now;
  }
}

void EnergyCounters::begin(double seconds) {
  poll();
  // The window starts from each zone's running total, freshly polled.
  for (Zone& zone : zones_) zone.begin_uj = zone.total_uj;
  begin_seconds_ = seconds;
}

void EnergyCounters::end(double seconds) {
  poll();
  for (Zone& zone : zones_) zone.end_uj = zone.total_uj;
  end_seconds_ = seconds;
  ended_ = true;
}

double EnergyCounters::package_microjoules() const {
  double sum = 0;
  for (const Zone& zone : zones_)
    if (!zone.psys && zone.energy.package.empty()) sum += static_cast<double>(zone.total_uj);
  return sum;
}

std::optional<RunEnergy> EnergyCounters::result() const {
  if (!found_) return std::nullopt;
  RunEnergy energy;
  // One refused zone makes the whole result root-only, even if other zones could be read.
  if (root_only_ || zones_.empty()) {
    energy.root_only = true;
    return energy;
  }
  // Without end(), seconds is 0, so mean_watts gives nothing.
  energy.seconds = ended_ ? end_seconds_ - begin_seconds_ : 0;
  for (const Zone& zone : zones_) {
    // Without end(), joules run up to the last poll.
    const uint64_t to = ended_ ? zone.end_uj : zone.total_uj;
    const double joules = 1e-6 * static_cast<double>(to - zone.begin_uj);
    if (zone.psys) {
      energy.psys_joules = energy.psys_joules.value_or(0) + joules;
      continue;
    }
    ZoneEnergy measured = zone.energy;
    measured.joules = joules;
    energy.zones.push_back(measured);
  }
  return energy;
}
