#pragma once

// A user's request to stop the run: SIGINT or SIGTERM on Linux, Ctrl-C or
// Ctrl-Break on Windows. The handler only notes the request; the run acts on
// it between digits, where flushing the file and printing are safe.

// Installs the handlers; from here on a request is noted instead of ending
// the program at once.
void catch_stop_requests();

// Whether a request has come.
bool stop_requested();

// "SIGINT", "SIGTERM", "Ctrl-C" or "Ctrl-Break": what asked the run to stop.
const char* stop_request_name();

// Ends the program as the request would have ended it without the handler:
// by the signal, with its default action (the shell sees 128 + its number),
// or on Windows with the status of a console program Ctrl-C ended.
[[noreturn]] void end_as_requested();
