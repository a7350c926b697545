/*
 * Runs vCard text through the lexer and compares the callbacks it makes, flattened into one
 * string, with an expected string. The lexer hands its user data pointer back to both callbacks,
 * which is how the static functions reach the Trace of the running test. A table feeds complete
 * inputs in one call. The tests after it cover input split into single bytes, a lexer without
 * callbacks, the size of the value buffer after a long value, and the base64 character lookup.
 */
#include "import/vcardlexer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Writes every callback into one line of text: P(name;param=value;bare) for a property head,
// V(bytes) for value bytes, E for the end of a value and X for the end of one that could not be
// decoded.
struct Trace {
  std::string text;

  static void onProperty(void* self, const char* name, const VCardParam* params) {
    auto& text = static_cast<Trace*>(self)->text;
    text += "P(";
    text += name;
    // The parameter array has no count; an entry with a null name ends it, so a property without
    // parameters still needs that one entry.
    for (const VCardParam* p = params; p->name; ++p) {
      text += ";";
      text += p->name;
      // A null value and an empty one are different results: TEL;WORK arrives with a null value
      // and prints ";WORK", while X;A= arrives with an empty string and prints ";A=".
      if (p->value) text += std::string("=") + p->value;
    }
    text += ")";
  }
  static void onValue(void* self, const char* bytes, int length) {
    auto& text = static_cast<Trace*>(self)->text;
    // Null bytes mark the end of a value, and then only the sign of length matters: negative
    // prints X, otherwise E. With non-null bytes the explicit length keeps zero bytes, which a
    // plain C string would cut off.
    text +=
        bytes ? "V(" + std::string(bytes, static_cast<std::size_t>(length)) + ")" : std::string(length < 0 ? "X" : "E");
  }
};

struct LexerDeleter {
  void operator()(VCardLexer* lexer) const { vcardLexerFree(lexer); }
};
using LexerPtr = std::unique_ptr<VCardLexer, LexerDeleter>;

// The lexer keeps the address of trace, so the Trace has to outlive every feed. Callers declare it
// before the lexer, which makes it the later of the two to be destroyed.
LexerPtr tracingLexer(Trace& trace) {
  LexerPtr lexer(vcardLexerCreate());
  vcardLexerSetPropertyCallback(lexer.get(), Trace::onProperty);
  vcardLexerSetValueCallback(lexer.get(), Trace::onValue);
  vcardLexerSetUserData(lexer.get(), &trace);
  return lexer;
}

// The ok field is the expected return value of the feed and is separate from decoding. Bad base64
// still returns 1 and shows as X in the trace; in this table only an empty parameter such as
// "X;:1" returns 0, with no callback made.
struct LexCase {
  const char* what;
  std::string input;
  int ok;
  std::string trace;
};

