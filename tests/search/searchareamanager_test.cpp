// The search-area manager passes the selection, activation and Escape events of the two
// dialogs' own boxes to the live dialog whose area they come from.

#include "search/searchareamanager.h"

#include <gtest/gtest.h>

#include "../contactlist/dialogfixture.h"
#include "contactlist/addcontactwindow.h"
#include "contactlist/adddirectorygroupwindow.h"
#include "contactlist/contactlistpanel.h"
#include "core/serviceaccessors.h"
#include "host/selectioncontext.h"

namespace {

using TestSearchAreaManager = StandaloneManager<SearchAreaManager>;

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
    manager = std::make_unique<TestSearchAreaManager>(context);
  }
  std::unique_ptr<TestSearchAreaManager> manager;
  std::shared_ptr<CountingPanel> panel = std::make_shared<CountingPanel>();
};

TEST_F(SearchAreaForwardingTest, EventsReachTheDialogOfTheirArea) {
  auto addContact = ApiWrappers::getOrCreateAddContactWindow(context);
  addContact->SetSelectionContext(panel, nullptr);
  auto directory = ApiWrappers::getOrCreateAddDirectoryGroupWindow(context);
  auto sent = oneEntry();
  // Areas other than 3 and 4 reach neither dialog.
  manager->onSearchSelectionChanged(7, sent);
  EXPECT_EQ(addContact->GetSelection(), nullptr);
  EXPECT_EQ(directory->GetSelection(), nullptr);

  manager->onSearchSelectionChanged(3, sent);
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
  EXPECT_EQ(run(*addContact, {[&] {
                                manager->onSearchSelectionChanged(3, oneEntry());
                                manager->onSearchItemActivated(3, nullptr);
                                EXPECT_EQ(panel->adds, 1);
                                manager->onSearchItemActivated(4, nullptr);
                                EXPECT_EQ(panel->adds, 1);
                                manager->onSearchBoxStateChanged(3, FALSE);
                                manager->onSearchBoxStateChanged(4, TRUE);
                                EXPECT_TRUE(IsWindow(addContact->GetHWND()));
                              },
                              [&] { manager->onSearchBoxStateChanged(3, TRUE); }}),
            0);
}

TEST_F(SearchAreaForwardingTest, WithoutLiveDialogsEventsAreOnlyAnswered) {
  EXPECT_EQ(manager->onSearchSelectionChanged(3, oneEntry()), S_OK);
  EXPECT_EQ(manager->onSearchItemActivated(4, nullptr), S_OK);
  EXPECT_EQ(manager->onSearchBoxStateChanged(3, TRUE), S_OK);
}

}  // namespace
