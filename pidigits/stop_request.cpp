#include "pidigits/stop_request.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// The signal, or on Windows the console event plus one; 0 until a request comes.
// Windows calls the console handler on a thread of its own, so this is an
// atomic rather than a plain sig_atomic_t.
std::atomic<int> request{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written from a signal handler");

#ifdef _WIN32
// What cmd.exe and a parent see when Ctrl-C ends a console program (STATUS_CONTROL_C_EXIT).
constexpr UINT control_c_exit = 0xC000013A;

BOOL WINAPI note_console_event(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  request = static_cast<int>(event) + 1;
  return TRUE;
}
#else
extern "C" void note_signal(int signal) { request = signal; }
#endif

}  // namespace

void catch_stop_requests() {
#ifdef _WIN32
  SetConsoleCtrlHandler(note_console_event, TRUE);
#else
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  // Writes interrupted by the signal resume: the request is acted on between digits.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
#endif
}

bool stop_requested() { return request.load(std::memory_order_relaxed) != 0; }

const char* stop_request_name() {
#ifdef _WIN32
  return request == CTRL_BREAK_EVENT + 1 ? "Ctrl-Break" : "Ctrl-C";
#else
  return request == SIGTERM ? "SIGTERM" : "SIGINT";
#endif
}

void end_as_requested() {
#ifdef _WIN32
  ExitProcess(control_c_exit);
#else
  const int signal = request;
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  // Only if the signal is blocked, which the run never does: the same status.
  _exit(128 + signal);
#endif
}
