// The list panel fixture with two people in the group "team" (named "Team"), for the tests of the
// panel's actions on contacts and groups.
#pragma once

#include "contactlistpanelfixture.h"

class ContactListTeamTest : public ContactListPanelTest {
 protected:
  void SetUp() override {
    ContactListPanelTest::SetUp();
    anna = person("anna@quillo.example", "Anna Berg");
    bert = person("bert@quillo.example", "Bert Brandt");
    team = group("team", "Team");
    team->insertMember(anna);
    team->insertMember(bert);
  }

  std::shared_ptr<ondrasim::SimContact> anna, bert;
  std::shared_ptr<ondrasim::SimContactGroup> team;
};
