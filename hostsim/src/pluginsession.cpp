#include "hostsim/pluginsession.h"

#include <algorithm>
#include <cstdio>

#include "host/integratedconversationwindowevents.h"
#include "host/pluginclassids.h"
#include "host/selectioncontext.h"
#include "host/shellmenu.h"
#include "hostsim/hostinterfaces.h"
#include "peltocoreutils/threadutils.h"
#include "plexa/command.h"
#include "plexa/commandmanager.h"
#include "tuvi/app.h"
#include "win32/scopedbstr.h"
#include "win32/uiloop.h"

namespace hostsim {

namespace {

std::string hex(HRESULT h) {
  char buffer[16];
  std::snprintf(buffer, sizeof(buffer), "0x%08X", static_cast<unsigned>(h));
  return buffer;
}

void runLoop() { win32::UiLoop::instance().runUntilIdle(); }

}  // namespace

PluginSession::~PluginSession() {
  release();
  unload();
}

HRESULT PluginSession::step(const std::string& name, HRESULT result) {
  m_steps.push_back(name + " -> " + hex(result));
  runLoop();
  return result;
}

bool PluginSession::load(const std::string& path) {
  bool loaded = m_loader.load(path);
  m_steps.push_back("load " + path + (loaded ? "" : ": " + m_loader.error()));
  return loaded;
}

HRESULT PluginSession::create() {
  if (!m_loader.loaded() || m_plugin) return step("CreateInstance", E_UNEXPECTED);
  win32::ComPtr<IClassFactory> factory;
  HRESULT h = m_loader.getClassObject(CLSID_TrovialPlugin, IID_IClassFactory, factory.ReceiveVoid());
  if (FAILED(h) || !factory) return step("DllGetClassObject", FAILED(h) ? h : E_FAIL);
  h = factory->CreateInstance(nullptr, IID_IQuilloPlugin, m_plugin.ReceiveVoid());
  factory.Reset();
  if (SUCCEEDED(h) && m_plugin) {
    m_hubEvents = m_plugin.As<IQuilloHubEvents>();
    m_searchArea = m_plugin.As<IQuilloSearchArea>();
    m_searchAreaEvents = m_plugin.As<IQuilloSearchAreaEvents>();
    m_host.runtime().searchArea().setPluginSearchArea(m_searchArea.Get());
    m_host.runtime().searchAreaEvents().setPluginEvents(m_searchAreaEvents.Get());
    m_host.runtime().loadedPlugins().add(m_plugin.Get());
  }
  return step("CreateInstance", h);
}

HRESULT PluginSession::init() {
  if (!m_plugin) return step("initPlugin", E_UNEXPECTED);
  // The host's toolkit speaks the user's language before any plug-in loads its texts.
  if (QX::CTuviSession* session = QX::CTuviApp::GetCurrentSession()) {
    session->SetLanguage(m_host.runtime().settings().uiLanguage);
  }
  return step("initPlugin", m_plugin->initPlugin(&m_host.runtime(), &m_host.registry()));
}

HRESULT PluginSession::signIn() {
  if (!m_plugin) return step("loggedIn", E_UNEXPECTED);
  m_host.framework()->signIn();
  return step("loggedIn", m_plugin->loggedIn());
}

HRESULT PluginSession::loadHub() {
  if (!m_hubEvents) return step("onHubLoaded", E_UNEXPECTED);
  HRESULT hr = step("onHubLoaded", m_hubEvents->onHubLoaded(kHubId, 0, m_host.runtime().hub().hubWindow()));
  // The hub window's menu is the first menu the host announces.
  if (auto menus = m_plugin.As<IQuilloShellMenuEvents>()) {
    win32::ScopedBstr name = win32::ScopedBstr::copyOf(L"HubWindowMenu");
    menus->onShellMenuCreated(kHubMenuId, name.get(), std::make_shared<QuilloSelectionContextStruct>(false));
  }
  if (!m_hubSearchInserted) {
    m_hubSearchInserted = true;
    insertHubSearchArea();
  }
  return hr;
}

namespace {

// The host's commands of its call-history tab, which the hub's search box runs by name, those
// the results overlay's action rows run, and those of its conversation window that the hub
// search's message and file lists run.
constexpr const char* kHostCommandNames[] = {
    "SelectCallHisotryTab", "CallHistoryDialpadCommand", "CreateVoicemailCommand", "makeCall",
    "webJoinVmskMeeting",   "ScrollToMessage",           "AddScrollMessage"};

class HostCallHistoryCommand : public plexa::Command {
 public:
  explicit HostCallHistoryCommand(const char* name) : m_name(name) {}
  void execute(std::shared_ptr<QuilloSelectionContextStruct>) override {}
  std::string getName() const override { return m_name; }

