#include "core/encoding.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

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

namespace {

// Two output characters for each 12 bits of input, as the two bytes they take in memory, so that
// a three-byte group takes two lookups and is written as one four-byte word.
using PairTable = std::array<std::uint16_t, 4096>;
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

constexpr PairTable makePairTable(const char* alphabet) {
  PairTable table{};
  for (unsigned i = 0; i < 4096; ++i) {
    const auto first = static_cast<unsigned char>(alphabet[i >> 6]);
    const auto second = static_cast<unsigned char>(alphabet[i & 0x3F]);
    table[i] = static_cast<std::uint16_t>(kLittleEndian ? first | second << 8 : first << 8 | second);
  }
  return table;
}

constexpr PairTable kStandardPairs = makePairTable(kStandardAlphabet);
constexpr PairTable kUrlSafePairs = makePairTable(kUrlSafeAlphabet);

// Three-byte groups from `in` as four characters each.
inline char* encodeGroups(const PairTable& pairs, const unsigned char* in, std::size_t groups, char* w) {
  for (std::size_t g = 0; g < groups; ++g, in += 3, w += 4) {
    const unsigned v = static_cast<unsigned>(in[0]) << 16 | static_cast<unsigned>(in[1]) << 8 | in[2];
    const std::uint32_t high = pairs[v >> 12], low = pairs[v & 0xFFF];
    const std::uint32_t word = kLittleEndian ? high | low << 16 : high << 16 | low;
    std::memcpy(w, &word, sizeof word);
  }
  return w;
}

}  // namespace

std::string encode(const Encoding& encoding, const void* bytes, std::size_t length, bool lineBreaks) {
  std::string out;
  if (bytes == nullptr || length == 0) return out;
  const auto* in = static_cast<const unsigned char*>(bytes);
  const char* alphabet = encoding.alphabet();
  // The two alphabets of this module have their tables built in; another is tabled here.
  std::unique_ptr<PairTable> ownPairs;
  const PairTable* pairs = &kStandardPairs;
  if (alphabet == kUrlSafeAlphabet) {
    pairs = &kUrlSafePairs;
  } else if (alphabet != kStandardAlphabet) {
    ownPairs = std::make_unique<PairTable>(makePairTable(alphabet));
    pairs = ownPairs.get();
  }
  const char* padding = encoding.outputPadding();
  const std::size_t paddingLength = std::strlen(padding);
  const std::size_t lineBreakLength = std::strlen(kBase64LineBreak);
  const std::size_t groups = length / 3;
  const std::size_t rest = length % 3;
  const std::size_t groupsPerLine = kBase64LineLength / 4;
  const std::size_t breaks = lineBreaks ? groups / groupsPerLine : 0;
  // Sized once: the data, the line breaks and the padding.
  out.resize(groups * 4 + (rest ? 4 - (3 - rest) + (3 - rest) * paddingLength : 0) + breaks * lineBreakLength);
  char* w = out.data();

  // Whole lines first, each followed by its break; then the groups of an unfinished line.
  for (std::size_t line = 0; line < breaks; ++line) {
    w = encodeGroups(*pairs, in, groupsPerLine, w);
    in += groupsPerLine * 3;
    std::memcpy(w, kBase64LineBreak, lineBreakLength);
    w += lineBreakLength;
  }
  const std::size_t left = groups - breaks * groupsPerLine;
  w = encodeGroups(*pairs, in, left, w);
  in += left * 3;
  if (rest) {
    const unsigned b0 = in[0], b1 = rest == 2 ? in[1] : 0;
    *w++ = alphabet[b0 >> 2];
    *w++ = alphabet[((b0 & 0x03) << 4) | (b1 >> 4)];
    if (rest == 2) *w++ = alphabet[(b1 & 0x0F) << 2];
    for (std::size_t pad = 3 - rest; pad > 0; --pad) {
      std::memcpy(w, padding, paddingLength);
      w += paddingLength;
    }
  }
  return out;
}

std::string encodeBase64(const void* bytes, std::size_t length, bool lineBreaks) {
  return encode(Base64Encoding::instance(), bytes, length, lineBreaks);
}

namespace {

// The decoder's table: like the reverse table, but "=" is outside the alphabet, so that four
// characters are checked at once.
constexpr std::array<unsigned char, 256> makeDecodeTable(const char* alphabet) {
  auto table = makeReverseTable(alphabet);
  table[static_cast<unsigned char>('=')] = kNotInAlphabet;
  return table;
}

constexpr auto kStandardDecode = makeDecodeTable(kStandardAlphabet);
constexpr auto kUrlSafeDecode = makeDecodeTable(kUrlSafeAlphabet);

// A character's six bits at each of the four places of a group, already where its bytes go in
// memory, so that a group is four lookups ORed and one four-byte store (the fourth byte is
// written over by the next group or left past the end). Outside the alphabet sets bit 24 and up.
struct GroupTables {
  std::array<std::array<std::uint32_t, 256>, 4> place;
};
constexpr std::uint32_t kOutside = 0xFF000000u;

// The group's 24 bits, first byte highest, in the order its three bytes take in memory.
constexpr std::uint32_t inMemoryOrder(std::uint32_t bits) {
  if constexpr (std::endian::native == std::endian::little) {
    return (bits >> 16 & 0xFF) | (bits & 0xFF00) | (bits & 0xFF) << 16;
  } else {
    return bits << 8;
  }
}

constexpr GroupTables makeGroupTables(const std::array<unsigned char, 256>& decode) {
  GroupTables tables{};
  for (unsigned place = 0; place < 4; ++place) {
    for (unsigned c = 0; c < 256; ++c) {
      const unsigned value = decode[c];
      tables.place[place][c] = value >= 64 ? kOutside : inMemoryOrder(value << (18 - 6 * place));
    }
  }
  return tables;
}

constexpr GroupTables kStandardGroups = makeGroupTables(kStandardDecode);
constexpr GroupTables kUrlSafeGroups = makeGroupTables(kUrlSafeDecode);

}  // namespace

