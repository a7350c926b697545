// The plug-in between start-up and teardown: log-in and log-out, the hub and its tab, the tab
// area, the other host events and the listeners.
#include <gtest/gtest.h>

#include "../contactcard/recordingcardview.h"
#include "contactlist/contactlistpanel.h"
#include "core/moduleglobals.h"
#include "core/plugin/contactsearchshortcuts.h"
#include "core/systemmodeflag.h"
#include "host/addcontactwindow.h"
#include "host/selectioncontext.h"
#include "modalruns.h"
#include "pluginfixture.h"
#include "tuvi/skin.h"

namespace {

// The commands present between log-in and log-out. They are not in alphabetical order here, so
// tests compare them through sorted().
const std::vector<std::string> kSixCommands = {"HideContactCard", "OpenContactCard",    "ToggleContactCard",
                                               "AddContact",      "ShowContactProfile", "ViewMarvisto"};

// Counts the listeners on one configuration key. 0 after log-out shows that nothing was left
// connected, and 1 after a repeated log-in shows that nothing was connected twice.
std::size_t connections(ondrasim::SimConfigService& config, const wchar_t* key) {
  return config.getConfigValue(key)->getNotifiers()->valueChanged.connectionCount();
}

class PluginSessionTest : public PluginTest {
 protected:
  // Sorts a copy of the registered names, so the tests do not depend on the order in which the
  // manager lists them.
  std::vector<std::string> commands() {
    auto names = plexa::CommandManager::instance().commandNames();
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  std::size_t serverHealthConnections() {
    return sim().systemService()->getNotifiers()->serverHealth.connectionCount();
  }
  // Looks at the server that server(10) returns, which is the first of that kind when there are
  // several.
  std::size_t watchedServerConnections() {
    return sim().systemService()->server(10)->getNotifiers()->changed.connectionCount();
  }
};

TEST_F(PluginSessionTest, LogInAndLogOutInOrder) {
  ASSERT_EQ(init(), S_OK);
  auto& features = *sim().systemService()->featureSets();
  ASSERT_EQ(plugin->loggedIn(), S_OK);
  EXPECT_TRUE(plugin->getContext()->isLoggedIn());
  EXPECT_TRUE(plugin->contactListPanel()->IsLoggedIn());
  // Log-in registers the features in two calls, 1300 first and then 1200 with 1202. Log-out below
  // withdraws all three in a single call, so the two sides do not mirror each other.
  EXPECT_EQ(features.calls(), (std::vector<std::pair<bool, std::vector<int>>>{{true, {1300}}, {true, {1200, 1202}}}));
  EXPECT_EQ(commands(), sorted(kSixCommands));
  EXPECT_EQ(sim().presenceService()->alertCallbackCount(), 1u);
  for (const wchar_t* key : {L"showOfflineContacts", L"ContactCardonHover", L"AdminConfiguredBot"}) {
    EXPECT_EQ(connections(config(), key), 1u) << key;
  }
  EXPECT_EQ(serverHealthConnections(), 1u);
  EXPECT_EQ(watchedServerConnections(), 1u) << "the kind-10 server is watched";
  EXPECT_EQ(sim().contactService()->getNotifiers()->availability.connectionCount(), 1u);

  // The hub is loaded before log-out so that there is a tab for the log-out to take away.
  ASSERT_EQ(plugin->onHubLoaded(1, 0, runtime().hub().hubWindow()), S_OK);
  ASSERT_EQ(plugin->loggedOut(), S_OK);
  EXPECT_FALSE(plugin->getContext()->isLoggedIn());
  EXPECT_FALSE(plugin->contactListPanel()->IsLoggedIn());
  EXPECT_EQ(features.calls().back(), (std::pair<bool, std::vector<int>>{false, {1200, 1202, 1300}}));
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(sim().presenceService()->alertCallbackCount(), 0u);
  // The same keys as after log-in: each listener made there has to be cut here, or it would go on
  // reporting to a logged-out plug-in.
  for (const wchar_t* key : {L"showOfflineContacts", L"ContactCardonHover", L"AdminConfiguredBot"}) {
    EXPECT_EQ(connections(config(), key), 0u) << key;
  }
  EXPECT_EQ(serverHealthConnections(), 0u);
  EXPECT_EQ(watchedServerConnections(), 0u);
  EXPECT_EQ(runtime().hub().findTab(L"ContactList"), nullptr);
  EXPECT_EQ(infoLog(), (std::vector<std::wstring>{L"Initializing TrovialPlugin", L"LoggedIn TrovialPlugin",
                                                  L"onHubLoaded TrovialPlugin", L"LoggedOut TrovialPlugin"}));

  // A second log-out cuts nothing new and removes the commands by name again.
  ASSERT_EQ(plugin->loggedOut(), S_OK);
  EXPECT_TRUE(commands().empty());
}

TEST_F(PluginSessionTest, ProductModesAndTheSystemModeFlag) {
  struct Case {
    const wchar_t* runtimeMode;
    const wchar_t* configuredMode;
    bool modeFlag;
    std::size_t offlineListeners;
    // Also the expected number of availability listeners and of queued bot set-up tasks, since all
    // three come and go together.
    std::size_t botListeners;
    std::vector<std::pair<bool, std::vector<int>>> featureCalls;
  } cases[] = {
      {L"full_mode", L"", false, 1, 1, {{true, {1300}}, {true, {1200, 1202}}}},
      {L"phone_mode", L"phone_mode", false, 0, 1, {{true, {1300}}}},
      {L"PHONE_MODE", L"2", false, 1, 1, {{true, {1300}}}},
      {L"full_mode", L"", true, 1, 0, {{true, {1300}}, {true, {1200, 1202}}}},
  };
  // Each case has its own host and plug-in, because modes and seeds are set before initPlugin and
  // must not carry over. With both modes set to phone_mode the offline listener and the 1200 and
  // 1202 features are missing. With PHONE_MODE and a configured 2 the features are still missing,
  // but the offline listener is there. The mode flag in the last row takes away only the bot part.
  for (const auto& c : cases) {
    hostsim::SimHost local;
    local.runtime().settings().productMode = c.runtimeMode;
    // An empty configured mode is not seeded at all, so those cases run without the test setting
    // the key.
    if (*c.configuredMode) local.framework()->configService()->seed(L"ProductMode", c.configuredMode);
    local.framework()->systemService()->setModeFlag(c.modeFlag);
    local.framework()->configService()->seed(L"AdminConfiguredBot", L"bot@x", "TFTPConfigStore");
    // Task records are shared by the whole process. Without this, the count below would include
    // tasks from the case before.
    peltocoreutils::ThreadUtils::clearRecords();
    TrovialPlugin* p = TrovialPlugin::createObject();
    p->AddRef();
    ASSERT_EQ(p->initPlugin(&local.runtime(), &local.registry()), S_OK);
    ASSERT_EQ(p->loggedIn(), S_OK);
    auto& cfg = *local.framework()->configService();
    EXPECT_EQ(connections(cfg, L"showOfflineContacts"), c.offlineListeners) << c.runtimeMode;
    EXPECT_EQ(connections(cfg, L"AdminConfiguredBot"), c.botListeners) << c.runtimeMode;
    EXPECT_EQ(local.framework()->contactService()->getNotifiers()->availability.connectionCount(), c.botListeners);
    EXPECT_EQ(peltocoreutils::ThreadUtils::queuedTaskNames().size(), c.botListeners) << "the bot set-up runs once";
    EXPECT_EQ(local.framework()->systemService()->featureSets()->calls(), c.featureCalls) << c.runtimeMode;
    // The plug-in is destroyed and released while its host is still alive; the host goes only at
    // the end of the loop body.
    p->destroy(0);
    p->Release();
    peltocoreutils::ThreadUtils::setManualMode(true);  // drops the queued task
    tuvi::resetToolkit();
  }
}

TEST_F(PluginSessionTest, ListenersCutAtLogOutComeBackAtTheNextLogIn) {
  startSession();
  // This listener comes from the tab area registration in startSession, not from the first log-in.
  ASSERT_EQ(connections(config(), L"AccessiblePresence"), 1u);
  ASSERT_EQ(watchedServerConnections(), 1u);
  ASSERT_EQ(plugin->loggedOut(), S_OK);
  EXPECT_EQ(connections(config(), L"AccessiblePresence"), 0u);
  EXPECT_EQ(watchedServerConnections(), 0u);
  // Only loggedIn is called again, with no new tab area, yet the AccessiblePresence listener has
  // to return as well. A log-in that restored just its own listeners would fail here.
  ASSERT_EQ(plugin->loggedIn(), S_OK);
  EXPECT_EQ(connections(config(), L"AccessiblePresence"), 1u);
  EXPECT_EQ(watchedServerConnections(), 1u);
  EXPECT_EQ(commands(), sorted(kSixCommands));
}

TEST_F(PluginSessionTest, SecondLogInReplacesItsListeners) {
  ASSERT_EQ(init(), S_OK);
  ASSERT_EQ(plugin->loggedIn(), S_OK);
  // No log-out in between, so the second log-in itself has to drop what the first one connected.
  ASSERT_EQ(plugin->loggedIn(), S_OK);
  for (const wchar_t* key : {L"showOfflineContacts", L"ContactCardonHover", L"AdminConfiguredBot"}) {
    EXPECT_EQ(connections(config(), key), 1u) << key;
  }
  EXPECT_EQ(serverHealthConnections(), 1u);
  EXPECT_EQ(watchedServerConnections(), 1u);
  EXPECT_EQ(sim().contactService()->getNotifiers()->availability.connectionCount(), 1u);
  // A multiset keeps duplicates: had the first registration stayed, 1200, 1202 and 1300 would each
  // be in it twice.
  EXPECT_TRUE(sim().systemService()->featureSets()->registered() == (std::multiset<int>{1200, 1202, 1300}))
      << "the first registration was withdrawn";
  EXPECT_EQ(commands(), sorted(kSixCommands));
}

TEST_F(PluginSessionTest, LogOutClearsOnlyTheHubSearchBox) {
  startSession();
  auto hubBox = std::make_shared<RecordingSearchBox>(7, L"HubSearchArea");
  // Differs from the hub's area name only in case. The comparison is exact, so this box does not
  // count as the hub's.
  auto otherBox = std::make_shared<RecordingSearchBox>(8, L"hubsearcharea");
  plugin->AppendSearchBox(hubBox);
  plugin->AppendSearchBox(otherBox);
  ASSERT_EQ(plugin->loggedOut(), S_OK);
  // Both boxes have their overlay content reset, but only the hub's box is then emptied and given
  // its prompt text again, in that order.
  EXPECT_EQ(hubBox->calls, (std::vector<std::string>{"ResetOverlayContent", "ClearSearchBox", "UpdatePromptText"}));
  EXPECT_EQ(otherBox->calls, std::vector<std::string>{"ResetOverlayContent"});
  EXPECT_EQ(runtime().logMessages(5).back(), L"Clearing Search area: HubSearchArea");

  ASSERT_EQ(plugin->onPluginVisibilityChanged(TRUE), S_OK);
  // Becoming visible asks nothing of the boxes: the single call is still the reset from log-out.
  // Only becoming invisible hides the overlays, and it does so for both boxes.
  EXPECT_EQ(otherBox->calls.size(), 1u);
  ASSERT_EQ(plugin->onPluginVisibilityChanged(FALSE), S_OK);
  EXPECT_EQ(otherBox->calls.back(), "HideOverlay");
  EXPECT_EQ(hubBox->calls.back(), "HideOverlay");
}

TEST_F(PluginSessionTest, HubLoadRegistersTheContactsTab) {
  ASSERT_EQ(init(), S_OK);
  // Set before the hub is loaded, because the load reads the flag and passes it on to the tab and
  // to g_systemModeFlag.
  sim().systemService()->setModeFlag(true);
  HWND hubWindow = runtime().hub().hubWindow();
  // 3 and 77 are arbitrary but different, so the checks below would notice if hub id and host
  // value were swapped on their way to the tab.
  ASSERT_EQ(plugin->onHubLoaded(3, 77, hubWindow), S_OK);
  const hostsim::HubTab* tab = runtime().hub().findTab(L"ContactList");
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->hubId, 3u);
  EXPECT_EQ(tab->hostValue, 77u);
  EXPECT_EQ(tab->tabId, plugin->tabId());
  EXPECT_EQ(tab->info.title, L"Contacts");
  EXPECT_EQ(tab->info.pictureId, 3961u);
  EXPECT_EQ(tab->info.resourceModule, trovialModule().GetModuleInstance());
  EXPECT_TRUE(tab->flag) << "the system mode flag goes with the tab";
  EXPECT_TRUE(g_systemModeFlag);
  EXPECT_EQ(plugin->getContext()->getHubWindow(), hubWindow);
  ASSERT_NE(plugin->hubInterface(), nullptr);

