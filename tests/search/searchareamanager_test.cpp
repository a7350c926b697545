// The search-area manager passes the selection, activation and Escape events of the two
// dialogs' own boxes to the live dialog whose area they come from.

#include "search/searchareamanager.h"

#include <gtest/gtest.h>

#include "../contactlist/dialogfixture.h"
#include "contactlist/addcontactwindow.h"
#include "contactlist/adddirectorygroupwindow.h"
#include "contactlist/contactlistpanel.h"
#include "core/ishellmenumanager.h"
#include "core/serviceaccessors.h"
#include "host/selectioncontext.h"
#include "plexa/popupmenuhost.h"
#include "search/kelvarasearchboxpanel.h"
#include "search/selfpopulatingsearchboxpanel.h"
#include "search/voicemailsearchboxpanel.h"
#include "searchboxfixture.h"
#include "stubsearchbox.h"
#include "win32/scopedbstr.h"

namespace {

using TestSearchAreaManager = StandaloneManager<SearchAreaManager>;

// Takes the place of the contact list that the add-contact dialog adds to, and counts how often an
// add request arrives. It answers false and stores nothing, so the count is all a test can read
// from it.
class CountingPanel : public IContactListPanel {
 public:
  bool AddContacts(std::shared_ptr<QuilloSelectionContextStruct>, const std::wstring&) override {
    ++adds;
    return false;
  }
  void RefreshOfflineContacts() override {}
  int SetFocus() override { return 0; }
  int adds = 0;
};

// Builds a new selection on each call, with one entry that has only an address.
std::shared_ptr<QuilloSelectionContextStruct> oneEntry() {
  auto selection = std::make_shared<QuilloSelectionContextStruct>();
  auto entry = std::make_unique<QuilloSelectionContextEntry>();
  entry->SetAddress(L"anna@quillo.example");
  selection->AddEntry(std::move(entry));
  return selection;
}

class SearchAreaForwardingTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    seedGroup("work", "Work");
    // Made after the base set-up and the seeded group, so the manager starts on a context that is
    // ready.
    manager = std::make_unique<TestSearchAreaManager>(context);
  }
  std::unique_ptr<TestSearchAreaManager> manager;
  // gtest builds a new fixture object for each test, so the count starts at 0 every time.
  std::shared_ptr<CountingPanel> panel = std::make_shared<CountingPanel>();
};

// Area 3 belongs to the add-contact dialog and area 4 to the directory-group dialog. Both dialogs
// are created before the first event, as the manager forwards only to a dialog that already
// exists.
TEST_F(SearchAreaForwardingTest, EventsReachTheDialogOfTheirArea) {
  auto addContact = ApiWrappers::getOrCreateAddContactWindow(context);
  addContact->SetSelectionContext(panel, nullptr);
  auto directory = ApiWrappers::getOrCreateAddDirectoryGroupWindow(context);
  auto sent = oneEntry();
  // Areas other than 3 and 4 reach neither dialog.
  manager->onSearchSelectionChanged(7, sent);
  // Checked before the real events, since a selection that was already there would make the later
  // non-null checks meaningless.
  EXPECT_EQ(addContact->GetSelection(), nullptr);
  EXPECT_EQ(directory->GetSelection(), nullptr);

  manager->onSearchSelectionChanged(3, sent);
  // ASSERT stops the test here on null, because the entry count below dereferences the selection.
  ASSERT_NE(addContact->GetSelection(), nullptr);
  EXPECT_NE(addContact->GetSelection(), sent) << "the dialog keeps a copy";
  EXPECT_EQ(addContact->GetSelection()->GetEntryCount(), 1u);
  manager->onSearchSelectionChanged(4, sent);
  ASSERT_NE(directory->GetSelection(), nullptr);
  EXPECT_EQ(directory->GetSelection()->GetEntryCount(), 1u);
}

