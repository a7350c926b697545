#include "quilloutils/fileutils.h"

#include <cstdlib>

#include "quilloutils/hostsettings.h"
#include "quilloutils/stringutils.h"

namespace quilloutils {

std::wstring FileUtils::getContactsFolder() {
  if (std::optional<std::string> folder = readHostSetting("ContactsFolder"); folder && !folder->empty()) {
    return toWideString(*folder);
  }
  const char* home = std::getenv("HOME");
  if (home && *home) return toWideString(std::string(home) + "/.quillo/Contacts");
  return L"Contacts";
}

}  // namespace quilloutils
