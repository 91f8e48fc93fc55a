/*
 * Builds the shell command lines of benchmark mode, all naming files in the program's directory.
 * The probe lines gather dmidecode and lscpu output into the log, and the governor line needs no
 * paths. The benchmark lines replace the log with one benchmark's output. Paths go through
 * sh_word, so a directory holding spaces or quotes stays one shell word.
 */
#include "frontend/report/command_lines.h"

#include "frontend/report/shell_word.h"

namespace report {

std::string log_path(const std::string& dir) { return dir + "Quorvist.log"; }

std::vector<std::string> probe_command_lines(const std::string& dir) {
  struct Probe {
    const char* prefix;
    const char* search;
    const char* redirection;
  };
  // The first probe truncates the log with ">" and every other appends with ">>", so the log holds
  // the found lines in this order, which read_back_probe relies on by position; the last two
  // searches match letter case exactly.
  static const Probe probes[] = {
      {"sudo dmidecode --type 1 | grep -i -m1 ", "Family:", " >"},
      {"sudo dmidecode --type 1 | grep -i -m1 ", "Product Name:", " >>"},
      {"sudo dmidecode --type 17 | grep -i -m1 ", "Type:", " >>"},
      {"sudo dmidecode --type 17 | grep -i -m1 ", "Manufacturer:", " >>"},
      {"sudo dmidecode --type 17 | grep -i -m1 ", "Configured Memory Speed:", " >>"},
      {"lscpu | grep -i -m1 ", "Model name:", " >>"},
      {"lscpu | grep -i -m1 ", "Thread(s) per core:", " >>"},
      {"lscpu | grep -i -m1 ", "Core(s) per socket:", " >>"},
      {"lscpu | grep -i -m1 ", "Socket(s):", " >>"},
      {"lscpu | grep -i -m1 ", "CPU max MHz:", " >>"},
      {"lscpu | grep -i -m1 ", "L1d cache", " >>"},
      {"lscpu | grep -i -m1 ", "L1i cache", " >>"},
      {"lscpu | grep -m1 ", "L2 cache", " >>"},
      {"lscpu | grep -m1 ", "L3 cache", " >>"},
  };
  const std::string log = sh_word(log_path(dir));
  std::vector<std::string> lines;
  for (const Probe& p : probes)
    lines.push_back(std::string(p.prefix) + '"' + p.search + '"' + p.redirection + log);
  return lines;
}

const char governor_command_line[] =
    "echo performance | tee /sys/devices/system/cpu/cpu*/cpufreq/scaling_governor";

bool names_celeron(const std::string& model_line) {
  std::string upper = model_line;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return upper.find("CELERON") != std::string::npos;
}

namespace {

std::string at_top_priority(const std::string& dir, const std::string& program,
                            const std::string& arguments) {
  // Example: dir "/opt/q/", program "Femsorid.elf" and arguments " 6 max" give sudo nice -n -20
  // /opt/q/Femsorid.elf 6 max >/opt/q/Quorvist.log; arguments are appended unquoted and must bring
  // their own leading space.
  return "sudo nice -n -20 " + sh_word(dir + program) + arguments + " >" + sh_word(log_path(dir));
}

}  // namespace

std::string bandwidth_command_line(const std::string& dir, bool celeron) {
  return celeron ? at_top_priority(dir, "Ruvalto.elf", "")
                 : at_top_priority(dir, "Femsorid.elf", " 6 max");
}

std::string factorization_command_line(const std::string& dir) {
  return at_top_priority(dir, "Glenwarp.elf", "");
}

}  // namespace report