std::optional<std::size_t> decodeInto(const Encoding& encoding, std::string_view text, unsigned char* out,
                                      DecodeRules rules) {
  std::array<unsigned char, 256> ownTable{};
  std::unique_ptr<GroupTables> ownGroups;
  const unsigned char* table = nullptr;
  const GroupTables* groups = nullptr;
  if (encoding.reverseTable() == kStandardReverse.data()) {
    table = kStandardDecode.data();
    groups = &kStandardGroups;
  } else if (encoding.reverseTable() == kUrlSafeReverse.data()) {
    table = kUrlSafeDecode.data();
    groups = &kUrlSafeGroups;
  } else {
    std::memcpy(ownTable.data(), encoding.reverseTable(), ownTable.size());
    ownTable[static_cast<unsigned char>('=')] = kNotInAlphabet;
    table = ownTable.data();
    ownGroups = std::make_unique<GroupTables>(makeGroupTables(ownTable));
    groups = ownGroups.get();
  }
  const auto& place = groups->place;
  const std::string_view padding = encoding.paddingCharacter();
  const std::string_view outputPadding = encoding.outputPadding();

  const char* p = text.data();
  const char* const end = p + text.size();
  unsigned char* w = out;
  unsigned accumulator = 0;
  std::size_t dataChars = 0;
  std::size_t paddingCount = 0;
  unsigned lastValue = 0;
  auto startsWith = [&](std::string_view what) {
    return !what.empty() && static_cast<std::size_t>(end - p) >= what.size() &&
           std::memcmp(p, what.data(), what.size()) == 0;
  };

  while (p < end) {
    // Whole groups of alphabet characters, the common case, four at a time.
    if (dataChars % 4 == 0 && paddingCount == 0) {
      // The output has room for text.size() / 4 * 3 + 3 bytes, so the fourth byte of a store
      // always fits; written in place, it lands on a character of the group just read.
      const char* const start = p;
      while (end - p >= 4) {
        const std::uint32_t v = place[0][static_cast<unsigned char>(p[0])] |
                                place[1][static_cast<unsigned char>(p[1])] |
                                place[2][static_cast<unsigned char>(p[2])] | place[3][static_cast<unsigned char>(p[3])];
        if (v & kOutside) break;
        std::memcpy(w, &v, sizeof v);
        w += 3;
        p += 4;
      }
      dataChars += static_cast<std::size_t>(p - start);
      if (p == end) break;
    }
    const char c = *p;
    if (c == '\r' || c == '\n') {
      ++p;
      continue;
    }
    if (startsWith(outputPadding) || startsWith(padding)) {
      ++paddingCount;
      p += startsWith(outputPadding) ? outputPadding.size() : padding.size();
      continue;
    }
    const unsigned value = table[static_cast<unsigned char>(c)];
    if (value >= 64 || paddingCount > 0) return std::nullopt;
    accumulator = (accumulator << 6) | value;
    lastValue = value;
    if (++dataChars % 4 == 0) {
      w[0] = static_cast<unsigned char>(accumulator >> 16);
      w[1] = static_cast<unsigned char>(accumulator >> 8);
      w[2] = static_cast<unsigned char>(accumulator);
      w += 3;
      accumulator = 0;
    }
    ++p;
  }

  const std::size_t tail = dataChars % 4;
  if (tail == 1 || paddingCount > 2) return std::nullopt;
  if (!rules.paddingOptional && (dataChars + paddingCount) % 4 != 0) return std::nullopt;
  if (rules.paddingOptional && paddingCount > 0 && (dataChars + paddingCount) % 4 != 0) return std::nullopt;
  if (tail == 2) {
    if ((lastValue & 0x0F) && !rules.unusedBitsIgnored) return std::nullopt;
    *w++ = static_cast<unsigned char>(accumulator >> 4);
  } else if (tail == 3) {
    if ((lastValue & 0x03) && !rules.unusedBitsIgnored) return std::nullopt;
    *w++ = static_cast<unsigned char>(accumulator >> 10);
    *w++ = static_cast<unsigned char>(accumulator >> 2);
  }
  return static_cast<std::size_t>(w - out);
}

std::optional<std::vector<unsigned char>> decode(const Encoding& encoding, std::string_view text) {
  std::vector<unsigned char> out(text.size() / 4 * 3 + 3);
  const auto written = decodeInto(encoding, text, out.data());
  if (!written) return std::nullopt;
  out.resize(*written);
  return out;
}

}  // namespace ondra
