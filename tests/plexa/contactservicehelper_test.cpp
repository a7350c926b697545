/*
 * Checks contact lookup by JID, the test for the user's own contact in a selection, BSTR
 * conversion and scripted file dialogs. The contact tests run on the base fixture, which supplies
 * sim and contacts; the helper reaches the contact service through sim, and selections are built
 * entry by entry with entryFor. The last two tests need no simulation, but the dialog one uses
 * static state and resets it at both ends.
 */
#include "plexa/contactservicehelper.h"

#include <gtest/gtest.h>

#include "../ondra/simtestfixture.h"
#include "host/selectioncontext.h"
#include "ondra/contactservice.h"
#include "plexa/bstrutils.h"
#include "plexa/selectioncontextutil.h"
#include "plexa/windowutils.h"

namespace {

using plexa::ContactServiceHelper;

class ContactServiceHelperTest : public SimTest {};

TEST_F(ContactServiceHelperTest, FindsOrMakesContactsOfValidJidsOnly) {
  ContactServiceHelper helper(sim.get());
  EXPECT_TRUE(helper.isValidJID("ada@test.example"));
  EXPECT_FALSE(helper.isValidJID("abc"));
  auto ada = helper.FindOrCreateContactByJID("ada@test.example");
  ASSERT_NE(ada, nullptr);
  EXPECT_EQ(ada, contacts->getContactByAddress("ada@test.example"));
  auto made = helper.FindOrCreateContactByJID("new@test.example");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getId(), "new@test.example");
  EXPECT_EQ(helper.FindOrCreateContactByJID("abc"), nullptr);
  // An invalid JID must fail before anything is created, so the address is looked up again to show
  // that no contact was left behind.
  EXPECT_EQ(contacts->getContactByAddress("abc"), nullptr);

  // The helper made earlier sees the service go missing, so even a contact it found before now
  // yields null.
  sim->setServiceMissing<OndraUnified::ContactService>();
  EXPECT_EQ(helper.FindOrCreateContactByJID("ada@test.example"), nullptr);
  EXPECT_EQ(ContactServiceHelper(nullptr).FindOrCreateContactByJID("ada@test.example"), nullptr);
}

// Either part may be null, which lets a case leave out the contact object or the address.
std::unique_ptr<QuilloSelectionContextEntry> entryFor(std::shared_ptr<OndraUnified::Contact> contact,
                                                      const wchar_t* address) {
  auto entry = std::make_unique<QuilloSelectionContextEntry>();
  entry->SetContact(std::move(contact));
  entry->SetAddress(address);
  return entry;
}

TEST_F(ContactServiceHelperTest, SelfIsInContextByObjectOrByAddress) {
  auto self = contacts->getSelfContact();
  ASSERT_NE(self, nullptr);
  auto ada = contacts->getContactByAddress("ada@test.example");
  // The own-object case puts self second, behind Ada and without an address: one match anywhere is
  // enough, and the object alone suffices. The address case has no object and matches without
  // regard to letter case.
  struct Case {
    const char* name;
    std::vector<std::pair<std::shared_ptr<OndraUnified::Contact>, const wchar_t*>> entries;
    bool expected;
  } cases[] = {
      {"none", {}, false},
      {"another contact", {{ada, L"ada@test.example"}}, false},
      {"own contact object", {{ada, L"ada@test.example"}, {self, nullptr}}, true},
      {"own address, other case, no object", {{nullptr, L"ME@Test.Example"}}, true},
      {"no contact, no address", {{nullptr, nullptr}}, false},
  };
  for (const auto& c : cases) {
    auto selection = std::make_shared<QuilloSelectionContextStruct>();
    for (const auto& [contact, address] : c.entries) selection->AddEntry(entryFor(contact, address));
    EXPECT_EQ(plexa::SelectionContextUtil::selfIsInContext(selection, contacts), c.expected) << c.name;
  }
  auto withSelf = std::make_shared<QuilloSelectionContextStruct>();
  withSelf->AddEntry(entryFor(self, nullptr));
  EXPECT_FALSE(plexa::SelectionContextUtil::selfIsInContext(nullptr, contacts));
  // withSelf does hold the own contact, so this false comes from the missing contact service
  // alone.
  EXPECT_FALSE(plexa::SelectionContextUtil::selfIsInContext(withSelf, nullptr));
}

TEST(BstrUtilsTest, ConvertsTheWholeBstrToUtf8) {
  // The explicit length of 6 takes in the NUL and the x behind it. In UTF-8 the two non-ASCII
  // letters take two bytes each, which gives 2 + 2 + 2 + 1 + 1 = 8.
  BSTR text = SysAllocStringLen(L"gr\u00FC\u00DF\0x", 6);
  EXPECT_EQ(plexa::BSTRUtils::toString(text), std::string("gr\xC3\xBC\xC3\x9F\0x", 8));
  SysFreeString(text);
  EXPECT_EQ(plexa::BSTRUtils::toString(nullptr), "");
}

TEST(WindowUtilsTest, FileBrowseDialogsAnswerWhatWasQueuedThenCancel) {
  plexa::WindowUtils::resetFileBrowseDialogs();
  HWND hub = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x10010));
  plexa::WindowUtils::queueFileBrowseAnswer(std::wstring(L"/tmp/contacts.csv"));
  plexa::WindowUtils::queueFileBrowseAnswer(std::nullopt);
  const std::wstring filter = L"Contacts (*.xml;*.vcf;*.csv;)";
  EXPECT_EQ(plexa::WindowUtils::CreateFileBrowseDialog(hub, L"/home/ada/Desktop", filter), L"/tmp/contacts.csv");
  // Cancelling and having nothing queued look the same to the caller, an empty path, and both
  // calls are still recorded.
  EXPECT_EQ(plexa::WindowUtils::CreateFileBrowseDialog(hub, L"/home/ada/Desktop", filter), L"");
  EXPECT_EQ(plexa::WindowUtils::CreateFileBrowseDialog(nullptr, L"", filter), L"");  // nothing queued
  auto shown = plexa::WindowUtils::fileBrowseDialogs();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].owner, hub);
  EXPECT_EQ(shown[0].startFolder, L"/home/ada/Desktop");
  EXPECT_EQ(shown[0].filter, filter);
  EXPECT_EQ(shown[0].answer, L"/tmp/contacts.csv");
  EXPECT_EQ(shown[1].answer, L"");
  plexa::WindowUtils::resetFileBrowseDialogs();
}

}  // namespace