// Two expected strings need care when edited. "\x04" is split from the following "b" because a hex
// escape would swallow the b as another digit. The =ZZ case passes the length 27 because its text
// holds a zero byte, where the constructor without a length would stop. Of the base64 cases,
// "SGVsb" has five characters: the fifth carries six bits, too few for a byte, so the whole value
// ends in X and even the first three decoded bytes are not delivered.
TEST(VCardLexer, StateTable) {
  const LexCase cases[] = {
      {"name and value", "FN:Ann\n", 1, "P(FN)V(Ann)E"},
      {"CR LF line ends", "FN:Ann\r\nN:B\r\n", 1, "P(FN)V(Ann)EP(N)V(B)E"},
      {"no final line end", "FN:Ann", 1, "P(FN)V(Ann)E"},
      {"empty value", "FN:\n", 1, "P(FN)E"},
      {"leading value whitespace skipped, inner kept", "FN:  A  B\n", 1, "P(FN)V(A  B)E"},
      {"whitespace in the name dropped", "F N :x\n", 1, "P(FN)V(x)E"},
      {"line without colon makes nothing", "garbage\nFN:x\n", 1, "P(FN)V(x)E"},
      {"parameter with value", "TEL;TYPE=WORK:1\n", 1, "P(TEL;TYPE=WORK)V(1)E"},
      {"bare parameter", "TEL;WORK:1\n", 1, "P(TEL;WORK)V(1)E"},
      {"bare then valued", "TEL;WORK;TYPE=FAX:1\n", 1, "P(TEL;WORK;TYPE=FAX)V(1)E"},
      {"whitespace inside a parameter value dropped", "TEL;TYPE=WORK, HOME:1\n", 1, "P(TEL;TYPE=WORK,HOME)V(1)E"},
      {"escaped semicolon in a parameter value", "X;A=b\\;c:1\n", 1, "P(X;A=b;c)V(1)E"},
      {"escaped backslash in a parameter value", "X;A=b\\\\c:1\n", 1, "P(X;A=b\\c)V(1)E"},
      {"backslash before another character is dropped", "X;A=b\\c:1\n", 1, "P(X;A=bc)V(1)E"},
      {"parameter head across a line", "X;A=b\n;C=d:1\n", 1, "P(X;A=b;C=d)V(1)E"},
      {"empty parameter", "X;:1\n", 0, ""},
      {"empty parameter after whitespace", "X; :1\n", 0, ""},
      {"empty parameter value before colon is empty text", "X;A=:1\n", 1, "P(X;A=)V(1)E"},
      {"empty parameter value before semicolon is empty text", "X;A=;B:1\n", 1, "P(X;A=;B)V(1)E"},
      {"empty parameter value after whitespace", "X;A= :1\n", 1, "P(X;A=)V(1)E"},
      {"colon in the value is text", "URL:http://x\n", 1, "P(URL)V(http://x)E"},
      {"folded with a space joins directly", "NOTE:ab\n cd\n", 1, "P(NOTE)V(abcd)E"},
      {"folded with a tab", "NOTE:ab\r\n\tcd\r\n", 1, "P(NOTE)V(abcd)E"},
      {"fold keeps further whitespace", "NOTE:ab\n  cd\n", 1, "P(NOTE)V(ab cd)E"},
      {"fold inside the name", "EMA\r\n IL:x\r\n", 1, "P(EMAIL)V(x)E"},
      {"quoted parameter value holds colon and semicolon", "X;TYPE=\"a:b;c\":v\n", 1, "P(X;TYPE=a:b;c)V(v)E"},
      {"empty quoted parameter value", "X;A=\"\":v\n", 1, "P(X;A=)V(v)E"},
      {"open quote closed by the line end", "X;A=\"a:b\n:v\n", 1, "P(X;A=a:b)V(v)E"},
      {"empty LF lines vanish", "A:1\n\n\nB:2\n", 1, "P(A)V(1)EP(B)V(2)E"},
      {"empty CR LF lines vanish", "A:1\r\n\r\nB:2\r\n", 1, "P(A)V(1)EP(B)V(2)E"},
      {"whitespace-only line vanishes", "A:1\n \nB:2\n", 1, "P(A)V(1)EP(B)V(2)E"},
      {"quoted-printable by ENCODING", "FN;ENCODING=QUOTED-PRINTABLE:J=C3=B6rg\n", 1,
       "P(FN;ENCODING=QUOTED-PRINTABLE)V(J\xC3\xB6rg)E"},
      {"quoted-printable bare, any case", "FN;quoted-printable:=41=4a\n", 1, "P(FN;quoted-printable)V(AJ)E"},
      {"quoted-printable half hex pair", "X;QUOTED-PRINTABLE:=4Zb\n", 1,
       "P(X;QUOTED-PRINTABLE)V(\x04"
       "b)E"},
      {"quoted-printable no hex digit gives a zero byte", "X;QUOTED-PRINTABLE:=ZZb\n", 1,
       std::string("P(X;QUOTED-PRINTABLE)V(\0b)E", 27)},
      {"quoted-printable = at the line end ends the value", "X;QUOTED-PRINTABLE:ab=\r\ncd:e\n", 1,
       "P(X;QUOTED-PRINTABLE)V(ab)EP(cd)V(e)E"},
      {"quoted-printable = as the last byte", "X;QUOTED-PRINTABLE:ab=", 1, "P(X;QUOTED-PRINTABLE)V(ab)E"},
      {"quoted-printable fold clears the soft escape", "X;QUOTED-PRINTABLE:ab=\n cd\n", 1,
       "P(X;QUOTED-PRINTABLE)V(abcd)E"},
      {"base64", "X;ENCODING=BASE64:SGVsbG8=\n", 1, "P(X;ENCODING=BASE64)V(Hello)E"},
      {"base64 bare", "X;BASE64:SGk=\n", 1, "P(X;BASE64)V(Hi)E"},
      {"base64 folded", "X;BASE64:SGVs\n bG8=\n", 1, "P(X;BASE64)V(Hello)E"},
      {"base64 remainder two completed", "X;BASE64:SGk\n", 1, "P(X;BASE64)V(Hi)E"},
      {"base64 remainder three completed", "X;BASE64:SGVsbG8\n", 1, "P(X;BASE64)V(Hello)E"},
      {"base64 remainder three at the end of input", "X;BASE64:SGVsbG8", 1, "P(X;BASE64)V(Hello)E"},
      {"base64 remainder one", "X;BASE64:SGVsb\nY:z\n", 1, "P(X;BASE64)XP(Y)V(z)E"},
      {"base64 invalid character", "X;BASE64:SG*s\n", 1, "P(X;BASE64)X"},
      {"base64 padding first", "X;BASE64:=AAA\n", 1, "P(X;BASE64)X"},
      {"base64 data after padding", "X;BASE64:SGk=SGk=\n", 1, "P(X;BASE64)X"},
      {"8BIT leaves bytes alone", "X;ENCODING=8BIT:=41\n", 1, "P(X;ENCODING=8BIT)V(=41)E"},
      {"later encoding parameter wins", "X;BASE64;ENCODING=QUOTED-PRINTABLE:=41\n", 1,
       "P(X;BASE64;ENCODING=QUOTED-PRINTABLE)V(A)E"},
      {"ENCODING without a value selects nothing", "X;ENCODING;A=b:=41\n", 1, "P(X;ENCODING;A=b)V(=41)E"},
      {"bytes from 128 are not whitespace", "FN:\xC2\xA0x\n", 1, "P(FN)V(\xC2\xA0x)E"},
  };
  // A fresh lexer per case keeps state from leaking from one input into the next. The final
  // argument 1 says that no more input follows, which is what completes "FN:Ann" without a line
  // end.
  for (const auto& c : cases) {
    Trace trace;
    LexerPtr lexer = tracingLexer(trace);
    EXPECT_EQ(vcardLexerFeed(lexer.get(), c.input.data(), c.input.size(), 1), c.ok) << c.what;
    EXPECT_EQ(trace.text, c.trace) << c.what;
  }
}

