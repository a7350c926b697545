/*
 * Implements the object through which the host drives the module. initPlugin builds the shared
 * context, the list panel and the alert manager; loggedIn adds what belongs to one session
 * (feature sets, listeners, card commands), LogOutSteps takes that back, and destroy ends the
 * rest. Life-cycle, hub and menu calls run inside guardedUiCall. Configuration and service signals
 * come back as member calls guarded by m_listenerProxy, which lives as long as the plug-in.
 * onHubLoaded has to run before onTabAreaRegistered, which accepts only the tab id allocated
 * there. Configured bot contacts pass from AddBotThread over a pool thread to the UI thread, where
 * their group is brought in line.
 */
#include "core/plugin/trovialplugin.h"

#include <new>

#include "contactcard/contactcardcommands.h"
#include "contactcard/contactcardcontroller.h"
#include "contactcard/contactdetailscontroller.h"
#include "contactlist/adddirectorygroupwindow.h"
#include "contactlist/contactlistpanel.h"
#include "contactlist/contacttree.h"
#include "contactlist/createnewgroupwindow.h"
#include "contactlist/renamegroupwindow.h"
#include "core/bstrtext.h"
#include "core/comboundary.h"
#include "core/configreaders.h"
#include "core/constants.h"
#include "core/grouphelpers.h"
#include "core/moduleglobals.h"
#include "core/plugin/alertwhenavailablemanager.h"
#include "core/plugin/contactsearchshortcuts.h"
#include "core/plugin/pluginservicesutility.h"
#include "core/serviceaccessors.h"
#include "core/systemmodeflag.h"
#include "core/tuviresources.h"
#include "host/addcontactwindow.h"
#include "host/selectioncontext.h"
#include "import/importcontactsfromfile.h"
#include "peltocoreutils/threadutils.h"
#include "plexa/commandmanager.h"
#include "plexa/log.h"
#include "quilloutils/configutils.h"
#include "quilloutils/fileutils.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/windowsmessagequeuehelper.h"
#include "search/searchboxpanel.h"
#include "tuvi/app.h"
#include "tuvi/skin.h"
#include "win32/gdiplus.h"
#include "win32/interfacetable.h"

namespace {

constexpr const char* kBotThreadName = "TrovialPlugin::AddBotThread";
// AddBotsWorker spends these ten seconds on the pool thread before it posts the UI step. A log-out
// can fall into that time, which is why AddBotsOnUiThread tests the session again.
constexpr std::uint32_t kBotDelayMs = 10000;
constexpr UINT kContactsTitleMessage = 201;
constexpr UINT kContactsTabPicture = 3961;

// A null runtime gives an empty mode, so callers compare the result without a check of their own.
std::wstring productModeOf(IPluginRuntime* runtime) {
  if (!runtime) return std::wstring();
  return receiveBstrText([runtime](BSTR* mode) { return runtime->getProductMode(mode); });
}

// Without a toolkit session nothing is loaded and E_FAIL comes back. The callers here ignore the
// result, so a skin that fails to load does not stop a start-up or a listener.
HRESULT loadSkin(HINSTANCE module, const std::wstring& skin) {
  QX::CTuviSession* session = QX::CTuviApp::GetCurrentSession();
  return session ? session->LoadResource(module, nullptr, skin.c_str()) : E_FAIL;
}

// Folds a missing service and a null lookup result into one null, so callers test a single pointer
// before they read the value or connect to it.
std::shared_ptr<OndraUnified::ConfigValue> configValue(OndraUnified::ServiceFactory* factory, const std::wstring& key) {
  auto config = ApiWrappers::getService<OndraUnified::ConfigService>(factory);
  return config ? config->getConfigValue(key) : nullptr;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
  return quilloutils::caseInsensitiveStringEquals(a, b);
}

}  // namespace

// The object constructed last. It is a plain pointer that holds no reference and so does not keep
// the plug-in alive.
TrovialPlugin* TrovialPlugin::s_instance = nullptr;

// A failed allocation of the object gives null instead of an exception, so the caller has to test
// the result.
TrovialPlugin* TrovialPlugin::createObject() { return new (std::nothrow) TrovialPlugin(); }

// The proxy is created with the object and owned by it. Listeners keep it weakly, so a successful
// lock tells a late callback that the plug-in still exists.
TrovialPlugin::TrovialPlugin() : m_listenerProxy(std::make_shared<plexa::NotifierCallbackProxy>()) {
  InterlockedIncrement(&g_liveObjectCount);
  s_instance = this;
}

TrovialPlugin::~TrovialPlugin() {
  InterlockedDecrement(&g_liveObjectCount);
  // Only the object the pointer names clears it: with A created and then B, it names B, and the
  // end of A leaves it alone.
  if (s_instance == this) s_instance = nullptr;
  // A host that let the object go without destroy: the host commands and the card controllers
  // hold it by plain pointers, and what the framework, the command manager and the toolkit keep
  // of the module (listeners, callbacks, commands, windows and their rows) ends in its code, which
  // goes at the unload. destroy takes all of that back, doing only what applies; destroy itself
  // lets go of the context, so it runs once.
  if (m_context) destroy(0);
  // A destroy that failed part-way still gives the GDI+ start back.
  if (m_gdiplusToken) Gdiplus::GdiplusShutdown(m_gdiplusToken);
}

// The interfaces the host can ask for come from this template list. A new host interface has to be
// added here as well as among the base classes.
HRESULT TrovialPlugin::QueryInterface(REFIID riid, void** ppvObject) {
  return win32::InterfaceTable<IQuilloPlugin, IQuilloHubEvents, IQuilloToolbar, IQuilloToolbarEvents, IQuilloShellMenu,
                               IQuilloShellMenuEvents, IQuilloOwnerDrawMenuEvents, IQuilloSearchArea,
                               IQuilloSearchAreaEvents, IQuilloAddContactWindow,
                               IQuilloIntegratedConversationWindowEvents>::answer(*this, riid, ppvObject);
}

ULONG TrovialPlugin::AddRef() { return InterlockedIncrement(&m_refCount); }

