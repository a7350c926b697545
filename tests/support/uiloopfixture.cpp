/*
 * Starts each test with a reset loop on a new manual clock, and runs leftover work before the
 * final reset.
 */
#include "uiloopfixture.h"

#include "win32/debug.h"
#include "win32/window.h"

void UiLoopTest::SetUp() {
  loop().reset();
  m_clock = std::make_shared<win32::ManualClock>();
  loop().setClock(m_clock);
  win32::clearCapturedDebugOutput();
  win32::resetKeyboard();
}

void UiLoopTest::TearDown() {
  loop().runUntilIdle();
  loop().reset();
}
