/*
 * Holds the suite's usage texts as fixed string literals. Every function except quorvist_usage
 * splices in the name the program was started by, so each message names the binary as it was
 * typed. The texts describe behaviour that the programs implement. An option, range or default
 * changed in a program therefore needs its line changed here as well.
 */
#include "suite/help_texts.h"

// Takes no program name: the text always speaks of quorvist, and bin/Quorvist for a build folder,
// whatever the binary was started as.
std::string quorvist_usage() {
  // Adjacent literals join at compile time into one string, so each "\n" is a printed line break
  // and the source lines show the output's layout.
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

// Option names sit two spaces in, and their descriptions start in one column. Continuation lines
// are indented to that column so they read as one entry.
std::string bandwidth_usage(const std::string& program) {
  // "usage: " + program already makes a std::string, so the joined literals after it are appended
  // with +.
  return "usage: " + program +
         " [REPETITIONS [max|avg [MIB]]]\n"
         "  REPETITIONS  timed copies, 1 to 100 (default: until the median's 95%\n"
         "               interval is within +-1%, at least 10 and at most 18)\n"
         "  max | avg    report the best repetition or the mean of all (default max)\n"
         "  MIB          size of each of the two buffers in MiB (default: together\n"
         "               at least four times the last-level cache)\n";
}

// The second form repeats the program name after seven spaces, the width of "usage: ", so both
// names start in the same column.
std::string glenwarp_usage(const std::string& program) {
  // Here the name is spliced in twice; the literals on either side of each splice join at compile
  // time before the + applies.
  return "usage: " + program + " [SECONDS]\n"
         "       " + program + " --per-core [SECONDS]\n"
         "  SECONDS     how long to factor after a 0.5 s warm-up, 0.01 to 60 (default:\n"
         "              until the median's 95% interval is within +-1%, at most 12 s)\n"
         "  --per-core  one processor at a time, SECONDS on each after 0.25 s to warm\n"
         "              up (default 2)\n";
}

// Lists the same command line that parse_results_args reads: the five value-taking options with
// the value names value_name uses, the two TIME forms parse_since accepts, and bare words as
// files. A change to the parser needs its line changed here too.
std::string results_usage(const std::string& program) {
  // The second usage line starts with seven spaces to sit under the text after "usage: ". The
  // descriptions begin in one column, with continuation lines indented to match.
  return "usage: " + program +
         " [--json | --csv | --since TIME] [--plot FILE.png] [--html OUT.html] [--prometheus FILE]\n"
         "       [--baseline NAME] [FILE...]   (options in any order)\n"
         "  (none)            the history as a table, grouped by machine, each run beside the\n"
         "                    previous one of its kind (~: the change lies within their noise)\n"
         "  --json            the records again, one JSON object a line\n"
         "  --csv             a row per run (per-core runs a row per processor), for a spreadsheet\n"
         "  --since TIME      the runs recorded at or after TIME beside the runs before them;\n"
         "                    TIME is 2025-01-02T03:04:05Z or 2025-01-02 (UTC)\n"
         "  --plot FILE.png   each figure over time, per machine, drawn into FILE.png\n"
         "  --html OUT.html   one page to share: the machines as bars against the baseline,\n"
         "                    each figure's table, each machine's conditions and history\n"
         "  --prometheus FILE each machine's latest figures as metrics for node_exporter's\n"
         "                    textfile collector, the file replaced whole\n"
         "  --baseline NAME   the machine the others are compared with: its host name, or 8 or\n"
         "                    more leading hex digits of its id; without it, the machine of the\n"
         "                    first FILE (the one place where the order of the files matters)\n"
         "  FILE...           results files gathered from several machines instead of your own;\n"
         "                    the table then has one row per machine for each program and settings\n"
         "  --help, --version\n";
}

// digits_file is spliced in mid-sentence on the last line, so the text names the file whose
// completeness is recorded.
std::string record_ostravel_usage(const std::string& program, const std::string& digits_file) {
  // Every line after the usage line is indented two spaces as one paragraph of prose, not a table
  // of options.
  return "usage: " + program + " PROGRAM [ARGUMENT...]\n"
         "  Runs PROGRAM (Ostravel) with its arguments, passes its output on unchanged and,\n"
         "  after a run that began computing, records it in $XDG_STATE_HOME/quorvist/results.jsonl:\n"
         "  digits, seconds, digits per second from the last progress line, and whether\n"
         "  " + digits_file + " in the current folder is complete. Ends with PROGRAM's exit status.\n";
}
