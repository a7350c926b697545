/*
 * Tasks go to the UI loop's queue, unless the wrapper holds a dispatcher, which then takes them
 * instead. Empty tasks are dropped on either path before anything is queued.
 */
#include "quilloutils/windowsmessagequeuehelper.h"

#include "win32/uiloop.h"

namespace quilloutils {

void WindowsMessageQueueHelper::dispatchForExecution(std::function<void()> task) {
  if (task) win32::UiLoop::instance().post(std::move(task));
}

void WindowsMessageQueueHelper::dispatchForExecutionTr1(std::function<void()> task) {
  dispatchForExecution(std::move(task));
}

void WindowsMessageQueueHelperWrapper::dispatchForExecution(std::function<void()> task) {
  if (!task) return;
  if (m_dispatcher) {
    m_dispatcher->dispatch(std::move(task));
  } else {
    WindowsMessageQueueHelper::dispatchForExecutionTr1(std::move(task));
  }
}

}  // namespace quilloutils
