// The card model: every property of one vCard with its parameters and its value split into
// components and items, looked up by name. Fed by the lexer's callbacks.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "import/vcardlexer.h"

// Splits at the separator; a backslash directly before a separator keeps it as text. Empty text
// gives an empty list.
std::vector<std::string> splitEscaped(const std::string& text, char separator);

class VCardProperty {
 public:
  VCardProperty(const char* name, const VCardParam* params);

  // With bytes, collects them; with none, the value ends and is split into components.
  void appendValue(const char* bytes, int length);

  const std::string& name() const { return m_name; }
  // The name as it is looked up: upper case, without a group prefix ("item1.").
  const std::string& key() const { return m_key; }
  // One entry per upper-case parameter name, in the order first given.
  using Parameter = std::pair<std::string, std::vector<std::string>>;
  const std::vector<Parameter>& parameters() const { return m_parameters; }
  // The values of the parameter of this upper-case name, or null.
  const std::vector<std::string>* parameter(std::string_view name) const;
  const std::vector<std::vector<std::string>>& components() const { return m_components; }
  bool isBase64() const { return m_base64; }
  // At the end of an AGENT value that opens an embedded card (the value is "BEGIN:VCARD"): drops
  // that value and answers true.
  bool takeEmbeddedCardStart();

 private:
  std::string m_name;  // as written
  std::string m_key;
  std::vector<Parameter> m_parameters;  // a card has a handful: a flat list beats a tree
  std::vector<std::vector<std::string>> m_components;
  bool m_base64 = false;
  std::string m_charset;  // as given, empty when none
  std::string m_pendingValue;
};

struct VCardDocument {
  // The card's properties in file order.
  std::vector<VCardProperty> properties;
  int depth = 0;                     // BEGIN seen minus END seen; properties count at depth 1
  VCardProperty* current = nullptr;  // the property whose value is being received
  // An AGENT inside an embedded card: not kept, but its value may open a card nested deeper.
  std::optional<VCardProperty> droppedAgent;

  void addVCardProperty(VCardProperty property);
  // The properties of this name (looked up as key() is made).
  std::size_t count(std::string_view name) const;
};

void destroyVCardDocument(VCardDocument* document);

struct VCardDocumentDeleter {
  void operator()(VCardDocument* document) const { destroyVCardDocument(document); }
};
using VCardDocumentPtr = std::unique_ptr<VCardDocument, VCardDocumentDeleter>;

// Lexer callbacks; the user data is the document.
void onVCardProperty(void* document, const char* name, const VCardParam* params);
void onVCardValue(void* document, const char* bytes, int length);

// Null when the lexer reports an error (or memory ran out).
VCardDocumentPtr parseVCard(const char* bytes, std::size_t length);

// Among the properties of this name (ignoring case and group prefixes), in the order added: the
// first one when parameterName is empty, else the first whose parameter of that name (ignoring
// case) holds every wanted value.
const VCardProperty* findProperty(const VCardDocument& document, const std::string& name,
                                  const std::string& parameterName, const std::vector<std::string>& wantedValues);
// Item 0 of component `index` of the property found; empty text when there is none.
std::string getPropertyComponent(const VCardDocument& document, const std::string& name,
                                 const std::string& parameterName, const std::vector<std::string>& wantedValues,
                                 std::size_t index);
std::string getPropertyValue(const VCardDocument& document, const std::string& name, std::size_t index);
// FN is one text value: commas and semicolons in it are text.
std::string getFormattedName(const VCardDocument& document);
