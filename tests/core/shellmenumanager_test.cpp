// Shell menus: the commands' ids and labels, the routing of the host's item edits, the close
// removal, the menu states and the commands' execution.
#include <gtest/gtest.h>

#include <set>

#include "contactlist/addcontactwindow.h"
#include "contactlist/renamegroupwindow.h"
#include "core/configreaders.h"
#include "core/serviceaccessors.h"
#include "modalruns.h"
#include "plexa/menuitemsstruct.h"
#include "plexa/windowutils.h"
#include "quilloutils/stringutils.h"
#include "shellmenufixture.h"

namespace {

using Lines = std::vector<std::wstring>;

bool contains(const Lines& lines, const std::wstring& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ShellMenuCommandTest, CopiesOwnTheirTextsAndAssignReplacesThem) {
  ShellMenuCommand first(7, L"MoveToCommand", L"Friends & Family");
  // The copy must have strings of its own: with a shared pointer both records would own the same
  // text, and assign on the copy would pull it away from the original.
  ShellMenuCommand copy = first;
  EXPECT_NE(copy.label.get(), first.label.get()) << "a copy has texts of its own";
  EXPECT_EQ(copy.labelText(), L"Friends & Family");
  copy.assign(8, L"CopyToCommand", L"Work");
  EXPECT_EQ(first.labelText(), L"Friends & Family");
  EXPECT_EQ(copy.id, 8);
  // An unregistered record has id -1, the same number as the item id asked for here, so matches
  // must test for registration and not just compare the two.
  EXPECT_FALSE(ShellMenuCommand().matches(-1)) << "an unregistered command matches nothing";
}

TEST(ShellMenuCommandTest, AMoveHandsTheTextsOverAndLeavesAnUnregisteredRecord) {
  // The length 8 is given because the text has a null after three characters (3 + 1 + 4); a length
  // found by scanning for the terminator would stop at Fri.
  ShellMenuCommand first(7, L"MoveToCommand", std::wstring(L"Fri\0ends", 8));
  BSTR label = first.label.get();
  ShellMenuCommand moved = std::move(first);
  EXPECT_EQ(moved.label.get(), label) << "the same text, not a copy";
  EXPECT_EQ(moved.labelText(), std::wstring(L"Fri\0ends", 8)) << "the whole text, embedded nulls too";
  // The moved-from record is reset to the unregistered state, so it no longer answers to id 7 and
  // holds no strings that moved now owns.
  EXPECT_FALSE(first.matches(7));
  EXPECT_FALSE(first.label);
  EXPECT_FALSE(first.name);
  auto& same = moved;
  // same is another name for moved, so an assignment that freed the old texts before copying would
  // read freed memory here.
  moved = same;
  EXPECT_EQ(moved.labelText(), std::wstring(L"Fri\0ends", 8)) << "assigned over itself";
  // first is empty by now; moving it in must drop the old id and texts rather than keep them.
  moved = std::move(first);
  EXPECT_FALSE(moved.matches(7));
  EXPECT_FALSE(moved.label);
}

// ---- registration -------------------------------------------------------------------------

TEST(ShellMenuRegistrationTest, IdsAndLabelsByProductMode) {
  // Registration compares the mode without regard to case: both spellings of the phone mode leave
  // the import command unregistered, with id -1 and an empty label. The menu updates compare the
  // mode differently, as the phone-mode menu test further down shows.
  struct Case {
    const wchar_t* mode;
    bool importOffered;
  } cases[] = {{L"full_mode", true}, {L"phone_mode", false}, {L"PHONE_MODE", false}};
  for (const auto& c : cases) {
    hostsim::SimHost local;
    local.runtime().settings().productMode = c.mode;
    TrovialPlugin* p = TrovialPlugin::createObject();
    p->AddRef();
    ASSERT_EQ(p->initPlugin(&local.runtime(), &local.registry()), S_OK);
    std::set<LONG> ids;
    // Starting at 0 also demands that registered ids are positive, and the strict comparison below
    // rules out duplicates.
    LONG previous = 0;
    for (int i = 0; i < static_cast<int>(MenuCommand::Count); ++i) {
      const ShellMenuCommand& command = p->command(static_cast<MenuCommand>(i));
      if (static_cast<MenuCommand>(i) == MenuCommand::ImportFromXML && !c.importOffered) {
        EXPECT_EQ(command.id, -1) << c.mode;
        continue;
      }
      EXPECT_GT(command.id, previous) << c.mode << ": ids are taken in table order";
      previous = command.id;
      ids.insert(command.id);
    }
    EXPECT_EQ(p->command(MenuCommand::New).labelText(), L"New");
    EXPECT_EQ(p->command(MenuCommand::CompactView).labelText(), L"Show contact pictures");
    EXPECT_EQ(p->command(MenuCommand::SortBy).labelText(), L"Sort contacts by");
    EXPECT_EQ(p->command(MenuCommand::AlertOnAvailable).labelText(), L"Alert when available");
    EXPECT_EQ(p->command(MenuCommand::ImportFromXML).labelText(), c.importOffered ? L"Import contacts..." : L"");
    EXPECT_EQ(ids.size(), c.importOffered ? 24u : 23u) << c.mode;
    LONG newId = p->command(MenuCommand::New).id;
    // A second initPlugin must not register again: new ids would no longer match the items the
    // host was given under the old ones.
    ASSERT_EQ(p->initPlugin(&local.runtime(), &local.registry()), S_OK);
    EXPECT_EQ(p->command(MenuCommand::New).id, newId) << "the commands are registered once";
    p->destroy(0);
    p->Release();
  }
}

// ---- menus and routing ----------------------------------------------------------------------

TEST_F(ShellMenuTest, FirstAnnouncedMenuIsTheHubMenuForGood) {
  startSession();
  EXPECT_EQ(plugin->hubMenuId(), 0);
  announce(41, L"HubWindowMenu");
  // The second announcement changes neither the id nor the name; hub items are addressed to the
  // first menu's id, so it must not move.
  announce(42, L"IMPaneMenus");
  EXPECT_EQ(plugin->hubMenuId(), 41);
  EXPECT_EQ(plugin->hubMenuName(), L"HubWindowMenu");
}

// An overlay list and a second list, each with a popup menu.
std::shared_ptr<FakeSearchBox> twoListBox() {
  auto first = std::make_shared<ContactTreePanel>(nullptr, nullptr);
  auto second = std::make_shared<ContactTreePanel>(nullptr, nullptr);
  // The ids 301 and 302 are the ones the routing test edits by. The name HubSearchArea also makes
  // the box report itself as the hub's search area.
  first->CreatePopupMenuHost(nullptr, 301, L"HubSearchArea");
  second->CreatePopupMenuHost(nullptr, 302, L"BotsMenu");
  return std::make_shared<FakeSearchBox>(first, second);
}

TEST_F(ShellMenuTest, HostItemEditsReachThePanelThatOwnsTheMenu) {
  startSession();
  auto list = plugin->contactListPanel();
  auto box = twoListBox();
  plugin->AppendSearchBox(box);
  struct Case {
    const char* name;
    LONG menuId;
    std::shared_ptr<plexa::PopupMenuHost> menu;
  } cases[] = {{"list", list->GetPopupMenuId(), list->GetPopupMenuHost()},
               {"overlay", 301, box->m_first->GetPopupMenuHost()},
               {"second list", 302, box->m_second->GetPopupMenuHost()}};
  // One set of strings serves all three menus, so it is freed after the last call rather than in
  // the loop.
  BSTR command = SysAllocString(L"CallCommand");
  BSTR text = SysAllocString(L"Call");
  BSTR group = SysAllocString(L"ActionGroup");
  for (const auto& c : cases) {
    ASSERT_EQ(plugin->addUpdateMenuItem(c.menuId, nullptr, 77, command, text, 1, 1, 0, group, 5), S_OK);
    auto items = std::make_shared<MenuItemsStruct>();
    items->AddItem(78, L"Mobile", false, true);
    ASSERT_EQ(plugin->addUpdateMenuItems(c.menuId, nullptr, command, text, 0, 1, items, 0, nullptr, 0), S_OK);
    // The submenu was added second but renders first, with its child indented below; the single
    // item stands behind the separator with its check mark.
    EXPECT_EQ(c.menu->Render(), L"Call\n  Mobile\n-\n[x] Call\n") << c.name;
    // The two zeros clear the check mark and the enabled state. Removing 78 then takes the child
    // away but leaves the submenu's own Call line.
    ASSERT_EQ(plugin->refreshMenuItemState(c.menuId, 77, 0, 0), S_OK);
    ASSERT_EQ(plugin->removeMenuItem(c.menuId, 78), S_OK);
    EXPECT_EQ(c.menu->Render(), L"Call\n-\nCall (disabled)\n") << c.name;
  }
  // Counted before the two edits that must go nowhere, so that an edit landing on the list by
  // mistake would show.
  std::size_t listEdits = list->GetPopupMenuHost()->edits().size();
  EXPECT_EQ(plugin->addUpdateMenuItem(999, nullptr, 79, command, text, 0, 1, 0, nullptr, 0), S_OK) << "unknown menu";
  plugin->ShellMenuManager::SetContactListPanel(std::weak_ptr<ContactListPanel>());
  EXPECT_EQ(plugin->addUpdateMenuItem(301, nullptr, 80, command, text, 0, 1, 0, nullptr, 0), S_OK);
  EXPECT_EQ(list->GetPopupMenuHost()->edits().size(), listEdits);
  EXPECT_EQ(box->m_first->GetPopupMenuHost()->Render(), L"Call\n-\nCall (disabled)\n")
      << "without the list panel even an overlay's menu is left alone";
  SysFreeString(command);
  SysFreeString(text);
  SysFreeString(group);
}

TEST_F(ShellMenuTest, ClosingAMenuRemovesEveryCommandAndGroupItemInOrder) {
  start();
  auto from = friendNamed("ann@example.com");
  sim().contactService()->seedGroup("Work", "Work", ondrasim::GroupKind::User);
  // Friends is the group the selection comes from, so Work is left as the one target in each
  // submenu.
  update(55, L"IMPaneMenus", contacts({from}));
  ASSERT_EQ(plugin->moveToItems().size(), 1u);
  ASSERT_EQ(plugin->copyToItems().size(), 1u);
  runtime().shellMenu().clearCalls();
  ASSERT_EQ(plugin->onShellMenuClosed(55), S_OK);
  // The removal does not depend on what the update had added: all 24 commands are named, and for
  // menu 55 even those that were offered on the hub menu. Each group item goes before the submenu
  // that holds it, and MoveTo goes before CopyTo.
  Lines expected;
  for (MenuCommand which : {MenuCommand::Email,
                            MenuCommand::ViewProfile,
                            MenuCommand::EditProfile,
                            MenuCommand::EditMyProfile,
                            MenuCommand::Add,
                            MenuCommand::Remove,
                            MenuCommand::Rename,
                            MenuCommand::AlertOnAvailable,
                            MenuCommand::AddAsCustomContact,
                            MenuCommand::NewContactOffPrem,
                            MenuCommand::NewContact,
                            MenuCommand::NewDirectoryGroup,
                            MenuCommand::NewGroup,
                            MenuCommand::New,
                            MenuCommand::ImportFromXML,
                            MenuCommand::CompactView,
                            MenuCommand::HideOfflineContacts,
                            MenuCommand::SortByName,
                            MenuCommand::SortByStatus,
                            MenuCommand::SortBy,
                            MenuCommand::ViewMyProfile,
                            MenuCommand::NewCustomContact})
    expected.push_back(remove(55, which));
  // The group records are read after the close, so closing a menu must not empty the two lists.
  expected.push_back(L"removeMenuItem 55 " + std::to_wstring(plugin->moveToItems()[0].id));
  expected.push_back(remove(55, MenuCommand::MoveTo));
  expected.push_back(L"removeMenuItem 55 " + std::to_wstring(plugin->copyToItems()[0].id));
  expected.push_back(remove(55, MenuCommand::CopyTo));
  EXPECT_EQ(runtime().shellMenu().calls(), expected);
}

TEST_F(ShellMenuTest, PopupMenuOfTheListRelaysUpdateAndCloseThroughTheHost) {
  startSession();
  auto menu = plugin->contactListPanel()->GetPopupMenuHost();
  runtime().shellMenuEvents().clearCalls();
  // The queued 0 answers the popup at once with no item chosen; update and close are relayed to
  // the host all the same.
  plexa::PopupMenuHost::queueChoice(LONG{0});
  EXPECT_EQ(menu->ShowPopupMenu(nullptr, 0, 0, 0, nullptr), 0);
  const std::wstring id = std::to_wstring(menu->GetMenuId());
  EXPECT_EQ(runtime().shellMenuEvents().calls(),
            (Lines{L"onShellMenuUpdate " + id + L" ContactListMenu", L"onShellMenuClosed " + id}));
  plexa::PopupMenuHost::clearChoices();
}

// ---- menu states ----------------------------------------------------------------------------

TEST_F(ShellMenuTest, HubItemsGoToTheHubMenuWhicheverMenuUpdates) {
  start();
  config().setConfigValue(L"Presence_Enabled", L"true");
  config().setConfigValue(L"showOfflineContacts", L"true");
  // Menu 55 updates, but the expected lines carry the hub menu's id 900 together with the name of
  // the updating menu. NewContactOffPrem is removed instead of added in this setup.
  Lines calls = update(55, L"IMPaneMenus", std::make_shared<QuilloSelectionContextStruct>());
  EXPECT_EQ(
      calls,
      (Lines{add(kHubMenu, L"IMPaneMenus", MenuCommand::ImportFromXML),
             add(kHubMenu, L"IMPaneMenus", MenuCommand::CompactView, isShowContactPictures(plugin->getContext())),
             add(kHubMenu, L"IMPaneMenus", MenuCommand::HideOfflineContacts, true),
             submenu(kHubMenu, L"IMPaneMenus", MenuCommand::SortBy), remove(kHubMenu, MenuCommand::NewContactOffPrem),
             add(kHubMenu, L"IMPaneMenus", MenuCommand::ViewMyProfile),
             submenu(kHubMenu, L"IMPaneMenus", MenuCommand::New)}));
}

TEST_F(ShellMenuTest, ModeFlagLeavesOutTheViewSwitchesAndSortByStatus) {
  start();
  sim().systemService()->setModeFlag(true);
  config().setConfigValue(L"Presence_Enabled", L"true");
  Lines calls = update(kHubMenu, L"HubWindowMenu", std::make_shared<QuilloSelectionContextStruct>());
  EXPECT_EQ(calls, (Lines{add(kHubMenu, L"HubWindowMenu", MenuCommand::ImportFromXML),
                          submenu(kHubMenu, L"HubWindowMenu", MenuCommand::SortBy),
                          remove(kHubMenu, MenuCommand::NewContactOffPrem),
                          add(kHubMenu, L"HubWindowMenu", MenuCommand::ViewMyProfile),
                          submenu(kHubMenu, L"HubWindowMenu", MenuCommand::New)}));
}

TEST_F(ShellMenuTest, PhoneModeSkipsTheHubItemsAndAnyOtherCaseNeverOffersTheUnregisteredImport) {
  struct Case {
    const wchar_t* mode;
    bool hubItems;
  } cases[] = {{L"phone_mode", false}, {L"PHONE_MODE", true}};
  // Here the case matters: the exact phone_mode hides the hub items. PHONE_MODE still gets them
  // although registration has left out its import, so a command with id -1 would reach the host if
  // the update did not check for it.
  for (const auto& c : cases) {
    // The mode has to be set before the new plug-in starts, and each round needs a new plug-in
    // because commands are registered once.
    runtime().settings().productMode = c.mode;
    if (plugin) plugin->Release();
    plugin = TrovialPlugin::createObject();
    plugin->AddRef();
    start();
    Lines calls = update(kHubMenu, L"HubWindowMenu", std::make_shared<QuilloSelectionContextStruct>());
    EXPECT_EQ(!calls.empty(), c.hubItems) << c.mode;
    // Ids stand between spaces in the recorded item lines, so this finds an item sent with id -1.
    for (const auto& line : calls) EXPECT_EQ(line.find(L" -1 "), std::wstring::npos) << c.mode << ": " << line;
    executeId(-1, kHubMenu);
    EXPECT_TRUE(plexa::WindowUtils::fileBrowseDialogs().empty()) << c.mode << ": id -1 imports nothing";
    plugin->destroy(0);
  }
}

TEST_F(ShellMenuTest, NothingIsOfferedWhileLoggedOutOrWithoutTheHostMenu) {
  start();
  runtime().setInterfaceAvailable(IID_IQuilloShellMenu, false);
  EXPECT_TRUE(update(kHubMenu, L"HubWindowMenu", nullptr).empty());
  runtime().setInterfaceAvailable(IID_IQuilloShellMenu, true);
  plugin->getContext()->setLoggedIn(false);
  EXPECT_TRUE(update(kHubMenu, L"HubWindowMenu", nullptr).empty());
}

TEST_F(ShellMenuTest, SelectionItemsByCase) {
  start();
  auto self = sim().contactService()->addPerson("me@example.com");
  sim().contactService()->setSelf(self);
  // Creating Friends here lets friendNamed find the group and add ann and bob to the same one.
  sim().contactService()->seedGroup("Friends", "Friends", ondrasim::GroupKind::User)->seedMember(self);
  auto ann = friendNamed("ann@example.com");
  // Of the contacts here, ann alone is given a mail address. One address in the selection is
  // enough for Email, as the case with ann and bob shows, while the cases with just the own
  // contact or just bob do not get it.
  ann->update(OndraUnified::ContactPropertyTypeEnum::EmailAddress, "ann@mail.example.com");
  auto bob = friendNamed("bob@example.com");
  auto stranger = sim().contactService()->addPerson("zed@example.com");
  // Each line: the item commands the case adds, by command name, in order.
  auto names = [&](std::initializer_list<MenuCommand> which) {
    Lines out;
    for (MenuCommand w : which) {
      // The host records submenus under addUpdateMenuItems, so CopyTo and MoveTo need the plural
      // form to compare equal.
      bool sub = w == MenuCommand::CopyTo || w == MenuCommand::MoveTo;
      out.push_back(sub ? L"addUpdateMenuItems 55" : L"addUpdateMenuItem 55");
      out.back() += L"|" + name(w);
    }
    return out;
  };
  auto commandsOf = [&](const Lines& calls) {
    Lines out;
    for (const auto& line : calls) {
      // An update can also send hub items to menu 900; they are dropped here so that the cases
      // list just what the selection brings.
      if (line.find(L" " + std::to_wstring(kHubMenu) + L" ") != std::wstring::npos) continue;
      std::wstring head = line.substr(0, line.find(L' ', line.find(L' ') + 1));
      for (int i = 0; i < static_cast<int>(MenuCommand::Count); ++i) {
        // The spaces around the name keep a command from matching inside a longer name. Removal
        // lines hold ids but no names and so drop out.
        std::wstring n = name(static_cast<MenuCommand>(i));
        if (line.find(L" " + n + L" ") != std::wstring::npos) out.push_back(head + L"|" + n);
      }
    }
    return out;
  };
  struct Case {
    const char* name;
    std::shared_ptr<QuilloSelectionContextStruct> selection;
    const wchar_t* menu;
    Lines expected;
  } cases[] = {
      {"one contact with mail", contacts({ann}), L"IMPaneMenus",
       names({MenuCommand::ViewProfile, MenuCommand::EditProfile, MenuCommand::CopyTo, MenuCommand::MoveTo,
              MenuCommand::Email})},
      {"two contacts", contacts({ann, bob}), L"ContactListMenu",
       names({MenuCommand::CopyTo, MenuCommand::MoveTo, MenuCommand::Remove, MenuCommand::Email})},
      {"own contact alone", contacts({self}), L"ContactListMenu",
       names({MenuCommand::ViewProfile, MenuCommand::EditProfile, MenuCommand::MoveTo, MenuCommand::Remove})},
      {"enterprise contact in the list", contacts({bob}, L"Friends", true), L"ContactListMenu",
       names({MenuCommand::ViewProfile, MenuCommand::CopyTo})},
      {"voicemail detail menu", contacts({ann}), L"VoicemailDetailViewMenu", {}},
      {"one group", groups({{L"Friends", L"GROUP"}}), L"ContactListMenu",
       names({MenuCommand::Remove, MenuCommand::Rename})},
      {"directory group", groups({{L"Sales", L"ENTERPRISEGROUP"}}), L"ContactListMenu", names({MenuCommand::Remove})},
      {"two groups", groups({{L"Friends", L"GROUP"}, {L"Work", L"GROUP"}}), L"ContactListMenu",
       names({MenuCommand::Remove})},
      {"the groupless group",
       groups({{quilloutils::toWideString(plugin->getContext()->getGrouplessGroupName()), L"GROUP"}}),
       L"ContactListMenu", names({MenuCommand::Remove})},
      {"lower-case kind is no group", groups({{L"Friends", L"group"}}), L"ContactListMenu", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(commandsOf(update(55, c.menu, c.selection)), c.expected) << c.name;
  }
  // The stranger is in no group and is entered with an empty group id, which is what turns the
  // offer from Remove to Add.
  EXPECT_EQ(commandsOf(update(55, L"ContactListMenu", contacts({stranger}, L""))),
            names({MenuCommand::ViewProfile, MenuCommand::Add}))
      << "a contact outside the list can be added, not moved, copied or removed";
}

TEST_F(ShellMenuTest, TargetGroupsAreOrderedSelectableAndExcludeTheSelectionsOwn) {
  start();
  auto ann = friendNamed("ann@example.com");
  sim().contactService()->seedGroup("Work & Play", "Work & Play", ondrasim::GroupKind::User);
  sim().contactService()->seedGroup("Alpha", "Alpha", ondrasim::GroupKind::User);
  sim().contactService()->seedGroup("Sales", "Sales", ondrasim::GroupKind::Directory);
  // The update builds the two target lists; the item ids used below exist from here on.
  update(55, L"ContactListMenu", contacts({ann}));
  std::vector<std::wstring> labels;
  for (const auto& item : plugin->moveToItems()) labels.push_back(item.labelText());
  EXPECT_EQ(labels, (std::vector<std::wstring>{L"Alpha", L"Work & Play"}))
      << "by name, the read-only group and the selection's own group left out";
  // Each target is a command of its own with its own id; index 1 is Work & Play by the order
  // checked above.
  LONG workId = plugin->moveToItems()[1].id;
  executeId(workId, 55, contacts({ann}));
  EXPECT_EQ(panel->calls, (Lines{L"MoveContactsToGroup Work & Play"})) << "the id as offered, without doubled \"&\"";
  panel->calls.clear();
  // The copy submenu has separate records, so its Alpha item leads to a copy even though the move
  // submenu has an Alpha too.
  executeId(plugin->copyToItems()[0].id, 55, contacts({ann}));
  EXPECT_EQ(panel->calls, (Lines{L"CopyContactsToGroup Alpha"}));
}

TEST_F(ShellMenuTest, GroupTextsDoubleTheirAmpersandForTheMenuOnly) {
  startSession();
  announce(kHubMenu, L"HubWindowMenu");
  auto ann = friendNamed("ann@example.com");
  sim().contactService()->seedGroup("R&D", "R&D", ondrasim::GroupKind::User);
  std::vector<ShellMenuCommand> list;
  // The call yields the same groups twice: menu items with the texts to draw, and records in list
  // that keep the group id. A single ampersand in a menu text would be taken as the mark of an
  // access key, so R&D has to become R&&D there.
  auto built = plugin->buildTargetGroupItems(contacts({ann}), list, L"MoveToCommand");
  ASSERT_EQ(built->items.size(), 1u);
  EXPECT_EQ(std::wstring(built->items[0]->text), L"R&&D");
  EXPECT_EQ(list[0].labelText(), L"R&D") << "the record keeps the id as it is";
}

// ---- alert state ----------------------------------------------------------------------------

TEST_F(ShellMenuTest, AlertStateCountsTaggableContactsWithinTheEnterpriseLimit) {
  start();
  config().setConfigValue(L"AlertOnAvailableEnabled", L"true");
  auto presence = sim().presenceService();
  auto ann = friendNamed("ann@example.com");
  auto bob = friendNamed("bob@example.com");
  auto self = friendNamed("me@example.com");
  sim().contactService()->setSelf(self);
  auto bad = friendNamed("not an address");
  auto big = sim().contactService()->seedGroup("Big", "Big", ondrasim::GroupKind::Directory);
  for (int i = 0; i < 101; ++i)
    big->seedMember(sim().contactService()->addPerson("m" + std::to_string(i) + "@example.com"));
  auto inBig = big->members().front();
  presence->addAlertOnAvailable("ann@example.com");
  // inBig has an alert, so if it were counted its case would give state 0; the expected 2 comes
  // from the size of its group.
  presence->addAlertOnAvailable(inBig->getId());
  // State 0 means that every taggable contact has an alert, 1 that some lack it, 2 that there is
  // no taggable contact. The own contact, invalid addresses and enterprise entries of a group over
  // the limit, here one of 101 members, do not count.
  struct Case {
    const char* name;
    std::shared_ptr<QuilloSelectionContextStruct> selection;
    int state;
  } cases[] = {
      {"none", nullptr, 2},
      {"flag set", std::make_shared<QuilloSelectionContextStruct>(true), 2},
      {"one with alert", contacts({ann}), 0},
      {"mixed", contacts({ann, bob}), 1},
      {"own contact only", contacts({self}), 2},
      {"invalid address", contacts({bad}), 2},
      {"enterprise in a group of 101", contacts({inBig}, L"Big", true), 2},
      {"enterprise over the limit beside one with alert",
       [&] {
         // The added member has no alert: if it were counted the state would be 1, so 0 shows that
         // it is skipped and ann decides alone.
         auto s = contacts({ann});
         addContactToSelectionContext(L"Big", true, big->members()[1], s);
         return s;
       }(),
       0},
  };
  for (const auto& c : cases) EXPECT_EQ(plugin->getAlertOnAvailableState(c.selection), c.state) << c.name;
  BSTR enterprise = SysAllocString(L"Enterprise");
  EXPECT_TRUE(plugin->isWithinEnterpriseGroupLimit("no such group", enterprise)) << "an unknown group has no members";
  EXPECT_FALSE(plugin->isWithinEnterpriseGroupLimit("Big", enterprise));
  EXPECT_TRUE(plugin->isWithinEnterpriseGroupLimit("Big", nullptr)) << "only enterprise entries are limited";
  SysFreeString(enterprise);
}

TEST_F(ShellMenuTest, AlertItemFollowsTheStateAndSkipsExcludedMenus) {
  start();
  config().setConfigValue(L"AlertOnAvailableEnabled", L"true");
  config().setConfigValue(L"Presence_Enabled", L"true");
  auto ann = friendNamed("ann@example.com");
  auto alertLines = [&](const wchar_t* menu) {
    Lines out;
    for (const auto& line : update(55, menu, contacts({ann})))
      if (line.find(name(MenuCommand::AlertOnAvailable)) != std::wstring::npos) out.push_back(line);
    return out;
  };
  // ann has no alert yet, which is state 1 and an unchecked item; adding one makes it state 0 and
  // the item checked.
  EXPECT_EQ(alertLines(L"ContactListMenu"), (Lines{add(55, L"ContactListMenu", MenuCommand::AlertOnAvailable, false)}));
  sim().presenceService()->addAlertOnAvailable("ann@example.com");
  EXPECT_EQ(alertLines(L"ContactListMenu"), (Lines{add(55, L"ContactListMenu", MenuCommand::AlertOnAvailable, true)}));
  for (const wchar_t* excluded : {L"AddParticipantSearchEdit", L"AddMembersContactSearch", L"VoicemailDetailViewMenu"})
    EXPECT_TRUE(alertLines(excluded).empty()) << excluded;
  // Set last, since the checks before it need the feature on; ContactListMenu had the item a
  // moment ago, so the flag alone removes it.
  sim().systemService()->setModeFlag(true);
  EXPECT_TRUE(alertLines(L"ContactListMenu").empty()) << "the mode flag turns the feature off";
}

// ---- commands -------------------------------------------------------------------------------

TEST_F(ShellMenuTest, CommandsAreIgnoredLoggedOutWithoutThePanelOrForUnknownIds) {
  start();
  auto selection = groups({{L"Friends", L"GROUP"}});
  executeId(123456, kHubMenu, selection);
  EXPECT_TRUE(panel->calls.empty());
  plugin->getContext()->setLoggedIn(false);
  execute(MenuCommand::Remove, 55, selection);
  EXPECT_TRUE(panel->calls.empty());
  plugin->getContext()->setLoggedIn(true);
  // The manager refers to the panel weakly, so dropping the test's reference takes the panel away
  // from it; Remove then has nothing to act on.
  panel.reset();
  execute(MenuCommand::Remove, 55, selection);
  EXPECT_TRUE(runtime().shellMenu().calls().empty());
}

TEST_F(ShellMenuTest, RemoveAsksForTheGroupOrTheContact) {
  start();
  auto ann = friendNamed("ann@example.com");
  // The selection decides: a property of kind GROUP leads to the group dialog, a contact entry to
  // the contact's deletion.
  execute(MenuCommand::Remove, 55, groups({{L"Friends", L"GROUP"}}));
  execute(MenuCommand::Remove, 55, contacts({ann}));
  EXPECT_EQ(panel->calls, (Lines{L"ShowRemoveGroupDialog", L"DeleteContact"}));
  Lines log = runtime().logMessages(5);
  EXPECT_TRUE(contains(log, L"ready to remove group."));
  EXPECT_TRUE(contains(log, L"ready to remove contact."));
}

TEST_F(ShellMenuTest, CompactViewChangesTheSettingOnlyFromTheHubMenu) {
  start();
  auto context = plugin->getContext();
  // The setting's default is not assumed; everything below is compared with the value read here.
  bool before = isShowContactPictures(context);
  execute(MenuCommand::CompactView, 55);
  EXPECT_EQ(isShowContactPictures(context), before);
  EXPECT_TRUE(panel->calls.empty());
  // From another menu the item is just refreshed, with the current value as its check state.
  EXPECT_EQ(runtime().shellMenu().calls(),
            (Lines{L"refreshMenuItem 55 " + std::to_wstring(id(MenuCommand::CompactView)) + L" Show contact pictures " +
                   (before ? L"1" : L"0") + L" 1"}));
  execute(MenuCommand::CompactView, kHubMenu);
  EXPECT_EQ(isShowContactPictures(context), !before);
  EXPECT_EQ(panel->calls, (Lines{!before ? L"SetLargeRowLayout 1" : L"SetLargeRowLayout 0", L"ReDrawContactList"}));
  EXPECT_TRUE(contains(runtime().logMessages(5), L"Compact view menu command was pressed."));
}

TEST_F(ShellMenuTest, SortCommandsResortEveryGroupAndRefreshBothItems) {
  start();
  sim().contactService()->seedGroup("Friends", "Friends", ondrasim::GroupKind::User);
  sim().contactService()->seedGroup("Work", "Work", ondrasim::GroupKind::User);
  execute(MenuCommand::SortByStatus, 55);
  EXPECT_TRUE(isSortByPresence(plugin->getContext()));
  Lines sorts;
  for (const auto& call : panel->calls) sorts.push_back(call);
  EXPECT_TRUE(contains(sorts, L"SortGroupContacts Friends"));
  EXPECT_TRUE(contains(sorts, L"SortGroupContacts Work"));
  // The two sort items act as a pair: choosing one checks it and unchecks the other, so both are
  // refreshed.
  EXPECT_EQ(runtime().shellMenu().calls(),
            (Lines{L"refreshMenuItem 55 " + std::to_wstring(id(MenuCommand::SortByName)) + L" Name 0 1",
                   L"refreshMenuItem 55 " + std::to_wstring(id(MenuCommand::SortByStatus)) + L" Status 1 1"}));
  execute(MenuCommand::SortByName, 55);
  EXPECT_FALSE(isSortByPresence(plugin->getContext()));
}

TEST_F(ShellMenuTest, HideOfflineContactsTogglesAndRefreshes) {
  start();
  config().setConfigValue(L"showOfflineContacts", L"true");
  // Setting the value can itself refresh the list through its listener, so those calls are cleared
  // before the command's own are counted.
  panel->calls.clear();
  execute(MenuCommand::HideOfflineContacts, kHubMenu);
  EXPECT_FALSE(isShowOfflineContacts(plugin->getContext()));
  EXPECT_EQ(panel->calls, (Lines{L"RefreshOfflineContacts", L"RefreshOfflineContacts"}))
      << "the setting's listener and the command each refresh the list";
  EXPECT_EQ(runtime().shellMenu().calls(),
            (Lines{L"refreshMenuItem " + std::to_wstring(kHubMenu) + L" " +
                   std::to_wstring(id(MenuCommand::HideOfflineContacts)) + L" Show offline contacts 0 1"}));
}

TEST_F(ShellMenuTest, ImportGoesThroughTheFileDialog) {
  start();
  // nullopt stands for a dialog that ends without a file; the command then stops with the logged
  // failure checked below.
  plexa::WindowUtils::queueFileBrowseAnswer(std::nullopt);
  execute(MenuCommand::ImportFromXML, kHubMenu);
  auto dialogs = plexa::WindowUtils::fileBrowseDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].filter, L"Contacts (*.xml;*.vcf;*.csv;)");
  EXPECT_EQ(dialogs[0].owner, plugin->getContext()->getHubWindow());
  EXPECT_TRUE(contains(runtime().logMessages(2), L"Import failed! File path is empty."));
}

