// The base fixture of every test that touches the UI loop: a manual clock, an empty queue and no
// timers before and after each test, and the debugger output captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "win32/uiloop.h"

class UiLoopTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  win32::UiLoop& loop() { return win32::UiLoop::instance(); }
  win32::ManualClock& clock() { return *m_clock; }
  // Runs everything that is due now.
  std::size_t runUntilIdle() { return loop().runUntilIdle(); }
  // Moves the manual clock, running the timers that fall due in order.
  void advance(std::int64_t ms) { loop().advance(ms); }

 private:
  std::shared_ptr<win32::ManualClock> m_clock;
};
