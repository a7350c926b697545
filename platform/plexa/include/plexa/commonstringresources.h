// Texts of the plug-in utilities that several plug-ins show the same way.
#pragma once

#include <string>

namespace CommonStringResources {

class PhoneNumberTypesStrings {
 public:
  // The name of a framework phone type (0 work, 1 home, 2 mobile): "Work", "Home", "Mobile";
  // "Other" for any other number.
  static std::wstring GetPhoneTypeString(int phoneType);
};

}  // namespace CommonStringResources
