/*
 * Loads a message text by id and fills its printf-style directives from typed arguments. The text
 * comes from the toolkit or else from the built-in table, and is parsed only when arguments are
 * given. The formatter reads flags, width and precision and leaves the conversion to a helper.
 * Since each argument knows its own type, length modifiers are skipped and a directive that does
 * not match its argument still gives readable text.
 */
#include "core/messageformat.h"

#include <map>
#include <mutex>
#include <sstream>

#include "core/embeddedresources.h"
#include "quilloutils/stringutils.h"
#include "tuvi/localization.h"

MessageArg::MessageArg(const std::string& text) : m_text(quilloutils::toWideString(text)) {}

std::wstring MessageArg::text() const {
  if (!m_isNumber) return m_text;
  return m_isUnsigned ? std::to_wstring(m_unsigned) : std::to_wstring(m_number);
}

long long MessageArg::number() const {
  if (m_isNumber) return m_isUnsigned ? static_cast<long long>(m_unsigned) : m_number;
  // The sign is taken off for the unsigned parser and put back after widening, since negating the
  // unsigned value would wrap: "-5" is read as 5 and returned as -5.
  bool negative = !m_text.empty() && m_text[0] == L'-';
  unsigned long value = quilloutils::toUnsignedLong(negative ? m_text.substr(1) : m_text);
  return negative ? -static_cast<long long>(value) : static_cast<long long>(value);
}

unsigned long long MessageArg::unsignedNumber() const {
  // A negative number wraps to 64 bits, so -1 under "%x" prints sixteen "f" digits.
  if (m_isNumber) return m_isUnsigned ? m_unsigned : static_cast<unsigned long long>(m_number);
  return quilloutils::toUnsignedLong(m_text);
}

namespace {

std::wstring hex(unsigned long long v, bool upper) {
  std::wostringstream s;
  if (upper) s << std::uppercase;
  s << std::hex << v;
  return s.str();
}

// Numeric conversions put out a text argument unchanged. Precision matters only for "s" and "S",
// where -1 means no limit: "%.3s" cuts "abcdef" to "abc".
std::wstring convert(wchar_t conversion, const MessageArg& arg, int precision) {
  switch (conversion) {
    case L's':
    case L'S': {
      std::wstring t = arg.text();
      if (precision >= 0 && static_cast<std::size_t>(precision) < t.size()) t.resize(precision);
      return t;
    }
    case L'c':
      return arg.isNumber() ? std::wstring(1, static_cast<wchar_t>(arg.number())) : arg.text().substr(0, 1);
    case L'x':
    case L'X':
      return arg.isNumber() ? hex(arg.unsignedNumber(), conversion == L'X') : arg.text();
    case L'u':
      return arg.isNumber() ? std::to_wstring(arg.unsignedNumber()) : arg.text();
    default:  // d, i
      return arg.isNumber() ? std::to_wstring(arg.number()) : arg.text();
  }
}

}  // namespace

std::wstring formatMessage(const std::wstring& format, const MessageArgs& args) {
  std::wstring out;
  // Moves on only when a directive is filled, so one kept as written uses up no argument.
  std::size_t next = 0;
  std::size_t i = 0;
  while (i < format.size() && out.size() < kMaxMessageLength) {
    wchar_t c = format[i];
    if (c != L'%') {
      out += c;
      ++i;
      continue;
    }
    std::size_t start = i++;
    if (i < format.size() && format[i] == L'%') {
      out += L'%';
      ++i;
      continue;
    }
    // "+", space and "#" are accepted but have no effect.
    bool left = false, zero = false;
    while (i < format.size() &&
           (format[i] == L'-' || format[i] == L'0' || format[i] == L'+' || format[i] == L' ' || format[i] == L'#')) {
      left |= format[i] == L'-';
      zero |= format[i] == L'0';
      ++i;
    }
    std::size_t width = 0;
    // The bound keeps the number from overflowing. Digits left over are then no conversion
    // character, so the directive stays as written.
    while (i < format.size() && format[i] >= L'0' && format[i] <= L'9' && width < kMaxMessageLength) {
      width = width * 10 + static_cast<std::size_t>(format[i++] - L'0');
    }
    int precision = -1;
    if (i < format.size() && format[i] == L'.') {
      ++i;
      // A point without digits means precision 0, so "%.s" gives an empty text.
      precision = 0;
      while (i < format.size() && format[i] >= L'0' && format[i] <= L'9' && precision < 100000) {
        precision = precision * 10 + (format[i++] - L'0');
      }
    }
    while (i < format.size() && (format[i] == L'l' || format[i] == L'h')) ++i;
    static const std::wstring kConversions = L"sSdiuxXc";
    if (i >= format.size() || kConversions.find(format[i]) == std::wstring::npos || next >= args.size()) {
      // Not a directive we can fill: keep it as written.
      std::size_t end = i < format.size() && kConversions.find(format[i]) != std::wstring::npos ? i + 1 : i;
      // An unknown character is not consumed: for "%5q" this copies "%5", and "q" follows as plain
      // text on the next pass. A known directive that has run out of arguments is copied whole.
      out.append(format, start, end - start);
      i = end;
      continue;
    }
    std::wstring piece = convert(format[i++], args[next++], precision);
    if (piece.size() < width) {
      // Left alignment overrides zero padding: 42 becomes "00042" with "%05d", but "42" and three
      // spaces with "%-05d".
      std::wstring pad(width - piece.size(), zero && !left ? L'0' : L' ');
      piece = left ? piece + pad : pad + piece;
    }
    out += piece;
  }
  // The loop checks the limit only between steps, so the last piece may have run past it.
  if (out.size() > kMaxMessageLength) out.resize(kMaxMessageLength);
  return out;
}

namespace {

// The English string table, read once per process from the resources built into the module.
const std::map<UINT, std::wstring>& stringTable() {
  static std::map<UINT, std::wstring> table;
  static std::once_flag once;
  // Concurrent first callers wait here until the table is filled; afterwards it is only read, so
  // no lock is needed.
  std::call_once(once, [] {
    std::istringstream in(std::string(trovialresources::findResource("stringtable.tsv").value_or("")));
    std::string line;
    while (std::getline(in, line)) {
      // Removes the rest of a CRLF line end, which would otherwise become part of the text.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      auto tab = line.find('\t');
      if (tab == std::string::npos || tab == 0) continue;
      std::string id = line.substr(0, tab);
      if (id.find_first_not_of("0123456789") != std::string::npos) continue;  // the header line
      // A later line with the same id replaces the earlier one.
      table[static_cast<UINT>(quilloutils::toUnsignedLong(id))] = quilloutils::toWideString(line.substr(tab + 1));
    }
  });
  return table;
}

}  // namespace

std::wstring loadResourceString(HINSTANCE module, UINT id, const MessageArgs& args) {
  // The toolkit answers the text in the session's language, falling back to English; before the
  // module's resources are loaded, the module's own English string table answers.
  std::wstring text = QX::TuviLocalizationHelper::GetLocalizedCString(module, id);
  if (text.empty()) {
    const auto& table = stringTable();
    if (auto it = table.find(id); it != table.end()) text = it->second;
  }
  // Without arguments the text is not parsed at all, so a "%%" in it stays doubled.
  if (text.empty() || args.empty()) return text;
  return formatMessage(text, args);
}
