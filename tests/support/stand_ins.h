#pragma once
#include <string>
#include <utility>

#include "tests/support/run.h"

// The stand-in tools, and the one way C++ tests start Quorvist: through the
// with-stand-ins script, which puts stand-ins for sudo, tee, nice, dmidecode
// and lscpu first on the search path and HOME in a scratch folder.
namespace support {

struct StandIns {
  StandIns(std::string scratch_home) : home(std::move(scratch_home)) {}

  std::string home;          // a scratch folder: HOME and XDG_STATE_HOME point into it
  std::string tools;         // the test's own stand-ins, found after sudo, tee and nice
  bool real_probe = false;   // this machine's own dmidecode and lscpu
};

// `command` (Quorvist, or a shell running its command lines) started through
// the wrapper.
Command with_stand_ins(Command command, const StandIns& stand_ins);

// The folder of the stand-in benchmark programs (Femsorid.elf, Glenwarp.elf,
// Ruvalto.elf), and that of the stand-in dmidecode and lscpu.
extern const char* const stand_in_benchmarks;
extern const char* const stand_in_probe;

// Copies Quorvist, its pictures and its font from the build's bin folder, and
// the real benchmark programs beside them when asked.
void copy_quorvist(const std::string& to, bool with_benchmarks);

// Puts the three stand-in benchmark programs into `to`, replacing any there.
void copy_stand_in_benchmarks(const std::string& to);

}  // namespace support
