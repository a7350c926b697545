// The plug-in object: the one object the host creates and drives. It implements every host
// interface of the module, directly or through its manager mix-ins, owns the service context and
// the top objects of the other parts of the module, and drives their life cycle.
//
// Protocol with the host: CreateInstance, then initPlugin, loggedIn / loggedOut any number of
// times, hub and tab events while initialised, destroy, and the last Release. The object lives by
// its COM reference count (starting at 0); constructing it raises the module's live-object count
// and records it as the process-wide instance, destroying it undoes both. A host that lets the
// object go without destroy gets it from the destructor, so nothing of the module runs after the
// object ends or after the unload. UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "contactcard/viewprofilewindowmanager.h"
#include "contactlist/addcontactwindowmanager.h"
#include "core/moduleglobals.h"
#include "core/plugin/shellmenumanager.h"
#include "core/plugin/toolbarmanager.h"
#include "core/popupmenupanelowner.h"
#include "core/windowmanagers.h"
#include "core/ztcontext.h"
#include "host/hub.h"
#include "host/hubevents.h"
#include "host/ownerdrawmenuevents.h"
#include "host/quilloplugin.h"
#include "ondra/ondra.h"
#include "ondra/scopedconnection.h"
#include "plexa/notifiercallbackproxy.h"
#include "search/searchareamanager.h"
#include "win32/com.h"
#include "win32/comptr.h"

class AlertWhenAvailableManager;
class ContactDetailsController;
class ContactListPanel;
class ContactSearchShortcuts;
class ContactTreePanel;
class HubInterface;
class PluginServicesUtility;

