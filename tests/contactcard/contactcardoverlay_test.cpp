// The hover card opened from a search overlay's row: its button actions close that overlay (call
// and chat once the host has the click), and Escape gives the focus back to the overlay's search
// box, leaves it where it is, or gives it to the opener's anchor window.

#include <gtest/gtest.h>

#include "../search/searchboxfixture.h"
#include "contactcard/contactcardcontroller.h"
#include "contactcard/contactdetailsviewimpl.h"
#include "recordingcardview.h"
#include "search/searchoverlaypanel.h"

namespace {

// An overlay panel that counts the actions done on it (the owning box's closing of its overlay).
class CountingOverlayPanel : public SearchOverlayPanel {
 public:
  using SearchOverlayPanel::SearchOverlayPanel;
  void OnActionDone() override { ++actionsDone; }
  int actionsDone = 0;
};

class CardOverlayTest : public SearchBoxTest {
 protected:
  void SetUp() override {
    SearchBoxTest::SetUp();
    anna = sim->contactService()->addPerson("anna@quillo.example");
    make();
    panel = std::make_shared<CountingOverlayPanel>(nullptr, box, L"HubSearchArea", context);
    card = std::make_shared<ContactCardController>(nullptr, context, &runtime.toolbar(), &runtime.toolbarEvents());
    card->setContactCardView(std::make_shared<SizedView>());
    anchorView = std::make_shared<ContactDetailsViewImpl>(&runtime, false);
    anchorView->create(host);
  }
  void TearDown() override {
    card.reset();
    panel.reset();
    anchorView.reset();
    SearchBoxTest::TearDown();
  }
  // A hover on the overlay's row (as the overlay reports it: the panel first).
  void hoverFromOverlay() {
    card->setSearchOverlayPanel(panel);
    auto selection = std::make_shared<QuilloSelectionContextStruct>();
    for (auto [key, value] : {std::pair{L"ScreenRect.left", L"0"},
                              {L"ScreenRect.top", L"0"},
                              {L"ScreenRect.right", L"1920"},
                              {L"ScreenRect.bottom", L"1080"},
                              {L"ContactRect.noTimer", L"1"}})
      selection->SetProperty(key, value);
    selection->setWindowHandle(L"ContactCardAnchorHTUVI", anchorView->getHwnd());
    const RECT row{300, 400, 600, 440};
    card->OnContactHovered(anna, &row, 0, selection, nullptr);
    ASSERT_TRUE(card->isVisible());
  }

  class SizedView : public RecordingCardView {
    SIZE getSize() override { return SIZE{302, 417}; }
  };

  std::shared_ptr<OndraUnified::Contact> anna;
  std::shared_ptr<CountingOverlayPanel> panel;
  std::shared_ptr<ContactCardController> card;
  std::shared_ptr<ContactDetailsViewImpl> anchorView;
};

TEST_F(CardOverlayTest, ButtonActionsCloseTheOverlayTheCardCameFrom) {
  const struct {
    const char* name;
    void (*click)(ContactCardController&);
    int closes;
  } cases[] = {
      {"view profile", [](ContactCardController& c) { c.OnViewProfileClicked(); }, 1},
      {"colleague profile", [](ContactCardController& c) { c.OnViewMarvistoProfileClicked(); }, 1},
      {"meeting", [](ContactCardController& c) { c.OnMireloMeetingClicked(); }, 1},
      {"e-mail", [](ContactCardController& c) { c.OnEmailClicked(); }, 1},
      {"share", [](ContactCardController& c) { c.OnShareClicked(); }, 1},
      {"call, through the host's button", [](ContactCardController& c) { c.OnCallClicked(RECT{}); }, 1},
      {"chat, through the host's button", [](ContactCardController& c) { c.OnChatClicked(RECT{}); }, 1},
      {"split call", [](ContactCardController& c) { c.OnSplitCallClicked(RECT{}); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hoverFromOverlay();
    for (auto [id, name] : {std::pair{71UL, L"CallButton"}, {72UL, L"ChatButton"}, {73UL, L"CallArrowButton"}}) {
      win32::ScopedBstr text = win32::ScopedBstr::copyOf(name);
      card->addToolbarButton(id, true, text.get(), L"tip");
    }
    panel->actionsDone = 0;
    c.click(*card);
    EXPECT_EQ(panel->actionsDone, c.closes);
  }
  // An overlay panel that has ended is closed no more.
  hoverFromOverlay();
  panel.reset();
  card->OnViewProfileClicked();
  EXPECT_FALSE(card->isVisible());
}

TEST_F(CardOverlayTest, EscapeGivesTheFocusBack) {
  const struct {
    const char* name;
    bool overlayVisible;
    bool panelLives;
    const char* focus;  // "box", "stays" or "anchor"
  } cases[] = {
      {"a visible overlay: its search box", true, true, "box"},
      {"a hidden overlay: where it was", false, true, "stays"},
      {"an ended overlay: the anchor window", true, false, "anchor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    panel = std::make_shared<CountingOverlayPanel>(nullptr, box, L"HubSearchArea", context);
    overlay->visible = c.overlayVisible;
    hoverFromOverlay();
    if (!c.panelLives) panel.reset();
    SetFocus(host);
    card->OnEscapePressed();
    EXPECT_FALSE(card->isVisible());
    const std::string focus = c.focus;
    HWND expected = focus == "box" ? edit() : focus == "stays" ? host : anchorView->getHwnd();
    EXPECT_EQ(GetFocus(), expected);
  }
}

}  // namespace
