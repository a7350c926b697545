// The module's resources, built into its binary from resources/ (markup, text tables, the
// string table, pictures), by name relative to that folder.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace trovialresources {

// Generated at build time; null when the module has no such file.
const unsigned char* embeddedModuleResource(const char* relativeName, std::size_t* size);
std::size_t embeddedModuleResourceCount();
const char* embeddedModuleResourceName(std::size_t index);

inline std::optional<std::string_view> findResource(const char* relativeName) {
  std::size_t size = 0;
  const unsigned char* bytes = embeddedModuleResource(relativeName, &size);
  if (!bytes) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(bytes), size);
}

}  // namespace trovialresources
