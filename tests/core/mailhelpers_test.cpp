/*
 * Checks how sendEmailToSelection turns a selection into one mailto link and what it tells the
 * user when an address is missing or the link is too long. Each test fills a shared selection,
 * makes the call and lets runUntilIdle bring the later turn on which the link is opened. Opened
 * links and shown prompts are read back from records. A warning does not stop the link: as long as
 * one address is left, it is opened.
 */
#include "core/mailhelpers.h"

#include "coretestfixture.h"
#include "host/selectioncontext.h"
#include "win32/shell.h"

namespace {

// Gives a null BSTR a text of its own, so that it cannot pass for an empty string in a comparison.
// The length comes from the BSTR itself, not from a search for a terminator.
std::wstring text(BSTR s) { return s ? std::wstring(s, SysStringLen(s)) : L"<null>"; }

class MailHelpersTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The records outlive a single test, so they are emptied before and after each one.
    win32::clearShellExecuteRecords();
  }
  void TearDown() override {
    win32::clearShellExecuteRecords();
    CoreTest::TearDown();
  }
  // An entry per {name, email}; a null pointer leaves the field null.
  void add(const wchar_t* name, const wchar_t* email) {
    auto entry = std::make_unique<QuilloSelectionContextEntry>();
    if (name) entry->name = SysAllocString(name);
    if (email) entry->email = SysAllocString(email);
    selection->AddEntry(std::move(entry));
  }
  std::vector<std::wstring> openedLinks() {
    std::vector<std::wstring> links;
    for (const auto& r : win32::shellExecuteRecords()) links.push_back(r.file);
    return links;
  }
  const std::vector<hostsim::ShownPrompt>& prompts() { return runtime.prompts().shown(); }

  std::shared_ptr<QuilloSelectionContextStruct> selection = std::make_shared<QuilloSelectionContextStruct>();
};

TEST_F(MailHelpersTest, DistinctAddressesInTextOrderOpenedOnALaterTurn) {
  add(L"Bea", L"b@example.com");
  add(L"Ann", L"a@example.com");
  add(L"Bea again", L"b@example.com");
  add(L"Cy", L"c@example.com");
  sendEmailToSelection(selection, context, nullptr);
  EXPECT_TRUE(openedLinks().empty());
  runUntilIdle();
  // Four entries make three addresses: the repeated b address is dropped and the rest are sorted,
  // so a comes before b although Bea was added first. A semicolon follows the last address too.
  ASSERT_EQ(openedLinks(), std::vector<std::wstring>{L"mailto:a@example.com;b@example.com;c@example.com;"});
  auto record = win32::shellExecuteRecords()[0];
  EXPECT_EQ(record.owner, nullptr);
  EXPECT_EQ(record.operation, L"open");
  EXPECT_FALSE(record.hasParameters);
  EXPECT_FALSE(record.hasDirectory);
  EXPECT_EQ(record.showCommand, 1);
  EXPECT_TRUE(prompts().empty());
}

TEST_F(MailHelpersTest, AddressesCannotAddRecipientsOrHeaders) {
  struct Case {
    std::wstring address;
    std::wstring encoded;
  };
  const Case cases[] = {
      {L"ann@example.com", L"ann@example.com"},
      {L"a@x.com?cc=evil@y.com", L"a@x.com%3Fcc%3Devil@y.com"},
      {L"a@x.com&bcc=evil@y.com", L"a@x.com%26bcc%3Devil@y.com"},
      {L"a@x.com,evil@y.com", L"a@x.com%2Cevil@y.com"},
      {L"a@x.com;evil@y.com", L"a@x.com%3Bevil@y.com"},
      {L"100%@x.com", L"100%25@x.com"},
      {L"first.last+tag@x-y.com", L"first.last+tag@x-y.com"},
      {L"a b@x.com", L"a%20b@x.com"},
      {L"j\u00f6rg@x.com", L"j%C3%B6rg@x.com"},
      {L"a@x.com\r\nBcc: evil", L"a@x.com%0D%0ABcc%3A%20evil"},
  };
  for (const auto& c : cases) {
    // Characters that could start a header or a further recipient are percent-encoded, so ?
    // becomes %3F and ; becomes %3B, while @, + and . stay as they are. Other text goes out as
    // UTF-8: the single character U+00F6 becomes the two bytes %C3%B6.
    EXPECT_EQ(buildMailLink({c.address}), L"mailto:" + c.encoded + L";") << c.address;
  }
}

