// The text of a UI test-automation command, as the host's automation facility hands it to a
// window (WM_COMMAND 0x8BB8, lParam): bracketed fields separated by "-", or by "=" when the text
// contains "[SIGNIN]":
//   [kind]-[control path]-[parameter]            or with a fourth field   ...-[text]
// The control path is the control chain of a UI-action record: "id:text" elements separated by
// ";", the target control first and the owner's top window last. The parameter is "x:y" or one
// number. AutomationCommand<T> parses with this and then walks the window tree.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plexa {

// One control on the path: its object id in decimal and its text or hint ("" matches any text).
struct AutomationPathElement {
  std::string id;
  std::string text;
  bool operator==(const AutomationPathElement&) const = default;
};

struct AutomationCommandFields {
  std::string kind;
  // The target control first, the owner's top window last; never empty.
  std::vector<AutomationPathElement> path;
  // The third field's value as given.
  std::string parameter;
  // With "x:y", x and y and value 0; with one number, that value and x, y 0.
  unsigned long x = 0;
  unsigned long y = 0;
  unsigned long value = 0;
  // The fourth field's value, only when the text has exactly four fields.
  std::string text;
};

// nullopt for a text that cannot be a command: fewer than three fields, a field in use that is
// not enclosed in brackets, or no control path.
[[nodiscard]] std::optional<AutomationCommandFields> parseAutomationCommand(std::string_view command);

// Reads the leading decimal digits as an unsigned number: 0 without digits, the largest value
// when it does not fit.
unsigned long parseAutomationNumber(std::string_view text);

}  // namespace plexa
