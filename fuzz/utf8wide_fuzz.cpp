// The utility library's UTF-8 and wide-text conversion over any bytes: converting must be safe,
// its result is valid UTF-8 and converts back to the same wide text; case folding keeps the text
// convertible too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "quilloutils/stringutils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::wstring wide = quilloutils::toWideString(bytes);
  const std::string narrow = quilloutils::toString(wide);
  if (quilloutils::toWideString(narrow) != wide) std::abort();
  if (quilloutils::toString(quilloutils::toWideString(narrow)) != narrow) std::abort();
  const std::string lower = quilloutils::toLowercase(bytes);
  if (quilloutils::toString(quilloutils::toWideString(lower)) != lower) std::abort();
  if (!quilloutils::caseInsensitiveStringEquals(narrow, narrow)) std::abort();
  return 0;
}
