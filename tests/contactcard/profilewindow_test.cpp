// The profile window and its manager: which buttons each mode shows, when Edit is offered, the
// window's size, the ways it closes, and the manager's keeping, replacing and registering of
// windows (a request that names no contact closes nothing).
#include <gtest/gtest.h>

#include "profilewindowfixture.h"

namespace {

namespace P = OndraUnified::ContactPropertyTypeEnum;
using Names = std::vector<std::wstring>;

// Substring search over a list of log lines. An empty list answers false, and an empty `part`
// matches the first line there is, so callers pass the whole bracketed text they expect.
bool contains(const std::vector<std::wstring>& lines, const std::wstring& part) {
  for (const auto& line : lines)
    if (line.find(part) != std::wstring::npos) return true;
  return false;
}

// The expected names follow the fixed id order in which `buttons` reads the window (Change Avatar,
// Create, Edit, Save, Cancel), not their place on screen. A hidden button is left out, so each
// list also proves that no other of the five is shown.
TEST_F(ProfileWindowTest, EachModeShowsItsButtons) {
  struct Case {
    const char* name;
    bool listed, custom, edit, phoneMode;
    Names expected;  // a disabled button with "-" before it
  } cases[] = {
      {"listed, view", true, false, false, false, {L"Edit", L"Cancel"}},
      {"listed custom, view", true, true, false, false, {L"Change Avatar", L"Edit", L"Cancel"}},
      {"listed custom, edit", true, true, true, false, {L"Change Avatar", L"Save", L"Cancel"}},
      {"not listed, view", false, false, false, false, {L"Cancel"}},
      {"custom in phone mode, edit", true, true, true, true, {L"Change Avatar", L"Cancel"}},
  };
  // The counter gives each case its own address (p1, p2 and so on), so the custom flag and the
  // group membership of one case cannot reach the next through a shared contact.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runtime.settings().productMode = c.phoneMode ? L"phone_mode" : L"full_mode";
    auto contact = person("p" + std::to_string(++n) + "@quillo.example", "P", c.listed);
    contact->setCustom(c.custom);
    auto window = open(contact, c.edit);
    ASSERT_TRUE(window);
    EXPECT_EQ(buttons(*window), c.expected);
  }
  // The last case leaves phone mode set. Full mode has to be back before the create window opens,
  // because phone mode takes the editing buttons away, as that case shows by listing no Save.
  runtime.settings().productMode = L"full_mode";
  auto window = openCreate();
  ASSERT_TRUE(window);
  EXPECT_EQ(buttons(*window), (Names{L"Change Avatar", L"-Create", L"Cancel"}));
}

// The cases differ from a neighbour in few inputs, to show which one decides. A custom contact is
// editable even with User_Editable_Profile false. The own contact needs the mode flag, or server
// type 0 with editing allowed. For others the mode flag works the other way: with server type 1
// and editing allowed, Edit is offered without the flag and withheld with it.
TEST_F(ProfileWindowTest, EditIsOfferedByContactKindAndSettings) {
  struct Case {
    const char* name;
    bool custom, self, modeFlag;
    const wchar_t* serverType;
    const wchar_t* userEditable;
    bool expected;
  } cases[] = {
      {"custom", true, false, false, L"", L"false", true},
      {"own, mode flag", false, true, true, L"", L"false", true},
      {"own, server type 0, editable", false, true, false, L"0", L"true", true},
      {"own, no mode flag, cloud", false, true, false, L"1", L"true", false},
      {"other, not user editable", false, false, false, L"0", L"false", false},
      {"other, server type 0", false, false, false, L"0", L"true", true},
      {"other, mode flag", false, false, true, L"1", L"true", false},
      {"other, no mode flag", false, false, false, L"1", L"true", true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All three settings are written in every case, before the window opens, so no value left by
    // the case before can decide the result.
    sim->systemService()->setModeFlag(c.modeFlag);
    config().setConfigValue(L"PresenceServerType", c.serverType);
    config().setConfigValue(L"User_Editable_Profile", c.userEditable);
    auto contact = person("e" + std::to_string(++n) + "@quillo.example", "E");
    contact->setCustom(c.custom);
    // Only the second to fourth cases set the own contact, and it is not cleared afterwards. The
    // later cases still count as other people, because the own contact stays e4 while they use e5
    // to e8.
    if (c.self) sim->contactService()->setSelf(contact);
    auto window = open(contact);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->CanEditProfile(), c.expected);
    EXPECT_EQ(shown(item(*window, ProfileWindow::kEditId)), c.expected);
  }
}

