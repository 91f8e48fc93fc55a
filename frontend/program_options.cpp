#include "frontend/program_options.h"

#include "suite/program_info.h"

ProgramOption program_option(const std::string& command_line,
                             const std::function<bool(const std::string&)>& names_file) {
  ProgramOption option = ProgramOption::None;
  if (command_line == "--help" || command_line == "-h") option = ProgramOption::Help;
  if (command_line == "--version") option = ProgramOption::Version;
  if (command_line == "--mode") option = ProgramOption::Mode;
  if (option != ProgramOption::None && names_file(command_line)) return ProgramOption::None;
  return option;
}

std::string usage_text() {
  return "Usage: quorvist [PICTURE | --benchmark]\n"
         "       quorvist --help | -h | --version\n"
         "(quorvist is the installed command; in a build folder the program itself,\n"
         "bin/Quorvist, takes the same command lines without quorvist's checks.)\n"
         "\n"
         "With no PICTURE, Quorvist runs its benchmark: it describes the machine with\n"
         "dmidecode and lscpu, sets the processors' frequency governor to \"performance\",\n"
         "measures memory bandwidth and integer factorizations per second with the\n"
         "programs beside it, and prints the report over a background picture. The probe\n"
         "and the benchmarks run through sudo, which may ask for your password here;\n"
         "quorvist asks sudo first, in the terminal, and stops if sudo refuses.\n"
         "\n"
         "With the path of a .PNG or .JPG picture, on the command line or as the first\n"
         "line of the clipboard, Quorvist is a picture viewer. A relative path is looked\n"
         "up in the program's folder first, then in the folder you started from. Any\n"
         "other command line runs the benchmark, whatever the clipboard holds.\n"
         "quorvist also opens .jpeg and .jpe pictures, and stops with a message when a\n"
         "picture name names no readable file.\n"
         "\n"
         "Both end in the viewer: arrows scroll; hold Space or the left button and move\n"
         "the mouse to drag; Z X C V B N M turn on a 2x to 8x magnifier and any other key\n"
         "turns it off; 0 to 9 set the scroll step to 1 to 512 pixels; the mouse wheel\n"
         "sizes the magnifier; Q quits.\n"
         "\n"
         "Files: the output of the last benchmark program is kept in Quorvist.log in\n"
         "the folder Quorvist runs from: ~/.local/state/quorvist/run/ when started as\n"
         "quorvist, beside the program otherwise. Each measurement is added to\n"
         "~/.local/state/quorvist/results.jsonl (under $XDG_STATE_HOME when it is set);\n"
         "quorvist-results shows them.\n"
         "\n"
         "Exit status: 0 after Q; 1 when the picture cannot be loaded, or, from\n"
         "quorvist, when a picture name names no readable file or sudo refuses.\n";
}

std::string version_text() { return version_line("Quorvist") + "\n"; }
