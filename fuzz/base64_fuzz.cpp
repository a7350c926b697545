// Base64: decoding arbitrary text must be safe, and whatever decodes must survive a round trip;
// encoding arbitrary bytes must decode back to them with either alphabet, with or without breaks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const ondra::Encoding& encoding = (data[0] & 1)
                                        ? static_cast<const ondra::Encoding&>(ondra::Base64urlEncoding::instance())
                                        : ondra::Base64Encoding::instance();
  const bool lineBreaks = (data[0] & 2) != 0;
  const std::uint8_t* rest = data + 1;
  const std::size_t restSize = size - 1;

  const auto decoded = ondra::decode(encoding, std::string_view(reinterpret_cast<const char*>(rest), restSize));
  if (decoded) {
    const auto again = ondra::decode(encoding, ondra::encode(encoding, decoded->data(), decoded->size(), lineBreaks));
    if (!again || *again != *decoded) std::abort();
  }

  const std::string encoded = ondra::encode(encoding, rest, restSize, lineBreaks);
  const auto back = ondra::decode(encoding, encoded);
  if (!back || back->size() != restSize || !std::equal(back->begin(), back->end(), rest)) std::abort();
  return 0;
}
