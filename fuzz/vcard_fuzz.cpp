// The vCard lexer and card model from bytes. The lexer works byte by byte, so feeding the input
// in two pieces must report exactly what one feed reports, wherever the cut falls (inside a line
// end, a fold, a hex pair or a Base64 group).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "import/contactsfile.h"
#include "import/vcarddocument.h"
#include "import/vcardreader.h"

namespace {

void recordProperty(void* out, const char* name, const VCardParam* params) {
  auto& text = *static_cast<std::string*>(out);
  text += "P";
  text += name;
  for (const VCardParam* p = params; p->name; ++p) {
    text += '\x01';
    text += p->name;
    if (p->value) text += std::string("\x02") + p->value;
  }
  text += '\x03';
}

void recordValue(void* out, const char* bytes, int length) {
  auto& text = *static_cast<std::string*>(out);
  if (bytes) {
    text += "V" + std::string(bytes, static_cast<size_t>(length));
  } else {
    text += "E";
  }
}

struct LexerFree {
  void operator()(VCardLexer* lexer) const { vcardLexerFree(lexer); }
};

int lex(const char* bytes, size_t size, size_t cut, std::string& out) {
  std::unique_ptr<VCardLexer, LexerFree> lexer(vcardLexerCreate());
  if (!lexer) std::abort();
  vcardLexerSetPropertyCallback(lexer.get(), recordProperty);
  vcardLexerSetValueCallback(lexer.get(), recordValue);
  vcardLexerSetUserData(lexer.get(), &out);
  if (!vcardLexerFeed(lexer.get(), bytes, cut, 0)) return 0;
  return vcardLexerFeed(lexer.get(), bytes + cut, size - cut, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= kContactsFileSizeLimit) return 0;
  const char* bytes = reinterpret_cast<const char*>(data);

  std::string whole, pieces;
  int wholeOk = lex(bytes, size, size, whole);
  int piecesOk = lex(bytes, size, size ? data[0] % size : 0, pieces);
  if (wholeOk != piecesOk || whole != pieces) std::abort();

  if (VCardDocumentPtr card = parseVCard(bytes, size)) {
    getFormattedName(*card);
    getPropertyComponent(*card, "TEL", "TYPE", {"WORK", "VOICE"}, 1);
    getPropertyValue(*card, "EMAIL", 0);
  }
  ImportRules rules;
  rules.defaultGroupName = "Imported Contacts";
  ImportContacts contacts;
  readVCardContacts(std::string(bytes, size), rules, contacts);
  return 0;
}
