#include "tests/support/stand_ins.h"

#include <filesystem>

namespace support {

namespace fs = std::filesystem;

const char* const stand_in_benchmarks = TEST_SUPPORT_DIR "/stand-ins/benchmarks";
const char* const stand_in_probe = TEST_SUPPORT_DIR "/stand-ins/probe";

Command with_stand_ins(Command command, const StandIns& stand_ins) {
  std::vector<std::string> argv = {TEST_SUPPORT_DIR "/with-stand-ins"};
  if (stand_ins.real_probe) argv.push_back("--real-probe");
  if (!stand_ins.tools.empty()) argv.insert(argv.end(), {"--tools", stand_ins.tools});
  argv.push_back(stand_ins.home);
  argv.insert(argv.end(), command.argv.begin(), command.argv.end());
  command.argv = argv;
  return command;
}

void copy_quorvist(const std::string& to, bool with_benchmarks) {
  // Only regular files are copied. copy_file with no options throws if the target already exists.
  for (const fs::directory_entry& e : fs::directory_iterator(SUITE_BIN_DIR)) {
    const fs::path& p = e.path();
    const std::string ext = p.extension().string();
    if (e.is_regular_file() &&
        (p.filename() == "Quorvist" || ext == ".png" || ext == ".ttf" || (with_benchmarks && ext == ".elf")))
      fs::copy_file(p, to + "/" + p.filename().string());
  }
}

void copy_stand_in_benchmarks(const std::string& to) {
  for (const char* program : {"Femsorid.elf", "Glenwarp.elf", "Ruvalto.elf"})
    fs::copy_file(std::string(stand_in_benchmarks) + "/" + program, to + "/" + program,
                  fs::copy_options::overwrite_existing);
}

}  // namespace support
