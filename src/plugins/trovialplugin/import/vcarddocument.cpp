#include "import/vcarddocument.h"

#include <strings.h>

#include <algorithm>
#include <new>

namespace {

bool equalsIgnoringCase(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// The parameter name a bare parameter stands for, chosen by its text.
const char* bareParameterName(const char* value) {
  for (const char* encoding : {"QUOTED-PRINTABLE", "BASE64", "8BIT", "7BIT"}) {
    if (equalsIgnoringCase(value, encoding)) return "ENCODING";
  }
  for (const char* kind : {"URL", "CONTENT-ID", "CID"}) {
    if (equalsIgnoringCase(value, kind)) return "VALUE";
  }
  return "TYPE";
}

}  // namespace

std::vector<std::string> splitEscaped(const std::string& text, char separator) {
  std::vector<std::string> items;
  if (text.empty()) return items;
  items.emplace_back();
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == separator) {
      items.back() += separator;
      ++i;
    } else if (c == separator) {
      items.emplace_back();
    } else {
      items.back() += c;
    }
  }
  return items;
}

VCardProperty::VCardProperty(const char* name, const VCardParam* params) : m_name(name) {
  for (const VCardParam* param = params; param && param->name; ++param) {
    const char* parameterName = param->value ? param->name : bareParameterName(param->name);
    const char* value = param->value ? param->value : param->name;
    if (equalsIgnoringCase(parameterName, "ENCODING") && equalsIgnoringCase(value, "BASE64")) m_base64 = true;
    auto known = m_parameters.find(parameterName);
    if (known == m_parameters.end()) {
      m_parameters.emplace(parameterName, splitEscaped(value, ','));
    } else {
      known->second.emplace_back(value);
    }
  }
}

void VCardProperty::appendValue(const char* bytes, int length) {
  if (bytes && length > 0) {
    m_pendingValue.append(bytes, static_cast<std::size_t>(length));
    return;
  }
  if (m_base64) {
    m_components.push_back({m_pendingValue});
  } else {
    for (const auto& component : splitEscaped(m_pendingValue, ';'))
      m_components.push_back(splitEscaped(component, ','));
  }
  m_pendingValue.clear();
}

void VCardDocument::addVCardProperty(std::unique_ptr<VCardProperty> property) {
  auto& sameName = properties[property->name()];
  sameName.push_back(std::move(property));
  current = sameName.back().get();
}

void destroyVCardDocument(VCardDocument* document) { delete document; }

void onVCardProperty(void* userData, const char* name, const VCardParam* params) {
  auto* document = static_cast<VCardDocument*>(userData);
  if (equalsIgnoringCase(name, "BEGIN")) {
    document->inCard = true;
    return;
  }
  if (equalsIgnoringCase(name, "END")) {
    document->inCard = false;
    document->current = nullptr;
    return;
  }
  auto property = std::make_unique<VCardProperty>(name, params);
  if (document->inCard) {
    document->addVCardProperty(std::move(property));
  } else {
    document->current = nullptr;  // outside a card the property and its value are dropped
  }
}

void onVCardValue(void* userData, const char* bytes, int length) {
  auto* document = static_cast<VCardDocument*>(userData);
  if (document->current) document->current->appendValue(bytes, length);
}

VCardDocumentPtr parseVCard(const char* bytes, std::size_t length) {
  VCardLexer* lexer = vcardLexerCreate();
  if (!lexer) return nullptr;
  VCardDocumentPtr document;
  int ok = 0;
  try {
    document.reset(new VCardDocument);
    vcardLexerSetPropertyCallback(lexer, onVCardProperty);
    vcardLexerSetValueCallback(lexer, onVCardValue);
    vcardLexerSetUserData(lexer, document.get());
    ok = vcardLexerFeed(lexer, bytes, length, 1);
  } catch (const std::bad_alloc&) {
    ok = 0;  // exhausted memory rejects the card like any lexer error
  }
  vcardLexerFree(lexer);
  if (!ok) return nullptr;
  return document;
}

const VCardProperty* findProperty(const VCardDocument& document, const std::string& name,
                                  const std::string& parameterName, const std::vector<std::string>& wantedValues) {
  auto sameName = document.properties.find(name);
  if (sameName == document.properties.end()) return nullptr;
  for (const auto& property : sameName->second) {
    if (parameterName.empty()) return property.get();
    auto parameter = property->parameters().find(parameterName);
    if (parameter == property->parameters().end()) continue;
    const auto& values = parameter->second;
    bool holdsAll = std::all_of(wantedValues.begin(), wantedValues.end(), [&](const std::string& wanted) {
      return std::find(values.begin(), values.end(), wanted) != values.end();
    });
    if (holdsAll) return property.get();
  }
  return nullptr;
}

std::string getPropertyComponent(const VCardDocument& document, const std::string& name,
                                 const std::string& parameterName, const std::vector<std::string>& wantedValues,
                                 std::size_t index) {
  const VCardProperty* property = findProperty(document, name, parameterName, wantedValues);
  if (!property || index >= property->components().size() || property->components()[index].empty()) return {};
  return property->components()[index].front();
}

std::string getPropertyValue(const VCardDocument& document, const std::string& name, std::size_t index) {
  return getPropertyComponent(document, name, {}, {}, index);
}

std::string getFormattedName(const VCardDocument& document) { return getPropertyValue(document, "FN", 0); }
