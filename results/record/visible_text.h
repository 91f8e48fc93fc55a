#pragma once
#include <string>

// A text from a record, which may come from another machine, made safe to
// show: C0 controls and DEL become "\x1b"-style escapes, C1 controls and the
// bidirectional overrides (which reorder what follows them on screen) become
// "\u009b"-style escapes, and a backslash stays as it is. Everything else,
// UTF-8 included, passes unchanged. The input is valid UTF-8 (the JSON reader
// refuses anything else).
std::string visible(const std::string& text);
