// XML helpers of the host's core utilities.
#pragma once

#include <string>

namespace peltocoreutils {

class XmlUtils {
 public:
  // The text with the five XML special characters written as entities (&amp; &lt; &gt; &quot;
  // &apos;), so that it can stand inside markup text or a quoted attribute. Other bytes, UTF-8
  // sequences included, are kept as they are.
  static std::string escapeXmlChars(const std::string& text);
};

}  // namespace peltocoreutils
