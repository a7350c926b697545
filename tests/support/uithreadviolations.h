// Records what the UI-thread check reports while it lives: the checked functions' names, in
// order. `offUiThread` runs a call on a thread of its own and waits for it.
#pragma once

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "win32/uithread.h"

class UiThreadViolations {
 public:
  UiThreadViolations()
      : m_previous(win32::setUiThreadViolationHandler(
            [this](const char*, int, const char* function) { names.push_back(function ? function : ""); })) {}
  ~UiThreadViolations() { win32::setUiThreadViolationHandler(m_previous); }
  UiThreadViolations(const UiThreadViolations&) = delete;
  UiThreadViolations& operator=(const UiThreadViolations&) = delete;

  template <class Call>
  static void offUiThread(Call&& call) {
    std::thread worker(std::forward<Call>(call));
    worker.join();
  }

  std::vector<std::string> names;

 private:
  win32::UiThreadViolationHandler m_previous;
};