ULONG TrovialPlugin::Release() {
  // The count is kept in a local because the members are gone after delete this, and the value
  // still has to be returned.
  ULONG count = InterlockedDecrement(&m_refCount);
  if (count == 0) delete this;
  return count;
}

// ---- start-up -----------------------------------------------------------------------------------

HRESULT TrovialPlugin::initPlugin(IPluginRuntime* runtime, IQuilloServiceRegistry* registry) {
  return guardedUiCall(runtime, L"TrovialPlugin::initPlugin", [&]() -> HRESULT {
    // S_FALSE passes the SUCCEEDED test, so a start-up without a runtime is not reported as a
    // failure although nothing was set up.
    if (!runtime) return S_FALSE;
    m_runtime = runtime;
    m_serviceRegistry = registry;
    if (registry) {
      win32::ScopedBstr name = win32::ScopedBstr::copyOf(kQuilloServiceFactoryName);
      // On a first start-up this returns before the context exists, so later calls that test
      // m_context, such as loggedIn, do nothing.
      if (!name) return E_OUTOFMEMORY;
      m_serviceFactory = registry->lookupService(name.get());
    }
    HINSTANCE module = trovialModule().GetModuleInstance();
    // A second start-up keeps the first context and list panel: the session, the alert manager and
    // the card controller hold them, and a log-in may be under way.
    const bool first = !m_context;
    if (first) {
      m_context = std::make_shared<ZTContextImpl>(m_serviceFactory, runtime, module);
      // The exported import serves callers outside the module over this context.
      ImportContactsFromFile::ImportContactsFromFile::getInstance()->setContext(m_context);
    }

    DeclarePhoneModeHubItems();
    PLEXA_LOG_INFO(runtime, L"TrovialPlugin::initPlugin", L"Initializing TrovialPlugin");

    registerTuviResources(module);
    win32::ScopedBstr markupParameter;
    runtime->getMarkupLoadParameter(markupParameter.receive());
    if (QX::CTuviSession* session = QX::CTuviApp::GetCurrentSession()) {
      session->LoadResource(module, L"TUVIRES.XML", markupParameter.get());
    }

    // A second start-up replaces the theme listener rather than adding one.
    m_themeHandle.reset();
    if (auto theme = configValue(m_serviceFactory, kThemeSchemaKey)) {
      m_themeHandle.reset(
          bindThroughProxy(m_listenerProxy, theme->getNotifiers()->valueChanged, &TrovialPlugin::ApplyThemeSkin, this));
    }
    // The listener hears only changes from now on, so a theme already in force is applied by hand.
    // The default theme needs no extra skin.
    if (!QX::SkinColorUtils::IsDefaultTheme()) ApplyThemeSkin();

    // Runs after the theme skin, so that the accessibility skin is the last one loaded. Only the
    // start value is handled here; later changes are heard through
    // ConnectAccessiblePresenceListener.
    if (auto accessible =
            configValue(m_serviceFactory, quilloutils::ConfigUtils::CHSUtils::getAccessiblePresenceKey())) {
      if (accessible->getValue() == quilloutils::ConfigUtils::CHSUtils::getEnableAccessiblePresenceValue()) {
        loadSkin(module, L"SKIN_ACCESSIBILITY_ENABLED");
      }
    }

    // A zero token means GDI+ is not started. A second start-up thus keeps the first start, and
    // each successful start gets one shutdown. A failed start puts the token back to zero, so the
    // next initPlugin tries again.
    if (m_gdiplusToken == 0) {
      Gdiplus::GdiplusStartupInput input;
      input.GdiplusVersion = 1;
      input.DebugEventCallback = nullptr;
      input.SuppressBackgroundThread = FALSE;
      input.SuppressExternalCodecs = FALSE;
      if (Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr) != Gdiplus::Ok) m_gdiplusToken = 0;
    }

    // If the runtime offers no hub interface, m_hub keeps its value. While it is null, onHubLoaded
    // adds no tab and RemoveHubTab has nothing to take back.
    if (win32::ComPtr<IQuilloHub> hub = win32::comCast<IQuilloHub>(runtime)) m_hub = std::move(hub);

    registerCommands();
    runtime->registerDirectory(quilloutils::FileUtils::getContactsFolder().c_str(), L"Contacts");

    // destroy drops the context but not the panel pointer. A start-up after a destroy therefore
    // counts as first and builds a new panel, since the old one was made over the old context. The
    // alert manager below is renewed too, because destroy resets it.
    if (first || !m_contactListPanel) {
      auto tree = std::make_shared<ContactTree>(m_context);
      m_contactListPanel = std::make_shared<ContactListPanel>(
          tree, m_context, std::make_shared<quilloutils::WindowsMessageQueueHelperWrapper>());
      // Through references: the mix-ins' shared getter, with no null check on `this`.
      m_contactListPanel->SetPlugin(runtime, &static_cast<ZTContextGetter&>(static_cast<ToolbarManager&>(*this)));
      // The base name before each call picks the mix-in, as the same method name exists in several
      // bases. ToolbarManager keeps only a weak pointer, so m_contactListPanel has to go on owning
      // the panel.
      ToolbarManager::SetContactListPanel(m_contactListPanel);
      ShellMenuManager::SetContactListPanel(m_contactListPanel);
      AddContactWindowManager::SetContactListPanel(m_contactListPanel);
    }

    if (!m_alertManager) m_alertManager = std::make_shared<AlertWhenAvailableManager>(m_context);
    return S_OK;
  });
}

