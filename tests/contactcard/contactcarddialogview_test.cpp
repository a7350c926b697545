// The hover card's window through its controller: shown topmost without taking the focus unless
// opened by keyboard, one arrow, its size fitted to the content, kept open while its popup menu
// is open, hidden when it loses the focus, and its keys.

#include "contactcard/contactcarddialogview.h"

#include <gtest/gtest.h>

#include "../support/moduleuitest.h"
#include "contactcard/contactcardcontroller.h"
#include "contactcard/contactdetailsviewimpl.h"
#include "host/selectioncontext.h"
#include "ondra/sim/simcontactservice.h"
#include "tuvi/render.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace {

// Drives a real card window through the controller from createInstance and checks what the window
// system reports: visibility, active window, focus and position. A test opens the card with
// hover() or openByKeyboard(); both pass a context with noTimer 1, so the card shows before the
// clock moves. The clock is moved for what comes later, the delayed hide and the repeated check
// while a popup menu is open. Some tests call the view directly, to ask for a hide or an arrow
// that the controller would otherwise decide on.
class CardWindowTest : public ModuleUiTest {
 protected:
  // Set in the constructor because the base reads its settings in SetUp, which runs later; the
  // tests use the host window for focus and as the anchor's parent.
  CardWindowTest() { m_makeHostWindow = true; }
  void SetUp() override {
    ModuleUiTest::SetUp();
    anna = sim->contactService()->addPerson("anna@quillo.example");
    placeHubOnMonitor();
    config().setConfigValue(L"ContactCardonHover", L"true");
    card = ContactCardController::createInstance(nullptr, nullptr, nullptr, context);
    ASSERT_NE(card, nullptr);
    // The cast shares ownership of the view, so TearDown has to drop view as well as card before
    // the window's owner is gone.
    view = std::dynamic_pointer_cast<ContactCardDialogView>(card->view());
    ASSERT_NE(view, nullptr);
    window = view->getHwnd();
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    card.reset();
    view.reset();
    // The anchor view was created with the runtime and the host window, so it goes before the base
    // takes those down.
    m_anchorView.reset();
    ModuleUiTest::TearDown();
  }
  std::shared_ptr<QuilloSelectionContextStruct> opener() {
    auto selection = std::make_shared<QuilloSelectionContextStruct>();
    selection->SetProperty(L"ContactRect.noTimer", L"1");
    // Names the window that gets the focus back when Escape closes the card.
    selection->setWindowHandle(L"ContactCardAnchorHTUVI", anchor());
    return selection;
  }
  void hover() {
    card->OnContactHovered(anna, &kRow, 0, opener(), &kHub);
    ASSERT_TRUE(card->isVisible());
  }
  void openByKeyboard() {
    // The keyboard opens the card just for a row wholly inside the list; 400 to 440 lies within
    // 100 to 900.
    card->OnAccessibilityKeyPressed(anna, kRow, RECT{600, 100, 912, 900}, opener(), kHub);
    ASSERT_TRUE(card->isVisible());
  }
  // A toolkit window of the hub's that opened the card (the details pane stands in for the list).
  HWND anchor() {
    // Made on first use and then kept, so every opener names the same window and a test can
    // compare the focus with it.
    if (!m_anchorView) {
      m_anchorView = std::make_shared<ContactDetailsViewImpl>(&runtime, false);
      m_anchorView->create(host);
    }
    return m_anchorView->getHwnd();
  }
  HWND control(int id) const { return tuviGetHWND(tuviGetDlgItem(tuviFromHwnd(window), id)); }
  HWND innerControl(int id) const {
    return tuviGetHWND(tuviGetDlgItem(tuviFromHwnd(view->innerView()->getHwnd()), id));
  }
  // A host popup menu beside the card, as the host shows the split call's drop-down.
  HWND openMenu(const RECT& rect) {
    // The property's name is the card's window handle written as a decimal number, and "PopupMenu"
    // marks a menu as open for that window. To end the mark, the same name has to be set again.
    card->getSelectionContext()->SetProperty(std::to_wstring(reinterpret_cast<std::intptr_t>(window)).c_str(),
                                             L"PopupMenu");
    win32::WindowCreateInfo info;
    // Win32 gives its menu windows the class #32768, so a plain popup of that class passes for a
    // menu.
    info.className = L"#32768";
    info.style = WS_POPUP | WS_VISIBLE;
    info.rect = rect;
    return win32::createWindow(info);
  }

