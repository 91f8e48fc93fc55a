/*
 * Holds the expected command lines of a benchmark run with a <parent> placeholder, and under() to
 * fill it in. The first probe creates the log with ">" and the other thirteen append with ">>".
 * Each benchmark line rewrites the log with ">", so afterwards it holds only that program's
 * output.
 */
#pragma once
#include <string>
#include <vector>

// The seventeen command lines of a benchmark run as the shell receives them,
// for the program in the folder "bench" and in the folder "Joe's Bench" of the
// folder <parent> stands for: the fourteen probe commands, the governor, the
// YMM bandwidth build and the factorization.
inline const std::vector<std::string> plain_folder_commands = {
    R"(sudo dmidecode --type 1 | grep -i -m1 "Family:" ><parent>/bench/Quorvist.log)",
    R"(sudo dmidecode --type 1 | grep -i -m1 "Product Name:" >><parent>/bench/Quorvist.log)",
    R"(sudo dmidecode --type 17 | grep -i -m1 "Type:" >><parent>/bench/Quorvist.log)",
    R"(sudo dmidecode --type 17 | grep -i -m1 "Manufacturer:" >><parent>/bench/Quorvist.log)",
    R"(sudo dmidecode --type 17 | grep -i -m1 "Configured Memory Speed:" >><parent>/bench/Quorvist.log)",
    R"(lscpu | grep -i -m1 "Model name:" >><parent>/bench/Quorvist.log)",
    R"(lscpu | grep -i -m1 "Thread(s) per core:" >><parent>/bench/Quorvist.log)",
    R"(lscpu | grep -i -m1 "Core(s) per socket:" >><parent>/bench/Quorvist.log)",
    R"(lscpu | grep -i -m1 "Socket(s):" >><parent>/bench/Quorvist.log)",
    R"(lscpu | grep -i -m1 "CPU max MHz:" >><parent>/bench/Quorvist.log)",
    R"(lscpu | grep -i -m1 "L1d cache" >><parent>/bench/Quorvist.log)",
    R"(lscpu | grep -i -m1 "L1i cache" >><parent>/bench/Quorvist.log)",
    R"(lscpu | grep -m1 "L2 cache" >><parent>/bench/Quorvist.log)",
    R"(lscpu | grep -m1 "L3 cache" >><parent>/bench/Quorvist.log)",
    R"(echo performance | tee /sys/devices/system/cpu/cpu*/cpufreq/scaling_governor)",
    R"(sudo nice -n -20 <parent>/bench/Femsorid.elf 6 max ><parent>/bench/Quorvist.log)",
    R"(sudo nice -n -20 <parent>/bench/Glenwarp.elf ><parent>/bench/Quorvist.log)",
};
// The same seventeen lines for the folder Joe's Bench. Every path holding the folder is one
// single-quoted word, with the apostrophe written as '\''. The governor line names no folder and
// is unchanged.
inline const std::vector<std::string> quoted_folder_commands = {
    R"(sudo dmidecode --type 1 | grep -i -m1 "Family:" >'<parent>/Joe'\''s Bench/Quorvist.log')",
    R"(sudo dmidecode --type 1 | grep -i -m1 "Product Name:" >>'<parent>/Joe'\''s Bench/Quorvist.log')",
    R"(sudo dmidecode --type 17 | grep -i -m1 "Type:" >>'<parent>/Joe'\''s Bench/Quorvist.log')",
    R"(sudo dmidecode --type 17 | grep -i -m1 "Manufacturer:" >>'<parent>/Joe'\''s Bench/Quorvist.log')",
    R"(sudo dmidecode --type 17 | grep -i -m1 "Configured Memory Speed:" >>'<parent>/Joe'\''s Bench/Quorvist.log')",
    R"(lscpu | grep -i -m1 "Model name:" >>'<parent>/Joe'\''s Bench/Quorvist.log')",
    R"(lscpu | grep -i -m1 "Thread(s) per core:" >>'<parent>/Joe'\''s Bench/Quorvist.log')",
    R"(lscpu | grep -i -m1 "Core(s) per socket:" >>'<parent>/Joe'\''s Bench/Quorvist.log')",
    R"(lscpu | grep -i -m1 "Socket(s):" >>'<parent>/Joe'\''s Bench/Quorvist.log')",
    R"(lscpu | grep -i -m1 "CPU max MHz:" >>'<parent>/Joe'\''s Bench/Quorvist.log')",
    R"(lscpu | grep -i -m1 "L1d cache" >>'<parent>/Joe'\''s Bench/Quorvist.log')",
    R"(lscpu | grep -i -m1 "L1i cache" >>'<parent>/Joe'\''s Bench/Quorvist.log')",
    R"(lscpu | grep -m1 "L2 cache" >>'<parent>/Joe'\''s Bench/Quorvist.log')",
    R"(lscpu | grep -m1 "L3 cache" >>'<parent>/Joe'\''s Bench/Quorvist.log')",
    R"(echo performance | tee /sys/devices/system/cpu/cpu*/cpufreq/scaling_governor)",
    R"(sudo nice -n -20 '<parent>/Joe'\''s Bench/Femsorid.elf' 6 max >'<parent>/Joe'\''s Bench/Quorvist.log')",
    R"(sudo nice -n -20 '<parent>/Joe'\''s Bench/Glenwarp.elf' >'<parent>/Joe'\''s Bench/Quorvist.log')",
};

// The lines with <parent> replaced by `parent`.
inline std::vector<std::string> under(const std::string& parent, const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  // line is taken by value so it can be edited without touching the fixture.
  for (std::string line : lines) {
    // Each search starts again from the beginning, so every occurrence is replaced; 8 is the
    // length of "<parent>".
    for (size_t at; (at = line.find("<parent>")) != std::string::npos;) line.replace(at, 8, parent);
    out.push_back(line);
  }
  return out;
}
