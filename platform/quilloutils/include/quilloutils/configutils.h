// Converters for the host's configuration texts, and the accessible-presence setting.
#pragma once

#include <string>

namespace quilloutils {

// How the client runs. The runtime answers the mode as text ("phone_mode"); the configuration
// value "ProductMode" holds the same texts or their numbers.
enum QuilloProductMode {
  QuilloProductModeUnknown = 0,
  QuilloProductModeFull = 1,
  QuilloProductModePhone = 2,
  QuilloProductModeIm = 3,
};

// The presence server behind the client; texts other than these numbers are unknown.
enum QuilloPresenceServerType {
  QuilloPresenceServerUnknown = -1,
  QuilloPresenceServerOnPremises = 0,
  QuilloPresenceServerCloud = 1,
};

namespace ConfigUtils {

namespace ProductMode {
// "full_mode", "phone_mode", "im_mode" (case ignored, blanks around them too) or the decimal
// number of a mode; anything else is QuilloProductModeUnknown.
QuilloProductMode Converter(const std::wstring& text);
}  // namespace ProductMode

namespace PresenceServer {
// "0" or "1" (blanks around them ignored); anything else, the empty text included, is
// QuilloPresenceServerUnknown.
QuilloPresenceServerType Converter(const std::wstring& text);
}  // namespace PresenceServer

namespace CHSUtils {
// The configuration key of the accessible-presence setting and its two values.
std::wstring getAccessiblePresenceKey();
std::wstring getEnableAccessiblePresenceValue();
std::wstring getDisableAccessiblePresenceValue();
}  // namespace CHSUtils

}  // namespace ConfigUtils

}  // namespace quilloutils
