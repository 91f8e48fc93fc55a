#pragma once
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

// A user account as the password database gives it.
struct Account {
  uid_t uid = 0;
  gid_t gid = 0;
  std::string home;
};

// What decides where the results file is: the effective user, the
// environment and the password database, injectable for tests.
struct LocationInputs {
  uid_t euid = 0;
  std::function<const char*(const char* name)> environment;
  std::function<std::optional<Account>(uid_t)> account_by_uid;
  std::function<std::optional<Account>(const std::string& name)> account_by_name;
};

// The results file's place and whose it is.
struct ResultsLocation {
  std::string file;  // ".../quorvist/results.jsonl"; empty when no place is known
  std::string error;  // why no place is known
  // Under sudo: the user who ran sudo. The file and the folders made for it
  // are written with that user's rights, so they are that user's and no
  // link a user laid can make root write where the user may not.
  std::optional<Account> invoking_user;
};

// $XDG_STATE_HOME/quorvist/results.jsonl, by default ~/.local/state/quorvist/.
// Root started through sudo (SUDO_UID, or SUDO_USER) means the invoking
// user's folder: their home from the password database, or $XDG_STATE_HOME
// when sudo kept it. A relative XDG_STATE_HOME is ignored, as the XDG rules say.
ResultsLocation locate_results(const LocationInputs& inputs);

// The inputs of this process: geteuid, getenv, getpwuid_r and getpwnam_r.
LocationInputs this_process();
