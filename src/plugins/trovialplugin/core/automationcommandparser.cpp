/*
 * Turns the text of an automation command into its kind, control path, parameter and optional
 * text. The text is cut at one separator, each field in use must be enclosed in brackets, and the
 * path and parameter are then split further. The work is done on views into the caller's text, but
 * the result holds its own strings and so may outlive it.
 */
#include "core/automationcommandparser.h"

#include <limits>

namespace plexa {
namespace {

// Keeps empty pieces; the callers decide what an empty piece means.
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
  // "a;b;" gives "a", "b" and an empty piece; an empty text gives one empty piece, so the result
  // has at least one.
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// The field without its enclosing brackets; nullopt when it is not enclosed in them.
std::optional<std::string_view> bracketedValue(std::string_view field) {
  // The size test keeps a lone bracket from serving as both the opening and the closing one.
  if (field.size() < 2 || field.front() != '[' || field.back() != ']') return std::nullopt;
  return field.substr(1, field.size() - 2);
}

AutomationPathElement pathElement(std::string_view element) {
  const std::size_t colon = element.find(':');
  // Without a colon the whole element is both id and text: "12" asks for object 12 with text "12",
  // while "12:" accepts any text. Only the first colon splits, so a text may contain more.
  if (colon == std::string_view::npos) return {std::string(element), std::string(element)};
  return {std::string(element.substr(0, colon)), std::string(element.substr(colon + 1))};
}

}  // namespace

unsigned long parseAutomationNumber(std::string_view text) {
  constexpr unsigned long kMax = std::numeric_limits<unsigned long>::max();
  unsigned long number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    const auto digit = static_cast<unsigned long>(c - '0');
    // Tested before multiplying, because unsigned arithmetic would wrap silently. With 32 bits,
    // 4294967295 still fits, but for 4294967296 the last digit finds 429496729 above (4294967295 -
    // 6) / 10 = 429496728.
    if (number > (kMax - digit) / 10) return kMax;
    number = number * 10 + digit;
  }
  return number;
}

std::optional<AutomationCommandFields> parseAutomationCommand(std::string_view command) {
  // The cut takes no notice of brackets, so a separator inside one of the first three fields
  // breaks it and the bracket check rejects the command. With "=" a sign-in text may contain "-".
  const char separator = command.find("[SIGNIN]") != std::string_view::npos ? '=' : '-';
  const std::vector<std::string_view> fields = splitAt(command, separator);
  if (fields.size() < 3) return std::nullopt;

  const auto kind = bracketedValue(fields[0]);
  const auto path = bracketedValue(fields[1]);
  const auto parameter = bracketedValue(fields[2]);
  if (!kind || !path || !parameter) return std::nullopt;
  std::optional<std::string_view> text;
  if (fields.size() == 4) {
    text = bracketedValue(fields[3]);
    if (!text) return std::nullopt;
  }

  AutomationCommandFields parsed;
  parsed.kind = *kind;
  parsed.parameter = *parameter;
  parsed.text = text.value_or(std::string_view());

  // The UI-action chain ends with ";", which leaves empty pieces at the end.
  std::vector<std::string_view> elements = splitAt(*path, ';');
  while (!elements.empty() && elements.back().empty()) elements.pop_back();
  // A path of nothing but ";" ends here, which keeps the promise that path is never empty.
  if (elements.empty()) return std::nullopt;
  for (const auto element : elements) parsed.path.push_back(pathElement(element));

  // "120:45" gives x 120 and y 45; "256" gives value 256.
  const std::size_t colon = parameter->find(':');
  if (colon != std::string_view::npos) {
    parsed.x = parseAutomationNumber(parameter->substr(0, colon));
    parsed.y = parseAutomationNumber(parameter->substr(colon + 1));
  } else {
    parsed.value = parseAutomationNumber(*parameter);
  }
  return parsed;
}

}  // namespace plexa
