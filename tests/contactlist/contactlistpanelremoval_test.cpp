// The list panel's removal of contacts as the user confirms it: the prompt, what leaves the roster,
// the add-contact button put back on the chat toolbar, and the focus given back to the tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/selectioncontext.h"
#include "teamfixture.h"

namespace {

const std::wstring kButtonBack = L"addToolbarButton 4294967295 IMWindowActionToolbar 2 AddContactButton";

class ListRemovalTest : public ContactListTeamTest {
 protected:
  void SetUp() override {
    ContactListTeamTest::SetUp();
    friends = group("friends", "Friends");
    signIn();
  }
  // Sets the membership a case starts from: both in "team", and those given in "friends" too.
  void startWith(const std::vector<std::shared_ptr<ondrasim::SimContact>>& alsoInFriends) {
    for (const auto& g : {team, friends}) {
      const auto members = *g->getContacts();
      for (const auto& m : members) g->removeContact(m);
    }
    pump();  // the service removes on a later turn
    team->insertMember(anna);
    team->insertMember(bert);
    for (const auto& c : alsoInFriends) friends->insertMember(c);
    pump();
    runtime.prompts().clear();
    runtime.toolbar().clearCalls();
  }
  // Entries as the tree gives them for rows of "team"; a directory entry is marked so.
  std::shared_ptr<QuilloSelectionContextStruct> selectionOf(
      const std::vector<std::shared_ptr<ondrasim::SimContact>>& all,
      const std::shared_ptr<ondrasim::SimContact>& directory) {
    auto selection = std::make_shared<QuilloSelectionContextStruct>();
    for (const auto& contact : all) {
      auto entry = std::make_unique<QuilloSelectionContextEntry>();
      selectioncontext_detail::replace(entry->name, quilloutils::toWideString(contact->getDisplayName()).c_str());
      selectioncontext_detail::replace(entry->groupId, L"team");
      entry->SetContact(contact);
      if (contact == directory) entry->SetAttribute(L"ContactType", L"Enterprise");
      selection->AddEntry(std::move(entry));
    }
    return selection;
  }
  std::wstring members(const std::shared_ptr<ondrasim::SimContactGroup>& g) {
    std::vector<std::wstring> names;
    for (const auto& m : *g->getContacts()) names.push_back(quilloutils::toWideString(m->getDisplayName()));
    std::sort(names.begin(), names.end());
    std::wstring out;
    for (const auto& n : names) out += (out.empty() ? L"" : L", ") + n;
    return out;
  }
  std::size_t buttonsPutBack() {
    const auto& calls = runtime.toolbar().calls();
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), kButtonBack));
  }
  static std::wstring text(BSTR b) { return b ? std::wstring(b, SysStringLen(b)) : L"(null)"; }

  std::shared_ptr<ondrasim::SimContactGroup> friends;
};

TEST_F(ListRemovalTest, RemovalCases) {
  const struct {
    const char* name;
    std::vector<std::shared_ptr<ondrasim::SimContact>> alsoInFriends, selected;
    std::shared_ptr<ondrasim::SimContact> directory;  // the entry marked "Enterprise"
    int answer;
    std::wstring question;  // empty: no prompt
    std::wstring teamAfter;
    std::size_t buttons;
  } cases[] = {
      {"from its last group", {}, {anna}, nullptr, 3, L"Do you want to remove Anna Berg?", L"Bert Brandt", 1},
      {"from one of two groups", {anna}, {anna}, nullptr, 3, L"Do you want to remove Anna Berg?", L"Bert Brandt", 0},
      {"declined", {}, {anna}, nullptr, 2, L"Do you want to remove Anna Berg?", L"Anna Berg, Bert Brandt", 0},
      {"two, one still in another group",
       {bert},
       {anna, bert},
       nullptr,
       3,
       L"Do you want to remove 2 contacts from your contact list?",
       L"",
       1},
      {"a directory entry among them",
       {},
       {anna, bert},
       bert,
       3,
       L"Do you want to remove Anna Berg?",
       L"Bert Brandt",
       1},
      {"only directory entries", {}, {bert}, bert, 3, L"", L"Anna Berg, Bert Brandt", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    startWith(c.alsoInFriends);
    runtime.prompts().scriptAnswer(c.answer);
    ::SetFocus(host);
    panel->DeleteContact(selectionOf(c.selected, c.directory));
    pump();
    const auto& shown = runtime.prompts().shown();
    if (c.question.empty()) {
      EXPECT_TRUE(shown.empty());
      runtime.prompts().clear();
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(text(shown[0].info.text), c.question);
    EXPECT_EQ(members(team), c.teamAfter);
    EXPECT_EQ(buttonsPutBack(), c.buttons);
    EXPECT_TRUE(CTuviWindow(ContactListPanelTestApi::treeWindow(*panel)).HasFocus()) << "whatever the answer";
  }
}

// A removal that does not happen (the service refuses it, or the entry holds no contact) leaves
// the contact in the list: the chat toolbar is not offered to add it again.
TEST_F(ListRemovalTest, OnlyARemovalThatHappensPutsTheButtonBack) {
  const struct {
    const char* name;
    bool refused;
    bool withContact;
    std::wstring teamAfter;
    std::size_t buttons;
  } cases[] = {
      {"removed", false, true, L"Bert Brandt", 1},
      {"refused by the service", true, true, L"Anna Berg, Bert Brandt", 0},
      {"an entry without a contact", false, false, L"Anna Berg, Bert Brandt", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    startWith({});
    auto selection = selectionOf({anna}, nullptr);
    if (!c.withContact) selection->GetEntry(0)->SetContact(nullptr);
    if (c.refused) sim->injectError("removeContact", {});
    runtime.prompts().scriptAnswer(3);
    panel->DeleteContact(selection);
    pump();
    ASSERT_EQ(runtime.prompts().shown().size(), 1u);
    EXPECT_EQ(members(team), c.teamAfter);
    EXPECT_EQ(buttonsPutBack(), c.buttons);
  }
}

}  // namespace