void TrovialPlugin::DeclarePhoneModeHubItems() {
  // The host keeps what was declared: a second start-up would list every item twice.
  if (m_hubItemsDeclared || productModeOf(m_runtime) != kPhoneModeValue) return;
  // Set before the host is called, so a call that comes back into initPlugin declares nothing
  // twice. destroy leaves the flag alone: the items are declared once in the life of the object.
  m_hubItemsDeclared = true;
  HostMethodParameters results;
  HostMethodParameters tab{{L"hubType", L"MainQuilloHub"}, {L"tabType", L"ContactList"}};
  m_runtime->invokeHostMethod(L"addHubTab", tab, results);
  // The menu declarations share one parameter map, so "menuName" stays set from the second on.
  HostMethodParameters menu{{L"commandType", L"AddCommand"}};
  m_runtime->invokeHostMethod(L"addUpdateMenuItem", menu, results);
  menu[L"commandType"] = L"EditMyProfileCommand";
  menu[L"menuName"] = L"HubWindowMenu";
  m_runtime->invokeHostMethod(L"addUpdateMenuItem", menu, results);
  menu[L"commandType"] = L"HideOfflineContacts";
  m_runtime->invokeHostMethod(L"addUpdateMenuItem", menu, results);
  menu[L"commandType"] = L"CompactView";
  m_runtime->invokeHostMethod(L"addUpdateMenuItem", menu, results);
  menu[L"commandType"] = L"SortByCommand";
  // Sorting goes to addUpdateMenuItems, in the plural, unlike the entries above. The host gets
  // these names as plain strings, so the compiler catches no slip in them.
  m_runtime->invokeHostMethod(L"addUpdateMenuItems", menu, results);
  HostMethodParameters button{{L"commandMetadata", L"AddContactButton"}};
  m_runtime->invokeHostMethod(L"addToolbarButton", button, results);
  m_runtime->invokeHostMethod(L"updateToolbarButton", button, results);
}

// Serves both the start-up and the theme listener. It reads the current theme when it runs, so the
// listener has no value to pass on.
void TrovialPlugin::ApplyThemeSkin() {
  loadSkin(trovialModule().GetModuleInstance(), QX::SkinColorUtils::GetCurrentThemeSkinRes());
}

// ---- teardown -----------------------------------------------------------------------------------

HRESULT TrovialPlugin::destroy(LONG) {
  // The order matters: the session ends while the context and the service factory can still be
  // used, then the menu and the windows go, then GDI+, the context and the markup resources. The
  // host calls this, and the destructor does so when a context is left.
  return guardedUiCall(m_runtime, L"TrovialPlugin::destroy", [&]() -> HRESULT {
    PLEXA_LOG_INFO(m_runtime, L"TrovialPlugin::destroy", L"Destroying TrovialPlugin");
    DestroyAllSearchBoxes();
    // Still logged in: the whole log-out, so that nothing of the session outlives the object.
    if (m_context && m_context->isLoggedIn()) LogOutSteps();
    // Listeners connected outside a log-in (the accessible-presence one at tab registration) and a
    // hub tab added without a log-in must not outlive the object either.
    ResetListenerHandles();
    RemoveHubTab();
    m_themeHandle.reset();
    if (m_contactListPanel) {
      // A zero id stands for no registered menu. The id is read from the panel, so the menu is
      // withdrawn before the panel's windows are destroyed.
      if (LONG menuId = m_contactListPanel->GetPopupMenuId()) unregisterMenu(menuId);
    }
    m_shortcuts.reset();
    // The panel of the last popup menu holds counted host interfaces: none outlives destroy.
    m_popupMenuPanel.reset();
    if (m_contactListPanel) m_contactListPanel->DestroyWindows();
    if (m_context) m_context->closeAllWindows();
    // GDI+ goes after every window that may still draw with it.
    if (m_gdiplusToken) {
      Gdiplus::GdiplusShutdown(m_gdiplusToken);
      // Zero keeps the destructor from shutting GDI+ down a second time and lets a later
      // initPlugin start it again.
      m_gdiplusToken = 0;
    }
    ImportContactsFromFile::ImportContactsFromFile::getInstance()->setContext(nullptr);
    // An empty context also marks the teardown as done: the destructor does not repeat it, and the
    // next initPlugin takes the path of a first start-up.
    m_context.reset();
    m_alertManager.reset();
    if (m_runtime) {
      // Takes back what initPlugin loaded for this module. It comes after the windows are closed,
      // as they were built from these resources.
      if (QX::CTuviSession* session = QX::CTuviApp::GetCurrentSession()) {
        session->UnloadResource(trovialModule().GetModuleInstance());
      }
    }
    return S_OK;
  });
}

// ---- log-in and log-out -------------------------------------------------------------------------

