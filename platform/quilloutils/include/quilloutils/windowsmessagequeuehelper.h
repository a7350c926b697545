// Posting work to the UI thread: the callable runs on a later turn of the UI loop, after the
// current handler has returned. Safe to call from any thread (pool tasks post their results
// back this way). The callable must hold its target weakly; it is dropped unrun when the loop is
// reset.
#pragma once

#include <functional>
#include <memory>

namespace quilloutils {

class WindowsMessageQueueHelper {
 public:
  static void dispatchForExecution(std::function<void()> task);
  // The same, for callers written against the older function type.
  static void dispatchForExecutionTr1(std::function<void()> task);
};

// Something that runs posted work: the UI loop in the host, a recorder in tests.
class MessageDispatcher {
 public:
  virtual ~MessageDispatcher() = default;
  virtual void dispatch(std::function<void()> task) = 0;
};

// A poster handed to the objects that post work: through its dispatcher when it holds one,
// otherwise through WindowsMessageQueueHelper::dispatchForExecutionTr1.
class WindowsMessageQueueHelperWrapper {
 public:
  WindowsMessageQueueHelperWrapper() = default;
  explicit WindowsMessageQueueHelperWrapper(std::shared_ptr<MessageDispatcher> dispatcher)
      : m_dispatcher(std::move(dispatcher)) {}
  virtual ~WindowsMessageQueueHelperWrapper() = default;

  virtual void dispatchForExecution(std::function<void()> task);

 private:
  std::shared_ptr<MessageDispatcher> m_dispatcher;
};

}  // namespace quilloutils
