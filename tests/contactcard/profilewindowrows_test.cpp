// The profile window's rows (their order, the optional rows, the phone rows kept in step with the
// contact, the location tab) and how it ends: Create and Save refused by their bars, an empty
// phone row dropped, the picture held back offline, and Create without a group keeping the
// window and the typed contact.
#include <gtest/gtest.h>

#include "ondra/contactgroup.h"
#include "profilewindowfixture.h"
#include "quilloutils/stringutils.h"

namespace {

namespace P = OndraUnified::ContactPropertyTypeEnum;
using Names = std::vector<std::wstring>;

class ProfileRowsTest : public ProfileWindowTest {
 protected:
  std::shared_ptr<ondrasim::SimContact> custom(const std::string& address) {
    auto c = person(address, "Custom");
    c->setCustom(true);
    return c;
  }
  // An `editable` of false makes a number the user cannot change. The caller keeps the pointer it
  // gets, so a test can alter the number while the contact holds it.
  static std::shared_ptr<ondrasim::SimPhoneNumber> number(const std::string& n, bool editable = true) {
    return std::make_shared<ondrasim::SimPhoneNumber>(n, 0, std::string(), editable);
  }
  // The sim's new custom contact of the create window.
  std::shared_ptr<ondrasim::SimContact> created(const ProfileWindow& w) {
    // The cast is not checked at run time. It holds for windows from `openCreate`, whose contact
    // the sim made; a window over any other kind of contact must not be passed.
    return std::static_pointer_cast<ondrasim::SimContact>(w.GetContact());
  }
};

TEST_F(ProfileRowsTest, CreateModeListsTheRowsInTheirOrder) {
  auto window = openCreate();
  ASSERT_TRUE(window);
  // The phone row reads "phone " with a trailing space because `rowNames` appends its value, which
  // is empty in a new contact. The list also shows what create mode leaves out: no middle name, no
  // location and no tabs.
  EXPECT_EQ(rowNames(*window), (Names{L"Display name:", L"First name:", L"Last name:", L"Chat (IM address):", L"Email:",
                                      L"phone ", L"group", L"Job title:", L"Company:", L"Employee ID:", L"Address:",
                                      L"Address:", L"Address:", L"Address:", L"Address:"}));
}

TEST_F(ProfileRowsTest, TheMiddleNameShowsForItsEnablingWordsInAnyCase) {
  struct Case {
    const wchar_t* value;
    bool shown;
  } cases[] = {{L"TRUE", true}, {L"On", true}, {L"ENABLED", true}, {L"1", true}, {L"yes", false}, {L"", false}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "\"" << quilloutils::toString(c.value) << "\"");
    // The setting is written before the window opens, and each value gets a new window and
    // contact. "yes" and an empty value do not enable the row, so the accepted words are a fixed
    // list and not any text that is present.
    config().setConfigValue(L"UseMiddleName", c.value);
    auto window = open(person("m" + std::to_string(++n) + "@quillo.example", "M"));
    ASSERT_TRUE(window);
    EXPECT_EQ(rowLabelled(*window, L"Middle name:") != nullptr, c.shown);
  }
}

TEST_F(ProfileRowsTest, EditingListsFixedNumbersFirstAndOneEmptyRowWhileThereIsRoom) {
  auto contact = custom("phones@quillo.example");
  contact->setPhoneNumbers({number("A"), number("B", false), number("C")});
  auto window = open(contact, true);
  ASSERT_TRUE(window);
  Names phones;
  for (auto* row : phoneRows(*window)) phones.push_back(row->GetValue());
  // The contact holds A, B, C with only B fixed. B moves to the front, the editable A and C keep
  // their order, and an empty row for a new number follows.
  EXPECT_EQ(phones, (Names{L"B", L"A", L"C", L""}));

  // Six rows are the most there can be. With five numbers there is room for an empty one, 5 + 1 =
  // 6; with six numbers no empty row is added and the count stays 6.
  for (auto [count, rowsExpected] : {std::pair{6, 6}, {5, 6}}) {
    SCOPED_TRACE(count);
    auto many = custom("many" + std::to_string(count) + "@quillo.example");
    std::vector<std::shared_ptr<ondrasim::SimPhoneNumber>> numbers;
    for (int i = 0; i < count; ++i) numbers.push_back(number("+1 555 010" + std::to_string(i)));
    many->setPhoneNumbers(numbers);
    auto w = open(many, true);
    ASSERT_TRUE(w);
    EXPECT_EQ(static_cast<int>(phoneRows(*w).size()), rowsExpected);
  }
}