HRESULT TrovialPlugin::loggedIn() {
  return guardedUiCall(m_runtime, L"TrovialPlugin::loggedIn", [&]() -> HRESULT {
    PLEXA_LOG_INFO(m_runtime, L"TrovialPlugin::loggedIn", L"LoggedIn TrovialPlugin");
    if (!m_context) return S_OK;
    // Set before the other steps, so that the panel's Login and the bot step find a logged-in
    // context. If a later step fails, destroy still sees the flag and runs the whole log-out.
    m_context->setLoggedIn(true);

    // A log-in without a log-out in between replaces the session's registrations and listeners.
    UnregisterFeatureSets();
    m_pluginServicesUtility = std::make_shared<PluginServicesUtility>();
    m_pluginServicesUtility->registerFeatureSets(m_serviceFactory);

    if (m_contactListPanel) m_contactListPanel->Login();

    // Reset ahead of the mode test, so that in phone mode no listener of an earlier log-in stays
    // connected.
    m_offlineContactsHandle.reset();
    if (productModeOf(m_runtime) != kPhoneModeValue) {
      if (auto offline = configValue(m_serviceFactory, kShowOfflineContactsKey)) {
        m_offlineContactsHandle.reset(bindThroughProxy(m_listenerProxy, offline->getNotifiers()->valueChanged,
                                                       &TrovialPlugin::OnShowOfflineContactsChanged, this));
      }
    }

    if (auto presence = ApiWrappers::getService<OndraUnified::PresenceService>(m_serviceFactory)) {
      // LogOutSteps removes the callback by this same object, so m_alertManager must not be
      // replaced while a session runs.
      if (m_alertManager) presence->addAlertOnAvailableCallback(m_alertManager);
    }

    m_hoverCardHandle.reset();
    if (auto hover = configValue(m_serviceFactory, kContactCardOnHoverKey)) {
      m_hoverCardHandle.reset(bindThroughProxy(m_listenerProxy, hover->getNotifiers()->valueChanged,
                                               &TrovialPlugin::OnContactCardOnHoverChanged, this));
    }

    auto system = ApiWrappers::getService<OndraUnified::SystemService>(m_serviceFactory);
    m_serverHealthHandle.reset();
    if (system) {
      std::weak_ptr<plexa::NotifierCallbackProxy> proxy = m_listenerProxy;
      // The plug-in owns the proxy: while it can be locked the plug-in lives.
      m_serverHealthHandle.reset(system->getNotifiers()->serverHealth.connect(
          [proxy, this](bool flag, OndraUnified::SharedList<OndraUnified::ServerHealthInformation> added,
                        OndraUnified::SharedList<OndraUnified::ServerHealthInformation> removed) {
            if (auto alive = proxy.lock()) OnServerHealthChanged(flag, std::move(added), std::move(removed));
          }));
      // Entries that were there before the connection go through the same handler, as if they had
      // just been added. The handler ignores the flag and the removed list, so false and null
      // serve for them.
      OnServerHealthChanged(false, system->getServerHealthInformation(), nullptr);
    }
    // The watched entry was chosen in an earlier session: its listener went at that log-out.
    if (m_watchedServer && !m_watchedServerHandle.isConnected()) {
      // At a first log-in OnServerHealthChanged may have connected the handle a moment ago, and
      // the test above then skips this. At a later log-in that handler returns early because an
      // entry is already chosen, so the connection has to be renewed here.
      m_watchedServerHandle.reset(bindThroughProxy(m_listenerProxy, m_watchedServer->getNotifiers()->changed,
                                                   &TrovialPlugin::OnBotPrerequisiteChanged, this));
    }
    // So was the accessible-presence listener, connected when the tab's area was registered.
    if (m_contactListPanel && m_contactListPanel->GetPopupMenuHost()) ConnectAccessiblePresenceListener();

    m_contactServiceHandle.reset();
    // Both bot listeners are dropped before the mode flag is tested. When the flag is set, none is
    // left over from the previous log-in.
    m_adminBotsHandle.reset();
    if (system && !system->getModeFlag()) {
      if (auto contacts = ApiWrappers::getService<OndraUnified::ContactService>(m_serviceFactory)) {
        m_contactServiceHandle.reset(bindThroughProxy(m_listenerProxy, contacts->getNotifiers()->availability,
                                                      &TrovialPlugin::OnBotPrerequisiteChanged, this));
      }
      if (auto bots = configValue(m_serviceFactory, kAdminConfiguredBotKey)) {
        m_adminBotsHandle.reset(
            bindThroughProxy(m_listenerProxy, bots->getNotifiers()->valueChanged, &TrovialPlugin::AddBotThread, this));
      }
      // The conditions may already hold, in which case no signal would come. If they do not, this
      // call returns early and a listener starts it again later.
      AddBotThread();
    }

    // LogOutSteps removes commands by the names in CardCommandNames::kAll. A command added here
    // needs its name in that list, or it stays registered after the log-out, with pointers into
    // this object where it holds them.
    auto& commands = plexa::CommandManager::instance();
    commands.addCommand(std::make_shared<HideContactCard>());
    commands.addCommand(std::make_shared<OpenContactCard>(m_context));
    commands.addCommand(std::make_shared<ToggleContactCard>(m_context));
    commands.addCommand(std::make_shared<AddContact>(m_context, m_contactListPanel,
                                                     static_cast<IAddContactWindowManager*>(this),
                                                     static_cast<IViewProfileWindowManager*>(this)));
    commands.addCommand(std::make_shared<ShowContactProfile>(static_cast<IViewProfileWindowManager*>(this)));
    commands.addCommand(std::make_shared<ViewMarvisto>(
        ApiWrappers::getService<OndraUnified::TelemetryService>(m_serviceFactory), m_runtime));
    return S_OK;
  });
}

HRESULT TrovialPlugin::loggedOut() {
  return guardedUiCall(m_runtime, L"TrovialPlugin::loggedOut", [&]() -> HRESULT {
    PLEXA_LOG_INFO(m_runtime, L"TrovialPlugin::loggedOut", L"LoggedOut TrovialPlugin");
    LogOutSteps();
    return S_OK;
  });
}

// Shared by the host's log-out and by destroy, and able to run without a log-in before it: members
// that may be null are tested, and helpers such as RemoveHubTab do nothing a second time.
void TrovialPlugin::LogOutSteps() {
  // Imports still waiting for their groups end with the session, without a prompt.
  ImportContactsFromFile::ImportContactsFromFile::getInstance()->loggedOut();
  if (m_context) m_context->setLoggedIn(false);
  // The listeners go before the panel and the search boxes are emptied, so changes made by those
  // steps do not come back into the plug-in.
  ResetListenerHandles();
  // Cleared together with the group listener. Otherwise the next session would start with a
  // request that belongs to the old one.
  m_botGroupCreationPending = false;
  UnregisterFeatureSets();
  for (const auto& box : GetSearchBoxes()) {
    if (box) box->ResetOverlayContent();
  }
  if (m_contactListPanel) m_contactListPanel->Logout();
  if (auto presence = ApiWrappers::getService<OndraUnified::PresenceService>(m_serviceFactory)) {
    if (m_alertManager) presence->removeAlertOnAvailableCallback(m_alertManager);
  }
  if (m_alertManager) m_alertManager->Unregister();
  // This second pass is narrower than the first: every box lost its overlay content above, but
  // only a box whose overlay menu is named HubSearchArea also loses its typed text. A box without
  // an overlay panel is skipped.
  for (const auto& box : GetSearchBoxes()) {
    std::shared_ptr<ContactTreePanel> panel = box ? box->GetSearchOverlayPanel() : nullptr;
    if (!panel) continue;
    std::wstring name = panel->GetPopupMenuName();
    if (name != L"HubSearchArea") continue;
    PLEXA_LOG_DETAIL(m_runtime, L"TrovialPlugin::loggedOut", L"Clearing Search area: " << name);
    box->ClearSearchBox();
    box->UpdatePromptText();
  }
  CloseAllProfileWindows();
  // The tab goes with the session, and nothing in loggedIn adds it again: it returns only when the
  // host reports a hub load.
  RemoveHubTab();
  auto& commands = plexa::CommandManager::instance();
  for (const char* name : CardCommandNames::kAll) commands.removeCommandByName(name);
}

