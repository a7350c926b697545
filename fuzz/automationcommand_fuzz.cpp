// Automation command texts come from the host's automation facility: parsing any text must be
// safe, an accepted command always names a control, and a parsed command written out again
// parses the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/automationcommandparser.h"

namespace {

std::string writeOut(const plexa::AutomationCommandFields& fields, char separator) {
  std::string path;
  for (const auto& element : fields.path) path += element.id + ":" + element.text + ";";
  std::string text = "[" + fields.kind + "]" + separator + "[" + path + "]" + separator + "[" + fields.parameter + "]";
  if (!fields.text.empty()) text += std::string(1, separator) + "[" + fields.text + "]";
  return text;
}

bool sameFields(const plexa::AutomationCommandFields& a, const plexa::AutomationCommandFields& b) {
  return a.kind == b.kind && a.path == b.path && a.parameter == b.parameter && a.x == b.x && a.y == b.y &&
         a.value == b.value && a.text == b.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = plexa::parseAutomationCommand(text);
  if (!parsed) return 0;
  if (parsed->path.empty()) std::abort();
  if (parsed->kind.size() + parsed->parameter.size() + parsed->text.size() > size) std::abort();
  if (parsed->value != 0 && (parsed->x != 0 || parsed->y != 0)) std::abort();
  const char separator = text.find("[SIGNIN]") != std::string_view::npos ? '=' : '-';
  const std::string written = writeOut(*parsed, separator);
  // "[SIGNIN]" in a field past the fourth is not written out; without it the text would be read
  // with the other separator, so such a command has no written form of its own.
  if ((separator == '=') != (written.find("[SIGNIN]") != std::string::npos)) return 0;
  const auto again = plexa::parseAutomationCommand(written);
  if (!again || !sameFields(*parsed, *again)) std::abort();
  return 0;
}
