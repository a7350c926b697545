// Refreshes every photo of one contact a moment after the selection came to it; a new request
// within the delay replaces the pending one, so moving quickly over rows costs nothing. The
// timer's callback works on its own copies, and ending the resolver cancels it.
#pragma once

#include <memory>
#include <string>

#include "host/pluginruntime.h"
#include "plexa/oneshottimer.h"
#include "win32/types.h"

namespace OndraUnified {
class ContactService;
}

class DelayedResolver {
 public:
  // `logger`: the runtime that log records go to (may be null).
  explicit DelayedResolver(IPluginRuntime* logger = nullptr) : m_logger(logger) {}
  DelayedResolver(const DelayedResolver&) = delete;
  DelayedResolver& operator=(const DelayedResolver&) = delete;

  void resolve(const std::shared_ptr<OndraUnified::ContactService>& contactService, const std::wstring& address,
               UINT delayMs);
  void stop();
  // A refresh is waiting for its timer.
  bool isPending() const;

 private:
  plexa::OneShotTimer m_timerId;
  IPluginRuntime* m_logger;
};