void TrovialPlugin::RemoveHubTab() {
  if (!m_hub || !m_hubTabAdded) return;
  // Cleared before the host is called, so a call that leads back here cannot remove the tab twice.
  // m_hubId and m_tabId must still name the old tab, which is why onHubLoaded calls this before it
  // stores new ids.
  m_hubTabAdded = false;
  m_hub->removeHubTab(m_hubId, m_tabId);
}

void TrovialPlugin::UnregisterFeatureSets() {
  // The utility lives while its sets are registered: a second log-out, or the log-in after one,
  // withdraws nothing again.
  if (!m_pluginServicesUtility) return;
  m_pluginServicesUtility->unregisterFeatureSets(m_serviceFactory);
  m_pluginServicesUtility.reset();
}

// Drops the listeners that end with a session. The theme listener is left out on purpose, as it
// has to work while nobody is logged in; destroy resets it separately. A new session listener has
// to be added to this list.
void TrovialPlugin::ResetListenerHandles() {
  for (OndraUnified::ScopedConnection* handle :
       {&m_accessiblePresenceHandle, &m_offlineContactsHandle, &m_hoverCardHandle, &m_serverHealthHandle,
        &m_adminBotsHandle, &m_botGroupHandle, &m_contactServiceHandle, &m_watchedServerHandle}) {
    handle->reset();
  }
}

// ---- other plug-in operations -------------------------------------------------------------------

HRESULT TrovialPlugin::resetContactListFlag(LONG) {
  return guardedUiCall(m_runtime, L"TrovialPlugin::resetContactListFlag", [&]() -> HRESULT {
    if (m_contactListPanel) m_contactListPanel->ResetLoggedInFlag();
    return S_OK;
  });
}

HRESULT TrovialPlugin::onNamedEvent(BSTR eventName) {
  return guardedUiCall(m_runtime, L"TrovialPlugin::onNamedEvent", [&]() -> HRESULT {
    // The null test has to come before the text is read. Other event names are accepted with S_OK
    // and have no effect.
    if (!eventName || bstrText(eventName) != L"CreatingPRT") return S_OK;
    if (auto contacts = ApiWrappers::getService<OndraUnified::ContactService>(m_serviceFactory))
      contacts->onCreatingPRT();
    return S_OK;
  });
}

HRESULT TrovialPlugin::queryFlag(std::shared_ptr<void>, LONG, bool* flag) {
  return guardedUiCall(m_runtime, L"TrovialPlugin::queryFlag", [&]() -> HRESULT {
    if (flag) *flag = false;
    return S_OK;
  });
}

HRESULT TrovialPlugin::onPluginVisibilityChanged(BOOL visible) {
  return guardedUiCall(m_runtime, L"TrovialPlugin::onPluginVisibilityChanged", [&]() -> HRESULT {
    // Only hiding has an effect: overlays closed here are not opened again when the plug-in
    // becomes visible.
    if (visible) return S_OK;
    for (const auto& box : GetSearchBoxes()) {
      if (box) box->HideOverlay();
    }
    return S_OK;
  });
}

// ---- hub events ---------------------------------------------------------------------------------

HRESULT TrovialPlugin::onHubLoaded(ULONG hubId, ULONG hostValue, HWND hubWindow) {
  return guardedUiCall(m_runtime, L"TrovialPlugin::onHubLoaded", [&]() -> HRESULT {
    PLEXA_LOG_INFO(m_runtime, L"TrovialPlugin::onHubLoaded", L"onHubLoaded TrovialPlugin");
    if (!m_context || !m_runtime) return S_OK;
    if (auto system = ApiWrappers::getService<OndraUnified::SystemService>(m_serviceFactory)) {
      // Without the system service the global keeps its previous value, and that value is what
      // addHubTab receives below.
      g_systemModeFlag = system->getModeFlag();
    }
    // A second hub load replaces the tab of the first one.
    RemoveHubTab();
    m_hubId = hubId;
    HubTabInfo info;
    info.title = m_context->loadWString(kContactsTitleMessage);
    info.pictureId = kContactsTabPicture;
    info.resourceModule = m_context->getModuleInstance();
    info.enabled = TRUE;
    // Each hub load takes a new id, and the tab events compare against the latest. If the first
    // load got 12 and the second 15, an event for tab 12 is ignored.
    m_tabId = m_runtime->allocateId();
    if (m_hub) {
      win32::ScopedBstr tabType = win32::ScopedBstr::copyOf(L"ContactList");
      if (!tabType) return E_OUTOFMEMORY;
      m_hub->addHubTab(hubId, hostValue, m_tabId, tabType.get(), info, g_systemModeFlag ? TRUE : FALSE, 0);
      // Set only once the host has been given the tab, so RemoveHubTab never withdraws one that
      // was not added, for instance after the failed string copy above.
      m_hubTabAdded = true;
    }
    // This window becomes the owner of the modal group dialogs started by runGroupDialog.
    m_context->setHubWindow(hubWindow);
    m_hubInterface = m_context->getFactory()->createHubInterface(hubId, m_tabId);
    return S_OK;
  });
}

HRESULT TrovialPlugin::onHubUnloaded(ULONG) {
  return guardedUiCall(m_runtime, L"TrovialPlugin::onHubUnloaded", [&]() -> HRESULT {
    // Only the hub interface is let go. The tab stays recorded as added until RemoveHubTab runs at
    // a log-out, at destroy or at the next hub load.
    m_hubInterface.reset();
    return S_OK;
  });
}

HRESULT TrovialPlugin::onTabShown(ULONG tabId, ULONG) {
  return guardedUiCall(m_runtime, L"TrovialPlugin::onTabShown", [&]() -> HRESULT {
    if (tabId == m_tabId && m_contactListPanel) m_contactListPanel->OnTabShown();
    return S_OK;
  });
}

HRESULT TrovialPlugin::onTabHidden(ULONG tabId, ULONG) {
  return guardedUiCall(m_runtime, L"TrovialPlugin::onTabHidden", [&]() -> HRESULT {
    if (tabId == m_tabId && m_contactListPanel) m_contactListPanel->OnTabHidden();
    return S_OK;
  });
}