TEST_F(SearchAreaForwardingTest, ActivationAddsAndEscapeWithTrueClosesTheAddContactDialog) {
  auto addContact = ApiWrappers::getOrCreateAddContactWindow(context);
  addContact->SetSelectionContext(panel, nullptr);
  // The steps are run with the dialog open: the first sends events that must leave it open, the
  // second sends the one that closes it, after which run is expected to return 0.
  EXPECT_EQ(run(*addContact, {[&] {
                                // The selection has to come first, since the activation carries
                                // null and names no contact itself.
                                manager->onSearchSelectionChanged(3, oneEntry());
                                manager->onSearchItemActivated(3, nullptr);
                                EXPECT_EQ(panel->adds, 1);
                                // Area 4 is the other dialog's, so the count has to stay at 1.
                                manager->onSearchItemActivated(4, nullptr);
                                EXPECT_EQ(panel->adds, 1);
                                // Each of these two calls meets only half of the closing
                                // condition: the right area with FALSE, then TRUE for the wrong
                                // area.
                                manager->onSearchBoxStateChanged(3, FALSE);
                                manager->onSearchBoxStateChanged(4, TRUE);
                                EXPECT_TRUE(IsWindow(addContact->GetHWND()));
                              },
                              [&] { manager->onSearchBoxStateChanged(3, TRUE); }}),
            0);
}

// No dialog is created in this test, so each of the three event kinds finds no receiver and must
// still return S_OK.
TEST_F(SearchAreaForwardingTest, WithoutLiveDialogsEventsAreOnlyAnswered) {
  EXPECT_EQ(manager->onSearchSelectionChanged(3, oneEntry()), S_OK);
  EXPECT_EQ(manager->onSearchItemActivated(4, nullptr), S_OK);
  EXPECT_EQ(manager->onSearchBoxStateChanged(3, TRUE), S_OK);
}

}  // namespace

