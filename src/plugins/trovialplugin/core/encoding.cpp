#include "core/encoding.h"

#include <array>
#include <cstring>

namespace ondra {
namespace {

constexpr char kStandardAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrlSafeAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr char kPadding[] = "=";
constexpr char kEscapedPadding[] = "%3D";
constexpr unsigned char kNotInAlphabet = 255;

// Each alphabet character maps to its index, "=" to 0, everything else is outside the alphabet.
constexpr std::array<unsigned char, 256> makeReverseTable(const char* alphabet) {
  std::array<unsigned char, 256> table{};
  for (auto& entry : table) entry = kNotInAlphabet;
  table[static_cast<unsigned char>('=')] = 0;
  for (unsigned char i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = i;
  return table;
}

constexpr auto kStandardReverse = makeReverseTable(kStandardAlphabet);
constexpr auto kUrlSafeReverse = makeReverseTable(kUrlSafeAlphabet);

}  // namespace

const char* Base64Encoding::alphabet() const { return kStandardAlphabet; }
const unsigned char* Base64Encoding::reverseTable() const { return kStandardReverse.data(); }
const char* Base64Encoding::outputPadding() const { return kPadding; }
const char* Base64Encoding::paddingCharacter() const { return kPadding; }

const Base64Encoding& Base64Encoding::instance() {
  static const Base64Encoding encoding;
  return encoding;
}

const char* Base64urlEncoding::alphabet() const { return kUrlSafeAlphabet; }
const unsigned char* Base64urlEncoding::reverseTable() const { return kUrlSafeReverse.data(); }
const char* Base64urlEncoding::outputPadding() const { return kEscapedPadding; }
const char* Base64urlEncoding::paddingCharacter() const { return kPadding; }

const Base64urlEncoding& Base64urlEncoding::instance() {
  static const Base64urlEncoding encoding;
  return encoding;
}

std::string encode(const Encoding& encoding, const void* bytes, std::size_t length, bool lineBreaks) {
  std::string out;
  if (bytes == nullptr || length == 0) return out;
  const auto* in = static_cast<const unsigned char*>(bytes);
  const char* alphabet = encoding.alphabet();
  const std::size_t lineBreakLength = std::strlen(kBase64LineBreak);
  const std::size_t dataChars = (length + 2) / 3 * 4;
  // Room for the data, the line breaks and at most two "%3D".
  out.reserve(dataChars + 6 + (lineBreaks ? dataChars / kBase64LineLength * lineBreakLength : 0));

  std::size_t written = 0;  // data characters, line breaks not counted
  std::size_t i = 0;
  for (; i + 3 <= length; i += 3) {
    const unsigned b0 = in[i], b1 = in[i + 1], b2 = in[i + 2];
    out += alphabet[b0 >> 2];
    out += alphabet[((b0 & 0x03) << 4) | (b1 >> 4)];
    out += alphabet[((b1 & 0x0F) << 2) | (b2 >> 6)];
    out += alphabet[b2 & 0x3F];
    written += 4;
    if (lineBreaks && written % kBase64LineLength == 0) out += kBase64LineBreak;
  }
  const std::size_t rest = length - i;
  if (rest == 1) {
    const unsigned b0 = in[i];
    out += alphabet[b0 >> 2];
    out += alphabet[(b0 & 0x03) << 4];
    written += 2;
  } else if (rest == 2) {
    const unsigned b0 = in[i], b1 = in[i + 1];
    out += alphabet[b0 >> 2];
    out += alphabet[((b0 & 0x03) << 4) | (b1 >> 4)];
    out += alphabet[(b1 & 0x0F) << 2];
    written += 3;
  }
  for (std::size_t pad = (4 - written % 4) % 4; pad > 0; --pad) out += encoding.outputPadding();
  return out;
}

std::string encodeBase64(const void* bytes, std::size_t length, bool lineBreaks) {
  return encode(Base64Encoding::instance(), bytes, length, lineBreaks);
}

std::optional<std::vector<unsigned char>> decode(const Encoding& encoding, std::string_view text) {
  const unsigned char* reverse = encoding.reverseTable();
  const std::string_view padding = encoding.paddingCharacter();
  const std::string_view outputPadding = encoding.outputPadding();

  std::vector<unsigned char> out;
  out.reserve(text.size() / 4 * 3 + 3);
  unsigned accumulator = 0;
  std::size_t dataChars = 0;
  std::size_t paddingCount = 0;
  unsigned lastValue = 0;

  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    const std::string_view rest = text.substr(i);
    if (rest.starts_with(outputPadding) || rest.starts_with(padding)) {
      ++paddingCount;
      i += rest.starts_with(outputPadding) ? outputPadding.size() : padding.size();
      continue;
    }
    const unsigned char value = reverse[static_cast<unsigned char>(c)];
    if (value == kNotInAlphabet || paddingCount > 0) return std::nullopt;
    accumulator = (accumulator << 6) | value;
    lastValue = value;
    if (++dataChars % 4 == 0) {
      out.push_back(static_cast<unsigned char>(accumulator >> 16));
      out.push_back(static_cast<unsigned char>(accumulator >> 8));
      out.push_back(static_cast<unsigned char>(accumulator));
      accumulator = 0;
    }
    ++i;
  }

  const std::size_t tail = dataChars % 4;
  if (tail == 1 || paddingCount > 2 || (dataChars + paddingCount) % 4 != 0) return std::nullopt;
  if (tail == 2) {
    if (lastValue & 0x0F) return std::nullopt;
    out.push_back(static_cast<unsigned char>(accumulator >> 4));
  } else if (tail == 3) {
    if (lastValue & 0x03) return std::nullopt;
    out.push_back(static_cast<unsigned char>(accumulator >> 10));
    out.push_back(static_cast<unsigned char>(accumulator >> 2));
  }
  return out;
}

}  // namespace ondra
