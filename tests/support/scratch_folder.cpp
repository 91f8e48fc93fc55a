/*
 * Makes a uniquely named folder under /tmp with mkdtemp and deletes it with all its contents on
 * destruction, ignoring errors then. folder() creates a named path inside it, including any
 * missing parents.
 */
#include "tests/support/scratch_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

namespace support {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  char name[] = "/tmp/quorvist-test-XXXXXX";
  if (mkdtemp(name) == nullptr) throw std::runtime_error("cannot make a scratch folder in /tmp");
  path = name;
}

ScratchFolder::~ScratchFolder() {
  // The error_code overload keeps remove_all from throwing inside a destructor.
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

std::string ScratchFolder::folder(const std::string& name) const {
  const std::string made = file(name);
  fs::create_directories(made);
  return made;
}

}  // namespace support
