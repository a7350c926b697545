// The self-populating picking box: what the area type switches, typed addresses becoming chips,
// the temporary entry, presence per chip (listener and watch), removal, the limit, and the end.
#include <gtest/gtest.h>

#include "ondra/presence.h"
#include "pickingboxfixture.h"
#include "search/selfpopulatingsearchboxpanel.h"

namespace {

using Strings = std::vector<std::wstring>;

// Fixture for the picking area panel. The tests drive the panel through both picker and the base
// fixture's box, so a test about the panel's end has to release both references.
class SelfPopulatingBoxTest : public PickingBoxTest {
 protected:
  void TearDown() override {
    // This shared reference goes first, so that it cannot keep the panel alive while the base
    // fixture tears down.
    picker.reset();
    PickingBoxTest::TearDown();
  }
  std::shared_ptr<SelfPopulatingSearchBoxPanel> make(int type = 1) {
    // The new panel is built before the assignment lets go of the previous one, so in the loops
    // below two panels exist for a moment at each call.
    picker = makeSelfPopulating(type);
    return picker;
  }
  // The id doubles as the address: the tests add a person under the same address they later pick,
  // which is how a chip finds its contact.
  std::shared_ptr<ondrasim::SimContact> person(const std::string& id, const std::string& name) {
    auto p = sim->contactService()->addPerson(id);
    p->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, name);
    return p;
  }
  // Counts the live connections on the contact's presence notifier. Together with watches() it
  // shows both halves of a chip's subscription, which have to end together.
  static std::size_t listeners(const std::shared_ptr<ondrasim::SimContact>& contact) {
    return contact->getPresence()->getNotifiers()->presence.connectionCount();
  }
  int watches(const std::string& id) const { return sim->presenceService()->watchCount(id); }
  // The cast is unchecked, so the chip passed in must really be a ContactSubItem.
  static int category(PickingChip* chip) { return static_cast<ContactSubItem*>(chip)->GetPresenceCategory(); }
  // Categories come in chip order, so one comparison covers every chip. In the tests below Away
  // reads as 1 and Busy as 2, while the plain text "abc" gives 5.
  std::vector<int> categories() const {
    std::vector<int> out;
    for (int i = 0; i < box->GetChipCount(); ++i) out.push_back(category(box->GetChip(i)));
    return out;
  }
  std::shared_ptr<SelfPopulatingSearchBoxPanel> picker;
};

TEST_F(SelfPopulatingBoxTest, TheAreaTypeSwitchesSearchesTypingAndCommits) {
  // Type 4 searches like type 2 but does not commit typed text. Types 3, 9 and -1 behave alike, so
  // an unknown number falls back to no search and no typing.
  const struct {
    int type;
    bool contacts, directory, groups, typing, commits;
  } cases[] = {{1, true, true, false, true, true},    {2, false, false, true, true, true},
               {4, false, false, true, true, false},  {3, false, false, false, false, true},
               {9, false, false, false, false, true}, {-1, false, false, false, false, true}};
  for (const auto& c : cases) {
    make(c.type);
    EXPECT_EQ(picker->ShowsContactsAndRecents(), c.contacts) << c.type;
    EXPECT_EQ(picker->ShowsDirectoryContacts(), c.directory) << c.type;
    EXPECT_EQ(picker->SearchesDirectoryGroups(), c.groups) << c.type;
    EXPECT_EQ(picker->IsTypingEnabled(), c.typing) << c.type;
    EXPECT_EQ(picker->CommitsTypedAddress(), c.commits) << c.type;
    EXPECT_EQ(picker->GetAreaType(), 1) << "the base searches as a picking area";
    // The text holds no separator, so it cannot turn into a chip; the edit is left showing only
    // whether typing was accepted.
    type(L"ab");
    EXPECT_EQ(editText(), c.typing ? L"ab" : L"") << c.type;
  }
}