 private:
  const char* m_name;
};

}  // namespace

bool PluginSession::isHostCommand(const std::string& name) {
  return std::find(std::begin(kHostCommandNames), std::end(kHostCommandNames), name) != std::end(kHostCommandNames);
}

void PluginSession::insertHubSearchArea() {
  for (const char* name : kHostCommandNames) {
    plexa::CommandManager::instance().addCommand(std::make_shared<HostCallHistoryCommand>(name));
  }
  Hub& hub = m_host.runtime().hub();
  HWND area = hub.hubSearchArea();
  win32::ScopedBstr name = win32::ScopedBstr::copyOf(kHubSearchAreaName);
  win32::ScopedBstr prompt = win32::ScopedBstr::copyOf(L"Search contacts");
  auto filter = std::make_shared<HostResultFilter>(m_host.runtime().settings().refusedResults);
  m_hubSearchFilter = filter;
  // In team-messaging mode the area is of type 7 and its owner window is the result area; the
  // host's conversation window is attached first, so that the hub's box is made knowing it.
  const bool messaging = m_host.runtime().settings().hubSearchMessaging;
  if (messaging) attachConversationWindow();
  step("InsertSearchBox " + std::to_string(kHubSearchAreaId),
       m_host.runtime().searchArea().InsertSearchBox(kHubSearchAreaId, area, name.get(), prompt.get(),
                                                     messaging ? 7 : 0, FALSE, filter, nullptr,
                                                     messaging ? hub.hubResultArea() : hub.hubWindow(), FALSE));
}

void PluginSession::attachConversationWindow() {
  auto events = m_plugin.As<IQuilloIntegratedConversationWindowEvents>();
  if (!events) return;
  m_conversationWindowAttached = true;
  step("onConversationWindowAttached " + std::to_string(ConversationWindow::kWindowId),
       events->onConversationWindowAttached(ConversationWindow::kWindowId, &m_host.conversationWindow()));
}

void PluginSession::detachConversationWindow() {
  if (!m_conversationWindowAttached) return;
  m_conversationWindowAttached = false;
  if (auto events = m_plugin.As<IQuilloIntegratedConversationWindowEvents>()) {
    step("onConversationWindowDetached", events->onConversationWindowDetached());
  }
}

HRESULT PluginSession::registerTabAreas() {
  if (!m_hubEvents) return step("onTabAreaRegistered", E_UNEXPECTED);
  Hub& hub = m_host.runtime().hub();
  HRESULT last = S_OK;
  // A copy: the plug-in may change the tabs while it is told.
  std::vector<HubTab> tabs = hub.tabs();
  for (const HubTab& tab : tabs) {
    HWND details = tab.tabType == L"ContactList" ? hub.detailsArea() : nullptr;
    last = step("onTabAreaRegistered " + std::to_string(tab.tabId),
                m_hubEvents->onTabAreaRegistered(tab.tabId, 0, hub.tabArea(tab.tabId), details));
  }
  return last;
}

HRESULT PluginSession::showTab(const std::wstring& tabType) {
  const HubTab* tab = m_host.runtime().hub().findTab(tabType);
  if (!m_hubEvents || !tab) return step("onTabShown", E_UNEXPECTED);
  return step("onTabShown", m_hubEvents->onTabShown(tab->tabId, 0));
}

HRESULT PluginSession::hideTab(const std::wstring& tabType) {
  const HubTab* tab = m_host.runtime().hub().findTab(tabType);
  if (!m_hubEvents || !tab) return step("onTabHidden", E_UNEXPECTED);
  return step("onTabHidden", m_hubEvents->onTabHidden(tab->tabId, 0));
}

HRESULT PluginSession::signOut() {
  if (!m_plugin) return step("loggedOut", E_UNEXPECTED);
  HRESULT h = m_plugin->loggedOut();
  m_host.framework()->signOut();
  return step("loggedOut", h);
}

HRESULT PluginSession::destroy() {
  if (!m_plugin) return step("destroy", E_UNEXPECTED);
  return step("destroy", m_plugin->destroy(0));
}

void PluginSession::release() {
  // The plug-in keeps the window uncounted: it hears that the window goes before it goes.
  detachConversationWindow();
  if (m_hubSearchInserted) {
    for (const char* name : kHostCommandNames) plexa::CommandManager::instance().removeCommandByName(name);
    m_hubSearchInserted = false;
  }
  m_hubEvents.Reset();
  m_host.runtime().searchArea().setPluginSearchArea(nullptr);
  m_host.runtime().searchAreaEvents().setPluginEvents(nullptr);
  m_host.runtime().loadedPlugins().remove(m_plugin.Get());
  m_searchArea.Reset();
  m_searchAreaEvents.Reset();
  if (m_plugin) {
    m_plugin.Reset();
    m_steps.push_back("Release");
    runLoop();
  }
}

void PluginSession::unload() {
  if (!m_loader.loaded()) return;
  // The plug-in object lives in the module: let it go first, as a host must.
  release();
  // The framework lets go of the callbacks the module handed it, whose code goes with it.
  m_host.framework()->forgetClientCallbacks();
  // Nothing of the module may run once it is unmapped: its pool tasks finish (or, in manual
  // mode, are dropped unrun) and its posted closures run now.
  if (peltocoreutils::ThreadUtils::isManualMode()) {
    peltocoreutils::ThreadUtils::setManualMode(false);
    peltocoreutils::ThreadUtils::setManualMode(true);
  } else {
    peltocoreutils::ThreadUtils::waitUntilIdle();
  }
  runLoop();
  // A module that still has live objects stays mapped (as on Windows, where the host asks
  // DllCanUnloadNow first).
  if (m_loader.canUnloadNow() != S_OK) {
    m_steps.push_back("unload refused");
    return;
  }
  m_loader.unload();
  m_steps.push_back("unload");
}

bool PluginSession::runCommand(const std::string& name) {
  bool ran = plexa::CommandManager::instance().runCommandByName(name, nullptr);
  m_steps.push_back("run " + name + (ran ? "" : " (no such command)"));
  runLoop();
  return ran;
}

}  // namespace hostsim