// Sizes are given for 96 DPI and scale by dpi / 96: at 144 that is 1.5, so 400 x 500 becomes 600 x
// 750, and at 96 nothing changes. The bars' height is no plain multiple of their count: no bar
// still takes 18, one takes 36 and two take 72.
TEST_F(ProfileWindowTest, ClientSizeScalesWithTheDpiAndBarsAddTheirHeight) {
  EXPECT_EQ(ProfileWindow::ScaledClientSize(400, 500, 144).cx, 600);
  EXPECT_EQ(ProfileWindow::ScaledClientSize(400, 500, 144).cy, 750);
  EXPECT_EQ(ProfileWindow::ScaledClientSize(400, 500, 96).cx, 400);
  for (auto [bars, height] : {std::pair{0, 18}, {1, 36}, {2, 72}})
    EXPECT_EQ(ProfileWindow::ErrorBarsHeight(bars), height);

  auto window = open(person("size@quillo.example", "Size"));
  ASSERT_TRUE(window);
  RECT before{};
  GetClientRect(window->m_hWnd, &before);
  window->ShowErrorBars({4, 5});
  RECT after{};
  GetClientRect(window->m_hWnd, &after);
  EXPECT_EQ(window->GetShownErrorBars(), 2);
  // The window already held the 18 of the state without bars when `before` was read, so two bars
  // make it grow by 72 - 18 = 54, not by the full 72.
  EXPECT_EQ((after.bottom - after.top) - (before.bottom - before.top), 72 - 18);
}

TEST_F(ProfileWindowTest, CancelAndTheDialogsCancelCommandDropTheEditsAndClose) {
  // Both ids are cast to WORD because a braced list in a range-for needs a single element type.
  // The id also goes into the address, which gives each round a fresh contact.
  for (WORD id : {WORD(ProfileWindow::kCancelId), WORD(IDCANCEL)}) {
    SCOPED_TRACE(id);
    auto contact = person("cancel" + std::to_string(id) + "@quillo.example", "Cancel");
    contact->setCustom(true);
    auto window = open(contact, true);
    ASSERT_TRUE(window);
    type(rowLabelled(*window, L"Company:"), L"Changed");
    // The command goes straight to the window procedure, which handles IDCANCEL although no button
    // of the window needs to carry that id. The shared pointer from `open` keeps the object alive
    // afterwards, so its handle can still be tested once the window is gone.
    SendMessageW(window->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    pump();
    EXPECT_FALSE(IsWindow(window->m_hWnd));
    EXPECT_FALSE(contact->isEditing());
    EXPECT_EQ(contact->getCompany(), "");
  }
}

TEST_F(ProfileWindowTest, EditThenViewCancelsTheEditing) {
  auto contact = person("back@quillo.example", "Back");
  // A custom contact is offered Edit whatever the settings say, so the click below has a button to
  // hit.
  contact->setCustom(true);
  auto window = open(contact);
  ASSERT_TRUE(window);
  click(*window, ProfileWindow::kEditId);
  EXPECT_TRUE(contact->isEditing());
  type(rowLabelled(*window, L"Company:"), L"Unsaved");
  // Leaving the edit state is a cancel, not a commit: the typed company must not reach the
  // contact, though the window itself stays open.
  window->SetEditMode(false);
  EXPECT_FALSE(contact->isEditing());
  EXPECT_EQ(contact->getCompany(), "");
}

TEST_F(ProfileWindowTest, OpeningAndClosingAreRecordedAndRegistered) {
  auto window = open(person("rec@quillo.example", "Rec"));
  ASSERT_TRUE(window);
  // The name is copied while the window is open, because the unregister call checked after closing
  // must carry the very same name.
  const std::wstring name = window->m_windowName;
  // `rfind` with start position 0 can match only at the very beginning, which makes this a
  // starts-with test. The rest of the name differs from window to window.
  EXPECT_EQ(name.rfind(L"ViewProfileWindow_", 0), 0u);
  ASSERT_EQ(plexa::Trindle::registeredWindows().size(), 1u);
  EXPECT_EQ(plexa::Trindle::registeredWindows()[0].second, window->m_hWnd);
  EXPECT_TRUE(contains(runtime.logMessages(), L"[WINDOW_ON]-[3614]-[Profile window created]"));
  manager->CloseAllProfileWindows();
  EXPECT_TRUE(plexa::Trindle::registeredWindows().empty());
  EXPECT_EQ(plexa::Trindle::calls().back(), L"unregisterWindow " + name);
  EXPECT_TRUE(contains(runtime.logMessages(), L"[WINDOW_OFF]-[3614]-[Profile window destroyed]"));
}

// Run under ASan: the window ends before its first-row timer is due.
TEST_F(ProfileWindowTest, NoFocusTimerRunsAfterTheWindowEnded) {
  // The weak pointer watches the object's lifetime without extending it. Once the inner block
  // drops the test's own reference, it expires only if neither the manager nor a pending timer
  // still holds the window.
  std::weak_ptr<ProfileWindow> weak;
  {
    auto window = open(person("timer@quillo.example", "Timer"));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->IsFocusTimerPending());
    weak = window;
    // Closing happens while the test still holds the window, so the object can be asked whether
    // its timer was cancelled.
    manager->CloseAllProfileWindows();
    EXPECT_FALSE(window->IsFocusTimerPending());
  }
  EXPECT_TRUE(weak.expired());
  // Runs the clock well past the due time: the focus test below shows that 10 is enough for the
  // timer to fire. A timer left behind would now touch a destroyed object.
  advance(50);
  pump();
}