TEST_F(SelfPopulatingBoxTest, TypeThreeTakesChipsFromTheHostAndTypingOnceEnabled) {
  make(3);
  type(L"x");
  EXPECT_EQ(editText(), L"");
  box->ActivateSelection(addresses({L"ann@example.com"}));
  // Elsewhere a populate replaces the chips, so a null context that was not ignored would drop
  // ann's chip and leave a count of 0.
  box->PopulateSearchBox(nullptr);
  EXPECT_EQ(box->GetChipCount(), 1) << "an empty populate is ignored here";
  box->SetTypingEnabled(true);
  type(L"x");
  EXPECT_EQ(editText(), L"x");
  // The same wait is enough for types 1 and 2 to reach the search log in the last test, so an
  // empty log here means that no search was started.
  advance(400);
  EXPECT_TRUE(sim->searchLog().empty()) << "no search in this area";
}

TEST_F(SelfPopulatingBoxTest, TypedAddressesBecomeChipsByType) {
  // A semicolon commits any text in type 1, even "abc", but a space commits only an address, so
  // "ann smith" stays in the edit. In type 4 the separator is dropped and the address stays as
  // text.
  const struct {
    int type;
    const wchar_t* typed;
    Strings chips;
    const wchar_t* left;
  } cases[] = {{1, L"ann@example.com;", {L"ann@example.com;+*"}, L""},
               {1, L"abc;", {L"abc;+*"}, L""},
               {1, L"ann@example.com ", {L"ann@example.com;+*"}, L""},
               {1, L"ann smith", {}, L"ann smith"},
               {2, L"group@example.com;", {L"group@example.com;+*"}, L""},
               {4, L"ann@example.com;", {}, L"ann@example.com"},
               {4, L"ann@example.com ", {}, L"ann@example.com"}};
  for (const auto& c : cases) {
    make(c.type);
    type(c.typed);
    EXPECT_EQ(chips(), c.chips) << c.type << " " << c.typed;
    EXPECT_EQ(editText(), c.left) << c.type << " " << c.typed;
  }
}

TEST_F(SelfPopulatingBoxTest, ATypedAddressIsPickedWhenTheFocusLeaves) {
  // Type 4 makes no chip at a separator, so losing the focus is what commits the address here.
  // Text that is not an address adds nothing, and the count stays at 1.
  make(4);
  type(L"ann@example.com");
  box->SetFocusToBox(false);
  EXPECT_EQ(chips(), (Strings{L"ann@example.com;+*"}));
  EXPECT_EQ(selected(), (Strings{L"ann@example.com"}));
  type(L"not an address");
  box->SetFocusToBox(false);
  EXPECT_EQ(box->GetChipCount(), 1);
}

TEST_F(SelfPopulatingBoxTest, AValidTypedAddressIsATemporaryEntryElseTheProperty) {
  make(1);
  box->ActivateSelection(addresses({L"bob@example.com"}));
  type(L"ann@example.co");
  EXPECT_EQ(selected(), (Strings{L"bob@example.com", L"ann@example.co(temp)"}));
  type(L"m");
  EXPECT_EQ(selected(), (Strings{L"bob@example.com", L"ann@example.com(temp)"})) << "replaced at each change";
  // The "!" makes the address invalid: its temporary entry disappears and the raw text travels in
  // the property instead.
  type(L"!");
  EXPECT_EQ(selected(), (Strings{L"bob@example.com"}));
  EXPECT_EQ(typedProperty(), L"ann@example.com!");
  const auto raised = events();
  // The selection event, which already carries the new property, comes before the text event, so a
  // host that reads the selection on a text change sees the current state.
  EXPECT_EQ(raised[raised.size() - 2], L"onSearchSelectionChanged 201 1 entries TEMP_INVALID_VCARD=ann@example.com!");
  EXPECT_EQ(raised.back(), L"onSearchTextChanged 201");
  box->ClearSearchBox();
  EXPECT_EQ(typedProperty(), L"");
}

