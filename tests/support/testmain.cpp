#include <gtest/gtest.h>

#include "win32/debug.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Errors the code under test writes to the debugger stay out of the test output.
  win32::setDebugOutputCapture(true);
  return RUN_ALL_TESTS();
}
