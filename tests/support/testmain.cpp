#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "win32/debug.h"

int main(int argc, char** argv) {
  // Each test program gets a scratch folder of its own, so that programs run side by side (ctest
  // -j, several build trees) never share the files they write under testing::TempDir().
  std::string scratch = (std::filesystem::temp_directory_path() / "quillo-test-XXXXXX").string();
  const bool haveScratch = mkdtemp(scratch.data()) != nullptr;
  if (haveScratch) setenv("TEST_TMPDIR", scratch.c_str(), 1);

  testing::InitGoogleTest(&argc, argv);
  // Errors the code under test writes to the debugger stay out of the test output.
  win32::setDebugOutputCapture(true);
  const int result = RUN_ALL_TESTS();

  if (haveScratch) {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  }
  return result;
}