// Single-byte feeds put a boundary inside each CR LF pair, =C3 escape, fold and base64 group, so
// all of that state must survive between calls. The values still arrive in one piece, since the
// traces would differ if a value were split over several V entries. The second comparison with a
// literal rules out that both lexers are wrong in the same way.
TEST(VCardLexer, FeedInPiecesMatchesOneFeed) {
  const std::string input =
      "BEGIN:VCARD\r\nFN;QUOTED-PRINTABLE:=C3=A9\r\n ab\r\nPHOTO;BASE64:SGVs\r\n bG8\r\nEND:VCARD";
  Trace whole;
  LexerPtr one = tracingLexer(whole);
  ASSERT_EQ(vcardLexerFeed(one.get(), input.data(), input.size(), 1), 1);
  Trace pieces;
  LexerPtr many = tracingLexer(pieces);
  for (char c : input) ASSERT_EQ(vcardLexerFeed(many.get(), &c, 1, 0), 1);
  // The closing call carries no bytes, only the end flag. It is needed because the input stops
  // after END:VCARD without a line end, so that last value is still open.
  ASSERT_EQ(vcardLexerFeed(many.get(), nullptr, 0, 1), 1);
  EXPECT_EQ(pieces.text, whole.text);
  EXPECT_EQ(whole.text,
            "P(BEGIN)V(VCARD)EP(FN;QUOTED-PRINTABLE)V(\xC3\xA9"
            "ab)EP(PHOTO;BASE64)V(Hello)EP(END)V(VCARD)E");
}

// With no callbacks set the return value is all there is to observe: the invalid base64 in the
// first line must not stop the feed.
TEST(VCardLexer, WithoutCallbacksNothingIsDecoded) {
  LexerPtr lexer(vcardLexerCreate());
  const std::string input = "X;BASE64:***\nY:z\n";
  EXPECT_EQ(vcardLexerFeed(lexer.get(), input.data(), input.size(), 1), 1);
}

TEST(VCardLexer, LongValueBufferIsReleasedAtTheNextLine) {
  Trace trace;
  LexerPtr lexer = tracingLexer(trace);
  // The end flag stays 0 in the feed below, so the lexer waits after the last line end: the next
  // byte could be a space that folds the line. That is why the trace stops at P(FN), without the
  // value x.
  const std::string input = "NOTE:" + std::string(5000, 'n') + "\nFN:x\n";
  ASSERT_EQ(vcardLexerFeed(lexer.get(), input.data(), input.size(), 0), 1);
  // Reads the lexer's own field: the 5000-byte value needed a larger buffer, and reaching the FN
  // line must have brought it back to 1024 or less.
  EXPECT_LE(lexer->capacity, 1024);
  EXPECT_EQ(trace.text, "P(NOTE)V(" + std::string(5000, 'n') + ")EP(FN)");
}

// 255 marks a character outside the alphabet. The padding sign = gets it too, so a caller has to
// handle padding before treating 255 as an error.
TEST(VCardLexer, Base64Alphabet) {
  EXPECT_EQ(base64Value('A'), 0);
  EXPECT_EQ(base64Value('z'), 51);
  EXPECT_EQ(base64Value('9'), 61);
  EXPECT_EQ(base64Value('+'), 62);
  EXPECT_EQ(base64Value('/'), 63);
  EXPECT_EQ(base64Value('='), 255);
  EXPECT_EQ(base64Value('-'), 255);
}

}  // namespace
