// The plug-in object: interface lookup, start-up, teardown and the end of the object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contactlist/contactlistpanel.h"
#include "core/moduleglobals.h"
#include "core/plugin/alertwhenavailablemanager.h"
#include "host/addcontactwindow.h"
#include "host/integratedconversationwindowevents.h"
#include "host/searcharea.h"
#include "host/shellmenu.h"
#include "host/toolbar.h"
#include "import/importcontactsfromfile.h"
#include "pluginfixture.h"
#include "tuvi/app.h"
#include "tuvi/skin.h"
#include "uithreadviolations.h"
#include "win32/gdiplus.h"
#include "win32/oleauto.h"

namespace {

// The instance under which the module's resources and skins are looked up; the resource and skin
// checks below have to ask with this one.
HINSTANCE module() { return trovialModule().GetModuleInstance(); }

// Asks for each interface in turn and keeps what every answer returned, so that the references can
// be given back through the very pointers the host would hold. The fixture's own reference stays
// untouched throughout, which is what makes the absolute counts below predictable.
TEST_F(PluginTest, QueryInterfaceAnswersEveryHostInterfaceWithOneCount) {
  // The order matters: the checks below pick pointers by position, 0 and 1 for the primary
  // interface, 3 for IID_IQuilloToolbar and 9 for IID_IQuilloSearchAreaEvents. Insert new ids at
  // the end or adjust those indexes.
  const IID ids[] = {IID_IUnknown,
                     IID_IQuilloPlugin,
                     IID_IQuilloHubEvents,
                     IID_IQuilloToolbar,
                     IID_IQuilloToolbarEvents,
                     IID_IQuilloShellMenu,
                     IID_IQuilloShellMenuEvents,
                     IID_IQuilloOwnerDrawMenuEvents,
                     IID_IQuilloSearchArea,
                     IID_IQuilloSearchAreaEvents,
                     IID_IQuilloAddContactWindow,
                     IID_IQuilloIntegratedConversationWindowEvents};
  std::vector<void*> pointers;
  for (const IID& iid : ids) {
    void* out = nullptr;
    // Assertions, not expectations: a null pointer in the list would be called through in the
    // release loop.
    ASSERT_EQ(plugin->QueryInterface(iid, &out), S_OK);
    ASSERT_NE(out, nullptr);
    pointers.push_back(out);
  }
  // The object's identity is its primary interface; the others are pointers into the same object.
  EXPECT_EQ(pointers[0], pointers[1]);
  EXPECT_NE(pointers[3], pointers[9]) << "IQuilloToolbar and IQuilloSearchAreaEvents are different bases";
  // One count: 1 held by the fixture plus one per answer, released through any interface.
  EXPECT_EQ(plugin->AddRef(), 1u + std::size(ids) + 1u);
  // Gives back the reference that the AddRef above took merely to read the count. With twelve ids
  // that count is 1 + 12 + 1 = 14.
  plugin->Release();
  // Every interface starts with IUnknown's three operations.
  for (void* p : pointers) static_cast<IUnknown*>(p)->Release();

  const IID other = {0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
  // Starts as a non-null value, so the null seen afterwards must have been written by the failed
  // lookup and was not simply left there.
  void* out = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(plugin->QueryInterface(other, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(plugin->QueryInterface(IID_IQuilloPlugin, nullptr), E_POINTER);
  // 2 is the fixture's reference plus this one: the twelve answers were all given back, and
  // neither failed lookup took a reference.
  EXPECT_EQ(plugin->AddRef(), 2u);
  plugin->Release();
}

// S_FALSE is a success code, so a host that tests only for failure goes on as if started. The
// exact value is compared for that reason, and the other checks show that no context, panel, log
// record, hub reference or loaded resource came of the call.
TEST_F(PluginTest, InitPluginWithoutRuntimeDoesNothing) {
  EXPECT_EQ(plugin->initPlugin(nullptr, &host->registry()), S_FALSE);
  EXPECT_EQ(plugin->getContext(), nullptr);
  EXPECT_EQ(plugin->contactListPanel(), nullptr);
  EXPECT_TRUE(runtime().logRecords().empty());
  EXPECT_EQ(runtime().hub().refCount(), 0u);
  EXPECT_FALSE(QX::CTuviApp::GetCurrentSession()->IsResourceLoaded(module()));
  // destroy on an object that never started only logs.
  EXPECT_EQ(plugin->destroy(0), S_OK);
}

TEST_F(PluginTest, InitPluginBuildsTheModuleInOrder) {
  // The number of GDI+ starts is counted outside the plug-in, so the test compares with the count
  // before start-up instead of expecting an absolute 1.
  const std::size_t gdiplusBefore = win32::gdiplusLiveStarts();
  ASSERT_EQ(init(), S_OK);
  ASSERT_NE(plugin->getContext(), nullptr);
  EXPECT_EQ(plugin->getContext()->getServiceFactory()->getUnifiedServiceFactory(), host->framework().get());
  EXPECT_EQ(infoLog(), std::vector<std::wstring>{L"Initializing TrovialPlugin"});
  EXPECT_TRUE(QX::CTuviApp::GetCurrentSession()->IsResourceLoaded(module()));
  EXPECT_EQ(win32::gdiplusLiveStarts(), gdiplusBefore + 1);
  EXPECT_EQ(runtime().hub().refCount(), 1u) << "the hub is kept until the object ends";
  EXPECT_EQ(runtime().registeredDirectories().count(L"Contacts"), 1u);
  EXPECT_EQ(runtime().shellMenuEvents().refCount(), 2u) << "the shell-menu manager and the list panel keep them";
  ASSERT_NE(plugin->contactListPanel(), nullptr);
  // Goes up to ZTContextGetter by way of ToolbarManager, because the panel's plug-in pointer is
  // the address of that base inside the object, which need not equal the address of the object
  // itself.
  ToolbarManager& toolbarPart = *plugin;
  ZTContextGetter& sharedGetter = toolbarPart;
  EXPECT_EQ(plugin->contactListPanel()->GetPlugin(), &sharedGetter) << "the mix-ins' shared context getter";
  // The qualified names ask each base for its own answer, so a start-up that handed the panel to
  // one of the managers and forgot the other fails here.
  EXPECT_EQ(plugin->ToolbarManager::GetContactListPanel(), plugin->contactListPanel());
  EXPECT_EQ(plugin->AddContactWindowManager::GetContactListPanel(), plugin->contactListPanel());
  EXPECT_EQ(plugin->getContactListPanel(), plugin->contactListPanel());
  ASSERT_NE(plugin->alertManager(), nullptr);
  EXPECT_EQ(ContactCardController::getInstance(), nullptr) << "the hover card is off unless configured";
  EXPECT_TRUE(runtime().hostMethodCalls().empty()) << "only phone mode declares hub items";
}

TEST_F(PluginTest, SecondInitKeepsTheAlertManagerAndOneThemeListener) {
  ASSERT_EQ(init(), S_OK);
  // Holding the first manager keeps its memory in use. A replacement could therefore not land at
  // the same address and pass the comparison below by chance.
  std::shared_ptr<AlertWhenAvailableManager> first = plugin->alertManager();
  auto theme = config().getConfigValue(L"ThemeSchema");
  // The contact tree follows the theme too; what counts is that a second start adds nothing.
  const std::size_t listeners = theme->getNotifiers()->valueChanged.connectionCount();
  ASSERT_EQ(init(), S_OK);
  EXPECT_EQ(plugin->alertManager(), first);
  EXPECT_EQ(theme->getNotifiers()->valueChanged.connectionCount(), listeners) << "the replaced theme listener is gone";
  // The second start receives the same hub again; a count of 2 would mean that the reference from
  // the first start was never given back.
  EXPECT_EQ(runtime().hub().refCount(), 1u);
  EXPECT_EQ(plugin->destroy(0), S_OK);
}

// The mode is compared exactly: upper case and a trailing space both count as another mode, and
// then nothing at all is declared. For the one match, the order of the calls is checked as well as
// their parameters.
TEST_F(PluginTest, PhoneModeDeclaresItsHubItemsExactly) {
  struct Case {
    const wchar_t* mode;
    bool declares;
  } cases[] = {{L"phone_mode", true}, {L"PHONE_MODE", false}, {L"full_mode", false}, {L"phone_mode ", false}};
  for (const auto& c : cases) {
    // Each case gets a host and a plug-in of its own, so the recorded calls start empty. The mode
    // must be set before initPlugin, since the items are declared during start-up.
    hostsim::SimHost local;
    local.runtime().settings().productMode = c.mode;
    TrovialPlugin* p = TrovialPlugin::createObject();
    // Takes the reference that the Release at the end of the round gives back.
    p->AddRef();
    ASSERT_EQ(p->initPlugin(&local.runtime(), &local.registry()), S_OK);
    const auto& calls = local.runtime().hostMethodCalls();
    if (!c.declares) {
      EXPECT_TRUE(calls.empty()) << c.mode;
    } else {
      using P = HostMethodParameters;
      const std::vector<std::pair<std::wstring, P>> expected = {
          {L"addHubTab", P{{L"hubType", L"MainQuilloHub"}, {L"tabType", L"ContactList"}}},
          {L"addUpdateMenuItem", P{{L"commandType", L"AddCommand"}}},
          {L"addUpdateMenuItem", P{{L"commandType", L"EditMyProfileCommand"}, {L"menuName", L"HubWindowMenu"}}},
          {L"addUpdateMenuItem", P{{L"commandType", L"HideOfflineContacts"}, {L"menuName", L"HubWindowMenu"}}},
          {L"addUpdateMenuItem", P{{L"commandType", L"CompactView"}, {L"menuName", L"HubWindowMenu"}}},
          {L"addUpdateMenuItems", P{{L"commandType", L"SortByCommand"}, {L"menuName", L"HubWindowMenu"}}},
          {L"addToolbarButton", P{{L"commandMetadata", L"AddContactButton"}}},
          {L"updateToolbarButton", P{{L"commandMetadata", L"AddContactButton"}}},
      };
      // Stops here when the lengths differ, as the loop below indexes both lists with the same i.
      ASSERT_EQ(calls.size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(calls[i].method, expected[i].first) << i;
        EXPECT_EQ(calls[i].parameters, expected[i].second) << i;
      }
    }
    p->destroy(0);
    p->Release();
    // Clears the toolkit's state once the round's object is gone, so the next case starts up
    // without anything left by this one.
    tuvi::resetToolkit();
  }
}

TEST_F(PluginTest, ThemeAndAccessibilitySkins) {
  // Both the current theme and the seeded setting have to be in place before init, because the
  // first two checks look at the skins that start-up itself applies.
  QX::SkinColorUtils::SetCurrentTheme(QX::TUVI_THEME_DARK);
  config().seed(L"AccessiblePresence", L"Enabled");
  ASSERT_EQ(init(), S_OK);
  EXPECT_EQ(tuvi::appliedThemeSkin(module()), L"SKIN_DARK");
  EXPECT_EQ(tuvi::appliedAccessibilitySkin(module()), L"SKIN_ACCESSIBILITY_ENABLED");

  // A theme change reaches the module through its "ThemeSchema" listener.
  QX::SkinColorUtils::SetCurrentTheme(QX::TUVI_THEME_HIGHCONTRAST);
  config().setConfigValue(L"ThemeSchema", L"4");
  EXPECT_EQ(tuvi::appliedThemeSkin(module()), L"SKIN_HIGHCONTRAST");
  // Puts the toolkit's static theme back, as it belongs to neither the host nor the plug-in and
  // would otherwise carry over.
  QX::SkinColorUtils::SetCurrentTheme(QX::TUVI_THEME_DEFAULT);
  ASSERT_EQ(plugin->destroy(0), S_OK);
}

// With a lower-case first letter the value is not recognised. The result is no accessibility skin
// at all, not the skin for the disabled state, hence the empty text.
TEST_F(PluginTest, StartUpValueOfAccessiblePresenceMustMatchExactly) {
  config().seed(L"AccessiblePresence", L"enabled");
  ASSERT_EQ(init(), S_OK);
  EXPECT_EQ(tuvi::appliedAccessibilitySkin(module()), L"");
  ASSERT_EQ(plugin->destroy(0), S_OK);
}

// Destroy has to do what the host's log-out would have done before it ends the rest. Everything
// needed for the comparison is collected first, because the panel, the context and the controllers
// can no longer be reached through the plug-in afterwards.
TEST_F(PluginTest, DestroyWhileLoggedInRunsTheWholeLogOut) {
  startSession();
  auto& features = *sim().systemService()->featureSets();
  const std::size_t featureCalls = features.calls().size();
  ASSERT_TRUE(hasCommand("AddContact"));
  ASSERT_NE(runtime().hub().findTab(L"ContactList"), nullptr);
  ASSERT_EQ(sim().presenceService()->alertCallbackCount(), 1u);
  // The window handle is copied out now; the panel that could supply it is gone after destroy,
  // while IsWindow can still be asked about the bare handle.
  HWND panelWindow = tuviToHwnd(*plugin->contactListPanel());
  ASSERT_TRUE(IsWindow(panelWindow));
  // This shared pointer keeps the context alive past destroy, so its logged-in state can be read
  // after the plug-in has dropped its own.
  std::shared_ptr<ZTContext> context = plugin->getContext();

  auto theme = config().getConfigValue(L"ThemeSchema")->getNotifiers();
  const std::size_t themeListeners = theme->valueChanged.connectionCount();
  bool panelGoneAtShutdown = false;
  // The observer looks at the window at the moment GDI+ ends, which no check after destroy could
  // do. The flag starts as false, so a shutdown that never happens fails the test as well.
  win32::setGdiplusShutdownObserver([&](ULONG_PTR) { panelGoneAtShutdown = !IsWindow(panelWindow); });
  ASSERT_EQ(plugin->destroy(0), S_OK);
  // The observer captures locals of this test by reference and so has to be taken out again.
  win32::setGdiplusShutdownObserver(nullptr);

  EXPECT_TRUE(panelGoneAtShutdown) << "GDI+ ends after the windows";
  EXPECT_FALSE(context->isLoggedIn());
  EXPECT_FALSE(hasCommand("AddContact"));
  EXPECT_TRUE(plexa::CommandManager::instance().commandNames().empty());
  EXPECT_EQ(runtime().hub().findTab(L"ContactList"), nullptr);
  EXPECT_EQ(sim().presenceService()->alertCallbackCount(), 0u);
  // Exactly one more call, and at least one in the list, which the use of back() on the next line
  // relies on.
  ASSERT_EQ(features.calls().size(), featureCalls + 1);
  // Log-in registers the features in two calls, {1300} and then {1200, 1202}; the withdrawal names
  // all three in a single call.
  EXPECT_EQ(features.calls().back(), (std::pair<bool, std::vector<int>>{false, {1200, 1202, 1300}}));
  EXPECT_EQ(plugin->getContext(), nullptr);
  EXPECT_EQ(plugin->alertManager(), nullptr);
  EXPECT_EQ(ContactDetailsController::getInstance(), nullptr);
  EXPECT_FALSE(QX::CTuviApp::GetCurrentSession()->IsResourceLoaded(module()));
  EXPECT_TRUE(runtime().shellMenuEvents().announcedMenus().empty()) << "the list's popup menu is unregistered";
  EXPECT_EQ(theme->valueChanged.connectionCount(), themeListeners - 1) << "the plug-in's theme listener is cut";
}

// The log-out already withdrew the features and took the tab from the hub. The counts are read
// after it, so any further call that destroy made to either would show as a difference.
TEST_F(PluginTest, DestroyAfterLogOutDoesNotLogOutAgain) {
  startSession();
  ASSERT_EQ(plugin->loggedOut(), S_OK);
  auto& features = *sim().systemService()->featureSets();
  const std::size_t featureCalls = features.calls().size();
  const std::size_t hubCalls = runtime().hub().calls().size();
  ASSERT_EQ(plugin->destroy(0), S_OK);
  EXPECT_EQ(features.calls().size(), featureCalls);
  EXPECT_EQ(runtime().hub().calls().size(), hubCalls);
  std::vector<std::wstring> log = runtime().logMessages(5);
  // One entry for both calls together: loggedOut wrote it, and destroy did not run the panel's
  // log-out a second time.
  EXPECT_EQ(std::count(log.begin(), log.end(), L"ContactListPanel::Logout"), 1);
}

TEST_F(PluginTest, DestroyTearsDownEverySearchBox) {
  ASSERT_EQ(init(), S_OK);
  // The test's own shared pointers keep both boxes alive after the plug-in has emptied its list,
  // so their recorded calls and their destroyed state can still be read.
  auto first = std::make_shared<RecordingSearchBox>(7, L"HubSearchArea");
  auto second = std::make_shared<RecordingSearchBox>(8, L"AddContactSearch");
  plugin->AppendSearchBox(first);
  plugin->AppendSearchBox(second);
  BSTR name = SysAllocString(L"HubSearchArea");
  // Registers the first box's popup menu under its id. Without a registered menu the later check
  // for an empty list of announced menus would prove nothing about destroy. The text stays the
  // caller's, which frees it after the call.
  plugin->registerMenu(first->GetSearchOverlayPanel()->GetPopupMenuId(), name);
  SysFreeString(name);
  ASSERT_EQ(plugin->destroy(0), S_OK);
  EXPECT_TRUE(plugin->GetSearchBoxes().empty());
  // Destroy empties the overlay after the hide.
  EXPECT_EQ(first->calls, (std::vector<std::string>{"HideOverlay", "ResetOverlayContent"}));
  EXPECT_EQ(second->calls, (std::vector<std::string>{"HideOverlay", "ResetOverlayContent"}));
  EXPECT_TRUE(first->IsDestroyed());
  EXPECT_TRUE(second->IsDestroyed());
  EXPECT_TRUE(runtime().shellMenuEvents().announcedMenus().empty());
  // The overlay outlives the plug-in here, so its pointer back must have been cleared.
  EXPECT_EQ(first->GetSearchOverlayPanel()->GetPlugin(), nullptr);
}

TEST_F(PluginTest, StartUpHandsTheContextToTheImportManagerUntilTheObjectEnds) {
  // The manager is a single instance that may still know a context from earlier use. It is cleared
  // first, so the context seen after startSession can only be the one from this start-up.
  auto* import = ImportContactsFromFile::ImportContactsFromFile::getInstance();
  import->setContext(nullptr);
  startSession();
  ASSERT_TRUE(import->hasContext());
  ASSERT_EQ(plugin->destroy(0), S_OK);
  plugin->Release();
  // Cleared because the Release above ended the object; nothing may use or release it through this
  // pointer again.
  plugin = nullptr;
  // The manager holds the context weakly: it goes with the plug-in.
  EXPECT_FALSE(import->hasContext());
}

TEST_F(PluginTest, TheEndOfTheObjectLeavesNothingBehind) {
  // The fixture's plug-in already exists and is part of this number, which is why one less is
  // expected at the end.
  const ULONG liveBefore = g_liveObjectCount;
  // Taken before the session, so texts that start-up or log-in allocated and kept would show as a
  // surplus once the object has ended.
  const long bstrsBefore = win32::liveBstrCount();
  startSession();
  EXPECT_EQ(TrovialPlugin::s_instance, plugin);
  ASSERT_EQ(plugin->destroy(0), S_OK);
  // Listeners the host's log-out never cut, and a framework that keeps notifying.
  auto hover = config().getConfigValue(L"ContactCardonHover");
  plugin->Release();
  plugin = nullptr;
  EXPECT_EQ(TrovialPlugin::s_instance, nullptr);
  EXPECT_EQ(g_liveObjectCount, liveBefore - 1);
  EXPECT_EQ(runtime().hub().refCount(), 0u);
  EXPECT_EQ(runtime().shellMenuEvents().refCount(), 0u);
  EXPECT_EQ(runtime().toolbarEvents().refCount(), 0u);
  EXPECT_EQ(runtime().toolbar().refCount(), 0u);
  EXPECT_EQ(win32::liveBstrCount(), bstrsBefore) << "every text handed to the host was freed";
  // From here on the framework reports changes to an object that no longer exists. A listener
  // still connected would run and could be seen by the log record it writes, so the number of
  // records has to stay the same.
  const std::size_t records = runtime().logRecords().size();
  config().setConfigValue(L"ThemeSchema", L"2");
  config().setConfigValue(L"ContactCardonHover", L"false");
  sim().systemService()->setServerStatus(10, 0);
  sim().systemService()->setServerStatus(10, 1);
  // Status changes may be handled by posted work, so the queue is run empty before the records are
  // counted.
  runUntilIdle();
  EXPECT_EQ(runtime().logRecords().size(), records);
}

// The check only reports and does not refuse: the three operations return S_OK on either thread,
// and the difference lies in the names collected.
TEST_F(PluginTest, HostCalledOperationsReportCallsOffTheUiThread) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check is compiled in debug builds only";
#else
  UiThreadViolations violations;
  bool flag = true;
  // Operations that touch nothing before start-up.
  auto calls = [this, &flag] {
    EXPECT_EQ(plugin->queryFlag(nullptr, 0, &flag), S_OK);
    EXPECT_EQ(plugin->resetContactListFlag(0), S_OK);
    EXPECT_EQ(plugin->onTabShown(7, 0), S_OK);
  };
  calls();
  EXPECT_TRUE(violations.names.empty());
  UiThreadViolations::offUiThread(calls);
  EXPECT_EQ(violations.names,
            (std::vector<std::string>{"TrovialPlugin::queryFlag", "TrovialPlugin::resetContactListFlag",
                                      "TrovialPlugin::onTabShown"}));
#endif
}

}  // namespace
