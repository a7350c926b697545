#include "import/vcardlexer.h"

#include <strings.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kBufferStep = 128;
// A buffer that grew past this is released at the next line so one long value keeps no memory.
constexpr int kBufferKeep = 1024;

int isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int hexDigit(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The pair as a hexadecimal number, as far as its characters are hexadecimal digits.
unsigned char hexPair(const unsigned char* pair) {
  int value = 0;
  for (int i = 0; i < 2; ++i) {
    int digit = hexDigit(pair[i]);
    if (digit < 0) break;
    value = value * 16 + digit;
  }
  return static_cast<unsigned char>(value);
}

int decodeBase64Group(VCardLexer* lexer) {
  const unsigned char* group = lexer->pending;
  unsigned char a = base64Value(group[0]);
  unsigned char b = base64Value(group[1]);
  lexer->pendingCount = 0;
  if (a == 255 || b == 255) return 0;
  if (!vcardLexerPutChar(lexer, static_cast<char>(a << 2 | b >> 4))) return 0;
  if (group[2] == '=') return 1;
  unsigned char c = base64Value(group[2]);
  if (c == 255) return 0;
  if (!vcardLexerPutChar(lexer, static_cast<char>(b << 4 | c >> 2))) return 0;
  if (group[3] == '=') return 1;
  unsigned char d = base64Value(group[3]);
  if (d == 255) return 0;
  return vcardLexerPutChar(lexer, static_cast<char>(c << 6 | d));
}

int valueByte(VCardLexer* lexer, unsigned char c) {
  switch (lexer->encoding) {
    case VCARD_ENCODING_QUOTED_PRINTABLE:
      if (lexer->softEscape) {
        lexer->pending[lexer->pendingCount++] = c;
        if (lexer->pendingCount < 2) return 1;
        lexer->softEscape = 0;
        lexer->pendingCount = 0;
        return vcardLexerPutChar(lexer, static_cast<char>(hexPair(lexer->pending)));
      }
      if (c == '=') {
        lexer->softEscape = 1;
        lexer->pendingCount = 0;
        return 1;
      }
      return vcardLexerPutChar(lexer, static_cast<char>(c));
    case VCARD_ENCODING_BASE64:
      if (isSpace(c)) return 1;
      lexer->pending[lexer->pendingCount++] = c;
      return lexer->pendingCount < 4 ? 1 : decodeBase64Group(lexer);
    default:
      return vcardLexerPutChar(lexer, static_cast<char>(c));
  }
}

// The value ended (a line feed in the value, or the end of input).
int endValue(VCardLexer* lexer) {
  int ok = 1;
  if (lexer->valueCallback) {
    // An unpadded last group is completed with "="; a remainder of one character cannot be.
    while (ok && lexer->encoding == VCARD_ENCODING_BASE64 && lexer->pendingCount > 0) ok = valueByte(lexer, '=');
    if (ok) {
      if (lexer->length > 0) lexer->valueCallback(lexer->userData, lexer->buffer, lexer->length);
      lexer->valueCallback(lexer->userData, nullptr, 0);
    }
  }
  vcardLexerReset(lexer);
  return ok;
}

int takeEncoding(const char* text) {
  if (!text) return -1;
  if (strcasecmp(text, "QUOTED-PRINTABLE") == 0) return VCARD_ENCODING_QUOTED_PRINTABLE;
  if (strcasecmp(text, "BASE64") == 0) return VCARD_ENCODING_BASE64;
  if (strcasecmp(text, "8BIT") == 0) return VCARD_ENCODING_8BIT;
  return -1;
}

}  // namespace

unsigned char base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A');
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 26);
  if (c >= '0' && c <= '9') return static_cast<unsigned char>(c - '0' + 52);
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 255;
}

VCardLexer* vcardLexerCreate() {
  auto* lexer = static_cast<VCardLexer*>(std::calloc(1, sizeof(VCardLexer)));
  if (!lexer) return nullptr;
  lexer->lineStart = 1;
  vcardLexerReset(lexer);
  return lexer;
}

void vcardLexerFree(VCardLexer* lexer) {
  if (!lexer) return;
  std::free(lexer->buffer);
  std::free(lexer->params);
  std::free(lexer->paramTexts);
  std::free(lexer);
}

