#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

// The measuring programs record every result under $XDG_STATE_HOME. A test
// program that runs them points it at a scratch folder for its whole run, so
// no test writes into the real user's home, and drops the sudo variables,
// which would send the records to the invoking user's folder instead.
// Register it once per test program:
//   const auto* const scratch = ::testing::AddGlobalTestEnvironment(new ScratchStateHome);
class ScratchStateHome : public ::testing::Environment {
 public:
  void SetUp() override {
    char name[] = "/tmp/quorvist-state-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    path_ = name;
    setenv("XDG_STATE_HOME", name, 1);
    for (const char* sudo_variable : {"SUDO_UID", "SUDO_GID", "SUDO_USER"}) unsetenv(sudo_variable);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::string path_;
};