HRESULT TrovialPlugin::onTabAreaRegistered(ULONG tabId, ULONG, HWND tabParent, HWND detailsParent) {
  return guardedUiCall(m_runtime, L"TrovialPlugin::onTabAreaRegistered", [&]() -> HRESULT {
    PLEXA_LOG_INFO(m_runtime, L"TrovialPlugin::onTabAreaRegistered", L"onTabAreaRegistered TrovialPlugin");
    // Areas of other tabs are ignored. The two parent windows are handled independently, so the
    // host may pass either one as null and the other part is still set up.
    if (tabId != m_tabId || !m_contactListPanel || !m_context) return S_OK;
    if (tabParent) {
      m_contactListPanel->CreatePanelWindow(tabParent, static_cast<int>(m_hubId), static_cast<int>(m_tabId));
      m_shortcuts = std::make_shared<ContactSearchShortcuts>(m_contactListPanel);
      m_shortcuts->RegisterShortcuts();
      for (const wchar_t* name : {L"ContactListToolbar", L"GroupHeaderCallIMToolbar"}) {
        win32::ScopedBstr text = win32::ScopedBstr::copyOf(name);
        if (!text) return E_OUTOFMEMORY;
        m_contactListPanel->SetToolbarName(text.get());
      }
      // A second registration replaces the menu of the first.
      if (LONG oldMenu = m_contactListPanel->GetPopupMenuId()) unregisterMenu(oldMenu);
      // The host object has to be created before the registration, because the id and the name
      // given to registerMenu are read back from the panel.
      m_contactListPanel->CreatePopupMenuHost(static_cast<plexa::IMenuCommandHandler*>(this),
                                              static_cast<LONG>(m_runtime->allocateId()), L"ContactListMenu");
      win32::ScopedBstr menuName = bstrCopy(m_contactListPanel->GetPopupMenuName());
      if (!menuName) return E_OUTOFMEMORY;
      registerMenu(m_contactListPanel->GetPopupMenuId(), menuName.get());
      // Connected once the popup menu host exists. loggedIn takes the presence of that host as the
      // sign that the tab area was registered and the listener is due again.
      ConnectAccessiblePresenceListener();
    }
    if (detailsParent) {
      // The controller takes references of its own.
      win32::ComPtr<IQuilloToolbar> toolbar = win32::comCast<IQuilloToolbar>(m_runtime);
      win32::ComPtr<IQuilloToolbarEvents> toolbarEvents = win32::comCast<IQuilloToolbarEvents>(m_runtime);
      ContactDetailsController::createInstance(static_cast<IViewProfileWindowManager*>(this), toolbar.Get(),
                                               toolbarEvents.Get(), m_context, detailsParent);
      // A second registration keeps the controller, which must not hear each tab change twice.
      std::shared_ptr<ContactDetailsController> details = ContactDetailsController::getInstance();
      // The earlier listener is held weakly. If that controller has gone, lock gives null and the
      // new one is added; if it is the same controller, nothing happens.
      if (details && details != m_detailsTabListener.lock()) {
        m_contactListPanel->AddTabListener(details);
        m_detailsTabListener = details;
      }
      m_contactListPanel->SetDetailsPane(true);
    }
    return S_OK;
  });
}

HRESULT TrovialPlugin::fillSelectionContext(ULONG, ULONG, std::shared_ptr<QuilloSelectionContextStruct> context) {
  return guardedUiCall(m_runtime, L"TrovialPlugin::fillSelectionContext", [&]() -> HRESULT {
    if (m_contactListPanel) m_contactListPanel->FillSelectionContextFromTree(context, 0);
    return S_OK;
  });
}

// ---- owner-drawn menus --------------------------------------------------------------------------

HRESULT TrovialPlugin::measureMenuItem(WPARAM wParam, LPARAM lParam) {
  return guardedUiCall(m_runtime, L"TrovialPlugin::measureMenuItem", [&]() -> HRESULT {
    // Both the panel of the last popup menu and the list panel's own menu are offered the message;
    // no choice between them is made here. drawMenuItem does the same, so the two methods have to
    // stay in step.
    if (m_popupMenuPanel) m_popupMenuPanel->Measure(wParam, lParam);
    if (m_contactListPanel) {
      if (auto menu = m_contactListPanel->GetPopupMenuHost()) menu->Measure(wParam, lParam);
    }
    return S_OK;
  });
}

HRESULT TrovialPlugin::drawMenuItem(WPARAM wParam, LPARAM lParam) {
  return guardedUiCall(m_runtime, L"TrovialPlugin::drawMenuItem", [&]() -> HRESULT {
    if (m_popupMenuPanel) m_popupMenuPanel->DrawItem(wParam, lParam);
    if (m_contactListPanel) {
      if (auto menu = m_contactListPanel->GetPopupMenuHost()) menu->DrawItem(wParam, lParam);
    }
    return S_OK;
  });
}

// ---- managers -----------------------------------------------------------------------------------

std::shared_ptr<IContactListPanel> TrovialPlugin::getContactListPanel() { return m_contactListPanel; }

// Each runs its dialog modally over the hub window (none before the hub has loaded) with the
// module's resources, then lets it go; without a dialog or a context nothing runs.
template <class Dialog>
void TrovialPlugin::runGroupDialog(const std::shared_ptr<Dialog>& dialog) {
  if (!dialog || !m_context) return;
  raiseOrRunModal(*dialog, m_context->getHubWindow(), m_context->getModuleInstance());
}

void TrovialPlugin::RunCreateNewGroupWindow(std::shared_ptr<CreateNewGroupWindow> dialog) { runGroupDialog(dialog); }
void TrovialPlugin::RunAddDirectoryGroupWindow(std::shared_ptr<AddDirectoryGroupWindow> dialog) {
  runGroupDialog(dialog);
}
void TrovialPlugin::RunRenameGroupWindow(std::shared_ptr<RenameGroupWindow> dialog) { runGroupDialog(dialog); }

// ---- listener bodies ----------------------------------------------------------------------------

void TrovialPlugin::OnShowOfflineContactsChanged() { onShowOfflineContactsChanged(); }