namespace {

// The manager on its own over the host runtime (whose search-area events record), with boxes
// made in the host window.
class SearchAreaBoxesTest : public SearchBoxTest {
 protected:
  void SetUp() override {
    SearchBoxTest::SetUp();
    manager = std::make_unique<TestSearchAreaManager>(context);
    // Clears what the set-up recorded, so inserted() starts out empty.
    runtime.searchAreaEvents().clearCalls();
  }
  void TearDown() override {
    // The boxes go first, then the manager, then the base fixture, so that boxes are taken down
    // while their host window and runtime still exist.
    manager->DestroyAllSearchBoxes();
    manager.reset();
    SearchBoxTest::TearDown();
  }
  HRESULT insert(ULONG id, LONG type, HWND parent, const wchar_t* name = L"SomeArea", BOOL focus = FALSE) {
    // Both strings are owned by this function and freed when it returns, so they are valid only
    // during the insert call.
    win32::ScopedBstr area = win32::ScopedBstr::copyOf(name);
    win32::ScopedBstr prompt = win32::ScopedBstr::copyOf(L"Search");
    return manager->InsertSearchBox(id, parent, area.get(), prompt.get(), type, focus, nullptr, nullptr, nullptr,
                                    FALSE);
  }
  std::vector<std::wstring> inserted() {
    std::vector<std::wstring> out;
    for (const auto& e : runtime.searchAreaEvents().calls()) {
      // Keeps only insert and removal records, in order. Unlike the clearing event helpers, it
      // leaves the log alone, so the result grows over a test and its last element is the newest
      // record.
      if (e.rfind(L"onSearchBoxInserted", 0) == 0 || e.rfind(L"onSearchBoxRemoved", 0) == 0) out.push_back(e);
    }
    return out;
  }
  std::unique_ptr<TestSearchAreaManager> manager;
};

TEST_F(SearchAreaBoxesTest, EachAreaTypeGetsItsBoxClass) {
  enum Kind { None, Standard, Voicemail, SelfPopulating, Hub };
  struct Case {
    // Types 0 and 6 give the standard box, 5 the voicemail box, 7 and 8 the hub box. The rest of
    // the table, including the out-of-range -1, expects the self-populating box.
    LONG type;
    Kind kind;
  } cases[] = {{0, Standard},
               {6, Standard},
               {1, SelfPopulating},
               {2, SelfPopulating},
               {3, SelfPopulating},
               {4, SelfPopulating},
               {9, SelfPopulating},
               {-1, SelfPopulating},
               {5, Voicemail},
               {7, Hub},
               {8, Hub}};
  // The first cast that succeeds decides. A box of some other class comes out as None and fails
  // the comparison below.
  auto kindOf = [](const std::shared_ptr<SearchBoxPanel>& box) {
    if (std::dynamic_pointer_cast<StandardSearchBoxPanel>(box)) return Standard;
    if (std::dynamic_pointer_cast<VoicemailSearchBoxPanel>(box)) return Voicemail;
    if (std::dynamic_pointer_cast<SelfPopulatingSearchBoxPanel>(box)) return SelfPopulating;
    if (std::dynamic_pointer_cast<KelvaraSearchBoxPanel>(box)) return Hub;
    return None;
  };
  // Raised before each insert, so the eleven cases use ids 11 to 21 and no record can be mistaken
  // for that of an earlier case.
  ULONG id = 10;
  for (const auto& c : cases) {
    // Boxes pile up over the loop, so the size is taken anew in each round and compared as a
    // difference.
    const std::size_t before = manager->GetSearchBoxes().size();
    EXPECT_EQ(insert(++id, c.type, host), S_OK);
    EXPECT_EQ(manager->GetSearchBoxes().size(), before + (c.kind != None ? 1 : 0)) << c.type;
    if (c.kind != None) {
      EXPECT_EQ(kindOf(manager->GetSearchBoxes().back()), c.kind) << c.type;
    }
    // The comparison is exact, and the record ends with a space after the area name.
    EXPECT_EQ(inserted().back(), L"onSearchBoxInserted " + std::to_wstring(id) + L" SomeArea ") << c.type;
  }
}

// Removing an id that has no box leaves a mark on that id, and the next insert with it uses the
// mark up instead of making a box.
TEST_F(SearchAreaBoxesTest, ARemovalBeforeTheInsertCancelsThatInsertOnce) {
  manager->RemoveSearchBox(44);
  manager->RemoveSearchBox(44);
  // Emptied here so that the message looked for below can only come from the insert.
  runtime.clearLog();
  insert(44, 0, host);
  EXPECT_TRUE(manager->GetSearchBoxes().empty());
  EXPECT_TRUE(inserted().empty()) << "the host is not told";
  EXPECT_NE(wholeLog().find(L"is marked as removed."), std::wstring::npos);
  // The mark is gone by now. Had the two early removals left two marks, this insert would be
  // cancelled as well.
  insert(44, 0, host);
  EXPECT_EQ(manager->GetSearchBoxes().size(), 1u) << "one removed-ids entry for both removals";
  manager->RemoveSearchBox(44);
  EXPECT_TRUE(manager->GetSearchBoxes().empty());
  // The exact list also proves that neither the early removals nor the cancelled insert reached
  // the host.
  EXPECT_EQ(inserted(), (std::vector<std::wstring>{L"onSearchBoxInserted 44 SomeArea ", L"onSearchBoxRemoved 44"}));
}

TEST_F(SearchAreaBoxesTest, ANullParentMakesNoBoxButTheHostIsTold) {
  insert(45, 0, nullptr);
  EXPECT_TRUE(manager->GetSearchBoxes().empty());
  EXPECT_EQ(inserted(), (std::vector<std::wstring>{L"onSearchBoxInserted 45 SomeArea "}));
}

TEST_F(SearchAreaBoxesTest, TheInsertLogShowsTheLow24BitsOfTheId) {
  // 0x01000007 has 0x01 in its top byte; masking with 0x00FFFFFF leaves 7, which is the id the log
  // prints.
  insert(0x01000007, 0, host);
  EXPECT_NE(wholeLog().find(L"and ID [7] is being loaded."), std::wstring::npos);
}

// At most one box is registered with the contact service at a time, and the registration follows
// the text-changed event from box to box.
TEST_F(SearchAreaBoxesTest, OnlyTheBoxBeingTypedInIsRegisteredForCompletions) {
  insert(1, 0, host, L"A");
  insert(2, 0, host, L"B");
  // A copy of the list, so boxes[1] stays usable after the manager has removed that box.
  auto boxes = manager->GetSearchBoxes();
  auto& service = *sim->contactService();
  EXPECT_EQ(service.searchCallbackCount(), 0u) << "registration waits for the first text";
  // The event alone moves the registration; the text passed here is null.
  manager->onSearchTextChanged(1, nullptr);
  EXPECT_TRUE(boxes[0]->IsRegisteredForServiceEvents());
  EXPECT_FALSE(boxes[1]->IsRegisteredForServiceEvents());
  manager->onSearchTextChanged(2, nullptr);
  EXPECT_FALSE(boxes[0]->IsRegisteredForServiceEvents());
  EXPECT_TRUE(boxes[1]->IsRegisteredForServiceEvents());
  // The total on the service confirms that the first box's callback was really taken away and not
  // just its flag cleared.
  EXPECT_EQ(service.searchCallbackCount(), 1u);
  manager->RemoveSearchBox(2);
  EXPECT_EQ(service.searchCallbackCount(), 0u) << "a removed box is unregistered";
}

// Ids need not be unique. Hiding by id goes on through both matches, whereas the focus can land in
// one box only, and the first inserted gets it.
TEST_F(SearchAreaBoxesTest, TwoBoxesOfOneIdAreReachedFirstByIdAndBothByTheHide) {
  insert(3, 0, host, L"HubSearchArea");
  insert(3, 0, host, L"Other");
  auto boxes = manager->GetSearchBoxes();
  auto first = std::make_shared<RecordingOverlay>();
  auto second = std::make_shared<RecordingOverlay>();
  // The recording overlay starts out hidden, so without this the checks after the hide would pass
  // even if nothing happened.
  first->visible = second->visible = true;
  boxes[0]->SetOverlayWindow(first);
  boxes[1]->SetOverlayWindow(second);
  manager->hideSearchOverlay(3);
  EXPECT_FALSE(first->visible);
  EXPECT_FALSE(second->visible);
  manager->redrawSearchBox(3, 5, 6, 7, 8);
  manager->SetSearchBoxFocus(3, TRUE);
  // Looks up the control inside the first box, so the same control id in the second box would not
  // satisfy the check.
  EXPECT_EQ(GetFocus(), tuviGetHWND(tuviGetDlgItem(tuviFromHwnd(boxes[0]->GetHWND()), 3304)));
  // The log joins the value directly to the words, so TRUE shows up as "to1" and the search text
  // has to match that.
  EXPECT_NE(wholeLog().find(L"Search area 3 focus set to1"), std::wstring::npos);
}

// The requests carry no id, so both boxes must follow. Switching on is checked before switching
// off, which shows that the final false is a change and not just a starting value.
TEST_F(SearchAreaBoxesTest, CallRequestsReachEveryBox) {
  insert(1, 0, host, L"Transfer");
  insert(2, 0, host, L"Transfer");
  manager->enableSearchBoxCallButton();
  manager->enableSearchCalls();
  for (const auto& box : manager->GetSearchBoxes()) {
    EXPECT_TRUE(box->IsCallButtonAllowed());
    EXPECT_TRUE(box->IsCallsEnabled());
  }
  manager->disableSearchCalls();
  manager->disableSearchBoxCallButton();
  for (const auto& box : manager->GetSearchBoxes()) {
    EXPECT_FALSE(box->IsCallButtonAllowed());
    EXPECT_FALSE(box->IsCallsEnabled());
  }
}

TEST_F(SearchAreaBoxesTest, TheHubBoxIsFoundByItsArea) {
  // The hub box is inserted second, so a lookup that simply took the first box would fail the last
  // check.
  insert(1, 0, host, L"DockWndSearchArea");
  insert(2, 0, host, L"HubSearchArea");
  auto boxes = manager->GetSearchBoxes();
  EXPECT_FALSE(boxes[0]->IsHubSearchArea());
  EXPECT_TRUE(boxes[1]->IsHubSearchArea());
  // Needed because two null panels would also compare equal below.
  ASSERT_NE(boxes[1]->GetSearchOverlayPanel(), nullptr);
  EXPECT_EQ(manager->GetHubSearchOverlayPanel(), boxes[1]->GetSearchOverlayPanel());
}

}  // namespace

