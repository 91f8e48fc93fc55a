#pragma once

// Ostravel takes no arguments. Called only when there are some: answers
// "--help" (the usage) or "--version" given alone, on standard output, with
// status 0; refuses anything else with a one-line reason and the usage on
// standard error, with status 2. Returns the exit status; nothing else is done.
int answer_command_line(int argc, char** argv);
