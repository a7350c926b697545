/*
 * Checks the selection context, which describes selected contacts as a list of entries plus named
 * properties and window handles, and the builders that fill it. The first tests work on the
 * container itself: lookup, overwriting, removal and cloning. The others build entries from a
 * contact, a voicemail contact or a list row and compare each field. Throughout, a text that is
 * not available must stay null instead of becoming an empty string, which is why the text helper
 * keeps the two apart.
 */
#include "host/selectioncontext.h"

#include <gtest/gtest.h>

#include "core/securestring.h"
#include "core/selectioncontextbuilders.h"
#include "ondra/sim/simcontact.h"
#include "ondra/voicemailcontact.h"

namespace {

// A contact-tree row as the tree keeps it: the toolkit row and the contact-list data on it.
class TestRow : public QX::CViewItem {
 public:
  using QX::CViewItem::CViewItem;
  // Null for a row without a contact; the row table below uses both kinds.
  const std::shared_ptr<OndraUnified::Contact>& GetContact() const { return m_contact; }
  std::shared_ptr<OndraUnified::Contact> m_contact;
  std::wstring m_displayName;
  std::wstring m_email;
  std::shared_ptr<BuddyPhoneNumbers> m_phoneNumbers;
};

using OndraUnified::ContactPropertyTypeEnum::DisplayName;
using OndraUnified::ContactPropertyTypeEnum::EmailAddress;

// Takes the length from the string itself and shows null as "<null>", so a field never set differs
// from an empty one.
std::wstring text(BSTR s) { return s ? std::wstring(s, SysStringLen(s)) : L"<null>"; }

std::string plain(const ondra::SecureString& value) {
  ondra::SecureBuffer buffer;
  value.decrypt(buffer);
  return buffer.c_str();
}

class SelectionContextTest : public testing::Test {
 protected:
  // Clears the count of allocations still due to fail, which would otherwise carry over into the
  // next test.
  void TearDown() override { win32::failNextBstrAllocations(0); }
  std::shared_ptr<QuilloSelectionContextStruct> context = std::make_shared<QuilloSelectionContextStruct>(false);
};

TEST_F(SelectionContextTest, FreshContextAnswersItsDefaultEntry) {
  QuilloSelectionContextStruct flagged(true);
  EXPECT_TRUE(flagged.constructionFlag);
  EXPECT_FALSE(context->constructionFlag);
  EXPECT_EQ(context->reserved, 0u);
  EXPECT_EQ(context->GetEntryCount(), 0u);
  QuilloSelectionContextEntry* entry = context->GetEntry(0);
  // With no entries, even index 0 is out of range and gives the default entry, so callers get a
  // pointer they can read.
  ASSERT_EQ(entry, context->defaultEntry.get());
  for (BSTR field : {entry->name, entry->groupId, entry->address, entry->email, entry->jid, entry->voicemailDetail1,
                     entry->voicemailDetail2, entry->voicemailDetail3}) {
    EXPECT_EQ(field, nullptr);
  }
  // -1 marks a type that was never set.
  EXPECT_EQ(entry->type, -1);
  EXPECT_EQ(context->GetProperty(L"SourcePlugin"), nullptr);
  EXPECT_EQ(context->GetContactCardAnchor(), nullptr);
}

TEST_F(SelectionContextTest, PropertiesAreCaseSensitiveAndOverwritten) {
  context->SetProperty(L"SourcePlugin", L"ContactSearch");
  EXPECT_EQ(text(context->GetProperty(L"SourcePlugin")), L"ContactSearch");
  EXPECT_EQ(context->GetProperty(L"sourceplugin"), nullptr);
  // A name that is only the beginning of a stored one must not match.
  EXPECT_EQ(context->GetProperty(L"SourcePlugi"), nullptr);
  context->SetProperty(L"SourcePlugin", L"Other");
  // Setting the same name again replaces the value, so the count stays at 1.
  EXPECT_EQ(context->properties.size(), 1u);
  EXPECT_EQ(text(context->GetProperty(L"SourcePlugin")), L"Other");
  context->SetProperty(L"sourceplugin", L"lower");
  // A name that differs only in case is a second property and leaves the first alone.
  EXPECT_EQ(context->properties.size(), 2u);
  EXPECT_EQ(text(context->GetProperty(L"SourcePlugin")), L"Other");

  // A property that cannot be allocated is not stored, and lookups never crash on it.
  win32::failNextBstrAllocations(1);
  context->SetProperty(L"ContactRect.left", L"10");
  EXPECT_EQ(context->GetProperty(L"ContactRect.left"), nullptr);

  context->SetParentWindowHandle(reinterpret_cast<HWND>(0x10010));
  context->SetParentWindowHandle(reinterpret_cast<HWND>(0x10012));
  // The second handle replaced the first under the same name.
  EXPECT_EQ(context->windowHandles.size(), 1u);
  EXPECT_EQ(context->windowHandle(L"ParentWindowHandle"), reinterpret_cast<HWND>(0x10012));
  // The anchor has no setter in use here: it is stored as a window handle under this name and read
  // back by its getter.
  context->setWindowHandle(L"ContactCardAnchorHTUVI", reinterpret_cast<HWND>(0x10020));
  EXPECT_EQ(context->GetContactCardAnchor(), reinterpret_cast<HWND>(0x10020));
}

TEST_F(SelectionContextTest, EntriesByIndexAndRemoval) {
  // The context takes ownership and returns a plain pointer, which the checks below use to
  // identify the entry.
  auto* a = context->AddEntry(std::make_unique<QuilloSelectionContextEntry>());
  auto* b = context->AddEntry(std::make_unique<QuilloSelectionContextEntry>());
  auto* c = context->AddEntry(std::make_unique<QuilloSelectionContextEntry>());
  EXPECT_EQ(context->GetEntry(2), c);
  EXPECT_EQ(context->GetEntry(3), context->defaultEntry.get());
  // -1 becomes the largest index, so the bounds check must not add to it and wrap around to 0.
  EXPECT_EQ(context->GetEntry(static_cast<std::size_t>(-1)), context->defaultEntry.get());

  QuilloSelectionContextStruct other;
  // An entry owned by another context. Removing it here must change neither of them.
  auto* foreign = other.AddEntry(std::make_unique<QuilloSelectionContextEntry>());
  context->RemoveEntry(nullptr);
  context->RemoveEntry(foreign);
  // The default entry is not in the list, and it has to survive because failed lookups return it.
  context->RemoveEntry(context->defaultEntry.get());
  EXPECT_EQ(context->GetEntryCount(), 3u);
  EXPECT_EQ(other.GetEntryCount(), 1u);

  context->RemoveEntry(b);
  ASSERT_EQ(context->GetEntryCount(), 2u);
  EXPECT_EQ(context->GetEntry(0), a);
  // Later entries move up and keep their order: c goes from index 2 to 1. The pointer b must not
  // be used after its removal.
  EXPECT_EQ(context->GetEntry(1), c);
}

TEST_F(SelectionContextTest, CloneCopiesTextsAndSharesSecureAttributes) {
  QuilloSelectionContextEntry entry;
  entry.SetAddress(L"ann@example.com");
  entry.jid = SysAllocString(L"ann.other@example.com");
  entry.voicemailDetail3 = SysAllocString(L"4");
  entry.type = 7;
  entry.SetAttribute(L"PhoneNumber", L"123");
  // Replaces the first number, so one attribute remains and the clone carries "456".
  entry.SetAttribute(L"PhoneNumber", L"456");
  ondra::SecureString secret("0041 79 555");
  // Uses the name of a plain attribute on purpose: secure attributes are kept apart, so neither
  // overwrites the other.
  entry.SetSecureAttribute(L"PhoneNumber", secret);
  entry.SetContact(std::make_shared<ondrasim::SimContact>(std::weak_ptr<ondrasim::SimFramework>(), "ann"));

  auto clone = entry.Clone();
  EXPECT_EQ(text(clone->address), L"ann@example.com");
  EXPECT_EQ(text(clone->jid), L"ann.other@example.com");
  EXPECT_NE(clone->address, entry.address);  // copied, not aliased
  EXPECT_EQ(text(clone->voicemailDetail3), L"4");
  EXPECT_EQ(clone->name, nullptr);
  EXPECT_EQ(clone->type, 7);
  // The clone refers to the same contact object, unlike the texts, which it copies.
  EXPECT_EQ(clone->contact, entry.contact);
  EXPECT_EQ(entry.attributes.size(), 1u);
  EXPECT_EQ(text(clone->GetAttribute(L"PhoneNumber")), L"456");
  EXPECT_NE(clone->GetAttribute(L"PhoneNumber"), entry.GetAttribute(L"PhoneNumber"));
  EXPECT_EQ(clone->GetAttribute(L"phonenumber"), nullptr);
  ASSERT_NE(clone->GetSecureAttribute(L"PhoneNumber"), nullptr);
  // Here the pointers are equal, so the clone shares the secure value itself instead of copying it
  // as it does the plain attribute above.
  EXPECT_EQ(clone->GetSecureAttribute(L"PhoneNumber"), entry.GetSecureAttribute(L"PhoneNumber"));
  // The stored value shares the encrypted data of the one given: nothing was encrypted again.
  const quilloutils::SecureStringStoredForm& given = secret;
  const quilloutils::SecureStringStoredForm& stored = *clone->GetSecureAttribute(L"PhoneNumber");
  EXPECT_EQ(&given, &stored);
  EXPECT_EQ(plain(*clone->GetSecureAttribute(L"PhoneNumber")), "0041 79 555");
  EXPECT_EQ(clone->GetSecureAttribute(L"Other"), nullptr);
}

TEST_F(SelectionContextTest, ContactBuilder) {
  auto ann = std::make_shared<ondrasim::SimContact>(std::weak_ptr<ondrasim::SimFramework>(), "ann@example.com");
  // The two bytes C3 85 are UTF-8 for one character, U+00C5, which the entry must hold as a single
  // wide character.
  ann->update(DisplayName, "Ann \xc3\x85kesson");
  ann->update(EmailAddress, "ann@mail.example.com");
  // Has neither display name nor email, to see those fields stay null.
  auto bare = std::make_shared<ondrasim::SimContact>(std::weak_ptr<ondrasim::SimFramework>(), "bob@example.com");

  // The flag decides the contact type: true gives "Enterprise" and false "Default".
  addContactToSelectionContext(L"Friends", true, ann, context);
  addContactToSelectionContext(L"", false, bare, context);
  ASSERT_EQ(context->GetEntryCount(), 2u);

  const auto* first = context->GetEntry(0);
  EXPECT_EQ(first->contact, ann);
  EXPECT_EQ(text(first->name), L"Ann \u00c5kesson");
  // The contact's id fills both the jid and the address.
  EXPECT_EQ(text(first->jid), L"ann@example.com");
  EXPECT_EQ(text(first->address), L"ann@example.com");
  EXPECT_EQ(text(first->email), L"ann@mail.example.com");
  EXPECT_EQ(text(first->groupId), L"Friends");
  EXPECT_EQ(text(first->GetAttribute(L"ContactType")), L"Enterprise");
  // This builder leaves the type at its default.
  EXPECT_EQ(first->type, -1);

  const auto* second = context->GetEntry(1);
  // The empty group name was passed, and it is stored as null.
  EXPECT_EQ(second->groupId, nullptr);
  EXPECT_EQ(second->email, nullptr);
  EXPECT_EQ(second->name, nullptr);
  EXPECT_EQ(text(second->GetAttribute(L"ContactType")), L"Default");
}

TEST_F(SelectionContextTest, VoicemailBuilder) {
  // The third argument is empty, so the second detail stays null while the details on either side
  // are filled.
  auto mailbox = std::make_shared<OndraUnified::VoicemailContact>("Sales", "8100", "", "Floor 2");
  addVoicemailContactToSelectionContext(mailbox, context);
  ASSERT_EQ(context->GetEntryCount(), 1u);
  const auto* entry = context->GetEntry(0);
  EXPECT_EQ(entry->voicemailContact, mailbox);
  // The entry refers to the voicemail contact only, and the ordinary contact pointer stays null.
  EXPECT_EQ(entry->contact, nullptr);
  EXPECT_EQ(text(entry->name), L"Sales");
  EXPECT_EQ(text(entry->voicemailDetail1), L"8100");
  EXPECT_EQ(entry->voicemailDetail2, nullptr);
  EXPECT_EQ(text(entry->voicemailDetail3), L"Floor 2");
  EXPECT_EQ(entry->address, nullptr);
  EXPECT_EQ(text(entry->GetAttribute(L"ContactType")), L"VoicemailContact");
}

TEST_F(SelectionContextTest, RowBuilderTable) {
  auto ann = std::make_shared<ondrasim::SimContact>(std::weak_ptr<ondrasim::SimFramework>(), "ann@example.com");
  auto numbers = [](std::initializer_list<const char*> list) {
    auto out = std::make_shared<BuddyPhoneNumbers>();
    for (const char* n : list) out->push_back({1, n});
    return out;
  };
  struct Case {
    const char* what;
    // Type 1 gives the contact type "Enterprise"; 0 and 7 give "Default".
    int type;
    bool withContact;
    std::wstring rowJid, groupId, name, email;
    std::shared_ptr<BuddyPhoneNumbers> phones;
    // Expected; "<null>" for a field left null.
    std::wstring address, jid, phoneNumber, contactType;
  };
  const Case cases[] = {
      {"contact row: the contact's id is the address, its numbers are not used", 0, true, L"row@example.com",
       L"Friends", L"Ann", L"ann@mail.example.com", numbers({"555"}), L"ann@example.com", L"row@example.com", L"<null>",
       L"Default"},
      {"enterprise row", 1, true, L"ann@example.com", L"", L"", L"", nullptr, L"ann@example.com", L"ann@example.com",
       L"<null>", L"Enterprise"},
      {"contact-less row with two numbers: the first", 0, false, L"+41 79 1", L"Team", L"Typed", L"",
       numbers({"+41 79 1", "+41 79 2"}), L"+41 79 1", L"+41 79 1", L"+41 79 1", L"Default"},
      {"contact-less row with an empty list", 1, false, L"x@example.com", L"", L"", L"", numbers({}), L"x@example.com",
       L"x@example.com", L"<null>", L"Enterprise"},
      {"contact-less row without address or list", 7, false, L"", L"", L"Sales", L"", nullptr, L"<null>", L"<null>",
       L"<null>", L"Default"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestRow row(c.type);
    row.SetJid(c.rowJid);
    // Of the two texts only the first, the id, is expected in the entry.
    row.SetGroup(c.groupId, L"group name");
    row.m_displayName = c.name;
    row.m_email = c.email;
    row.m_phoneNumbers = c.phones;
    if (c.withContact) row.m_contact = ann;
    // A new context for each case, so that entry 0 belongs to this row.
    auto ctx = std::make_shared<QuilloSelectionContextStruct>(false);
    addItemToSelectionContext(&row, ctx);
    ASSERT_EQ(ctx->GetEntryCount(), 1u);
    const auto* entry = ctx->GetEntry(0);
    EXPECT_EQ(entry->contact, row.m_contact);
    EXPECT_EQ(text(entry->address), c.address);
    // The row's id follows the address and not the jid, so the first case gives the contact's id.
    // Where the address is null, this returns an empty string.
    EXPECT_EQ(getItemJid(&row), c.address == L"<null>" ? L"" : c.address);
    EXPECT_EQ(text(entry->jid), c.jid);
    // An empty text in the table means that the entry's field must be null.
    EXPECT_EQ(text(entry->name), c.name.empty() ? L"<null>" : c.name);
    EXPECT_EQ(text(entry->email), c.email.empty() ? L"<null>" : c.email);
    EXPECT_EQ(text(entry->groupId), c.groupId.empty() ? L"<null>" : c.groupId);
    EXPECT_EQ(text(entry->GetAttribute(L"PhoneNumber")), c.phoneNumber);
    EXPECT_EQ(text(entry->GetAttribute(L"ContactType")), c.contactType);
  }

  // A null row has an empty id and adds no entry.
  const TestRow* none = nullptr;
  EXPECT_EQ(getItemJid(none), L"");
  addItemToSelectionContext(none, context);
  EXPECT_EQ(context->GetEntryCount(), 0u);
}

}  // namespace
