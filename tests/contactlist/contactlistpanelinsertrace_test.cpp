// A group's member changes that arrive while the group's rows are still being inserted, one per
// loop turn: the rows at the chain's end are the group's members then, one each, in order.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "teamfixture.h"

namespace {

enum class Who { Anna, Bert, Cara, Dora, Eric };

struct RaceCase {
  const char* name;
  std::vector<std::pair<bool, Who>> changes;  // true: added, false: removed
  std::vector<std::wstring> rows;
};
void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

class ListInsertRaceTest : public ContactListTeamTest, public testing::WithParamInterface<RaceCase> {
 protected:
  void SetUp() override {
    ContactListTeamTest::SetUp();
    cara = person("cara@quillo.example", "Cara Dahl");
    dora = person("dora@quillo.example", "Dora Falk");
    eric = person("eric@quillo.example", "Eric Gray");
    team->insertMember(cara);
    team->insertMember(dora);
  }

  // Signs in and runs pool tasks and loop items one at a time until "team" shows its first row.
  void signInUntilFirstRow() {
    createWindow();
    panel->Login();
    while (rows().empty()) {
      if (!peltocoreutils::ThreadUtils::runNextTask() && !loop().runOnce()) break;
    }
  }
  // The names of the rows under "team", in tree order.
  std::vector<std::wstring> rows() const {
    std::vector<std::wstring> out;
    QX::ITVItem* g = header(L"team");
    for (QX::ITVItem* c = g ? g->GetChild() : nullptr; c; c = c->GetNextSibling()) {
      ContactViewItem* row = contactViewItemOf(c);
      out.push_back(row ? row->m_displayName : c->GetText());
    }
    return out;
  }
  std::shared_ptr<ondrasim::SimContact> of(Who who) const {
    const std::shared_ptr<ondrasim::SimContact> all[] = {anna, bert, cara, dora, eric};
    return all[static_cast<int>(who)];
  }

  std::shared_ptr<ondrasim::SimContact> cara, dora, eric;
};

TEST_P(ListInsertRaceTest, RowsAreTheMembersWhenTheChainEnds) {
  signInUntilFirstRow();
  ASSERT_EQ(rows(), std::vector<std::wstring>{L"Anna Berg"});
  // Each change is delivered by the loop alone: the chain's next row waits on the pool.
  for (const auto& [added, who] : GetParam().changes) {
    ASSERT_TRUE(added ? team->addContact(of(who)) : team->removeContact(of(who)));
    runUntilIdle();
  }
  pump();
  EXPECT_EQ(rows(), GetParam().rows);
  EXPECT_EQ(ContactListPanelTestApi::registeredContacts(*panel), GetParam().rows.size());
}

// The whole group goes while its rows are being inserted: the rest of its chain registers no
// contact (with observers and a photo listener) for a header that is no longer there. The row
// already shown keeps its registration, as a group's removal leaves it.
TEST_F(ListInsertRaceTest, AGroupRemovedWhileItsRowsGoInKeepsNoneOfTheRest) {
  signInUntilFirstRow();
  ASSERT_EQ(rows(), std::vector<std::wstring>{L"Anna Berg"});
  sim->contactService()->removeContactGroup("team");
  runUntilIdle();
  pump();
  EXPECT_EQ(header(L"team"), nullptr);
  EXPECT_EQ(ContactListPanelTestApi::registeredContacts(*panel), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListInsertRaceTest,
    testing::Values(
        RaceCase{"member_not_yet_reached_removed", {{false, Who::Cara}}, {L"Anna Berg", L"Bert Brandt", L"Dora Falk"}},
        RaceCase{"next_and_last_removed", {{false, Who::Bert}, {false, Who::Dora}}, {L"Anna Berg", L"Cara Dahl"}},
        RaceCase{"shown_member_removed", {{false, Who::Anna}}, {L"Bert Brandt", L"Cara Dahl", L"Dora Falk"}},
        RaceCase{"removed_and_added_back",
                 {{false, Who::Cara}, {true, Who::Cara}},
                 {L"Anna Berg", L"Bert Brandt", L"Cara Dahl", L"Dora Falk"}},
        RaceCase{"new_member_added",
                 {{true, Who::Eric}},
                 {L"Anna Berg", L"Bert Brandt", L"Cara Dahl", L"Dora Falk", L"Eric Gray"}},
        RaceCase{"new_member_added_and_removed",
                 {{true, Who::Eric}, {false, Who::Eric}},
                 {L"Anna Berg", L"Bert Brandt", L"Cara Dahl", L"Dora Falk"}}),
    [](const testing::TestParamInfo<RaceCase>& info) { return std::string(info.param.name); });

}  // namespace
