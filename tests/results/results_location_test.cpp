/*
 * Checks that locate_results picks the results file from the effective uid, a fake environment and
 * a fixed account lookup, following XDG_STATE_HOME, HOME and the sudo variables. Each table case
 * is fed in through LocationInputs. The test then compares the chosen file and the invoking user's
 * uid and gid, and, when no file is expected, a fragment of the error.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "results/record/results_location.h"

namespace {

struct Case {
  const char* name;
  uid_t euid;
  std::map<std::string, std::string> environment;
  const char* file;          // "" when no place is known
  // A negative value means the result must carry no invoking user; otherwise this and invoking_gid
  // are the expected ids.
  int invoking_uid;          // -1: none
  int invoking_gid;
  // Only checked when file is empty, as a substring of the reported error.
  const char* error_part;    // part of the reason when no place is known
};

// The password database of the cases: root, a user and nobody.
std::optional<Account> account(uid_t uid) {
  // Any other uid, such as 4242, has no entry, so those cases take the path with no account and no
  // home.
  if (uid == 0) return Account{0, 0, "/root"};
  if (uid == 1000) return Account{1000, 1000, "/home/ada"};
  if (uid == 65534) return Account{65534, 65534, "/nonexistent"};
  return std::nullopt;
}

// Only root and ada resolve, so a SUDO_USER of "eve" is unknown.
std::optional<Account> named(const std::string& name) {
  if (name == "root") return account(0);
  if (name == "ada") return account(1000);
  return std::nullopt;
}

// In "SUDO_GID is the group" the expected gid is 27 from SUDO_GID, not the 1000 of ada's account.
// In "sudo by root is root" SUDO_UID 0 yields no invoking user.
const Case password_cases[] = {
    {"a user's own run", 1000, {{"HOME", "/home/ada"}}, "/home/ada/.local/state/quorvist/results.jsonl", -1, -1, ""},
    {"XDG_STATE_HOME first", 1000, {{"HOME", "/home/ada"}, {"XDG_STATE_HOME", "/srv/state"}},
     "/srv/state/quorvist/results.jsonl", -1, -1, ""},
    {"a relative XDG_STATE_HOME is ignored", 1000, {{"HOME", "/home/ada"}, {"XDG_STATE_HOME", "state"}},
     "/home/ada/.local/state/quorvist/results.jsonl", -1, -1, ""},
    {"no HOME: the password database", 1000, {}, "/home/ada/.local/state/quorvist/results.jsonl", -1, -1, ""},
    {"a relative HOME is no home", 1000, {{"HOME", "ada"}}, "/home/ada/.local/state/quorvist/results.jsonl", -1, -1,
     ""},
    {"no home at all", 4242, {}, "", -1, -1, "no home folder"},
    {"root itself", 0, {{"HOME", "/root"}}, "/root/.local/state/quorvist/results.jsonl", -1, -1, ""},
    // sudo resets HOME to root's; the invoking user's folder comes from the database.
    {"sudo by a user", 0, {{"HOME", "/root"}, {"SUDO_UID", "1000"}, {"SUDO_GID", "1000"}, {"SUDO_USER", "ada"}},
     "/home/ada/.local/state/quorvist/results.jsonl", 1000, 1000, ""},
    {"sudo kept XDG_STATE_HOME", 0, {{"SUDO_UID", "65534"}, {"SUDO_GID", "65534"}, {"XDG_STATE_HOME", "/tmp/s"}},
     "/tmp/s/quorvist/results.jsonl", 65534, 65534, ""},
    {"SUDO_GID is the group", 0, {{"SUDO_UID", "1000"}, {"SUDO_GID", "27"}},
     "/home/ada/.local/state/quorvist/results.jsonl", 1000, 27, ""},
    {"SUDO_USER alone", 0, {{"SUDO_USER", "ada"}}, "/home/ada/.local/state/quorvist/results.jsonl", 1000, 1000, ""},
    {"sudo by root is root", 0, {{"HOME", "/root"}, {"SUDO_UID", "0"}, {"SUDO_USER", "root"}},
     "/root/.local/state/quorvist/results.jsonl", -1, -1, ""},
    {"an unknown uid with a group and XDG_STATE_HOME", 0,
     {{"SUDO_UID", "4242"}, {"SUDO_GID", "4242"}, {"XDG_STATE_HOME", "/tmp/s"}}, "/tmp/s/quorvist/results.jsonl", 4242,
     4242, ""},
    {"an unknown uid without a home", 0, {{"SUDO_UID", "4242"}, {"SUDO_GID", "4242"}}, "", -1, -1, "uid 4242"},
    {"an unknown uid without a group", 0, {{"SUDO_UID", "4242"}, {"XDG_STATE_HOME", "/tmp/s"}}, "", -1, -1,
     "group is unknown"},
    {"an unknown SUDO_USER", 0, {{"SUDO_USER", "eve"}}, "", -1, -1, "\"eve\""},
    {"a malformed SUDO_UID falls back to SUDO_USER", 0, {{"SUDO_UID", "10x"}, {"SUDO_USER", "ada"}},
     "/home/ada/.local/state/quorvist/results.jsonl", 1000, 1000, ""},
    // Only root acts for the invoking user; others cannot and need not.
    {"sudo -u to another user", 1000, {{"HOME", "/home/ada"}, {"SUDO_UID", "65534"}},
     "/home/ada/.local/state/quorvist/results.jsonl", -1, -1, ""},
};

TEST(ResultsLocation, FollowsXdgAndSudo) {
  for (const Case& c : password_cases) {
    SCOPED_TRACE(c.name);
    LocationInputs in;
    in.euid = c.euid;
    // Returns nullptr for unset names, as getenv does. The pointers stay valid because they point
    // into the case's own map.
    in.environment = [&c](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    in.account_by_uid = account;
    in.account_by_name = named;
    const ResultsLocation location = locate_results(in);
    EXPECT_EQ(location.file, c.file) << location.error;
    // An invoking user is present exactly when the case expects a non-negative uid.
    EXPECT_EQ(location.invoking_user.has_value(), c.invoking_uid >= 0);
    // Guarded so that a presence mismatch, already reported above, never dereferences an empty
    // optional.
    if (location.invoking_user && c.invoking_uid >= 0) {
      EXPECT_EQ(location.invoking_user->uid, static_cast<uid_t>(c.invoking_uid));
      EXPECT_EQ(location.invoking_user->gid, static_cast<gid_t>(c.invoking_gid));
    }
    // The error text is checked only for cases where no place is expected.
    if (*c.file == '\0') {
      EXPECT_NE(location.error.find(c.error_part), std::string::npos) << location.error;
    }
  }
}

}  // namespace
