/*
 * Checks callables bound to a proxy's lifetime: bind wraps a callback without arguments into a
 * listener that ignores what it is handed and runs the callback while the proxy lives. The proxy
 * is held weakly between calls and strongly during one.
 */
#include "plexa/notifiercallbackproxy.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using plexa::NotifierCallbackProxy;

TEST(NotifierCallbackProxyTest, CallsOnlyWhileTheProxyLives) {
  auto proxy = std::make_shared<NotifierCallbackProxy>();
  int calls = 0;
  // Notifiers hand their own arguments; the bound call takes none.
  std::function<void(bool, const std::string&)> listener = NotifierCallbackProxy::bind(proxy, [&] { ++calls; });
  listener(true, "x");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(proxy->deliveredCount(), 1u);
  proxy.reset();
  listener(false, "y");
  EXPECT_EQ(calls, 1);
}

TEST(NotifierCallbackProxyTest, BindingThroughAnEndedProxyThrows) {
  std::weak_ptr<NotifierCallbackProxy> weak;
  {
    auto proxy = std::make_shared<NotifierCallbackProxy>();
    weak = proxy;
  }
  // An ended proxy fails at binding, not silently at the first call.
  EXPECT_THROW(NotifierCallbackProxy::bind(weak, [] {}), std::bad_weak_ptr);
}

TEST(NotifierCallbackProxyTest, ProxyEndedDuringTheCallStaysUntilItReturns) {
  auto proxy = std::make_shared<NotifierCallbackProxy>();
  std::weak_ptr<NotifierCallbackProxy> weak = proxy;
  bool aliveInside = false;
  auto listener = NotifierCallbackProxy::bind(proxy, [&] {
    // This drops the last outside owner, so just the call in progress can keep the proxy alive.
    proxy.reset();  // the owner lets go inside the notification
    aliveInside = !weak.expired();
  });
  listener();
  EXPECT_TRUE(aliveInside);
  EXPECT_TRUE(weak.expired());
}

}  // namespace