void vcardLexerSetValueCallback(VCardLexer* lexer, VCardValueCallback callback) { lexer->valueCallback = callback; }
void vcardLexerSetPropertyCallback(VCardLexer* lexer, VCardPropertyCallback callback) {
  lexer->propertyCallback = callback;
}
void vcardLexerSetUserData(VCardLexer* lexer, void* userData) { lexer->userData = userData; }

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
  lexer->encoding = VCARD_ENCODING_NONE;
  lexer->softEscape = 0;
  std::memset(lexer->pending, 0, sizeof(lexer->pending));
  lexer->pendingCount = 0;
}

int vcardLexerPutChar(VCardLexer* lexer, char c) {
  if (lexer->length >= lexer->capacity) {
    void* grown = lexer->length <= INT_MAX - kBufferStep
                      ? std::realloc(lexer->buffer, static_cast<std::size_t>(lexer->length) + kBufferStep)
                      : nullptr;
    if (!grown) {
      lexer->length = 0;
      return 0;
    }
    lexer->buffer = static_cast<char*>(grown);
    lexer->capacity = lexer->length + kBufferStep;
  }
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
  lexer->params[lexer->paramCount++] = VCardParamPosition{position, 0};
  return 1;
}

int vcardLexerEmitProperty(VCardLexer* lexer) {
  if (!lexer->propertyCallback) {
    lexer->state = VCARD_STATE_VALUE;
    lexer->length = 0;
    return 1;
  }
  if (!vcardLexerPutChar(lexer, '\0')) return 0;
  const int wanted = lexer->paramCount + 1;
  if (wanted > lexer->paramTextCapacity) {
    void* grown = std::realloc(lexer->paramTexts, sizeof(VCardParam) * static_cast<std::size_t>(wanted));
    if (!grown) return 0;
    lexer->paramTexts = static_cast<VCardParam*>(grown);
    lexer->paramTextCapacity = wanted;
  }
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
  lexer->length = 0;
  return 1;
}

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
      if (c == ':') {
        vcardLexerReset(lexer);
        return 0;
      }
      if (isSpace(c)) return 1;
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
      if (c == ':' || c == ';') {
        vcardLexerReset(lexer);
        return 0;
      }
      if (isSpace(c)) return 1;
      lexer->params[lexer->paramCount - 1].value = lexer->length;
      lexer->state = VCARD_STATE_PARAM_VALUE;
      return vcardLexerPutChar(lexer, static_cast<char>(c));

    case VCARD_STATE_PARAM_VALUE:
      if (c == ':') return vcardLexerEmitProperty(lexer);
      if (c == ';') {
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
      lexer->valueStart = 0;
      if (!lexer->valueCallback) return 1;
      return valueByte(lexer, c);
  }
  return 0;
}

int vcardLexerFeed(VCardLexer* lexer, const char* bytes, std::size_t length, int final) {
  for (std::size_t i = 0; i < length; ++i) {
    auto c = static_cast<unsigned char>(bytes[i]);
    if (lexer->lineStart) {
      if (c == '\n') {
        // An empty line vanishes. Whitespace before its line feed (the CR of a CR LF file) does
        // not make the next line a continuation.
        lexer->folding = 0;
        continue;
      }
      if (!lexer->folding && isSpace(c)) {
        lexer->folding = 1;
        continue;
      }
      lexer->lineStart = 0;
      if (lexer->folding) {
        if (lexer->encoding == VCARD_ENCODING_QUOTED_PRINTABLE) lexer->softEscape = 0;
        if (!vcardLexerChar(lexer, ' ')) return 0;
      } else if (!vcardLexerChar(lexer, '\n')) {
        return 0;
      }
    }
    if (c == '\n') {
      lexer->lineStart = 1;
      lexer->folding = 0;
      continue;
    }
    if (!vcardLexerChar(lexer, c)) return 0;
  }
  if (final) {
    if (lexer->state == VCARD_STATE_NAME) {
      vcardLexerReset(lexer);
    } else if (lexer->state == VCARD_STATE_VALUE) {
      return endValue(lexer);
    }
  }
  return 1;
}