TEST_F(MailHelpersTest, OneEntryWithoutAddressIsNamed) {
  // A name unlike the default shows that the title is read from the settings.
  runtime.settings().productName = L"Quillo Desk";
  add(L"Ann", nullptr);
  sendEmailToSelection(selection, context, nullptr);
  runUntilIdle();
  EXPECT_TRUE(openedLinks().empty());
  ASSERT_EQ(prompts().size(), 1u);
  const auto& shown = prompts()[0];
  EXPECT_EQ(text(shown.info.title), L"Quillo Desk");
  EXPECT_EQ(text(shown.info.text), L"Cannot add Ann as a recipient.");
  EXPECT_EQ(text(shown.info.detail), L"No email address is available for Ann.");
  EXPECT_EQ(shown.info.note, nullptr);
  EXPECT_EQ(shown.flag, 1);
  EXPECT_EQ(shown.info.option1, 1);
  EXPECT_EQ(shown.info.option2, 0);
  EXPECT_EQ(shown.info.option3, 1);
  EXPECT_EQ(shown.info.flags, 0);
}

TEST_F(MailHelpersTest, EntriesWithoutAddressAreCountedOncePerName) {
  add(L"Ann", nullptr);
  add(L"Bob", L"");  // an empty address is no address
  add(L"Ann", nullptr);
  add(L"Cy", L"c@example.com");
  sendEmailToSelection(selection, context, nullptr);
  runUntilIdle();
  EXPECT_EQ(openedLinks(), std::vector<std::wstring>{L"mailto:c@example.com;"});
  ASSERT_EQ(prompts().size(), 1u);
  // Ann appears twice but counts once, so Ann and Bob make 2. Cy has an address and still gets the
  // link.
  EXPECT_EQ(text(prompts()[0].info.text), L"Cannot add 2 contacts as recipients.");
  EXPECT_EQ(text(prompts()[0].info.detail), L"No email addresses are available for these contacts.");
}

TEST_F(MailHelpersTest, OverlongLinkWarnsAndIsStillOpened) {
  // "mailto:" (7) + address + ";" (1): an address of 2075 characters makes 2083.
  const std::wstring suffix = L"@example.com";
  for (std::size_t length : {std::size_t{2075}, std::size_t{2076}}) {
    // A selection kept from the first round would put two addresses into the second link and spoil
    // the length.
    selection = std::make_shared<QuilloSelectionContextStruct>();
    runtime.prompts().clear();
    win32::clearShellExecuteRecords();
    add(L"Long", (std::wstring(length - suffix.size(), L'a') + suffix).c_str());
    sendEmailToSelection(selection, context, nullptr);
    runUntilIdle();
    ASSERT_EQ(openedLinks().size(), 1u);
    EXPECT_EQ(openedLinks()[0].size(), length + 8);
    // 2075 + 8 = 2083 still fits and brings no prompt; 2076 + 8 = 2084 is one too many and brings
    // the warning.
    if (length + 8 <= kMaxMailLinkLength) {
      EXPECT_TRUE(prompts().empty());
    } else {
      ASSERT_EQ(prompts().size(), 1u);
      EXPECT_EQ(text(prompts()[0].info.text), L"Email address list is full");
      EXPECT_EQ(text(prompts()[0].info.detail),
                L"You cannot add all the email addresses. The address field has 2083 characters, which is the "
                L"maximum number of characters you can add.");
    }
  }
}

TEST_F(MailHelpersTest, WithoutPromptServiceTheLinkIsStillOpened) {
  runtime.setInterfaceAvailable(IID_IQuilloPrompt, false);
  add(L"Ann", nullptr);
  add(L"Cy", L"c@example.com");
  sendEmailToSelection(selection, context, nullptr);
  runUntilIdle();
  EXPECT_EQ(openedLinks(), std::vector<std::wstring>{L"mailto:c@example.com;"});
  EXPECT_TRUE(prompts().empty());

  sendEmailToSelection(std::make_shared<QuilloSelectionContextStruct>(), context, nullptr);
  sendEmailToSelection(nullptr, context, nullptr);
  runUntilIdle();
  // Still the one link from before: an empty selection and a null one open nothing.
  EXPECT_EQ(openedLinks().size(), 1u);
}

TEST_F(MailHelpersTest, NoAddressPromptWithAnEmptySetStillHasATitle) {
  // Called directly, so the prompt is there without a turn of the loop.
  showNoEmailAddressPrompt({}, context, nullptr);
  ASSERT_EQ(prompts().size(), 1u);
  EXPECT_EQ(text(prompts()[0].info.title), L"Quillo");
  EXPECT_EQ(text(prompts()[0].info.text), L"");
}

}  // namespace