namespace {

// The manager as the plug-in holds it: with the shell-menu manager and the menu handler that the
// overlay panels' popup menus are registered with.
class MenuRecordingManager : public TestSearchAreaManager, public IShellMenuManager, public plexa::IMenuCommandHandler {
 public:
  using TestSearchAreaManager::TestSearchAreaManager;
  void registerMenu(LONG menuId, BSTR name) override {
    // Copies the text by its BSTR length, so the record does not depend on how long the caller
    // keeps the string.
    registered.push_back({menuId, std::wstring(name, SysStringLen(name))});
  }
  void unregisterMenu(LONG menuId) override { unregistered.push_back(menuId); }
  void OnMenuCreated(LONG, LONG) override {}
  void OnMenuUpdate(LONG, const std::wstring&, std::shared_ptr<QuilloSelectionContextStruct>) override {}
  void OnMenuClosed(LONG, LONG) override {}
  void OnLogMessage(const std::wstring&) override {}
  // Menu id and name for each registration, in call order; a test compares the ids with those in
  // unregistered.
  std::vector<std::pair<LONG, std::wstring>> registered;
  std::vector<LONG> unregistered;
};

// A box whose two overlay getters answer two different lists.
class TwoListBox : public StubSearchBox {
 public:
  // Takes both lists from the test, which keeps its own pointers and can look at the lists after
  // the box has been destroyed.
  TwoListBox(std::shared_ptr<ContactTreePanel> people, std::shared_ptr<ContactTreePanel> bots)
      : StubSearchBox(9), m_people(std::move(people)), m_bots(std::move(bots)) {}
  std::shared_ptr<ContactTreePanel> GetSearchOverlayPanel() const override { return m_people; }
  std::shared_ptr<ContactTreePanel> GetBotsOverlayPanel() const override { return m_bots; }