TEST_F(SelfPopulatingBoxTest, EachInsertionRaisesOneItemsInsertedAlsoForNone) {
  make(1);
  box->ActivateSelection(addresses({L"a@example.com", L"b@example.com"}));
  EXPECT_EQ(
      events(),
      (Strings{L"onSearchSelectionChanged 201 0 entries TEMP_INVALID_VCARD=", L"onSearchTextChanged 201",
               L"onSearchSelectionChanged 201 2 entries TEMP_INVALID_VCARD=", L"onSearchItemsInserted 201 2 entries"}));
  box->GetChip(1)->Deselect();
  // An insertion of nothing still reports itself with 0 entries, so a host waiting for the event
  // gets its answer.
  box->ActivateSelection(addresses({}));
  EXPECT_EQ(events().back(), L"onSearchItemsInserted 201 0 entries");
  EXPECT_FALSE(box->IsPromptShown());
}

TEST_F(SelfPopulatingBoxTest, ChipsOfKnownContactsFollowPresence) {
  auto ann = person("ann@example.com", "Ann Lee");
  sim->presenceService()->setPresence(ann, OndraUnified::PresenceStateEnum::Away);
  make(1);
  // Duplicates are not merged: ann's address gives two chips, each with its own listener and its
  // own watch, hence the counts of 2 below.
  box->ActivateSelection(addresses({L"ann@example.com", L"abc", L"ann@example.com"}));
  EXPECT_EQ(chips(), (Strings{L"ann@example.com;", L"abc;", L"ann@example.com;+*"})) << "no name: the key";
  EXPECT_EQ(categories(), (std::vector<int>{1, 5, 1}));
  EXPECT_EQ(listeners(ann), 2u) << "a listener per chip";
  EXPECT_EQ(watches("ann@example.com"), 2);
  sim->presenceService()->setPresence(ann, OndraUnified::PresenceStateEnum::Busy);
  EXPECT_EQ(categories(), (std::vector<int>{2, 5, 2})) << "one change reaches both chips of the address";
}

TEST_F(SelfPopulatingBoxTest, NoListenerWithTheModeFlagOrForAnUnknownAddress) {
  // The flag is set before the panel is made. Ann is a known contact, so without the flag her chip
  // would get a listener as in the test above.
  sim->systemService()->setModeFlag(true);
  auto ann = person("ann@example.com", "Ann Lee");
  make(1);
  box->ActivateSelection(addresses({L"ann@example.com"}));
  EXPECT_EQ(categories(), (std::vector<int>{5}));
  EXPECT_EQ(listeners(ann), 0u);
  EXPECT_EQ(watches("ann@example.com"), 0);
}

TEST_F(SelfPopulatingBoxTest, RemovalEndsTheListenerTheWatchAndTheEntry) {
  auto ann = person("ann@example.com", "Ann Lee");
  make(1);
  // The middle address contains a backslash and the hex code 27, which stands for an apostrophe.
  // The entry keeps the escaped form while the chip shows the plain one, so removal has to match
  // the two.
  box->ActivateSelection(addresses({L"ann@example.com", L"o\\27brien@example.com", L"cy@example.com"}));
  EXPECT_EQ(chips()[1], L"o'brien@example.com;") << "the chip shows the unescaped address";
  // The result is dropped on purpose: the call clears what was recorded so far, so the count below
  // covers the removal alone.
  events();
  // The last inserted chip starts out selected. It is deselected so that the removal takes chips 0
  // and 1 and leaves cy.
  box->GetChip(2)->Deselect();
  box->GetChip(0)->Select();
  box->GetChip(1)->Select();
  box->RemoveSelectedOrLastChip();
  EXPECT_EQ(listeners(ann), 0u);
  EXPECT_EQ(watches("ann@example.com"), 0);
  EXPECT_EQ(selected(), (Strings{L"cy@example.com"})) << "the escaped address's entry goes with its chip";
  const Strings raised = eventNames();
  EXPECT_EQ(std::count(raised.begin(), raised.end(), L"onSearchSelectionChanged"), 2);
  sim->presenceService()->setPresence(ann, OndraUnified::PresenceStateEnum::Busy);
  EXPECT_EQ(categories(), (std::vector<int>{0})) << "the removed chips' contact reaches no chip";
}

