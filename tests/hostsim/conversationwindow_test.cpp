// The host's conversation window: the value it names for its id, and the framework finding the
// room it shows by that value.
#include "hostsim/conversationwindow.h"

#include <gtest/gtest.h>

#include "host/hub.h"
#include "hostsim/simhost.h"
#include "ondra/sim/simservices.h"
#include "uiloopfixture.h"
#include "win32/comptr.h"

namespace {

using hostsim::ConversationWindow;

TEST(ConversationWindow, NamesItsValueForItsOwnIdOnly) {
  ConversationWindow window;
  const struct {
    ULONG id;
    HRESULT result;
    LONGLONG value;
  } cases[] = {
      {1, S_OK, 0x51C0001},
      {0, E_INVALIDARG, -7},
      {2, E_INVALIDARG, -7},
  };
  for (const auto& c : cases) {
    // Set anew for each case, so the value written for id 1 cannot pass for a result of the
    // refused ids 0 and 2.
    LONGLONG value = -7;  // untouched on failure
    EXPECT_EQ(window.getWindowValue(c.id, &value), c.result) << c.id;
    EXPECT_EQ(value, c.value) << c.id;
  }
  // The id is the accepted one, so the refusal comes from the null out pointer alone.
  EXPECT_EQ(window.getWindowValue(1, nullptr), E_INVALIDARG);
}

TEST(ConversationWindow, IsReachedFromTheUnknownTheHostHandsOver) {
  ConversationWindow window;
  IUnknown* handed = &window;
  {
    // The query takes one reference, so the count is 1 inside this scope and back to 0 after it.
    // The window is on the stack and is read again at 0, so its last release must not delete it.
    auto asked = win32::comCast<IQuilloConversationWindow>(handed);
    ASSERT_TRUE(asked);
    EXPECT_EQ(window.refCount(), 1u);
    win32::ComPtr<IQuilloHub> other;
    EXPECT_EQ(handed->QueryInterface(IID_IQuilloHub, other.ReceiveVoid()), E_NOINTERFACE);
    EXPECT_FALSE(other);
  }
  EXPECT_EQ(window.refCount(), 0u);
}

class HostConversationWindow : public UiLoopTest {};

TEST_F(HostConversationWindow, TheFrameworkFindsTheRoomShownByTheWindowsValue) {
  hostsim::SimHost host;
  ASSERT_TRUE(host.loadDefaultDirectory());
  auto im = host.framework()->instantMessageService();
  LONGLONG value = 0;
  ASSERT_EQ(host.conversationWindow().getWindowValue(ConversationWindow::kWindowId, &value), S_OK);
  EXPECT_FALSE(im->getCurrentConversation(value)) << "no room shown yet";
  im->setCurrentRoom("room-release");
  // The value was read before a room was shown; it stays the same and only what it finds changes.
  auto conversation = im->getCurrentConversation(value);
  ASSERT_TRUE(conversation);
  EXPECT_EQ(conversation->getRoom()->getId(), "room-release");
  // A room is still shown here, so this proves the lookup compares the value and does not just
  // return the current room.
  EXPECT_FALSE(im->getCurrentConversation(value + 1));
}

}  // namespace