  // A second hub load replaces the first tab.
  const ULONG firstTab = plugin->tabId();
  // The arguments are the same as before, yet the tab gets a new id. A caller must read tabId()
  // again after a hub load instead of keeping the old one.
  ASSERT_EQ(plugin->onHubLoaded(3, 77, hubWindow), S_OK);
  EXPECT_NE(plugin->tabId(), firstTab);
  ASSERT_EQ(runtime().hub().tabs().size(), 1u);
  EXPECT_EQ(runtime().hub().tabs()[0].tabId, plugin->tabId());

  ASSERT_EQ(plugin->onHubUnloaded(0), S_OK);
  EXPECT_EQ(plugin->hubInterface(), nullptr);
  // This global outlives the plug-in, so it is put back for the tests that follow.
  g_systemModeFlag = false;
}

// The tab window and the details window are handled independently: the first brings the list with
// its menu, toolbars, shortcuts and AccessiblePresence listener, the second brings the details
// controller. Either may be null, and an event for a tab id that is not the plug-in's own makes
// neither.
TEST_F(PluginSessionTest, TabAreaRegistration) {
  struct Case {
    const char* name;
    bool tabWindow;
    bool detailsWindow;
    bool otherTab;
  } cases[] = {
      {"no window", false, false, false},         {"the tab window", true, false, false},
      {"the details window", false, true, false}, {"both", true, true, false},
      {"another tab", true, true, true},
  };
  for (const auto& c : cases) {
    hostsim::SimHost local;
    TrovialPlugin* p = TrovialPlugin::createObject();
    p->AddRef();
    ASSERT_EQ(p->initPlugin(&local.runtime(), &local.registry()), S_OK);
    ASSERT_EQ(p->onHubLoaded(1, 0, local.runtime().hub().hubWindow()), S_OK);
    // One past the plug-in's own id. Both windows are still passed in that case, so only the id
    // can be the reason that nothing is made.
    ULONG tabId = c.otherTab ? p->tabId() + 1 : p->tabId();
    HWND tabArea = local.runtime().hub().tabArea(tabId);
    HWND details = local.runtime().hub().detailsArea();
    ASSERT_EQ(p->onTabAreaRegistered(tabId, 0, c.tabWindow ? tabArea : nullptr, c.detailsWindow ? details : nullptr),
              S_OK);
    auto panel = p->contactListPanel();
    const bool madeWindow = c.tabWindow && !c.otherTab;
    const bool madeDetails = c.detailsWindow && !c.otherTab;
    EXPECT_EQ(panel->operator HTUVIWND() != nullptr, madeWindow) << c.name;
    EXPECT_EQ(win32::childWindows(tabArea).size(), madeWindow ? 1u : 0u) << c.name;
    EXPECT_EQ(p->shortcuts() != nullptr, madeWindow) << c.name;
    EXPECT_EQ(panel->GetPopupMenuName(), madeWindow ? L"ContactListMenu" : L"") << c.name;
    EXPECT_EQ(local.runtime().shellMenuEvents().announcedMenus().size(), madeWindow ? 1u : 0u) << c.name;
    EXPECT_EQ(panel->GetToolbarName(), madeWindow ? L"ContactListToolbar" : L"") << c.name;
    EXPECT_EQ(panel->GetGroupToolbarName(), madeWindow ? L"GroupHeaderCallIMToolbar" : L"") << c.name;
    // The plug-in is never logged in here, so a count of 1 comes from the registration alone.
    EXPECT_EQ(local.framework()
                  ->configService()
                  ->getConfigValue(L"AccessiblePresence")
                  ->getNotifiers()
                  ->valueChanged.connectionCount(),
              madeWindow ? 1u : 0u)
        << c.name;
    EXPECT_EQ(ContactDetailsController::getInstance() != nullptr, madeDetails) << c.name;
    EXPECT_EQ(panel->HasDetailsPane(), madeDetails) << c.name;
    // The panel holds the host's toolbar, and so does the details controller it made.
    EXPECT_EQ(local.runtime().toolbar().refCount(), (panel ? 1u : 0u) + (madeDetails ? 1u : 0u)) << c.name;
    if (madeDetails) {
      EXPECT_EQ(ContactDetailsController::getInstance()->parentWindow(), details);
      auto view = std::make_shared<RecordingCardView>();
      // The view is put in after the registration, so it records only what the tab events below
      // cause.
      ContactDetailsController::getInstance()->setView(view);
      ASSERT_EQ(p->onTabShown(p->tabId(), 0), S_OK);
      EXPECT_TRUE(panel->IsTabVisible());
      EXPECT_EQ(view->calls, (std::vector<std::wstring>{L"showPlaceholder"})) << "the details follow the tab";
      // The id is checked on hiding too: only the event for the plug-in's own tab, two steps on,
      // hides the details.
      ASSERT_EQ(p->onTabHidden(p->tabId() + 1, 0), S_OK);
      EXPECT_TRUE(panel->IsTabVisible()) << "another tab's event";
      ASSERT_EQ(p->onTabHidden(p->tabId(), 0), S_OK);
      EXPECT_EQ(view->calls.back(), L"hide");
    }
    if (madeWindow) {
      EXPECT_EQ(local.runtime().toolbarEvents().calls().back(),
                L"onToolbarLoaded " + std::to_wstring(panel->GetToolbarId()) + L" ContactListToolbar 0");
    }
    // The details controller is reached through a process-wide getInstance. It has to be gone
    // after destroy, or the next case would find it and its checks for nullptr would fail.
    EXPECT_EQ(p->destroy(0), S_OK);
    EXPECT_EQ(ContactDetailsController::getInstance(), nullptr);
    p->Release();
    // Host windows go only after the plug-in has been released, the same order as in the fixture's
    // TearDown.
    local.runtime().hub().destroyWindows();
    tuvi::resetToolkit();
  }
}

TEST_F(PluginSessionTest, OtherPluginAndHubOperations) {
  startSession();
  auto contacts = sim().contactService();
  BSTR lower = SysAllocString(L"creatingprt");
  BSTR exact = SysAllocString(L"CreatingPRT");
  ASSERT_EQ(plugin->onNamedEvent(lower), S_OK);
  // Event names are matched with case: the lower-case form is accepted with S_OK but has no
  // effect.
  EXPECT_EQ(contacts->creatingPrtCount(), 0);
  ASSERT_EQ(plugin->onNamedEvent(exact), S_OK);
  EXPECT_EQ(contacts->creatingPrtCount(), 1);
  ASSERT_EQ(plugin->onNamedEvent(nullptr), S_OK);
  SysFreeString(lower);
  SysFreeString(exact);

  // Starts as true so that the false below proves the call wrote to it.
  bool flag = true;
  ASSERT_EQ(plugin->queryFlag(std::make_shared<int>(1), 5, &flag), S_OK);
  EXPECT_FALSE(flag);

  ASSERT_TRUE(plugin->contactListPanel()->IsLoggedIn());
  // The panel and the context each keep a logged-in flag. This call clears the panel's and leaves
  // the context's, so the two may differ.
  ASSERT_EQ(plugin->resetContactListFlag(0), S_OK);
  EXPECT_FALSE(plugin->contactListPanel()->IsLoggedIn());
  EXPECT_TRUE(plugin->getContext()->isLoggedIn()) << "only the panel's flag";

  auto context = std::make_shared<QuilloSelectionContextStruct>();
  EXPECT_EQ(plugin->fillSelectionContext(0, 0, context), S_OK);
  EXPECT_EQ(plugin->reservedThreeValues(1, 2, 3), S_OK);
  EXPECT_EQ(plugin->reservedNoArguments(), S_OK);
}

TEST_F(PluginSessionTest, OwnerDrawEventsReachTheLastPopupPanelThenTheList) {
  startSession();
  auto overlay = std::make_shared<ContactTreePanel>(nullptr, nullptr);
  overlay->CreatePopupMenuHost(nullptr, 900, L"HubSearchArea");
  // Set by hand in place of a popup menu opened on the overlay. The plug-in forwards owner-draw
  // events to this panel as well as to its own list.
  plugin->m_popupMenuPanel = overlay;
  ASSERT_EQ(plugin->measureMenuItem(1, 2), S_OK);
  ASSERT_EQ(plugin->drawMenuItem(3, 4), S_OK);
  for (auto menu : {overlay->GetPopupMenuHost(), plugin->contactListPanel()->GetPopupMenuHost()}) {
    // Each menu gets both events once, the measuring before the drawing, with the two parameters
    // passed on unchanged.
    ASSERT_EQ(menu->ownerDrawCalls().size(), 2u);
    EXPECT_TRUE(menu->ownerDrawCalls()[0].measure);
    EXPECT_EQ(menu->ownerDrawCalls()[0].wParam, 1u);
    EXPECT_FALSE(menu->ownerDrawCalls()[1].measure);
    EXPECT_EQ(menu->ownerDrawCalls()[1].lParam, 4);
  }
  // With no popup panel left the call still succeeds, and the overlay's count stays at 2.
  plugin->m_popupMenuPanel.reset();
  EXPECT_EQ(plugin->measureMenuItem(5, 6), S_OK);
  EXPECT_EQ(overlay->GetPopupMenuHost()->ownerDrawCalls().size(), 2u);
}

TEST_F(PluginSessionTest, DestroyLetsTheLastPopupPanelGo) {
  startSession();
  auto overlay = std::make_shared<ContactTreePanel>(nullptr, nullptr);
  plugin->m_popupMenuPanel = overlay;
  std::weak_ptr<ContactTreePanel> watched = overlay;
  // From here the plug-in holds the only strong reference. The object itself is released in
  // TearDown, so if the panel has expired after destroy, it was destroy that let it go and not the
  // destructor.
  overlay.reset();
  ASSERT_EQ(plugin->destroy(0), S_OK);
  EXPECT_TRUE(watched.expired()) << "the panel and its host interfaces do not outlive destroy";
}

TEST_F(PluginSessionTest, ServerHealthWatchesTheFirstKind10EntryOnly) {
  auto system = sim().systemService();
  // Added before initPlugin, behind the kind-10 server that the simulated host already has, so the
  // plug-in has two to choose from when it logs in.
  auto second = system->addServer(10, 1);
  ASSERT_EQ(init(), S_OK);
  ASSERT_EQ(plugin->loggedIn(), S_OK);
  EXPECT_EQ(system->server(10)->getNotifiers()->changed.connectionCount(), 1u);
  EXPECT_EQ(second->getNotifiers()->changed.connectionCount(), 0u);
  system->addServer(10, 1);  // a later list changes nothing
  EXPECT_EQ(second->getNotifiers()->changed.connectionCount(), 0u);
  EXPECT_EQ(system->server(10)->getNotifiers()->changed.connectionCount(), 1u);
}

TEST_F(PluginSessionTest, HoverCardOptionMakesOneController) {
  startSession();
  // A session alone makes no card controller; it appears when the option changes to true.
  ASSERT_EQ(ContactCardController::getInstance(), nullptr);
  config().setConfigValue(L"ContactCardonHover", L"true");
  auto card = ContactCardController::getInstance();
  ASSERT_NE(card, nullptr);
  // Switching the option off does not end the controller, so switching it on again finds the same
  // one.
  config().setConfigValue(L"ContactCardonHover", L"false");
  config().setConfigValue(L"ContactCardonHover", L"true");
  EXPECT_EQ(ContactCardController::getInstance(), card) << "no second controller";
  ASSERT_EQ(plugin->destroy(0), S_OK);
  EXPECT_TRUE(card->isWindowDestroyed());
  EXPECT_EQ(ContactCardController::getInstance(), nullptr);
}

TEST_F(PluginSessionTest, AccessiblePresenceListenerAppliesTheSkins) {
  startSession();
  HINSTANCE module = trovialModule().GetModuleInstance();
  config().setConfigValue(L"AccessiblePresence", L"ENABLED");
  EXPECT_EQ(tuvi::appliedAccessibilitySkin(module), L"SKIN_ACCESSIBILITY_ENABLED");
  // An unknown value leaves the skin as it was; only a value the listener knows applies or removes
  // it.
  config().setConfigValue(L"AccessiblePresence", L"something else");
  EXPECT_EQ(tuvi::appliedAccessibilitySkin(module), L"SKIN_ACCESSIBILITY_ENABLED");
  config().setConfigValue(L"AccessiblePresence", L"disabled");
  EXPECT_EQ(tuvi::appliedAccessibilitySkin(module), L"");
}

TEST_F(PluginSessionTest, HostCommandsOfTheSession) {
  ModalRuns shown;
  startSession();
  // Brings the card controller into being, so the card commands run with one present.
  config().setConfigValue(L"ContactCardonHover", L"true");
  auto& manager = plexa::CommandManager::instance();
  EXPECT_TRUE(manager.runCommandByName("HideContactCard", nullptr));
  EXPECT_TRUE(manager.runCommandByName("ShowContactProfile", nullptr));
  EXPECT_TRUE(manager.runCommandByName("AddContact", nullptr));
  // The window object exists as soon as the command returns, while its modal run waits for the
  // loop.
  ASSERT_NE(plugin->getContext()->getFactory()->getAddContactWindow(), nullptr);
  EXPECT_EQ(shown.runs, 0) << "the dialog is shown on a later turn";
  runUntilIdle();
  EXPECT_EQ(shown.runs, 1);
  EXPECT_TRUE(manager.runCommandByName("ViewMarvisto", nullptr));
}

}  // namespace

