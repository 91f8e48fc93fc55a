#pragma once

// The 32-bit Windows build differs from the Linux one in a few rules: no
// priority step, a 32-bit digit count, one progress line per pass in minutes,
// and the file flushed after every line. They follow from _WIN32; a Linux
// build may ask for them with OSTRAVEL_WIN32_RULES=1 so that they can be tested
// on machines that cannot run 32-bit programs.
#ifndef OSTRAVEL_WIN32_RULES
#ifdef _WIN32
#define OSTRAVEL_WIN32_RULES 1
#else
#define OSTRAVEL_WIN32_RULES 0
#endif
#endif