// Rows are compared by pointer, because a rebuild would create new row objects even where the
// numbers look the same.
TEST_F(ProfileRowsTest, ANewOrRetypedNumberRebuildsThePhoneRowsARemovedOneDoesNot) {
  auto contact = custom("follow@quillo.example");
  auto a = number("A");
  auto b = number("B");
  contact->setPhoneNumbers({a, b});
  auto window = open(contact);
  ASSERT_TRUE(window);
  ProfilePhoneItem* before = phoneRows(*window).front();
  // Removing B leaves the rows alone: the first row is the same object and there are still two,
  // one more than the contact now has.
  contact->setPhoneNumbers({a});
  EXPECT_EQ(phoneRows(*window).front(), before);
  EXPECT_EQ(phoneRows(*window).size(), 2u);
  // The text stays "A" and only the type changes, which is enough to rebuild. The rows then match
  // the contact, and B's old row goes. One row is left, since the view state adds no empty one.
  a->set(2, "A");
  contact->setPhoneNumbers({a});
  pump();
  EXPECT_EQ(phoneRows(*window).size(), 1u);
}

// The tab needs a location that exists and is not shared. The Location row comes and goes with it,
// so both are counted in each case. The location is set before the window opens.
TEST_F(ProfileRowsTest, TheLocationTabShowsOnlyForAnUnsharedLocation) {
  struct Case {
    bool hasLocation, shared, tabs;
  } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    auto contact = person("loc" + std::to_string(++n) + "@quillo.example", "Loc");
    auto location = std::make_shared<OndraUnified::Location>();
    location->hasLocation = c.hasLocation;
    location->isShared = c.shared;
    location->name = "Head office";
    contact->simPresence()->setLocation(location);
    auto window = open(contact);
    ASSERT_TRUE(window);
    const Names names = rowNames(*window);
    EXPECT_EQ(std::count(names.begin(), names.end(), L"tabs"), c.tabs ? 1 : 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), L"Location:"), c.tabs ? 1 : 0);
  }
}

