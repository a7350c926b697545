// The add-contact window manager: the host's request for an address and the one place that runs
// or raises the add-contact dialog.

#include "contactlist/addcontactwindowmanager.h"

#include <gtest/gtest.h>

#include "contactlist/addcontactwindow.h"
#include "core/serviceaccessors.h"
#include "dialogfixture.h"
#include "host/selectioncontext.h"
#include "modalruns.h"

namespace {

using TestAddContactManager = StandaloneManager<AddContactWindowManager>;

// Runs a manager of its own against the base fixture's context. The tests either count dialog runs
// with ModalRuns or let the dialog really run and drive it from the message loop's idle source.
class AddContactManagerTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    seedGroup("work", "Work");
    contacts().addPerson("anna@quillo.example");
    manager = std::make_unique<TestAddContactManager>(context);
  }
  // Null is passed on as a null BSTR while an empty text becomes an allocated one of length 0, so
  // the two inputs stay distinct. The text is freed right after the call, so nothing may hold on
  // to that pointer; SysFreeString ignores null.
  HRESULT addContact(const wchar_t* address) {
    BSTR text = address ? SysAllocString(address) : nullptr;
    HRESULT h = manager->addContact(text);
    SysFreeString(text);
    return h;
  }
  std::unique_ptr<TestAddContactManager> manager;
};

TEST_F(AddContactManagerTest, ANullOrEmptyAddressOpensNothing) {
  ModalRuns shown;
  for (const wchar_t* address : {static_cast<const wchar_t*>(nullptr), L""}) {
    // Clears the previous pass's message, so the exact comparison below sees one line for each
    // address.
    runtime.clearLog();
    EXPECT_EQ(addContact(address), S_OK);
    EXPECT_EQ(shown.runs, 0);
    EXPECT_EQ(ApiWrappers::getAddContactWindow(context), nullptr);
    EXPECT_EQ(runtime.logMessages(2), (std::vector<std::wstring>{L"No address to add"}));
  }
}

TEST_F(AddContactManagerTest, WithoutAContactTheRequestIsLogged) {
  ModalRuns shown;
  // The address is good here; only the service that would turn it into a contact is missing.
  sim->setServiceMissing<OndraUnified::ContactService>();
  EXPECT_EQ(addContact(L"anna@quillo.example"), S_OK);
  EXPECT_EQ(shown.runs, 0);
  EXPECT_EQ(runtime.logMessages(2).back(), L"Unexpected NULL contact returned by contact service");
}

TEST_F(AddContactManagerTest, TheDialogRunsWithTheContactAndASecondRequestRaisesIt) {
  std::shared_ptr<AddContactWindow> dialog;
  // Has to be set before the request, because addContact returns only when the dialog has closed.
  // The steps therefore run inside that call, and step keeps its value between turns.
  loop().setIdleSource([&, step = 0]() mutable {
    dialog = ApiWrappers::getAddContactWindow(context);
    // No window yet, so nothing was done this turn and step must not advance.
    if (!dialog || !dialog->m_tuviWnd) return false;
    if (step++ == 0) {
      auto selection = dialog->GetSelection();
      EXPECT_EQ(selection->GetEntryCount(), 1u);
      EXPECT_EQ(std::wstring(selection->GetEntry(0)->address), L"anna@quillo.example");
      EXPECT_NE(selection->GetEntry(0)->contact, nullptr);
      // A second request raises the open dialog and hands it the new contact.
      EXPECT_EQ(addContact(L"bert@quillo.example"), S_OK);
      EXPECT_EQ(GetForegroundWindow(), dialog->GetHWND());
      EXPECT_EQ(std::wstring(dialog->GetSelection()->GetEntry(0)->address), L"bert@quillo.example");
      return true;
    }
    // The second turn closes the dialog, without which the outer addContact would never return.
    tuvi::click(item(dialog->m_tuviWnd, AddContactWindow::kCancelButtonId));
    return true;
  });
  EXPECT_EQ(addContact(L"anna@quillo.example"), S_OK);
  // The source refers to the local dialog pointer, so it must be gone before the test ends.
  loop().setIdleSource(nullptr);
  // One UI thread: the input of no other thread was attached.
  EXPECT_TRUE(win32::threadInputAttachments().empty());
  // Drops the test's own reference; otherwise it alone would keep the dialog findable.
  dialog.reset();
  runUntilIdle();
  EXPECT_EQ(ApiWrappers::getAddContactWindow(context), nullptr) << "the dialog ends with its run";
}

TEST_F(AddContactManagerTest, APostedShowRunsOnALaterTurnAndNotAfterTheManagerHasGone) {
  ModalRuns shown;
  // Held through the whole test, so in the second half only the manager has gone and the dialog
  // can't be the reason that nothing runs.
  auto dialog = ApiWrappers::getOrCreateAddContactWindow(context);
  manager->PostShowAddContactWindow(dialog);
  EXPECT_EQ(shown.runs, 0);
  runUntilIdle();
  EXPECT_EQ(shown.runs, 1);
  manager->PostShowAddContactWindow(dialog);
  // The show is already queued at this point, so the queued work must notice that its manager is
  // gone.
  manager.reset();
  runUntilIdle();
  EXPECT_EQ(shown.runs, 1) << "the show posted by a manager that has gone does not run";
}

}  // namespace
