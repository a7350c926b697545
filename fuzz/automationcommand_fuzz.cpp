// Automation command texts come from the host's automation facility: parsing any text must be
// safe, and an accepted command always names a control.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/automationcommandparser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = plexa::parseAutomationCommand(text);
  if (!parsed) return 0;
  if (parsed->path.empty()) std::abort();
  if (parsed->kind.size() + parsed->parameter.size() + parsed->text.size() > size) std::abort();
  if (parsed->value != 0 && (parsed->x != 0 || parsed->y != 0)) std::abort();
  return 0;
}
