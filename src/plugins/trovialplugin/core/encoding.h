// Base64 codecs: the standard alphabet and its URL-safe variant. The module encodes group ids
// for configuration keys with them; the decoder reads text back strictly and is what the codec's
// tests and fuzzing drive.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ondra {

// An alphabet with its padding. Virtual slots in this order; no state.
class Encoding {
 public:
  virtual ~Encoding() = default;
  // The 64 encoding characters, index 0 to 63.
  virtual const char* alphabet() const = 0;
  // 256 entries indexed by a character's byte value: the alphabet index, 0 for "=", else 255.
  virtual const unsigned char* reverseTable() const = 0;
  // Appended once for each missing character when encoding.
  virtual const char* outputPadding() const = 0;
  // The padding character of text to be decoded.
  virtual const char* paddingCharacter() const = 0;
  virtual bool isUrlSafe() const = 0;
};

class Base64Encoding final : public Encoding {
 public:
  const char* alphabet() const override;
  const unsigned char* reverseTable() const override;
  const char* outputPadding() const override;
  const char* paddingCharacter() const override;
  bool isUrlSafe() const override { return false; }

  // The module's one instance, made on first use.
  static const Base64Encoding& instance();
};

// "-" and "_" for the last two characters; the padding is written URL-escaped ("%3D").
class Base64urlEncoding final : public Encoding {
 public:
  const char* alphabet() const override;
  const unsigned char* reverseTable() const override;
  const char* outputPadding() const override;
  const char* paddingCharacter() const override;
  bool isUrlSafe() const override { return true; }

  static const Base64urlEncoding& instance();
};

inline constexpr const char* kBase64LineBreak = "\r\n";
// With line breaks, one follows every 72 data characters.
inline constexpr std::size_t kBase64LineLength = 72;

// Encodes with the given alphabet. Null or empty input gives "". With lineBreaks, "\r\n" follows
// each full three-byte group that completes a multiple of 72 characters; padding comes last.
std::string encode(const Encoding& encoding, const void* bytes, std::size_t length, bool lineBreaks);

// encode() with the standard alphabet.
std::string encodeBase64(const void* bytes, std::size_t length, bool lineBreaks);

// Reads text written by encode() with the same alphabet: line breaks (CR, LF) are skipped; the
// padding may be the padding character or the output padding text. Anything else outside the
// alphabet, padding before the end, data after padding, a length that is no whole encoding, or
// non-zero unused bits makes the text invalid (nullopt).
[[nodiscard]] std::optional<std::vector<unsigned char>> decode(const Encoding& encoding, std::string_view text);

// How strictly decodeInto reads. vCard writers often leave out the final padding and leave
// stray bits in the last character; the module's own texts are read strictly.
struct DecodeRules {
  bool paddingOptional = false;
  bool unusedBitsIgnored = false;
};

// decode() into `out`, which has room for text.size() / 4 * 3 + 3 bytes and may be the text's
// own bytes (writing never overtakes reading). The number of bytes written, or nullopt.
[[nodiscard]] std::optional<std::size_t> decodeInto(const Encoding& encoding, std::string_view text, unsigned char* out,
                                                    DecodeRules rules = {});

}  // namespace ondra