TEST_F(SelfPopulatingBoxTest, RemovalComparesTheEntrysAddressUnescaped) {
  make(1);
  box->ActivateSelection(addresses({L"a\\20b@example.com", L"a b@example.com"}));
  EXPECT_EQ(selected(), (Strings{L"a\\20b@example.com", L"a b@example.com"}));
  box->RemoveContactSubItem(box->GetChip(0));
  EXPECT_EQ(selected(), (Strings{L"a b@example.com"})) << "the first entry of that key";
  box->RemoveContactSubItem(box->GetChip(0));
  EXPECT_EQ(selected(), Strings{});
}

TEST_F(SelfPopulatingBoxTest, ThreeHundredChipsAtMost) {
  make(1);
  // 299 chips and one more reach the limit exactly, which shows that the 300th is still accepted.
  // The next one is refused without an insertion event.
  box->ActivateSelection(many(299, false));
  box->ActivateSelection(addresses({L"last@example.com"}));
  EXPECT_EQ(box->GetChipCount(), 300);
  events();
  box->ActivateSelection(addresses({L"more@example.com"}));
  EXPECT_EQ(box->GetChipCount(), 300);
  const Strings raised = eventNames();
  EXPECT_EQ(std::count(raised.begin(), raised.end(), L"onSearchItemsInserted"), 0);
}

TEST_F(SelfPopulatingBoxTest, PopulateReplacesTheChips) {
  make(1);
  box->ActivateSelection(addresses({L"a@example.com", L"b@example.com"}));
  box->PopulateSearchBox(addresses({L"c@example.com"}));
  EXPECT_EQ(chips(), (Strings{L"c@example.com;+*"}));
  EXPECT_EQ(selected(), (Strings{L"c@example.com"}));
}

TEST_F(SelfPopulatingBoxTest, AfterTheBoxsEndNoListenerOrWatchIsLeft) {
  auto ann = person("ann@example.com", "Ann Lee");
  auto bob = person("bob@example.com", "Bob Marr");
  make(1);
  box->ActivateSelection(addresses({L"ann@example.com", L"bob@example.com", L"ann@example.com"}));
  ASSERT_EQ(listeners(ann) + listeners(bob), 3u);
  events();
  // Both references must go, since either one would keep the panel and its subscriptions alive.
  picker.reset();
  box.reset();
  EXPECT_EQ(listeners(ann) + listeners(bob), 0u);
  EXPECT_EQ(sim->presenceService()->watchedContactCount(), 0u);
  const Strings raised = eventNames();
  // One selection event for each of the three chips: they are removed one by one even while the
  // box is ending.
  EXPECT_EQ(std::count(raised.begin(), raised.end(), L"onSearchSelectionChanged"), 3);
  sim->presenceService()->setPresence(ann, OndraUnified::PresenceStateEnum::Busy);  // reaches no box
}

TEST_F(SelfPopulatingBoxTest, TypeOneSearchesContactsAndTypeTwoDirectoryGroups) {
  const struct {
    int type;
    const char* operation;
  } cases[] = {{1, "contacts"}, {2, "directorygroups"}};
  for (const auto& c : cases) {
    make(c.type);
    // The log keeps growing over the cases, so the size is taken first. The assertion below then
    // proves that a new search was logged before back() is read.
    const std::size_t before = sim->searchLog().size();
    type(L"ann");
    advance(400);
    ASSERT_GT(sim->searchLog().size(), before) << c.type;
    EXPECT_EQ(sim->searchLog().back().operation, c.operation) << c.type;
  }
}

}  // namespace
