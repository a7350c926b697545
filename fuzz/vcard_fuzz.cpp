// The vCard lexer, card model and reader from bytes, as the import reads a file, with the real
// address check. Feeding the input in two pieces must report exactly what one feed reports,
// wherever the cut falls (inside a line end, a fold, a hex pair or a Base64 value); the input
// written as a folded ENCODING=BASE64 value must decode back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/encoding.h"
#include "import/contactsfile.h"
#include "import/vcarddocument.h"
#include "import/vcardreader.h"
#include "quilloutils/addressutils.h"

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
    text += length < 0 ? "X" : "E";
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
  rules.isValidEmail = [](const std::string& address) { return quilloutils::isValidEmail(address); };
  ImportContacts contacts;
  readVCardContacts(std::string(bytes, size), rules, contacts);
  for (const auto& contact : contacts.contacts()) {
    if (!rules.acceptsAddress(contact.address)) std::abort();
  }

  // Round trip: the bytes as a BASE64 value, its lines folded as writers fold them.
  std::string encoded = ondra::encodeBase64(bytes, size, true);
  std::string folded;
  for (char c : encoded) {
    folded += c;
    if (c == '\n') folded += ' ';
  }
  const std::string card = "BEGIN:VCARD\r\nPHOTO;ENCODING=BASE64:" + folded + "\r\nEND:VCARD\r\n";
  VCardDocumentPtr photoCard = parseVCard(card.data(), card.size());
  const VCardProperty* photo = photoCard ? findProperty(*photoCard, "PHOTO", "", {}) : nullptr;
  if (!photo || photo->components().size() != 1 || photo->components()[0].size() != 1 ||
      photo->components()[0][0] != std::string(bytes, size))
    std::abort();
  return 0;
}
