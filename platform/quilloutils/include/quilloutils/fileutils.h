// Folders of the host's user data.
#pragma once

#include <string>

namespace quilloutils {

class FileUtils {
 public:
  // The folder of the user's contact files: the host setting "ContactsFolder" when the host has
  // one, else "<home>/.quillo/Contacts" ("$HOME"), else the relative "Contacts". The folder is
  // not created.
  static std::wstring getContactsFolder();
};

}  // namespace quilloutils
