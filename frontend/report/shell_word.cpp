/*
 * Quotes a path for sh only when it holds a character outside letters, digits and a few
 * punctuation marks sh leaves alone.
 */
#include "frontend/report/shell_word.h"

namespace report {
namespace {

bool plain(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '/': case '.': case '_': case '-': case '+': case ',': case ':': case '@': case '%':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string sh_word(const std::string& path) {
  // An empty path is quoted so it becomes '' and still counts as a word.
  bool needs_quotes = path.empty();
  for (char c : path) needs_quotes = needs_quotes || !plain(c);
  if (!needs_quotes) return path;
  std::string word = "'";
  for (char c : path) {
    // Example: it's becomes 'it'\''s', closing the quote, adding an escaped quote, then reopening.
    if (c == '\'')
      word += "'\\''";
    else
      word += c;
  }
  return word + "'";
}

}  // namespace report
