#pragma once
#include <string>

namespace report {

// A path as one word of an sh command line. Paths made only of characters that
// sh never treats specially stay as they are, so ordinary command lines read
// exactly as written; any other path is put in single quotes, each ' inside
// becoming '\'' , which sh takes literally whatever it holds.
std::string sh_word(const std::string& path);

}  // namespace report
