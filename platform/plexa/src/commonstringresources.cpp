/*
 * Turns a phone number type into its English label; a value without a case of its own gives
 * "Other", so the label is never empty.
 */
#include "plexa/commonstringresources.h"

#include "ondra/phonenumber.h"

namespace CommonStringResources {

std::wstring PhoneNumberTypesStrings::GetPhoneTypeString(int phoneType) {
  switch (phoneType) {
    case OndraUnified::PhoneNumberTypeEnum::Work:
      return L"Work";
    case OndraUnified::PhoneNumberTypeEnum::Home:
      return L"Home";
    case OndraUnified::PhoneNumberTypeEnum::Mobile:
      return L"Mobile";
    default:
      return L"Other";
  }
}

}  // namespace CommonStringResources
