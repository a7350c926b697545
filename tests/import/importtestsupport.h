// Shared pieces of the import tests: the rules the readers get, files written for one test, and
// a plain-text form of the contacts read, compared as a whole.
#pragma once

#include <string>

#include "import/importcontacts.h"

namespace importtest {

// The default group and an address test close to the utility library's: one "@", text on both
// sides, a dot inside the domain, no spaces.
ImportRules testRules();

// A folder of its own for the test's files, removed when the object ends.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Writes the bytes to a file of that name here and answers its path.
  std::string write(const std::string& name, const std::string& bytes) const;
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

std::wstring widen(const std::string& ascii);
std::string readAll(const std::string& path);

// One line per group ("group NAME") then one per contact ("contact ADDRESS<TAB>NAME<TAB>GROUP,...").
std::string describe(const ImportContacts& contacts);

// The source tree, from QUILLO_SOURCE_DIR (set by ctest) or the build's idea of it.
std::string sourceDir();

}  // namespace importtest
