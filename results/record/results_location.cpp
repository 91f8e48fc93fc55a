/*
 * Decides where this process's results file lives and, under sudo, whose rights the write should
 * take. locate_results reads everything through LocationInputs: the effective uid, an environment
 * lookup and account lookups by uid and by name. this_process fills these from the real process,
 * so the same rules can run on other inputs. Running as root with SUDO_UID or SUDO_USER naming
 * another user, the file goes under that user's state folder and the user comes back attached.
 * Otherwise it goes under XDG_STATE_HOME, then HOME, then the passwd home of the effective uid. A
 * location that cannot be settled has an empty file and says why in its error.
 */
#include "results/record/results_location.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

constexpr const char* file_under_state = "/quorvist/results.jsonl";

// A whole decimal number that fits an id; nothing else.
std::optional<unsigned long> id_number(const char* text) {
  if (text == nullptr || *text < '0' || *text > '9') return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  if (errno != 0 || *end != '\0' || value > 0xFFFFFFFEul) return std::nullopt;
  return value;
}

// A relative path counts as unset, so "state" in XDG_STATE_HOME is ignored just like an empty
// value.
std::string absolute_or_empty(const char* path) {
  return path != nullptr && path[0] == '/' ? std::string(path) : std::string();
}

std::optional<Account> from_passwd(const passwd* entry) {
  if (entry == nullptr) return std::nullopt;
  return Account{entry->pw_uid, entry->pw_gid, entry->pw_dir != nullptr ? entry->pw_dir : ""};
}

ResultsLocation in_state_folder(const std::string& state) {
  ResultsLocation location;
  location.file = state + file_under_state;
  return location;
}

ResultsLocation nowhere(const std::string& why) {
  ResultsLocation location;
  location.error = why;
  return location;
}

// Under sudo, the user who ran it; nothing when root ran as itself.
std::optional<Account> invoking_user(const LocationInputs& in, std::string& error) {
  std::optional<Account> user;
  if (const auto uid = id_number(in.environment("SUDO_UID"))) {
    if (*uid == 0) return std::nullopt;
    user = in.account_by_uid(static_cast<uid_t>(*uid));
    if (!user) user = Account{static_cast<uid_t>(*uid), static_cast<gid_t>(-1), ""};
  } else {
    const char* name = in.environment("SUDO_USER");
    if (name == nullptr || *name == '\0' || std::string(name) == "root") return std::nullopt;
    user = in.account_by_name(name);
    if (!user) {
      error = std::string("sudo was run by \"") + name + "\", who has no account here";
      return std::nullopt;
    }
    if (user->uid == 0) return std::nullopt;
  }
  if (const auto gid = id_number(in.environment("SUDO_GID"))) user->gid = static_cast<gid_t>(*gid);
  if (user->gid == static_cast<gid_t>(-1))
    error = "sudo was run by uid " + std::to_string(user->uid) + ", whose group is unknown (no SUDO_GID, no account)";
  return user;
}

}  // namespace

ResultsLocation locate_results(const LocationInputs& in) {
  const std::string xdg_state = absolute_or_empty(in.environment("XDG_STATE_HOME"));
  if (in.euid == 0) {
    std::string error;
    const std::optional<Account> user = invoking_user(in, error);
    if (!error.empty()) return nowhere(error);
    if (user) {
      std::string state = xdg_state;
      // rfind('/', 0) == 0 holds only when the home starts with '/'. XDG_STATE_HOME, when
      // absolute, wins even under sudo.
      if (state.empty() && user->home.rfind('/', 0) == 0) state = user->home + "/.local/state";
      if (state.empty()) return nowhere("no home folder is known for uid " + std::to_string(user->uid));
      ResultsLocation location = in_state_folder(state);
      location.invoking_user = user;
      return location;
    }
  }
  if (!xdg_state.empty()) return in_state_folder(xdg_state);
  std::string home = absolute_or_empty(in.environment("HOME"));
  if (home.empty()) {
    // Without HOME, the passwd home of the effective uid is used, but only when it is absolute.
    if (const std::optional<Account> self = in.account_by_uid(in.euid)) home = absolute_or_empty(self->home.c_str());
  }
  if (home.empty()) return nowhere("no home folder is known (HOME is not set)");
  return in_state_folder(home + "/.local/state");
}

LocationInputs this_process() {
  LocationInputs in;
  in.euid = geteuid();
  in.environment = [](const char* name) -> const char* { return std::getenv(name); };
  in.account_by_uid = [](uid_t uid) -> std::optional<Account> {
    // A fixed 16384-byte buffer. Both a lookup error and a missing entry (found stays null) give
    // nothing.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0) return std::nullopt;
    return from_passwd(found);
  };
  in.account_by_name = [](const std::string& name) -> std::optional<Account> {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0) return std::nullopt;
    return from_passwd(found);
  };
  return in;
}
