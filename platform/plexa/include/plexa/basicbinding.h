// A binding of one callback to one framework notifier: connected while the binding lives, cut
// when it ends. The callback runs on the UI thread, where the framework notifies; the runtime and
// the flag are the host's signature (the runtime names where a failing callback would be logged).
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "ondra/notifier.h"

class IPluginRuntime;

namespace plexa::bindings {

class BasicBinding {
 public:
  BasicBinding(OndraUnified::NotifierBase& notifier, std::function<void()> callback, IPluginRuntime* runtime,
               bool immediate)
      : m_runtime(runtime) {
    std::function<void()> call = std::move(callback);
    if (immediate && call) call();
    m_connection = notifier.connectSignal(std::move(call));
  }
  ~BasicBinding() {
    if (m_connection) m_connection->disconnect();
  }
  BasicBinding(const BasicBinding&) = delete;
  BasicBinding& operator=(const BasicBinding&) = delete;

  bool isConnected() const { return m_connection && m_connection->isConnected(); }
  IPluginRuntime* runtime() const { return m_runtime; }

 private:
  IPluginRuntime* m_runtime;
  std::shared_ptr<OndraUnified::Connection> m_connection;
};

}  // namespace plexa::bindings
