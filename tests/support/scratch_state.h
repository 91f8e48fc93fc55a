#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "tests/support/scratch_folder.h"

namespace support {

// The measuring programs record every result under $XDG_STATE_HOME. A test
// program that runs them points it at a scratch folder for its whole run, so
// no test writes into the real user's home, and drops the sudo variables,
// which would send the records to the invoking user's folder instead.
// Register it once per test program:
//   const auto* const scratch = ::testing::AddGlobalTestEnvironment(new support::ScratchStateHome);
class ScratchStateHome : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::make_unique<ScratchFolder>();
    setenv("XDG_STATE_HOME", folder_->path.c_str(), 1);
    for (const char* sudo_variable : {"SUDO_UID", "SUDO_GID", "SUDO_USER"}) unsetenv(sudo_variable);
  }
  void TearDown() override { folder_.reset(); }

 private:
  std::unique_ptr<ScratchFolder> folder_;
};

}  // namespace support