namespace {

TEST_F(PluginSessionTest, PopupMenuReportsReachTheHostAndTheHostOpensTheAddContactDialog) {
  ModalRuns shown;
  startSession();
  auto menu = plugin->contactListPanel()->GetPopupMenuHost();
  ASSERT_NE(menu, nullptr);
  plexa::IMenuCommandHandler* handler = menu->GetCommandHandler();
  // The plug-in itself handles the menu's commands. The cast picks out its handler base, whose
  // address may differ from that of the whole object.
  ASSERT_EQ(handler, static_cast<plexa::IMenuCommandHandler*>(plugin));
  // The handler is called directly, the way the menu would report, so no real menu has to be
  // opened.
  handler->OnMenuUpdate(menu->GetMenuId(), menu->GetMenuName(), nullptr);
  handler->OnMenuClosed(menu->GetMenuId(), 0);
  const std::wstring id = std::to_wstring(menu->GetMenuId());
  EXPECT_EQ(runtime().shellMenuEvents().calls(),
            (std::vector<std::wstring>{L"onShellMenuCreated " + id + L" ContactListMenu",
                                       L"onShellMenuUpdate " + id + L" ContactListMenu", L"onShellMenuClosed " + id}))
      << "the list's menu was announced when its tab area came";
  handler->OnLogMessage(L"menu shown");
  EXPECT_EQ(runtime().logMessages(5).back(), L"menu shown");

  IQuilloAddContactWindow* addContact = nullptr;
  // A successful QueryInterface adds a reference, which the Release below gives back. TearDown
  // then still holds the one it expects.
  ASSERT_EQ(plugin->QueryInterface(IID_IQuilloAddContactWindow, reinterpret_cast<void**>(&addContact)), S_OK);
  BSTR address = SysAllocString(L"someone@quillo.example");
  // No runUntilIdle follows: unlike the AddContact command, which defers its dialog to a later
  // turn, this call has already shown it when it returns.
  EXPECT_EQ(addContact->addContact(address), S_OK);
  SysFreeString(address);
  addContact->Release();
  // The host's request shows the dialog within the call.
  EXPECT_EQ(shown.runs, 1);
}

}  // namespace
