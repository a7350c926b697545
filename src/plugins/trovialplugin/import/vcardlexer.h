// A small vCard lexer in plain procedural style over one state record. It takes card text, joins
// folded lines (a line break and the one space or tab after it vanish), splits each line into
// property name, parameters and value, decodes QUOTED-PRINTABLE and BASE64 values, and reports
// through two callbacks. Plain value bytes are taken in runs up to the next line end.
#pragma once

#include <cstddef>

// One parameter as reported: a parameter written without "=" has a null value. The array given
// to the property callback ends with a pair of nulls.
struct VCardParam {
  const char* name;
  const char* value;
};

typedef void (*VCardPropertyCallback)(void* userData, const char* name, const VCardParam* params);
// Called with the decoded value bytes when there are any, then once with null and 0 to end the
// value. A value that cannot be decoded (BASE64) ends with null and -1 instead: only that
// property is lost.
typedef void (*VCardValueCallback)(void* userData, const char* bytes, int length);

enum VCardLexerState {
  VCARD_STATE_NAME = 0,
  VCARD_STATE_PARAM_START = 1,
  VCARD_STATE_PARAM_NAME = 2,
  VCARD_STATE_PARAM_VALUE_START = 3,
  VCARD_STATE_PARAM_VALUE = 4,
  VCARD_STATE_VALUE = 5,
};

enum VCardEncoding {
  VCARD_ENCODING_NONE = 0,
  VCARD_ENCODING_QUOTED_PRINTABLE = 1,
  VCARD_ENCODING_BASE64 = 2,
  VCARD_ENCODING_8BIT = 3,
};

// Where a parameter's name and value start in the buffer; value 0 means none (a value never
// starts at 0, the property name comes first).
struct VCardParamPosition {
  int name;
  int value;
};

struct VCardLexer {
  int lineStart;  // a line feed was seen and is held back
  int folding;    // the current line began with whitespace
  char* buffer;
  int capacity;
  int length;
  int state;
  int valueStart;  // leading whitespace of the value is still skipped
  VCardParamPosition* params;
  int paramCount;
  int paramCapacity;
  int escape;
  int quoted;  // inside a quoted parameter value, where ":" and ";" are text
  int encoding;
  int softEscape;
  unsigned char pending[4];
  int pendingCount;
  void* userData;
  VCardPropertyCallback propertyCallback;
  VCardValueCallback valueCallback;
  // The pointer form of the parameters, made when the property is reported.
  VCardParam* paramTexts;
  int paramTextCapacity;
};

VCardLexer* vcardLexerCreate();
void vcardLexerFree(VCardLexer* lexer);
void vcardLexerSetValueCallback(VCardLexer* lexer, VCardValueCallback callback);
void vcardLexerSetPropertyCallback(VCardLexer* lexer, VCardPropertyCallback callback);
void vcardLexerSetUserData(VCardLexer* lexer, void* userData);

// Feeds bytes through the line unfolding into the state machine; 0 as soon as it reports an
// error, else 1. With final set, the end of input is processed after the bytes.
int vcardLexerFeed(VCardLexer* lexer, const char* bytes, std::size_t length, int final);
// The state machine for one byte: 1 to go on, 0 on error.
int vcardLexerChar(VCardLexer* lexer, unsigned char c);
void vcardLexerReset(VCardLexer* lexer);
int vcardLexerPutChar(VCardLexer* lexer, char c);
// Room for `more` bytes after the current ones; 0 when memory ran out.
int vcardLexerReserve(VCardLexer* lexer, std::size_t more);
int vcardLexerAddParam(VCardLexer* lexer, int position);
int vcardLexerEmitProperty(VCardLexer* lexer);

// The standard Base64 alphabet; 255 for anything else, "=" included.
unsigned char base64Value(unsigned char c);
