// Counts the modal runs of the dialogs a test opens: with no user here each run asks the loop's
// idle source for input once and ends there. Tests read `runs` where they want to know that a
// dialog was shown.
#pragma once

#include "win32/uiloop.h"

class ModalRuns {
 public:
  ModalRuns() {
    win32::UiLoop::instance().setIdleSource([this] {
      ++runs;
      return false;
    });
  }
  ~ModalRuns() { win32::UiLoop::instance().setIdleSource(nullptr); }
  ModalRuns(const ModalRuns&) = delete;
  ModalRuns& operator=(const ModalRuns&) = delete;

  int runs = 0;
};
