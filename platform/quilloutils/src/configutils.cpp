/*
 * Turns configuration texts into enum values and supplies the fixed key and values of the
 * accessible presence setting. Texts are trimmed before they are matched, and what is not
 * recognised becomes the Unknown value instead of an error.
 */
#include "quilloutils/configutils.h"

#include "quilloutils/stringutils.h"

namespace quilloutils::ConfigUtils {

namespace {

std::wstring trimmed(const std::wstring& text) {
  auto first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) return {};
  auto last = text.find_last_not_of(L" \t\r\n");
  return text.substr(first, last - first + 1);
}

bool isNumber(const std::wstring& text) {
  // The empty test is needed because find_first_not_of answers npos for empty text too.
  return !text.empty() && text.find_first_not_of(L"0123456789") == std::wstring::npos;
}

}  // namespace

QuilloProductMode ProductMode::Converter(const std::wstring& text) {
  std::wstring t = trimmed(text);
  if (isNumber(t)) {
    unsigned long n = toUnsignedLong(t);
    // The range is checked before the cast. toUnsignedLong stops at its maximum instead of
    // wrapping, so an overlong number ends as Unknown.
    return n <= QuilloProductModeIm ? static_cast<QuilloProductMode>(n) : QuilloProductModeUnknown;
  }
  if (caseInsensitiveStringEquals(t, L"full_mode")) return QuilloProductModeFull;
  if (caseInsensitiveStringEquals(t, L"phone_mode")) return QuilloProductModePhone;
  if (caseInsensitiveStringEquals(t, L"im_mode")) return QuilloProductModeIm;
  return QuilloProductModeUnknown;
}

QuilloPresenceServerType PresenceServer::Converter(const std::wstring& text) {
  std::wstring t = trimmed(text);
  // Compared as text, so "01" is Unknown here, while the product mode reads "01" as 1.
  if (t == L"0") return QuilloPresenceServerOnPremises;
  if (t == L"1") return QuilloPresenceServerCloud;
  return QuilloPresenceServerUnknown;
}

std::wstring CHSUtils::getAccessiblePresenceKey() { return L"AccessiblePresence"; }
std::wstring CHSUtils::getEnableAccessiblePresenceValue() { return L"Enabled"; }
std::wstring CHSUtils::getDisableAccessiblePresenceValue() { return L"Disabled"; }

}  // namespace quilloutils::ConfigUtils