 private:
  std::shared_ptr<ContactTreePanel> m_people;
  std::shared_ptr<ContactTreePanel> m_bots;
};

class SearchAreaPanelSetUpTest : public SearchBoxTest {
 protected:
  void SetUp() override {
    SearchBoxTest::SetUp();
    owned = std::make_unique<MenuRecordingManager>(context);
  }
  void TearDown() override {
    // Boxes are destroyed through the manager before it goes away, since their panels point back
    // to it as plug-in and menu handler.
    owned->DestroyAllSearchBoxes();
    owned.reset();
    SearchBoxTest::TearDown();
  }
  std::unique_ptr<MenuRecordingManager> owned;
  // Valid only between SetUp and TearDown, as it dereferences owned.
  MenuRecordingManager& manager() { return *owned; }
};

TEST_F(SearchAreaPanelSetUpTest, TheOverlaysOneListIsRegisteredOnceAndUnregisteredOnce) {
  win32::ScopedBstr area = win32::ScopedBstr::copyOf(L"HubSearchArea");
  win32::ScopedBstr prompt = win32::ScopedBstr::copyOf(L"Search");
  manager().InsertSearchBox(5, host, area.get(), prompt.get(), 0, FALSE, nullptr, nullptr, nullptr, FALSE);
  // Holding the panel keeps it alive past the removal of its box, so its detached state can be
  // read at the end.
  auto panel = manager().GetSearchBoxes().at(0)->GetSearchOverlayPanel();
  ASSERT_NE(panel, nullptr);
  // ASSERT, because the lines below index the first registration.
  ASSERT_EQ(manager().registered.size(), 1u) << "one list, one menu registration";
  EXPECT_NE(manager().registered[0].first, 0);
  EXPECT_EQ(manager().registered[0].first, panel->GetPopupMenuId());
  EXPECT_EQ(manager().registered[0].second, L"HubSearchArea");
  // The manager has several base classes, so the cast picks the base pointer that the panel stores
  // before the two are compared.
  EXPECT_EQ(panel->GetPlugin(), static_cast<ZTContextGetter*>(&manager()));

  manager().RemoveSearchBox(5);
  // The same id must come back, and just once, even though the box has two getters for overlay
  // lists.
  EXPECT_EQ(manager().unregistered, (std::vector<LONG>{manager().registered[0].first}));
  EXPECT_EQ(panel->GetPlugin(), nullptr);
  EXPECT_EQ(panel->GetPluginRuntime(), nullptr);
}

TEST_F(SearchAreaPanelSetUpTest, EveryDistinctListIsUnregisteredAndDetached) {
  auto people = std::make_shared<ContactTreePanel>(nullptr, context);
  auto bots = std::make_shared<ContactTreePanel>(nullptr, context);
  // These lists are not created by an insert, so the test attaches the menus itself, with ids 71
  // and 72 that are easy to tell apart.
  people->CreatePopupMenuHost(&manager(), 71, L"People");
  bots->CreatePopupMenuHost(&manager(), 72, L"Bots");
  // Gives both lists a plug-in, without which the null checks at the end would prove nothing.
  people->SetPlugin(&runtime, &manager());
  bots->SetPlugin(&runtime, &manager());
  // The box was never inserted: DestroySearchBox works on the box it is handed, not on the
  // manager's list.
  manager().DestroySearchBox(std::make_shared<TwoListBox>(people, bots));
  // The comparison fixes the order too: the people list first, then the bots list.
  EXPECT_EQ(manager().unregistered, (std::vector<LONG>{71, 72}));
  EXPECT_EQ(people->GetPlugin(), nullptr);
  EXPECT_EQ(bots->GetPlugin(), nullptr);
}

}  // namespace
