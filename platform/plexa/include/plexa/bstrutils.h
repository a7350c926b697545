// BSTR conversions of the plug-in utilities.
#pragma once

#include <string>

#include "win32/oleauto.h"

namespace plexa {

class BSTRUtils {
 public:
  // The BSTR's whole text (by its length, embedded NULs included) as UTF-8; null gives "".
  static std::string toString(BSTR text);
};

}  // namespace plexa