// Only switching the setting on has an effect, and only while no card controller exists. Switching
// it off leaves an existing controller in place.
void TrovialPlugin::OnContactCardOnHoverChanged() {
  if (!m_context || !m_contactListPanel) return;
  if (isContactCardOnHover(m_context) && !ContactCardController::getInstance()) {
    m_contactListPanel->CreateContactCard();
  }
}

void TrovialPlugin::OnServerHealthChanged(bool, OndraUnified::SharedList<OndraUnified::ServerHealthInformation> added,
                                          OndraUnified::SharedList<OndraUnified::ServerHealthInformation>) {
  // The first matching entry is kept, and the log-out does not clear it: with kinds 3, 10, 10 the
  // second entry is watched and the third is never looked at. Later reports return here at once.
  if (m_watchedServer || !added) return;
  for (const auto& entry : *added) {
    if (!entry || entry->getServerKind() != 10) continue;
    m_watchedServer = entry;
    m_watchedServerHandle.reset(bindThroughProxy(m_listenerProxy, entry->getNotifiers()->changed,
                                                 &TrovialPlugin::OnBotPrerequisiteChanged, this));
    return;
  }
}

// Runs the whole check again, whichever condition changed, because one signal says nothing about
// the others.
void TrovialPlugin::OnBotPrerequisiteChanged() { AddBotThread(); }

void TrovialPlugin::ConnectAccessiblePresenceListener() {
  m_accessiblePresenceHandle.reset();
  auto value = configValue(m_serviceFactory, quilloutils::ConfigUtils::CHSUtils::getAccessiblePresenceKey());
  if (!value) return;
  // The callback captures the context weakly and not the plug-in, so unlike the other listeners it
  // needs no proxy. After the context has gone it does nothing.
  std::weak_ptr<ZTContext> context = m_context;
  m_accessiblePresenceHandle.reset(
      value->getNotifiers()->valueChanged.connect([context] { OnAccessiblePresenceChanged(context); }));
}

void TrovialPlugin::OnAccessiblePresenceChanged(const std::weak_ptr<ZTContext>& weakContext) {
  std::shared_ptr<ZTContext> context = weakContext.lock();
  if (!context) return;
  auto services = context->getServiceFactory();
  auto value = configValue(services ? services->getUnifiedServiceFactory() : nullptr,
                           quilloutils::ConfigUtils::CHSUtils::getAccessiblePresenceKey());
  if (!value) return;
  using quilloutils::caseInsensitiveStringEquals;
  using namespace quilloutils::ConfigUtils;
  HINSTANCE module = context->getModuleInstance();
  // A value that matches neither the enabling nor the disabling text leaves the loaded skins as
  // they are. Letter case does not matter.
  if (caseInsensitiveStringEquals(value->getValue(), CHSUtils::getEnableAccessiblePresenceValue())) {
    loadSkin(module, L"SKIN_ACCESSIBILITY_ENABLED");
  } else if (caseInsensitiveStringEquals(value->getValue(), CHSUtils::getDisableAccessiblePresenceValue())) {
    // Switching off drops the accessibility skin too, not only re-applies the theme's.
    loadSkin(module, L"SKIN_ACCESSIBILITY_DISABLED");
    loadSkin(module, QX::SkinColorUtils::GetCurrentThemeSkinRes());
  }
}

// ---- bot contacts -------------------------------------------------------------------------------

void TrovialPlugin::AddBotThread() {
  // From here on each condition has to hold: a watched server with status 1, presence state 2, an
  // available contact service and a bot value that is set. A miss simply returns, and the
  // listeners for the server, the contact service and the setting call this method again.
  if (!m_watchedServer || m_watchedServer->getHealthStatus() != 1) return;
  auto presence = ApiWrappers::getService<OndraUnified::PresenceService>(m_serviceFactory);
  if (!presence || presence->getState() != 2) return;
  auto contacts = ApiWrappers::getService<OndraUnified::ContactService>(m_serviceFactory);
  if (!contacts || !contacts->isAvailable()) return;
  auto value = configValue(m_serviceFactory, kAdminConfiguredBotKey);
  if (!value || !value->isSet()) return;
  std::wstring store = quilloutils::toWideString(value->getStoreName());
  // The setting counts only if it comes from one of the administrative stores, compared without
  // regard to case. A value from another store is ignored.
  bool adminStore = false;
  for (const char* name : AdminConfigStoreNames::kAll) {
    adminStore = adminStore || quilloutils::caseInsensitiveStringEquals(store, quilloutils::toWideString(name));
  }
  if (!adminStore) return;
  // A value of "x;y" gives the two addresses x and y. Empty pieces, if there are any, are passed
  // over in SyncBotGroupMembers.
  std::vector<std::wstring> addresses = quilloutils::split(value->getValue(), L';');
  // An empty list must not go further: SyncBotGroupMembers would take every member for a stranger
  // and empty the group.
  if (addresses.empty()) return;
  std::weak_ptr<plexa::NotifierCallbackProxy> proxy = m_listenerProxy;
  // The task touches no field: it only carries the pointer back to the UI thread, where the
  // proxy tells whether the plug-in still lives.
  // The module stays loaded until the task and the step it posts have run.
  auto lock = std::make_shared<ModuleLock>();
  // Every call that gets this far queues a task with its own copy of the addresses, so several
  // changes in a row give several runs. That does no harm, since members already in the group are
  // not added again.
  peltocoreutils::ThreadUtils::runInThreadPool(
      kBotThreadName, [proxy, plugin = this, addresses, lock] { AddBotsWorker(proxy, plugin, addresses, lock); });
}

void TrovialPlugin::AddBotsWorker(std::weak_ptr<plexa::NotifierCallbackProxy> proxy, TrovialPlugin* plugin,
                                  std::vector<std::wstring> addresses, std::shared_ptr<ModuleLock> lock) {
  // The wait blocks a pool thread and not the UI thread. The plugin pointer must not be used here,
  // because the object may go during the sleep.
  peltocoreutils::ThreadUtils::sleep(kBotDelayMs);
  quilloutils::WindowsMessageQueueHelper::dispatchForExecutionTr1(
      [proxy = std::move(proxy), plugin, addresses = std::move(addresses), lock = std::move(lock)] {
        RunAddBotsIfAlive(proxy, plugin, addresses);
      });
}