TEST_F(ProfileWindowTest, TheFocusTimerFocusesTheFirstEditableRow) {
  auto contact = person("focus@quillo.example", "Focus");
  contact->setCustom(true);
  auto window = open(contact, true);
  ASSERT_TRUE(window);
  // Opening only starts the timer. The focus moves when the clock has advanced and the queue is
  // pumped, so both steps must come before the check.
  advance(10);
  pump();
  HTUVIWND first = tuviGetDlgItem(rows(*window).front()->GetRowWindow(), 3643);
  EXPECT_TRUE(CTuviWindow(first).HasFocus());
}

// ---- the manager --------------------------------------------------------------------------------

TEST_F(ProfileWindowTest, EachOpenReplacesTheContactWindowWithANewlyNamedOne) {
  auto anna = person("anna@quillo.example", "Anna");
  auto bert = person("bert@quillo.example", "Bert");
  auto first = open(anna);
  auto second = open(bert);
  // The same contact is requested twice in a row to show that its open window is replaced, not
  // reused. The new window gets another name, and the single registration left at the end proves
  // that the earlier two were removed.
  auto third = open(bert);
  ASSERT_TRUE(first && second && third);
  EXPECT_FALSE(IsWindow(first->m_hWnd));
  EXPECT_FALSE(IsWindow(second->m_hWnd));
  EXPECT_TRUE(IsWindow(third->m_hWnd));
  EXPECT_NE(second->m_windowName, third->m_windowName);
  EXPECT_EQ(plexa::Trindle::registeredWindows().size(), 1u);
}

