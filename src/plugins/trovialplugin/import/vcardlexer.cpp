/*
 * Turns vCard text, fed in chunks of any size, into property and value callbacks. vcardLexerFeed
 * joins folded lines and passes bytes to the state machine in vcardLexerChar, which collects a
 * property's name and parameters in one buffer, reports them through vcardLexerEmitProperty and
 * then reuses that buffer for the value. The encoding found among the parameters decides how the
 * value is decoded before endValue reports it and resets the record for the next property.
 * Callbacks and user data are set before feeding, and the last feed must pass final, or a value
 * still open is not reported.
 */
#include "import/vcardlexer.h"

#include <strings.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/encoding.h"

namespace {

constexpr int kBufferStep = 128;  // the first allocation; later ones double
// A buffer that grew past this is released at the next line so one long value keeps no memory.
constexpr int kBufferKeep = 1024;

// A fixed set of bytes, so the answer does not depend on the locale as that of isspace does.
int isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int hexDigit(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The pair as a hexadecimal number, as far as its characters are hexadecimal digits.
unsigned char hexPair(const unsigned char* pair) {
  // Stops at the first character that is no digit: "C3" gives 12 * 16 + 3 = 195, "4G" gives 4 and
  // "G4" gives 0.
  int value = 0;
  for (int i = 0; i < 2; ++i) {
    int digit = hexDigit(pair[i]);
    if (digit < 0) break;
    value = value * 16 + digit;
  }
  return static_cast<unsigned char>(value);
}

// Stores one value byte according to the encoding. A byte that is only held or skipped also
// answers 1; 0 means the buffer could not grow.
int valueByte(VCardLexer* lexer, unsigned char c) {
  switch (lexer->encoding) {
    case VCARD_ENCODING_QUOTED_PRINTABLE:
      // The two characters after "=" are gathered in the record, so a pair may be split between
      // two feeds: "=41" stores the single byte 4 * 16 + 1 = 65, "A".
      if (lexer->softEscape) {
        lexer->pending[lexer->pendingCount++] = c;
        if (lexer->pendingCount < 2) return 1;
        lexer->softEscape = 0;
        lexer->pendingCount = 0;
        return vcardLexerPutChar(lexer, static_cast<char>(hexPair(lexer->pending)));
      }
      if (c == '=') {
        lexer->softEscape = 1;
        // Needed although a full pair clears the count too: a fold after "=4" drops softEscape but
        // leaves the count at 1, and the next pair would then start with the old digit.
        lexer->pendingCount = 0;
        return 1;
      }
      return vcardLexerPutChar(lexer, static_cast<char>(c));
    case VCARD_ENCODING_BASE64:
      // Collected as written and decoded when the value ends.
      if (isSpace(c)) return 1;
      return vcardLexerPutChar(lexer, static_cast<char>(c));
    default:
      return vcardLexerPutChar(lexer, static_cast<char>(c));
  }
}

// The value ended (a line feed in the value, or the end of input).
int endValue(VCardLexer* lexer) {
  if (lexer->valueCallback) {
    int length = lexer->length;
    // Decoding writes over the text it reads, in the same buffer. An empty value skips it and ends
    // normally.
    if (lexer->encoding == VCARD_ENCODING_BASE64 && length > 0) {
      // An unpadded last group is read as complete; a remainder of one character cannot be.
      const auto decoded = ondra::decodeInto(
          ondra::Base64Encoding::instance(), std::string_view(lexer->buffer, static_cast<std::size_t>(length)),
          reinterpret_cast<unsigned char*>(lexer->buffer), ondra::DecodeRules{true, true});
      length = decoded ? static_cast<int>(*decoded) : -1;
    }
    // "FN:Ann" gives ("Ann", 3) and then (null, 0); an empty value gives only the closing call,
    // and a failed decoding only (null, -1).
    if (length > 0) lexer->valueCallback(lexer->userData, lexer->buffer, length);
    lexer->valueCallback(lexer->userData, nullptr, length < 0 ? -1 : 0);
  }
  vcardLexerReset(lexer);
  // A failed decoding also answers 1, so the lexer goes on with the next property.
  return 1;
}

// -1 means the text names no encoding handled here, and the caller then keeps the one it has. Null
// comes from an ENCODING parameter written without a value.
int takeEncoding(const char* text) {
  if (!text) return -1;
  if (strcasecmp(text, "QUOTED-PRINTABLE") == 0) return VCARD_ENCODING_QUOTED_PRINTABLE;
  if (strcasecmp(text, "BASE64") == 0) return VCARD_ENCODING_BASE64;
  if (strcasecmp(text, "8BIT") == 0) return VCARD_ENCODING_8BIT;
  return -1;
}

}  // namespace

unsigned char base64Value(unsigned char c) {
  // The table is indexed by the whole byte; "=" is answered separately, whatever its entry holds.
  const unsigned char value = ondra::Base64Encoding::instance().reverseTable()[c];
  return c == '=' ? 255 : value;
}

VCardLexer* vcardLexerCreate() {
  auto* lexer = static_cast<VCardLexer*>(std::calloc(1, sizeof(VCardLexer)));
  if (!lexer) return nullptr;
  // Input starts as if a line feed were held back, so blank lines at the top are skipped like
  // those further down. The line feed then delivered before the first real byte only resets an
  // empty name.
  lexer->lineStart = 1;
  vcardLexerReset(lexer);
  return lexer;
}

// Frees the record and its three arrays, but not the user data, which stays with the caller.
void vcardLexerFree(VCardLexer* lexer) {
  if (!lexer) return;
  std::free(lexer->buffer);
  std::free(lexer->params);
  std::free(lexer->paramTexts);
  std::free(lexer);
}

// Without a value callback the value bytes are dropped as they arrive, and the end of the value
// only resets the record.
void vcardLexerSetValueCallback(VCardLexer* lexer, VCardValueCallback callback) { lexer->valueCallback = callback; }
void vcardLexerSetPropertyCallback(VCardLexer* lexer, VCardPropertyCallback callback) {
  lexer->propertyCallback = callback;
}
void vcardLexerSetUserData(VCardLexer* lexer, void* userData) { lexer->userData = userData; }

// Prepares for the next property. The parameter arrays are kept for reuse, and lineStart and
// folding are left alone because they belong to the line unfolding in vcardLexerFeed.
void vcardLexerReset(VCardLexer* lexer) {
  lexer->state = VCARD_STATE_NAME;
  lexer->length = 0;
  if (lexer->capacity > kBufferKeep) {
    std::free(lexer->buffer);
    lexer->buffer = nullptr;
    lexer->capacity = 0;
  }
  lexer->valueStart = 1;
  lexer->paramCount = 0;
  lexer->escape = 0;
  lexer->quoted = 0;
  lexer->encoding = VCARD_ENCODING_NONE;
  lexer->softEscape = 0;
  std::memset(lexer->pending, 0, sizeof(lexer->pending));
  lexer->pendingCount = 0;
}

int vcardLexerReserve(VCardLexer* lexer, std::size_t more) {
  if (static_cast<std::size_t>(lexer->capacity - lexer->length) >= more) return 1;
  // Checked before the cast and the sum below, so that needed fits an int.
  if (more > static_cast<std::size_t>(INT_MAX - lexer->length)) {
    // The text collected so far is given up, so the caller has to stop on 0.
    lexer->length = 0;
    return 0;
  }
  // Doubling keeps a long value (a photo) linear to collect.
  const int needed = lexer->length + static_cast<int>(more);
  // With capacity 128, length 120 and 200 more bytes, 320 are needed and the capacity goes 128,
  // 256, 512.
  int wanted = lexer->capacity > 0 ? lexer->capacity : kBufferStep;
  while (wanted < needed) wanted = wanted <= INT_MAX / 2 ? wanted * 2 : INT_MAX;
  // Kept apart from lexer->buffer, because after a failed realloc the old block is still owned and
  // has to be freed later.
  void* grown = std::realloc(lexer->buffer, static_cast<std::size_t>(wanted));
  if (!grown) {
    lexer->length = 0;
    return 0;
  }
  lexer->buffer = static_cast<char*>(grown);
  lexer->capacity = wanted;
  return 1;
}

int vcardLexerPutChar(VCardLexer* lexer, char c) {
  if (lexer->length >= lexer->capacity && !vcardLexerReserve(lexer, 1)) return 0;
  lexer->buffer[lexer->length++] = c;
  return 1;
}

int vcardLexerAddParam(VCardLexer* lexer, int position) {
  if (lexer->paramCount >= lexer->paramCapacity) {
    int wanted = lexer->paramCapacity ? lexer->paramCapacity * 2 : 8;
    void* grown = wanted > 0
                      ? std::realloc(lexer->params, sizeof(VCardParamPosition) * static_cast<std::size_t>(wanted))
                      : nullptr;
    if (!grown) return 0;
    lexer->params = static_cast<VCardParamPosition*>(grown);
    lexer->paramCapacity = wanted;
  }
  // An offset, not a pointer, as the buffer may move while the rest of the line is collected.
  // Value 0 stands until "=" is followed by a value position.
  lexer->params[lexer->paramCount++] = VCardParamPosition{position, 0};
  return 1;
}

int vcardLexerEmitProperty(VCardLexer* lexer) {
  if (!lexer->propertyCallback) {
    lexer->state = VCARD_STATE_VALUE;
    lexer->length = 0;
    return 1;
  }
  // Ends whichever text came last: the property name, a parameter name or a parameter value.
  if (!vcardLexerPutChar(lexer, '\0')) return 0;
  // One more than the parameters, for the closing pair of nulls.
  const int wanted = lexer->paramCount + 1;
  if (wanted > lexer->paramTextCapacity) {
    void* grown = std::realloc(lexer->paramTexts, sizeof(VCardParam) * static_cast<std::size_t>(wanted));
    if (!grown) return 0;
    lexer->paramTexts = static_cast<VCardParam*>(grown);
    lexer->paramTextCapacity = wanted;
  }
  // No more text is added before the callback, so offsets can become pointers. "TEL;TYPE=HOME:"
  // lies in the buffer as TEL, TYPE and HOME, each ended by a zero byte, with the name at 4 and
  // the value at 9.
  for (int i = 0; i < lexer->paramCount; ++i) {
    const VCardParamPosition& at = lexer->params[i];
    VCardParam& param = lexer->paramTexts[i];
    param.name = lexer->buffer + at.name;
    param.value = at.value ? lexer->buffer + at.value : nullptr;
    // Both a bare QUOTED-PRINTABLE and ENCODING=BASE64 select the decoding; the last one wins.
    int encoding = takeEncoding(strcasecmp(param.name, "ENCODING") == 0 ? param.value : param.name);
    if (encoding >= 0) lexer->encoding = encoding;
  }
  lexer->paramTexts[lexer->paramCount] = VCardParam{nullptr, nullptr};
  lexer->propertyCallback(lexer->userData, lexer->buffer, lexer->paramTexts);
  lexer->state = VCARD_STATE_VALUE;
  // The value overwrites the name and parameters from here on, so a property callback has to copy
  // what it wants to keep.
  lexer->length = 0;
  return 1;
}

// Folds are already removed by vcardLexerFeed, so a line feed arriving here is a real line end.
int vcardLexerChar(VCardLexer* lexer, unsigned char c) {
  switch (lexer->state) {
    case VCARD_STATE_NAME:
      if (c == '\n') {
        vcardLexerReset(lexer);  // a line without ":" makes nothing
        return 1;
      }
      if (c == '\r') return 1;
      if (c == ':') return vcardLexerEmitProperty(lexer);
      if (c == ';') {
        if (!vcardLexerPutChar(lexer, '\0')) return 0;
        lexer->state = VCARD_STATE_PARAM_START;
        return 1;
      }
      if (isSpace(c)) return 1;
      return vcardLexerPutChar(lexer, static_cast<char>(c));

    case VCARD_STATE_PARAM_START:
      // A ";" with no parameter before the ":", as in "TEL;:", is an error and stops the feed.
      if (c == ':') {
        vcardLexerReset(lexer);
        return 0;
      }
      if (isSpace(c)) return 1;
      // Taken before the first character is stored, so the current length is where the name will
      // start.
      if (!vcardLexerAddParam(lexer, lexer->length)) return 0;
      lexer->state = VCARD_STATE_PARAM_NAME;
      return vcardLexerPutChar(lexer, static_cast<char>(c));

    case VCARD_STATE_PARAM_NAME:
      if (c == ':') return vcardLexerEmitProperty(lexer);
      if (c == ';' || c == '=') {
        if (!vcardLexerPutChar(lexer, '\0')) return 0;
        lexer->state = c == ';' ? VCARD_STATE_PARAM_START : VCARD_STATE_PARAM_VALUE_START;
        return 1;
      }
      if (isSpace(c)) return 1;
      return vcardLexerPutChar(lexer, static_cast<char>(c));

    case VCARD_STATE_PARAM_VALUE_START:
      if (isSpace(c)) return 1;
      // An empty value ("X-LABEL=:") is allowed: it is empty text, not a missing value.
      lexer->params[lexer->paramCount - 1].value = lexer->length;
      if (c == ':') return vcardLexerEmitProperty(lexer);
      if (c == ';') {
        // This zero byte alone is the empty value that the position set above points to.
        if (!vcardLexerPutChar(lexer, '\0')) return 0;
        lexer->state = VCARD_STATE_PARAM_START;
        return 1;
      }
      lexer->state = VCARD_STATE_PARAM_VALUE;
      // A quote opens quoting only as the first character of the value; later on, outside quotes,
      // it is stored as text.
      if (c == '"') {
        lexer->quoted = 1;
        return 1;
      }
      return vcardLexerPutChar(lexer, static_cast<char>(c));

    case VCARD_STATE_PARAM_VALUE:
      if (lexer->quoted) {
        // Quotes are not part of the value; a line end closes a quote left open.
        if (c == '"' || c == '\n') {
          lexer->quoted = 0;
          return 1;
        }
        if (c == '\r') return 1;
        return vcardLexerPutChar(lexer, static_cast<char>(c));
      }
      if (c == ':') return vcardLexerEmitProperty(lexer);
      if (c == ';') {
        // After a held backslash the ";" is text and the value goes on: "a\;b" becomes "a;b".
        if (lexer->escape) {
          lexer->escape = 0;
          return vcardLexerPutChar(lexer, ';');
        }
        if (!vcardLexerPutChar(lexer, '\0')) return 0;
        lexer->state = VCARD_STATE_PARAM_START;
        return 1;
      }
      if (isSpace(c)) return 1;  // whitespace inside parameter values is dropped
      if (c == '\\') {
        // The first backslash is held and not stored; a second one stores a single backslash.
        if (!lexer->escape) {
          lexer->escape = 1;
          return 1;
        }
        lexer->escape = 0;
        return vcardLexerPutChar(lexer, '\\');
      }
      return vcardLexerPutChar(lexer, static_cast<char>(c));

    case VCARD_STATE_VALUE:
      if (c == '\n') return endValue(lexer);
      if (c == '\r') return 1;
      if (lexer->valueStart && isSpace(c)) return 1;
      // Also opens the way to the run copying in vcardLexerFeed, which waits until leading
      // whitespace is over.
      lexer->valueStart = 0;
      if (!lexer->valueCallback) return 1;
      return valueByte(lexer, c);
  }
  return 0;
}

int vcardLexerFeed(VCardLexer* lexer, const char* bytes, std::size_t length, int final) {
  for (std::size_t i = 0; i < length; ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    // A line feed is held back until the next line's first byte shows whether that line continues
    // this one. The state is in the record, so this works across feeds.
    if (lexer->lineStart) {
      if (c == '\n') {
        // An empty line vanishes. Whitespace before its line feed (the CR of a CR LF file) does
        // not make the next line a continuation.
        lexer->folding = 0;
        continue;
      }
      // Only one whitespace character is taken: "ab", a line feed and "  cd" give "ab cd", the
      // second space being text.
      if (!lexer->folding && isSpace(c)) {
        lexer->folding = 1;
        continue;
      }
      lexer->lineStart = 0;
      if (lexer->folding) {
        // The line continues: the break and the one white-space character vanish.
        if (lexer->encoding == VCARD_ENCODING_QUOTED_PRINTABLE) lexer->softEscape = 0;
      } else if (!vcardLexerChar(lexer, '\n')) {
        // The held line feed goes in before the new line's first byte, so the previous value is
        // reported before the next name begins.
        return 0;
      }
    }
    if (lexer->state == VCARD_STATE_VALUE && !lexer->valueStart && lexer->valueCallback &&
        (lexer->encoding == VCARD_ENCODING_NONE || lexer->encoding == VCARD_ENCODING_8BIT)) {
      // A run of plain value bytes up to the next line end, taken at once.
      std::size_t stop = i;
      while (stop < length && bytes[stop] != '\n' && bytes[stop] != '\r') ++stop;
      if (stop > i) {
        if (!vcardLexerReserve(lexer, stop - i)) return 0;
        std::memcpy(lexer->buffer + lexer->length, bytes + i, stop - i);
        lexer->length += static_cast<int>(stop - i);
        // The loop's own increment then lands on the line end, or on the end of the chunk.
        i = stop - 1;
        continue;
      }
    }
    if (c == '\n') {
      lexer->lineStart = 1;
      lexer->folding = 0;
      continue;
    }
    if (!vcardLexerChar(lexer, c)) return 0;
  }
  // No later line comes to push the last line feed through, so an open value is ended here, while
  // a name without ":" is dropped.
  if (final) {
    if (lexer->state == VCARD_STATE_NAME) {
      vcardLexerReset(lexer);
    } else if (lexer->state == VCARD_STATE_VALUE) {
      return endValue(lexer);
    }
  }
  return 1;
}
