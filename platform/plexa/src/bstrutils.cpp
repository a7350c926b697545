/*
 * Converts a BSTR by its stored length; a null one gives an empty string.
 */
#include "plexa/bstrutils.h"

#include "quilloutils/stringutils.h"

namespace plexa {

std::string BSTRUtils::toString(BSTR text) {
  if (!text) return std::string();
  return quilloutils::toString(std::wstring(text, SysStringLen(text)));
}

}  // namespace plexa
