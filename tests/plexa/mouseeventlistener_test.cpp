// Button events reach every live listener's callback, in the order the listeners were made;
// a listener ended during a report, or whose callback has ended, hears nothing more.
#include "plexa/mouseeventlistener.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "win32/messages.h"

namespace {

class Recorder : public plexa::MouseEventListenerCallback {
 public:
  Recorder(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
  void OnOutsideMouseEvent(UINT message, POINT point, HWND window) override {
    m_log.push_back(m_name + " " + std::to_string(message) + " " + std::to_string(point.x) + "," +
                    std::to_string(point.y) + (window ? " window" : ""));
    if (onEvent) onEvent();
  }
  std::function<void()> onEvent;

 private:
  std::string m_name;
  std::vector<std::string>& m_log;
};

TEST(MouseEventListenerTest, EveryLiveListenerHearsEachButtonEvent) {
  std::vector<std::string> log;
  auto first = std::make_shared<Recorder>("first", log);
  auto second = std::make_shared<Recorder>("second", log);
  auto listenFirst = std::make_unique<plexa::MouseEventListener>(first);
  auto listenSecond = std::make_unique<plexa::MouseEventListener>(second);
  EXPECT_EQ(plexa::MouseEventListener::listenerCount(), 2u);
  plexa::MouseEventListener::raiseButtonEvent(WM_LBUTTONUP, {3, 4}, reinterpret_cast<HWND>(1));
  EXPECT_EQ(log, (std::vector<std::string>{"first 514 3,4 window", "second 514 3,4 window"}));

  // The first ends the second while hearing the event: the second hears nothing.
  log.clear();
  first->onEvent = [&] { listenSecond.reset(); };
  plexa::MouseEventListener::raiseButtonEvent(WM_RBUTTONUP, {0, 0}, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"first 517 0,0"}));

  // A callback that has ended is not called; its listener still counts until it goes.
  log.clear();
  first.reset();
  plexa::MouseEventListener::raiseButtonEvent(WM_LBUTTONUP, {0, 0}, nullptr);
  EXPECT_TRUE(log.empty());
  listenFirst.reset();
  EXPECT_EQ(plexa::MouseEventListener::listenerCount(), 0u);
}

}  // namespace