TEST_F(ProfileWindowTest, ARequestWithoutAContactLeavesTheOpenWindowAndItsEdits) {
  auto anna = person("anna@quillo.example", "Anna");
  anna->setCustom(true);
  auto window = open(anna, true);
  ASSERT_TRUE(window);
  type(rowLabelled(*window, L"Company:"), L"Typed");
  // This selection starts with an entry that has no contact and holds Bert only in its second one.
  // It must count as naming no contact, so a later entry is not used in place of the first. The
  // entry is cloned because `AddEntry` takes ownership, while `laterContact` keeps its own.
  auto noContact = std::make_shared<QuilloSelectionContextStruct>(false);
  noContact->AddEntry(std::make_unique<QuilloSelectionContextEntry>());
  auto laterContact = selectionOf(person("bert@quillo.example", "Bert"));
  noContact->AddEntry(laterContact->GetEntry(0)->Clone());
  // The three requests are a null selection, one without entries, and one whose first entry has no
  // contact. Each is sent both as a view request and as a create request, and neither may close,
  // replace or open a window.
  for (const Selection& request : {Selection(), std::make_shared<QuilloSelectionContextStruct>(false), noContact}) {
    manager->OpenProfileWindow(request, false, false);
    manager->OpenProfileWindow(request, true, true);
    pump();
    EXPECT_TRUE(IsWindow(window->m_hWnd));
    EXPECT_EQ(manager->GetContactProfileWindow(), window);
    EXPECT_FALSE(manager->GetCreateContactWindow());
  }
  EXPECT_EQ(rowLabelled(*window, L"Company:")->GetValue(), L"Typed");
}

TEST_F(ProfileWindowTest, ACreateRequestRaisesTheCreateWindowAndStillClosesTheContactWindow) {
  auto create = openCreate();
  ASSERT_TRUE(create);
  auto contactWindow = open(person("anna@quillo.example", "Anna"));
  ASSERT_TRUE(contactWindow);
  EXPECT_TRUE(IsWindow(create->m_hWnd));  // a contact request leaves the create window
  // `openCreate` makes a second new contact, yet the answer is the first window: a create request
  // does not replace an open create window as a contact request replaces a contact window.
  auto again = openCreate();
  EXPECT_EQ(again, create);
  EXPECT_FALSE(IsWindow(contactWindow->m_hWnd));
}

// Both requests ask for the edit state. Phone mode turns it off without touching the create mode,
// so a create window can be in create mode and not in the edit state at once.
TEST_F(ProfileWindowTest, PhoneModeOpensEditRequestsInTheViewState) {
  runtime.settings().productMode = L"phone_mode";
  auto anna = person("anna@quillo.example", "Anna");
  auto window = open(anna, true);
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->IsEditState());
  EXPECT_FALSE(anna->isEditing());
  auto create = openCreate();
  ASSERT_TRUE(create);
  EXPECT_TRUE(create->IsCreateMode());
  EXPECT_FALSE(create->IsEditState());
}

TEST_F(ProfileWindowTest, ClosingAllForgetsWindowsTheUserClosedToo) {
  auto create = openCreate();
  auto window = open(person("anna@quillo.example", "Anna"));
  ASSERT_TRUE(create && window);
  // Cancel closes the contact window without going through the manager. `CloseAllProfileWindows`
  // must then cope with one window already gone and one still open, and end with neither kept.
  click(*window, ProfileWindow::kCancelId);
  EXPECT_FALSE(IsWindow(window->m_hWnd));
  manager->CloseAllProfileWindows();
  EXPECT_FALSE(IsWindow(create->m_hWnd));
  EXPECT_FALSE(manager->GetContactProfileWindow());
  EXPECT_FALSE(manager->GetCreateContactWindow());
}

}  // namespace

namespace {

TEST_F(ProfileWindowTest, AReplacedWindowDropsItsUncommittedEdits) {
  auto anna = person("anna@quillo.example", "Anna");
  anna->setCustom(true);
  auto window = open(anna, true);
  ASSERT_TRUE(window);
  type(rowLabelled(*window, L"Company:"), L"Unsaved");
  // Only the side effect matters here: opening Bert closes Anna's window in the middle of her
  // edit. The row read after reopening shows that the typed text survived neither in the contact
  // nor in the manager.
  open(person("bert@quillo.example", "Bert"));
  EXPECT_FALSE(anna->isEditing());
  auto again = open(anna, true);
  ASSERT_TRUE(again);
  EXPECT_EQ(rowLabelled(*again, L"Company:")->GetValue(), L"");
}

}  // namespace