// The toolbar, search-area, add-contact and view-profile mix-ins share one virtual context getter
// and the shell-menu manager has its own; the plug-in answers both, so neither is named directly.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winaccessible-base"
class TrovialPlugin : public IQuilloPlugin,
                      public IQuilloHubEvents,
                      public ToolbarManager,
                      public ShellMenuManager,
                      public SearchAreaManager,
                      public AddContactWindowManager,
                      public ViewProfileWindowManager,
                      public ICreateNewGroupWindowManager,
                      public IAddDirectoryGroupWindowManager,
                      public IRenameGroupWindowManager,
                      public IQuilloOwnerDrawMenuEvents,
                      public IPopupMenuPanelOwner {
 public:
  // Allocates without throwing; null when memory runs out.
  static TrovialPlugin* createObject();

  TrovialPlugin();
  TrovialPlugin(const TrovialPlugin&) = delete;
  TrovialPlugin& operator=(const TrovialPlugin&) = delete;

  // IUnknown, one count for every interface.
  HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
  ULONG AddRef() override;
  ULONG Release() override;

  // IQuilloPlugin
  HRESULT initPlugin(IPluginRuntime* runtime, IQuilloServiceRegistry* registry) override;
  HRESULT reservedNoArguments() override { return S_OK; }
  HRESULT destroy(LONG reserved) override;
  HRESULT loggedOut() override;
  HRESULT loggedIn() override;
  HRESULT resetContactListFlag(LONG value) override;
  HRESULT onNamedEvent(BSTR eventName) override;
  HRESULT reservedThreeValues(LONG, LONG, LONG) override { return S_OK; }
  HRESULT queryFlag(std::shared_ptr<void> subject, LONG value, bool* flag) override;
  HRESULT onPluginVisibilityChanged(BOOL visible) override;

  // IQuilloHubEvents
  HRESULT onHubLoaded(ULONG hubId, ULONG hostValue, HWND hubWindow) override;
  HRESULT onHubUnloaded(ULONG value) override;
  HRESULT onTabShown(ULONG tabId, ULONG value) override;
  HRESULT onTabHidden(ULONG tabId, ULONG value) override;
  HRESULT onTabAreaRegistered(ULONG tabId, ULONG value, HWND tabParent, HWND detailsParent) override;
  HRESULT fillSelectionContext(ULONG a, ULONG b, std::shared_ptr<QuilloSelectionContextStruct> context) override;

  // IQuilloOwnerDrawMenuEvents
  HRESULT measureMenuItem(WPARAM wParam, LPARAM lParam) override;
  HRESULT drawMenuItem(WPARAM wParam, LPARAM lParam) override;
  HRESULT reservedFourValues(LONG, LONG, LONG, LONG) override { return S_OK; }

  // ZTContextGetter, for both getter bases: a copy of the context reference.
  std::shared_ptr<ZTContext> getContext() override { return m_context; }

  // IViewProfileWindowManager
  std::shared_ptr<IContactListPanel> getContactListPanel() override;

  // The dialog managers.
  void RunCreateNewGroupWindow(std::shared_ptr<CreateNewGroupWindow> dialog) override;
  void RunAddDirectoryGroupWindow(std::shared_ptr<AddDirectoryGroupWindow> dialog) override;
  void RunRenameGroupWindow(std::shared_ptr<RenameGroupWindow> dialog) override;

  // The theme's skin of the module's markup.
  void ApplyThemeSkin();

  // The bot contacts (admin-configured): the checks, then the pool task.
  void AddBotThread();

  // The panel whose popup menu was opened last; the owner-draw events reach it first.
  std::shared_ptr<ContactTreePanel> m_popupMenuPanel;
  void SetPopupMenuPanel(std::shared_ptr<ContactTreePanel> panel) override { m_popupMenuPanel = std::move(panel); }

  // The live plug-in object, or null.
  static TrovialPlugin* s_instance;

  // Read access for the module's other parts and tests.
  std::shared_ptr<ContactListPanel> contactListPanel() const { return m_contactListPanel; }
  std::shared_ptr<AlertWhenAvailableManager> alertManager() const { return m_alertManager; }
  std::shared_ptr<ContactSearchShortcuts> shortcuts() const { return m_shortcuts; }
  std::shared_ptr<HubInterface> hubInterface() const { return m_hubInterface; }
  ULONG tabId() const { return m_tabId; }
  ULONG hubId() const { return m_hubId; }
  const std::vector<std::wstring>& pendingBotAddresses() const { return m_pendingBotAddresses; }

 protected:
  virtual ~TrovialPlugin();

 private:
  template <class Dialog>
  void runGroupDialog(const std::shared_ptr<Dialog>& dialog);
  void DeclarePhoneModeHubItems();
  void ResetListenerHandles();
  // The log-out steps, shared by loggedOut and by destroy while still logged in.
  void LogOutSteps();
  void UnregisterFeatureSets();
  void RemoveHubTab();
  void ConnectAccessiblePresenceListener();

  // Listener bodies.
  void OnShowOfflineContactsChanged();
  void OnContactCardOnHoverChanged();
  void OnServerHealthChanged(bool flag, OndraUnified::SharedList<OndraUnified::ServerHealthInformation> added,
                             OndraUnified::SharedList<OndraUnified::ServerHealthInformation> removed);
  void OnBotPrerequisiteChanged();
  static void OnAccessiblePresenceChanged(const std::weak_ptr<ZTContext>& context);

  // The bot-contact steps.
  static void AddBotsWorker(std::weak_ptr<plexa::NotifierCallbackProxy> proxy, TrovialPlugin* plugin,
                            std::vector<std::wstring> addresses, std::shared_ptr<ModuleLock> lock);
  static void RunAddBotsIfAlive(const std::weak_ptr<plexa::NotifierCallbackProxy>& proxy, TrovialPlugin* plugin,
                                const std::vector<std::wstring>& addresses);
  void AddBotsOnUiThread(const std::vector<std::wstring>& addresses);
  void OnBotGroupCreated(bool flag, OndraUnified::SharedList<OndraUnified::ContactGroup> added,
                         OndraUnified::SharedList<OndraUnified::ContactGroup> removed);
  void SyncBotGroupMembers(const std::shared_ptr<OndraUnified::ContactGroup>& group,
                           const std::vector<std::wstring>& addresses);

  std::shared_ptr<plexa::NotifierCallbackProxy> m_listenerProxy;
  IPluginRuntime* m_runtime = nullptr;
  IQuilloServiceRegistry* m_serviceRegistry = nullptr;
  ULONG volatile m_refCount = 0;
  ULONG m_hubId = 0;
  ULONG m_tabId = 0;
  bool m_hubTabAdded = false;       // the tab stands in the host's hub until removed
  bool m_hubItemsDeclared = false;  // the phone-mode hub items are declared once per object
  std::shared_ptr<PluginServicesUtility> m_pluginServicesUtility;
  OndraUnified::ServiceFactory* m_serviceFactory = nullptr;
  std::shared_ptr<ContactListPanel> m_contactListPanel;
  std::shared_ptr<ContactSearchShortcuts> m_shortcuts;
  win32::ComPtr<IQuilloHub> m_hub;
  // The listener handles, in the order ResetListenerHandles disconnects them; the theme handle
  // last (only destroy disconnects it). Each disconnects when it ends, so none outlives the object.
  OndraUnified::ScopedConnection m_accessiblePresenceHandle;
  OndraUnified::ScopedConnection m_offlineContactsHandle;
  OndraUnified::ScopedConnection m_hoverCardHandle;
  OndraUnified::ScopedConnection m_serverHealthHandle;
  OndraUnified::ScopedConnection m_adminBotsHandle;
  OndraUnified::ScopedConnection m_botGroupHandle;
  OndraUnified::ScopedConnection m_contactServiceHandle;
  OndraUnified::ScopedConnection m_watchedServerHandle;
  OndraUnified::ScopedConnection m_themeHandle;
  std::shared_ptr<ZTContext> m_context;
  std::shared_ptr<HubInterface> m_hubInterface;
  std::shared_ptr<AlertWhenAvailableManager> m_alertManager;
  std::shared_ptr<OndraUnified::ServerHealthInformation> m_watchedServer;
  std::vector<std::wstring> m_pendingBotAddresses;
  // The details controller already among the list panel's tab listeners.
  std::weak_ptr<ContactDetailsController> m_detailsTabListener;
  // A "_BotGroup" creation was asked for and not yet reported.
  bool m_botGroupCreationPending = false;
  ULONG_PTR m_gdiplusToken = 0;
};
#pragma GCC diagnostic pop
