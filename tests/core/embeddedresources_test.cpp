// The module carries every file of its resources folder in its binary, byte for byte, and the
// toolkit reads them from there even when the folder it would look in is empty.
#include "core/embeddedresources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/tuviresources.h"
#include "tuvi/app.h"
#include "tuvi/render.h"

namespace {

// Binary mode keeps line endings untouched, which a byte for byte comparison needs. A file that
// can't be opened gives an empty string.
std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(EmbeddedResources, EveryResourceFileIsBuiltInByteForByte) {
  namespace fs = std::filesystem;
  const fs::path folder = QUILLO_RESOURCES_DIR;
  std::set<std::string> onDisk;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // The generic form uses forward slashes on every platform, so the "tools/" prefix test and the
    // lookup see the same kind of name.
    std::string name = fs::relative(entry.path(), folder).generic_string();
    if (!entry.is_regular_file() || name.rfind("tools/", 0) == 0) continue;
    onDisk.insert(name);
    auto built = trovialresources::findResource(name.c_str());
    ASSERT_TRUE(built.has_value()) << name;
    EXPECT_EQ(std::string(*built), readBytes(entry.path())) << name;
  }
  // The loop shows that each file on disk is built in; equal counts then rule out built-in entries
  // with no file behind them.
  EXPECT_EQ(trovialresources::embeddedModuleResourceCount(), onDisk.size());
  EXPECT_TRUE(onDisk.count("TUVIRES.XML"));
  EXPECT_FALSE(trovialresources::findResource("nothing.here").has_value());
}

TEST(EmbeddedResources, TheToolkitLoadsTheMarkupAndTablesFromTheModule) {
  HINSTANCE module = reinterpret_cast<HINSTANCE>(0x5150);
  // The folder doesn't exist, so whatever loads below must come from the reader registered for the
  // module.
  QX::setResourceDirectory(module, L"/nonexistent/resources");
  registerTuviResources(module);
  QX::CTuviSession session;
  ASSERT_EQ(session.LoadResource(module, L"TUVIRES.XML", L"SKIN_DEFAULT"), S_OK);
  EXPECT_FALSE(tuvi::markupObjectIds(module).empty());
  EXPECT_TRUE(QX::readResourceFile(module, L"TUVIRES_en.tsv").has_value());
  EXPECT_FALSE(QX::readResourceFile(module, L"TUVIRES_xx.tsv").has_value());
  // The markup is unloaded and the reader removed, so nothing stays registered under the made-up
  // module handle.
  session.UnloadResource(module);
  QX::setResourceReader(module, nullptr);
}

}  // namespace