// 4411 answers text that is no address, 4414 an address a contact already has, whether it is typed
// as the email or as the IM address and even when it is the user's own. Taken and Me must
// therefore exist before the first window opens.
TEST_F(ProfileRowsTest, CreateShowsTheBarOfEachRefusedValueAndKeepsTheWindow) {
  person("taken@quillo.example", "Taken");
  auto self = person("me@quillo.example", "Me");
  sim->contactService()->setSelf(self);
  struct Case {
    const wchar_t* label;
    const wchar_t* value;
    std::vector<int> bars;
  } cases[] = {
      {L"Email:", L"not-an-address", {4411}},
      {L"Email:", L"taken@quillo.example", {4414}},
      {L"Chat (IM address):", L"taken@quillo.example", {4414}},
      {L"Email:", L"me@quillo.example", {4414}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(quilloutils::toString(c.value));
    auto window = openCreate();
    ASSERT_TRUE(window);
    // A name is enough for Create to go ahead, as the test with the typed name "Kept" shows, so
    // the value typed next is the only reason for a refusal.
    type(rowLabelled(*window, L"Display name:"), L"New Person");
    type(rowLabelled(*window, c.label), c.value);
    click(*window, ProfileWindow::kCreateId);
    EXPECT_TRUE(IsWindow(window->m_hWnd));
    EXPECT_EQ(shownBars(*window), c.bars);
    // The refused window is still open. Without closing it, the next `openCreate` would get this
    // same window back, with the old values in its rows.
    manager->CloseAllProfileWindows();
  }
}

TEST_F(ProfileRowsTest, TwoBarsTakeTheirHeight) {
  auto window = openCreate();
  ASSERT_TRUE(window);
  RECT one{}, two{};
  window->ShowErrorBars({2});
  GetClientRect(window->m_hWnd, &one);
  // At most two bars are shown, the first two asked for: 4 and 5 become the bars 4414 and 4415,
  // while 1 and 0 are dropped. One bar takes 36 and two take 72, hence the difference of 36 below.
  window->ShowErrorBars({4, 5, 1, 0});
  GetClientRect(window->m_hWnd, &two);
  EXPECT_EQ(shownBars(*window), (std::vector<int>{4414, 4415}));
  EXPECT_EQ(two.bottom - one.bottom, 36);
}

TEST_F(ProfileRowsTest, CreateCommitsIntoTheChosenGroupWithoutTheEmptyPhoneRow) {
  auto window = openCreate();
  ASSERT_TRUE(window);
  auto contact = created(*window);
  type(rowLabelled(*window, L"Display name:"), L"Zoe Park");
  type(rowLabelled(*window, L"Email:"), L"zoe@acme.example");
  // Typing into the only, empty phone row adds a new empty one below it, which makes two. The
  // commit drops that empty row's number, so the contact ends with one.
  type(phoneRows(*window).front(), L"+1 555 0100");
  EXPECT_EQ(phoneRows(*window).size(), 2u);
  click(*window, ProfileWindow::kCreateId);
  EXPECT_FALSE(IsWindow(window->m_hWnd));
  // The new contact is found under the email that was typed, although the chat address was left
  // empty.
  auto committed = sim->contactService()->person("zoe@acme.example");
  ASSERT_TRUE(committed);
  EXPECT_EQ(committed->getDisplayName(), "Zoe Park");
  ASSERT_EQ(committed->getPhoneNumbers()->size(), 1u);
  EXPECT_EQ(committed->getPhoneNumbers()->front()->getNumber(), "+1 555 0100");
  // The test never touches the group row: Friends, the user group of the fixture, is already
  // chosen when the window opens.
  const auto& members = friends->members();
  EXPECT_NE(std::find(members.begin(), members.end(), committed), members.end());
}

TEST_F(ProfileRowsTest, CreateWithoutAChosenGroupKeepsTheWindowAndTheTypedContact) {
  auto window = openCreate();
  ASSERT_TRUE(window);
  auto contact = created(*window);
  type(rowLabelled(*window, L"Display name:"), L"Kept");
  // The group row's drop-down offers only "New group" once the user's groups are gone.
  sim->contactService()->removeContactGroup("friends");
  // Lets the group row take in the removal before Create is clicked, so that the click finds no
  // chosen group.
  pump();
  click(*window, ProfileWindow::kCreateId);
  EXPECT_TRUE(IsWindow(window->m_hWnd));
  EXPECT_TRUE(contact->isEditing());
  // The group is checked before the empty phone number is dropped. A refused Create therefore
  // leaves the contact as the rows show it, still being edited.
  EXPECT_EQ(contact->getPhoneNumbers()->size(), 1u);  // the empty row's number is still there
  GroupProfileItem* groupRow = nullptr;
  for (auto* row : rows(*window))
    if (auto* g = dynamic_cast<GroupProfileItem*>(row)) groupRow = g;
  ASSERT_TRUE(groupRow);
  EXPECT_EQ(groupRow->IsMarkerShown(), 1);
  EXPECT_FALSE(sim->contactService()->person(contact->getId()));
  // A group made and chosen clears the marker; Create then commits the contact as typed.
  sim->contactService()->createContactGroup("Later");
  // The new group becomes the chosen one by itself, since the test selects nothing. That clears
  // the marker, and the same window can then create the contact.
  pump();
  EXPECT_EQ(groupRow->IsMarkerShown(), 0);
  click(*window, ProfileWindow::kCreateId);
  EXPECT_FALSE(IsWindow(window->m_hWnd));
  EXPECT_EQ(contact->getDisplayName(), "Kept");
  EXPECT_FALSE(contact->isEditing());
}

TEST_F(ProfileRowsTest, TheBarsKeepStillWhileThePointerRestsOnCreate) {
  auto window = openCreate();
  ASSERT_TRUE(window);
  ProfileItem* email = rowLabelled(*window, L"Email:");
  type(email, L"not-an-address");
  // The pointer has to rest on Create before the focus leaves the email row, because leaving the
  // row is what checks the address.
  tuvi::mouseMoveTo(item(*window, ProfileWindow::kCreateId), 2, 2);
  // The focus is set directly and not through `type`, which would first move the pointer off
  // Create and onto the row.
  CTuviWindow(tuviGetDlgItem(rowLabelled(*window, L"Company:")->GetRowWindow(), 3643)).SetFocus();
  pump();
  // The check itself is not put off: the row is marked at once, and only the bar waits.
  EXPECT_EQ(email->IsMarkerShown(), 1);
  EXPECT_TRUE(shownBars(*window).empty());
  type(rowLabelled(*window, L"Job title:"), L"Chief");  // the pointer leaves Create for the row
  // The address is wrong again and the focus leaves the row once more, this time with the pointer
  // away from Create, so the bar 4411 appears.
  type(email, L"still-not");
  type(rowLabelled(*window, L"Company:"), L"Acme");
  EXPECT_EQ(shownBars(*window), (std::vector<int>{4411}));
}

TEST_F(ProfileRowsTest, TheDialogsCancelCommandInACreateWindowCreatesNothing) {
  auto window = openCreate();
  ASSERT_TRUE(window);
  // The contact is held here so that it can be checked after the window has gone. Name and email
  // are both valid below, so nothing but the cancel command keeps it from being created.
  auto contact = created(*window);
  type(rowLabelled(*window, L"Display name:"), L"Never");
  type(rowLabelled(*window, L"Email:"), L"never@acme.example");
  SendMessageW(window->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
  pump();
  EXPECT_FALSE(IsWindow(window->m_hWnd));
  EXPECT_FALSE(contact->isEditing());
  EXPECT_FALSE(sim->contactService()->person("never@acme.example"));
  EXPECT_TRUE(friends->members().empty());
}

// Compared with the tests above, this setting leaves out one of the five address rows. The phone
// rows also stay as the contact has them: A before the fixed B, with no empty row, where editing
// would otherwise list B, A and an empty one.
TEST_F(ProfileRowsTest, ServerTypeZeroWithoutTheModeFlagLeavesTheCountryAndThePhoneRowsAlone) {
  config().setConfigValue(L"PresenceServerType", L"0");
  auto contact = custom("zero@quillo.example");
  contact->setPhoneNumbers({number("A"), number("B", false)});
  auto window = open(contact, true);
  ASSERT_TRUE(window);
  Names phones;
  for (auto* row : phoneRows(*window)) phones.push_back(row->GetValue());
  EXPECT_EQ(phones, (Names{L"A", L"B"}));
  const Names names = rowNames(*window);
  EXPECT_EQ(std::count(names.begin(), names.end(), L"Address:"), 4);
}

}  // namespace

namespace {

TEST_F(ProfileRowsTest, EditingShowsTheContactsValues) {
  auto contact = custom("values@quillo.example");
  // The company is set before the window opens, so the row has to read it from the contact when it
  // is built. "Custom" is the display name the helper gives.
  contact->update(P::Company, "Acme");
  auto window = open(contact, true);
  ASSERT_TRUE(window);
  EXPECT_EQ(rowLabelled(*window, L"Company:")->GetValue(), L"Acme");
  EXPECT_EQ(rowLabelled(*window, L"Display name:")->GetValue(), L"Custom");
}

}  // namespace