TEST_F(ShellMenuTest, PostedDialogsRunOnTheNextTurnAndNeverAfterThePluginEnded) {
  ModalRuns shown;
  start();
  execute(MenuCommand::NewContact, kHubMenu);
  EXPECT_EQ(shown.runs, 0) << "posted";
  runUntilIdle();
  EXPECT_EQ(shown.runs, 1);
  execute(MenuCommand::Rename, 55, groups({{L"Work", L"GROUP"}}));
  auto rename = ApiWrappers::getOrCreateRenameGroupWindow(plugin->getContext());
  // The group name is set during the command itself, before the posted dialog runs, so it can be
  // read here without another turn of the loop.
  EXPECT_EQ(rename->GetGroupName(), L"Work");
  execute(MenuCommand::NewContactOffPrem, kHubMenu);
  // At this point the rename and new-contact calls are still queued; they must not touch the
  // plug-in that is released here.
  plugin->destroy(0);
  plugin->Release();
  plugin = nullptr;
  runUntilIdle();  // the posted call finds no plug-in and does nothing
}

TEST_F(ShellMenuTest, AlertCommandTogglesOneContactAndFollowsTheStateForSeveral) {
  start();
  config().setConfigValue(L"AlertOnAvailableEnabled", L"true");
  auto presence = sim().presenceService();
  auto ann = friendNamed("ann@example.com");
  auto bob = friendNamed("bob@example.com");
  execute(MenuCommand::AlertOnAvailable, 55, contacts({ann}));
  EXPECT_TRUE(presence->isAlertOnAvailableSet("ann@example.com"));
  execute(MenuCommand::AlertOnAvailable, 55, contacts({ann}));
  EXPECT_FALSE(presence->isAlertOnAvailableSet("ann@example.com")) << "a second choice removes it";
  // ann alone gets the alert back, which makes the pair mixed; the following command leaves both
  // set, and that is the state 0 the last one starts from.
  presence->addAlertOnAvailable("ann@example.com");
  execute(MenuCommand::AlertOnAvailable, 55, contacts({ann, bob}));
  EXPECT_TRUE(presence->isAlertOnAvailableSet("bob@example.com")) << "state 1 adds to all";
  execute(MenuCommand::AlertOnAvailable, 55, contacts({ann, bob}));
  EXPECT_FALSE(presence->isAlertOnAvailableSet("ann@example.com")) << "state 0 removes from all";
  EXPECT_FALSE(presence->isAlertOnAvailableSet("bob@example.com"));
  auto withoutContact = std::make_shared<QuilloSelectionContextStruct>(false);
  // Two entries without an address avoid the single-contact toggle and give a selection with
  // nothing taggable, so the command ends with the log line.
  withoutContact->AddEntry(std::make_unique<QuilloSelectionContextEntry>());
  withoutContact->AddEntry(std::make_unique<QuilloSelectionContextEntry>());
  execute(MenuCommand::AlertOnAvailable, 55, withoutContact);
  EXPECT_TRUE(contains(runtime().logMessages(3), L"Unable to handle AlertOnAvailableCommand - no taggable contacts"));
}

}  // namespace