// The lock keeps the proxy, not the plug-in itself. The test therefore holds only as long as this
// runs on the thread that also destroys the object, which is why the worker posts it instead of
// calling it.
void TrovialPlugin::RunAddBotsIfAlive(const std::weak_ptr<plexa::NotifierCallbackProxy>& proxy, TrovialPlugin* plugin,
                                      const std::vector<std::wstring>& addresses) {
  // The plug-in owns the proxy: while it can be locked the plug-in lives.
  if (std::shared_ptr<plexa::NotifierCallbackProxy> alive = proxy.lock()) plugin->AddBotsOnUiThread(addresses);
}

void TrovialPlugin::AddBotsOnUiThread(const std::vector<std::wstring>& addresses) {
  // Tested again because a log-out or a destroy may have happened during the wait.
  if (!m_serviceFactory || !m_context || !m_context->isLoggedIn()) return;
  auto contacts = ApiWrappers::getService<OndraUnified::ContactService>(m_serviceFactory);
  if (!contacts) return;
  if (isExistingGroupName(kBotGroupName, m_context)) {
    auto group = contacts->findContactGroup(kBotGroupNameNarrow);
    // The second lookup covers a group the first does not find. If both come back empty,
    // SyncBotGroupMembers does nothing, and no second group of the same name is created.
    if (!group) group = contacts->getContactGroupByName(kBotGroupNameNarrow);
    SyncBotGroupMembers(group, addresses);
    return;
  }
  // The latest configuration is what the group gets once it is reported.
  m_pendingBotAddresses = addresses;
  // A creation is already under way, so only the addresses stored above change, and
  // OnBotGroupCreated picks them up. With the listener gone, no report would arrive, so the
  // request is made afresh.
  if (m_botGroupCreationPending && m_botGroupHandle.isConnected()) return;
  m_botGroupHandle.reset();
  std::weak_ptr<plexa::NotifierCallbackProxy> proxy = m_listenerProxy;
  // The plug-in owns the proxy: while it can be locked the plug-in lives.
  m_botGroupHandle.reset(contacts->getNotifiers()->contactGroups.connect(
      [proxy, this](bool flag, OndraUnified::SharedList<OndraUnified::ContactGroup> added,
                    OndraUnified::SharedList<OndraUnified::ContactGroup> removed) {
        if (auto alive = proxy.lock()) OnBotGroupCreated(flag, std::move(added), std::move(removed));
      }));
  // The listener and the flag have to be in place before the group is requested. If the service
  // reports the group during that call, OnBotGroupCreated clears the flag; setting it afterwards
  // would leave it true with nothing pending.
  m_botGroupCreationPending = true;
  contacts->createContactGroup(kBotGroupNameNarrow);
}

void TrovialPlugin::OnBotGroupCreated(bool, OndraUnified::SharedList<OndraUnified::ContactGroup> added,
                                      OndraUnified::SharedList<OndraUnified::ContactGroup>) {
  if (!added) return;
  for (const auto& group : *added) {
    // The signal covers all groups, so others created meanwhile pass by, and the listener stays
    // connected until the bot group turns up.
    if (!group || !equalsIgnoringCase(group->getName(), kBotGroupNameNarrow)) continue;
    SyncBotGroupMembers(group, m_pendingBotAddresses);
    m_botGroupCreationPending = false;
    // The listener is dropped from inside its own call, so this stays the last step and nothing
    // after it uses the connection.
    m_botGroupHandle.reset();
    return;
  }
}

namespace {

// Empty texts never match. Without these tests a contact without an id would equal an address that
// converts to nothing.
bool sameAddress(const std::string& id, const std::wstring& address) {
  std::string narrow = quilloutils::toString(address);
  return !narrow.empty() && !id.empty() && quilloutils::caseInsensitiveStringEquals(id, narrow);
}

// Tests one contact against all addresses, to find members that no longer belong.
// isBotAlreadyMember goes the other way, one address against all members, to find those still to
// be added.
bool isConfiguredBot(const std::vector<std::wstring>& addresses,
                     const std::shared_ptr<OndraUnified::Contact>& contact) {
  if (!contact) return false;
  std::string id = contact->getUnifiedId();
  for (const auto& address : addresses) {
    if (sameAddress(id, address)) return true;
  }
  return false;
}

bool isBotAlreadyMember(const OndraUnified::SharedList<OndraUnified::Contact>& members, const std::wstring& address) {
  if (!members) return false;
  for (const auto& contact : *members) {
    if (contact && sameAddress(contact->getUnifiedId(), address)) return true;
  }
  return false;
}

}  // namespace

// Makes the members match the addresses. With members a and x and addresses A and b, x is noted as
// a stranger, A matches a without regard to case, b is added, and x is removed, which leaves a and
// b.
void TrovialPlugin::SyncBotGroupMembers(const std::shared_ptr<OndraUnified::ContactGroup>& group,
                                        const std::vector<std::wstring>& addresses) {
  if (!group) return;
  auto contacts = ApiWrappers::getService<OndraUnified::ContactService>(m_serviceFactory);
  // Strangers are gathered first and removed at the end, so the member list is not changed while
  // the loop walks it.
  std::vector<std::shared_ptr<OndraUnified::Contact>> strangers;
  if (auto members = group->getContacts()) {
    for (const auto& member : *members) {
      if (member && !isConfiguredBot(addresses, member)) strangers.push_back(member);
    }
  }
  for (const auto& address : addresses) {
    // The members are read again for each address, so a repeated address is skipped once the group
    // lists the contact added for it. Without the contact service nothing is added, but strangers
    // are still removed.
    if (isBotAlreadyMember(group->getContacts(), address) || !contacts) continue;
    std::string narrow = quilloutils::toString(address);
    if (narrow.empty()) continue;
    if (auto contact = contacts->findOrCreateContact(narrow))
      group->addContacts(OndraUnified::makeList<OndraUnified::Contact>({contact}));
  }
  // Removal follows the additions, so a group whose members are all replaced is not emptied before
  // the new ones are in.
  for (const auto& stranger : strangers) group->removeContact(stranger);
}
