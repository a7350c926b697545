/*
 * Gives the import tests fixed rules, a temporary folder for input files, and text forms of
 * results. A test writes its bytes through TempDir, lets a reader fill an ImportContacts, and
 * compares the dump from describe as one string.
 */
#include "importtestsupport.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace importtest {

ImportRules testRules() {
  ImportRules rules;
  rules.defaultGroupName = "Imported Contacts";
  rules.isValidEmail = [](const std::string& text) {
    auto at = text.find('@');
    if (at == std::string::npos || at == 0 || text.find('@', at + 1) != std::string::npos) return false;
    if (text.find_first_of(" \t\r\n") != std::string::npos) return false;
    // Starting at `at + 2` demands a character between the "@" and the dot: "a@.org" finds no dot
    // here, and "a@x." fails the check below for lack of text after it.
    auto dot = text.find('.', at + 2);
    return dot != std::string::npos && dot + 1 < text.size();
  };
  return rules;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillo-import-XXXXXX").string();
  // mkdtemp fills in the X's in place. On failure m_path stays empty and the destructor removes
  // nothing.
  if (char* made = mkdtemp(pattern.data())) m_path = made;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
  std::string file = m_path + "/" + name;
  // Binary mode keeps line endings and raw bytes exactly as the test gave them.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

std::wstring widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string describe(const ImportContacts& contacts) {
  std::string text;
  for (const auto& group : contacts.groupNames()) text += "group " + group + "\n";
  for (const auto& contact : contacts.contacts()) {
    text += "contact " + contact.address + "\t" + contact.displayName + "\t";
    const auto groups = contacts.groupsOf(contact);
    for (std::size_t i = 0; i < groups.size(); ++i) text += (i ? "," : "") + groups[i];
    text += "\n";
  }
  return text;
}

std::string sourceDir() {
  if (const char* dir = std::getenv("QUILLO_SOURCE_DIR")) return dir;
  // The module's resources sit at src/plugins/trovialplugin/resources in the source tree.
  return std::filesystem::path(QUILLO_RESOURCES_DIR).parent_path().parent_path().parent_path().parent_path().string();
}

}  // namespace importtest