  static constexpr RECT kRow{600, 400, 912, 440};
  static constexpr RECT kHub{600, 100, 912, 900};
  std::shared_ptr<OndraUnified::Contact> anna;
  std::shared_ptr<ContactCardController> card;
  std::shared_ptr<ContactCardDialogView> view;
  HWND window = nullptr;
  std::shared_ptr<ContactDetailsViewImpl> m_anchorView;
};

TEST_F(CardWindowTest, ShowsTopmostBesideTheHubFittedToItsContent) {
  // The host is made active first, so that a card which took the activation on a hover would be
  // noticed below.
  SetActiveWindow(host);
  hover();
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetActiveWindow(), host) << "a hover leaves the active window alone";
  RECT placed{};
  GetWindowRect(window, &placed);
  EXPECT_EQ(placed.left, 912);
  EXPECT_EQ(placed.top, 420 - 200);
  const SIZE size = view->getSize();
  EXPECT_EQ(size.cx, 301) << "the content's right edge and 10 more";
  EXPECT_EQ(size.cy, 417);

  card->hideContactCardWindow();
  EXPECT_FALSE(IsWindowVisible(window));
  openByKeyboard();
  EXPECT_EQ(GetActiveWindow(), window) << "the keyboard's card takes the activation";
}

TEST_F(CardWindowTest, OneArrowFacesTheRow) {
  const struct {
    int side;
    int shown;
  } cases[] = {{1, ContactCardDialogView::kUpArrowId},
               {2, ContactCardDialogView::kLeftArrowId},
               {3, ContactCardDialogView::kRightArrowId}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    // Goes to the view directly, because through the controller the placement would choose the
    // side.
    view->setCardSide(c.side);
    view->showContent(100, 100, -9, 178, false);
    for (int id :
         {ContactCardDialogView::kUpArrowId, ContactCardDialogView::kLeftArrowId, ContactCardDialogView::kRightArrowId})
      EXPECT_EQ(IsWindowVisible(control(id)) != FALSE, id == c.shown) << id;
  }
  // The placement picks the side: right of the hub, the arrow on the card's left edge.
  hover();
  EXPECT_TRUE(IsWindowVisible(control(ContactCardDialogView::kLeftArrowId)));
}

TEST_F(CardWindowTest, AnOpenPopupMenuKeepsTheCardUntilItClosesWithThePointerOutside) {
  hover();
  RECT placed{};
  GetWindowRect(window, &placed);
  // The menu touches the card's right edge. A point 20 pixels beyond that edge is therefore on the
  // menu and off the card, which keeps the two cursor cases apart.
  HWND menu = openMenu(RECT{placed.right, placed.top, placed.right + 150, placed.top + 120});
  const struct {
    const char* name;
    POINT cursor;
  } inside[] = {{"on the card", POINT{placed.left + 20, placed.top + 20}},
                {"on the menu", POINT{placed.right + 20, placed.top + 20}}};
  for (const auto& c : inside) {
    SCOPED_TRACE(c.name);
    SetCursorPos(c.cursor.x, c.cursor.y);
    // The controller passes the hide to the view, which keeps the window and sets a later check in
    // its place.
    card->hideContactCardWindow();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(view->isRehidePending());
    advance(ContactCardDialogView::kRehideDelayMs);
    EXPECT_TRUE(IsWindowVisible(window)) << "checked again while the menu is open";
  }
  // The menu closes with the pointer elsewhere: the next check hides the card.
  DestroyWindow(menu);
  // Destroying the window does not touch the context's property, so the mark is emptied
  // separately.
  card->getSelectionContext()->SetProperty(std::to_wstring(reinterpret_cast<std::intptr_t>(window)).c_str(), L"");
  SetCursorPos(10, 10);
  // The last advance in the loop ran one check, which set the next a full kRehideDelayMs later;
  // that is why the card still stands 1 ms before it.
  advance(ContactCardDialogView::kRehideDelayMs - 1);
  EXPECT_TRUE(IsWindowVisible(window));
  advance(1);
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_FALSE(view->isRehidePending());

  // A hide while hidden changes nothing and starts no timer.
  view->hide(nullptr);
  EXPECT_FALSE(view->isRehidePending());
}

