// The anchor of a plug-in's framework listeners. The plug-in holds the only strong reference to
// its proxy; every listener bound through it holds the proxy weakly and falls silent once the
// proxy (with the plug-in) has ended, even when the notifier was never disconnected.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace plexa {

class NotifierCallbackProxy {
 public:
  // A callable for any notifier: while `proxy` lives it runs `call` (the notification's own
  // arguments are dropped); afterwards it does nothing. The proxy stays locked during the call.
  // Binding through a proxy that has already ended throws std::bad_weak_ptr.
  static auto bind(const std::weak_ptr<NotifierCallbackProxy>& proxy, std::function<void()> call) {
    std::shared_ptr<NotifierCallbackProxy> alive(proxy);  // throws when expired
    return [weak = std::weak_ptr<NotifierCallbackProxy>(alive), call = std::move(call)](auto&&...) {
      if (auto locked = weak.lock()) {
        locked->m_delivered++;
        if (call) call();
      }
    };
  }

  // Notifications delivered through this proxy so far.
  std::size_t deliveredCount() const { return m_delivered; }

 private:
  std::size_t m_delivered = 0;
};

}  // namespace plexa
