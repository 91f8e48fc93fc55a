// The energy counters as a user's run meets them: readable by root only
// (0400, as Linux makes energy_uj since 5.10), so a user's run goes on and
// its record says why it has no energy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/run.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(EnergyProgram, CountersForRootOnlyLeaveTheRunGoingAndSaySo) {
  // Root reads a 0400 file, so the run drops to nobody, as a user's run is.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the probe as nobody";
  support::ScratchFolder scratch;
  fs::permissions(scratch.path, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const fs::path root = scratch.path + "/root";
  fs::copy(fs::path(FIXTURES) / "machines/intel-desktop", root,
           fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  const auto probe = [&](const std::vector<std::string>& as_user) {
    std::vector<std::string> argv = as_user;
    argv.push_back(ENERGY_PROBE_PATH);
    argv.push_back(root.string());
    return support::run(support::Command(argv));
  };
  const support::Outcome readable = probe({"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
  ASSERT_EQ(readable.status, 0) << readable.how() << readable.err;
  EXPECT_NE(readable.out.find("energy: 4 zones"), std::string::npos) << readable.out;

  for (const auto& entry : fs::recursive_directory_iterator(root / "sys/devices/virtual/powercap"))
    if (entry.path().filename() == "energy_uj") fs::permissions(entry.path(), fs::perms::owner_read);
  const support::Outcome closed = probe({"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
  ASSERT_EQ(closed.status, 0) << closed.how() << closed.err;
  EXPECT_NE(closed.out.find("energy: energy counters are readable by root only"), std::string::npos) << closed.out;
  EXPECT_NE(closed.out.find("the run went on"), std::string::npos) << closed.out;

  const support::Outcome as_root = probe({});
  EXPECT_NE(as_root.out.find("energy: 4 zones"), std::string::npos) << "root reads a 0400 file: " << as_root.out;

  fs::remove_all(root / "sys/class/powercap");
  EXPECT_NE(probe({}).out.find("energy: none"), std::string::npos) << "no counters: nothing recorded";
}

}  // namespace
