#include "import/vcarddocument.h"

#include <strings.h>
#include <unicode/ucnv.h>

#include <algorithm>
#include <new>

namespace {

bool equalsIgnoringCase(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// A property name without its group prefix ("item1.EMAIL" is EMAIL), in upper case.
std::string lookupKey(std::string_view name) {
  std::size_t dot = name.rfind('.');
  return upper(dot == std::string_view::npos ? name : name.substr(dot + 1));
}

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

// The value's bytes in the named character set as UTF-8 (invalid input becomes U+FFFD); a set
// ICU does not know leaves the bytes as they are.
std::string toUtf8(const std::string& bytes, const std::string& charset) {
  if (bytes.empty()) return bytes;
  UErrorCode status = U_ZERO_ERROR;
  int32_t needed =
      ucnv_convert("UTF-8", charset.c_str(), nullptr, 0, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return bytes;
  std::string out(static_cast<std::size_t>(needed), '\0');
  status = U_ZERO_ERROR;
  ucnv_convert("UTF-8", charset.c_str(), out.data(), needed, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  if (U_FAILURE(status)) return bytes;
  return out;
}

// One pass over a structured value: ";" ends a component, "," an item; a backslash before
// either keeps it as text. A component with no text at all has no items.
std::vector<std::vector<std::string>> splitComponents(const std::string& text) {
  std::vector<std::vector<std::string>> components;
  if (text.empty()) return components;
  std::vector<std::string> items(1);
  bool hasText = false;
  auto endComponent = [&] {
    if (!hasText) items.clear();
    components.push_back(std::move(items));
    items.assign(1, std::string());
    hasText = false;
  };
  const std::size_t n = text.size();
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c != '\\' && c != ';' && c != ',') continue;
    items.back().append(text, runStart, i - runStart);
    hasText = hasText || i > runStart;
    if (c == '\\' && i + 1 < n && (text[i + 1] == ';' || text[i + 1] == ',')) {
      items.back() += text[++i];
      hasText = true;
    } else if (c == '\\') {
      items.back() += c;
      hasText = true;
    } else if (c == ';') {
      endComponent();
    } else {
      items.emplace_back();
      hasText = true;
    }
    runStart = i + 1;
  }
  items.back().append(text, runStart, n - runStart);
  hasText = hasText || n > runStart;
  endComponent();
  return components;
}

// A text value: escaped commas and semicolons become text; nothing separates.
std::string unescapeText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == ',' || text[i + 1] == ';')) ++i;
    out += text[i];
  }
  return out;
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

VCardProperty::VCardProperty(const char* name, const VCardParam* params) : m_name(name), m_key(lookupKey(name)) {
  for (const VCardParam* param = params; param && param->name; ++param) {
    const std::string parameterName = upper(param->value ? param->name : bareParameterName(param->name));
    const char* value = param->value ? param->value : param->name;
    if (parameterName == "ENCODING" && equalsIgnoringCase(value, "BASE64")) m_base64 = true;
    if (parameterName == "CHARSET") m_charset = value;
    auto known = std::find_if(m_parameters.begin(), m_parameters.end(),
                              [&](const Parameter& parameter) { return parameter.first == parameterName; });
    if (known == m_parameters.end()) {
      // An empty value is one empty text, so the parameter is still seen as given.
      m_parameters.emplace_back(parameterName, *value ? splitEscaped(value, ',') : std::vector<std::string>(1));
    } else {
      known->second.emplace_back(value);
    }
  }
}

const std::vector<std::string>* VCardProperty::parameter(std::string_view name) const {
  for (const auto& parameter : m_parameters) {
    if (parameter.first == name) return &parameter.second;
  }
  return nullptr;
}

void VCardProperty::appendValue(const char* bytes, int length) {
  if (bytes && length > 0) {
    m_pendingValue.append(bytes, static_cast<std::size_t>(length));
    return;
  }
  if (m_base64) {
    m_components.push_back({m_pendingValue});
  } else {
    if (!m_charset.empty()) m_pendingValue = toUtf8(m_pendingValue, m_charset);
    if (m_key == "FN") {
      if (!m_pendingValue.empty()) m_components.push_back({unescapeText(m_pendingValue)});
    } else {
      m_components = splitComponents(m_pendingValue);
    }
  }
  m_pendingValue.clear();
}

bool VCardProperty::takeEmbeddedCardStart() {
  constexpr std::string_view kBegin = "BEGIN:VCARD";
  // Only the marker itself: a 3.0 agent writes its whole card into the value ("BEGIN:VCARD\nFN:..."
  // with escaped line breaks), which is text and closes nothing later.
  std::string_view value = m_pendingValue;
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  if (m_key != "AGENT" || value.size() != kBegin.size() || upper(value) != kBegin) return false;
  m_pendingValue.clear();
  return true;
}

void VCardDocument::addVCardProperty(VCardProperty property) {
  properties.push_back(std::move(property));
  current = &properties.back();
}

std::size_t VCardDocument::count(std::string_view name) const {
  const std::string key = lookupKey(name);
  return static_cast<std::size_t>(
      std::count_if(properties.begin(), properties.end(), [&](const VCardProperty& p) { return p.key() == key; }));
}

void destroyVCardDocument(VCardDocument* document) { delete document; }

void onVCardProperty(void* userData, const char* name, const VCardParam* params) {
  auto* document = static_cast<VCardDocument*>(userData);
  document->current = nullptr;
  document->droppedAgent.reset();
  VCardProperty property(name, params);
  // An embedded card (a 2.1 AGENT) opens and closes inside the outer one: it is skipped whole.
  if (property.key() == "BEGIN") {
    ++document->depth;
    return;
  }
  if (property.key() == "END") {
    if (document->depth > 0) --document->depth;
    return;
  }
  // Outside a card, and inside an embedded one, the property and its value are dropped; an AGENT
  // there is still read, as its value may open a card nested deeper.
  if (document->depth == 1) {
    document->addVCardProperty(std::move(property));
  } else if (document->depth > 1 && property.key() == "AGENT") {
    document->droppedAgent.emplace(std::move(property));
  }
}

void onVCardValue(void* userData, const char* bytes, int length) {
  auto* document = static_cast<VCardDocument*>(userData);
  if (document->droppedAgent) {
    if (bytes && length > 0) {
      document->droppedAgent->appendValue(bytes, length);
      return;
    }
    if (length == 0 && document->droppedAgent->takeEmbeddedCardStart()) ++document->depth;
    document->droppedAgent.reset();
    return;
  }
  if (!document->current) return;
  if (!bytes && length < 0) {
    // The value could not be decoded: only this property is lost.
    document->properties.pop_back();
    document->current = nullptr;
    return;
  }
  // An embedded card that starts on the AGENT line ("AGENT:BEGIN:VCARD") opens as one that starts
  // on a line of its own does: its properties are skipped up to its END.
  if (!bytes && document->current->takeEmbeddedCardStart()) ++document->depth;
  document->current->appendValue(bytes, length);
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
  const std::string key = lookupKey(name);
  const std::string parameterKey = upper(parameterName);
  for (const auto& property : document.properties) {
    if (property.key() != key) continue;
    if (parameterKey.empty()) return &property;
    const std::vector<std::string>* parameter = property.parameter(parameterKey);
    if (!parameter) continue;
    const auto& values = *parameter;
    bool holdsAll = std::all_of(wantedValues.begin(), wantedValues.end(), [&](const std::string& wanted) {
      return std::find(values.begin(), values.end(), wanted) != values.end();
    });
    if (holdsAll) return &property;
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
