#pragma once
#include <sys/types.h>

#include <cstdint>

#include <string>
#include <vector>

// The outside of the window tests: the X tools that type, click, copy and take
// screenshots as a user and a desktop would.
namespace xtools {

// Runs a program found on PATH and waits for it; its exit status, or -1.
int run(const std::vector<std::string>& argv);

// Runs a program and returns what it wrote to standard output.
std::string output_of(const std::vector<std::string>& argv);

// Starts a program with `input` on its standard input and its chatter on
// standard error silenced, and returns at once.
pid_t start(const std::vector<std::string>& argv, const std::string& input);
void stop(pid_t pid);

// The window's pixels as 0xRRGGBB, row by row; empty if the screenshot failed.
struct Screenshot {
  int w = 0, h = 0;
  std::vector<uint32_t> rgb;
};
Screenshot screenshot(unsigned long window);

// The window of this process's current OpenGL context.
unsigned long current_gl_window();

}  // namespace xtools