TEST_F(CardWindowTest, TheFocusedCardUnderThePointerStaysAndLosingTheFocusHidesIt) {
  openByKeyboard();
  ASSERT_TRUE(IsChild(window, GetFocus())) << "the keyboard's card has the focus on a button";
  RECT placed{};
  GetWindowRect(window, &placed);
  SetCursorPos(placed.left + 20, placed.top + 20);
  view->hide(nullptr);
  EXPECT_TRUE(IsWindowVisible(window)) << "focused, the pointer on it";

  // The pointer has not moved off the card, so it is the lost focus that hides it here.
  SetFocus(host);
  EXPECT_FALSE(IsWindowVisible(window)) << "clicking elsewhere hides it";
  EXPECT_FALSE(card->isVisible());
}

TEST_F(CardWindowTest, KeysOnTheCard) {
  hover();  // the hover names the anchor window; the keyboard's opening keeps it
  card->hideContactCardWindow();
  openByKeyboard();
  // Tab needs another button that can take the focus, so more than one is enabled.
  view->setViewProfileButtonEnabled(true);
  view->setEmailButtonEnabled(true);
  // A focused card under the pointer stays when asked to hide, so the pointer is moved away before
  // Escape is tried.
  SetCursorPos(10, 10);
  HWND first = GetFocus();
  ASSERT_TRUE(IsChild(window, first));

  tuvi::keyPress(tuviFromHwnd(first), 'A');
  EXPECT_TRUE(card->isVisible()) << "a letter does nothing";
  EXPECT_EQ(GetFocus(), first);

  tuvi::keyPress(tuviFromHwnd(first), VK_TAB);
  HWND second = GetFocus();
  EXPECT_NE(second, first) << "Tab moves to the next button";
  EXPECT_TRUE(IsChild(window, second));
  // Shift is a key state apart from the key press: it is set around this one Tab and cleared
  // again, so that Escape below comes without it.
  win32::setKeyDown(VK_SHIFT, true);
  tuvi::keyPress(tuviFromHwnd(second), VK_TAB);
  win32::setKeyDown(VK_SHIFT, false);
  EXPECT_EQ(GetFocus(), first) << "Shift+Tab moves back";

  tuvi::keyPress(tuviFromHwnd(first), VK_ESCAPE);
  EXPECT_FALSE(card->isVisible());
  EXPECT_EQ(GetFocus(), anchor()) << "the focus goes back to the opener's anchor window";
}

TEST_F(CardWindowTest, ThePointerOnTheCardReachesTheController) {
  hover();
  // Leaving the row starts the 1000 ms hide. The pointer arrives after 500, and the card still
  // stands at 5500, so the move ended that wait; leaving the card starts a new one.
  card->OnContactUnhovered();
  advance(500);
  tuvi::mouseMoveTo(tuviFromHwnd(window), 20, 20);
  advance(5000);
  EXPECT_TRUE(card->isVisible()) << "the pointer reached the card in time";
  SendMessageW(window, WM_MOUSELEAVE, 0, 0);
  advance(1000);
  EXPECT_FALSE(card->isVisible());
  EXPECT_EQ(SendMessageW(window, ContactCardDialogView::kSwallowedMessage, 1, 2), 0);
}

}  // namespace
