// Menu items as a scenario names them: what a choice finds, and the items named when it finds
// none, a disabled one marked so that a refused choice says why.
#include "../../hostsim/src/verbs/menuitems.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using hostsim::verbs::findMenuItem;
using hostsim::verbs::menuItemsThere;

// View profile, Rename (disabled), and the submenu Move to group: Team, Sales (disabled).
plexa::MenuHost rowMenu() {
  plexa::MenuHost menu(7, L"ContactListMenu");
  menu.AddUpdateMenuItem(12, L"View profile", L"ViewProfileCommand", 0, plexa::kDefaultGroup, true, false);
  menu.AddUpdateMenuItem(13, L"Rename", L"RenameCommand", 0, plexa::kDefaultGroup, false, false);
  std::vector<std::unique_ptr<plexa::MenuItem>> targets;
  targets.push_back(std::make_unique<plexa::MenuItem>(31, L"Team", 0, false, true));
  targets.push_back(std::make_unique<plexa::MenuItem>(32, L"Sales", 1, false, false));
  std::vector<plexa::MenuItem*> list{targets[0].get(), targets[1].get()};
  menu.AddUpdateMenuItems(L"Move to group", L"MoveToCommand", list, 0, plexa::kDefaultGroup, true, false);
  return menu;
}

TEST(MenuItemsTest, AChoiceFindsOnlyEnabledItemsAndTheItemsThereMarkTheDisabledOnes) {
  const plexa::MenuHost menu = rowMenu();
  struct Case {
    const wchar_t* wanted;
    LONG id;
    const char* there;
  };
  const Case cases[] = {
      {L"View profile", 12, ""},
      {L"RenameCommand", 0, "View profile, Rename (disabled), Move to group"},
      {L"Nothing", 0, "View profile, Rename (disabled), Move to group"},
      {L"Move to group/Team", 31, ""},
      {L"Move to group/Sales", 0, "Team, Sales (disabled)"},
      {L"MoveToCommand/Nowhere", 0, "Team, Sales (disabled)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(findMenuItem(menu, c.wanted), c.id) << c.wanted;
    if (c.id == 0) {
      EXPECT_EQ(menuItemsThere(menu, c.wanted), c.there) << c.wanted;
    }
  }
  EXPECT_EQ(menuItemsThere(plexa::MenuHost(8, L"Empty"), L"Anything"), "none");
}

}  // namespace
