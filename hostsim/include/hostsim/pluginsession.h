// Drives a plug-in module through its life as the host does: load the module, create the
// plug-in object through the class factory, initialise it with the runtime and the registry,
// sign in, load the hub (in team-messaging mode with the host's conversation window attached)
// and register the tab areas of the plug-in's tabs (with the details area), show and hide tabs,
// run host commands by name, sign out, destroy, release (detaching the conversation window) and
// unload. Every step answers the plug-in's HRESULT (E_UNEXPECTED when the step cannot be taken
// yet) and is written to the step log. UI thread only; the UI loop runs after every step.
#pragma once

#include <string>
#include <vector>

#include "host/hubevents.h"
#include "host/quilloplugin.h"
#include "host/searcharea.h"
#include "hostsim/moduleloader.h"
#include "hostsim/simhost.h"
#include "win32/comptr.h"

namespace hostsim {

class PluginSession {
 public:
  explicit PluginSession(SimHost& host) : m_host(host) {}
  ~PluginSession();
  PluginSession(const PluginSession&) = delete;
  PluginSession& operator=(const PluginSession&) = delete;

  bool load(const std::string& path = ModuleLoader::defaultModulePath());
  HRESULT create();
  HRESULT init();
  // Signs the framework in, then tells the plug-in.
  HRESULT signIn();
  HRESULT loadHub();
  // onTabAreaRegistered for every tab the plug-in added, with a tab area and, for the contact
  // list, the details area.
  HRESULT registerTabAreas();
  HRESULT showTab(const std::wstring& tabType);
  HRESULT hideTab(const std::wstring& tabType);
  // Tells the plug-in, then signs the framework out.
  HRESULT signOut();
  HRESULT destroy();
  // The host's last reference.
  void release();
  HRESULT canUnloadNow() const { return m_loader.loaded() ? m_loader.canUnloadNow() : S_OK; }
  void unload();

  // Runs a host command by name (plexa's command manager); whether it ran.
  bool runCommand(const std::string& name);

  IQuilloPlugin* plugin() const { return m_plugin.Get(); }
  IQuilloHubEvents* hubEvents() const { return m_hubEvents.Get(); }
  // The plug-in's search-area events, to which the host passes every area's events.
  IQuilloSearchAreaEvents* searchAreaEvents() const { return m_searchAreaEvents.Get(); }
  IQuilloSearchArea* searchArea() const { return m_searchArea.Get(); }
  const ModuleLoader& loader() const { return m_loader; }
  ULONG hubId() const { return kHubId; }
  // One line per step: "initPlugin -> 0x00000000".
  const std::vector<std::string>& steps() const { return m_steps; }

  static constexpr ULONG kHubId = 1;
  static constexpr ULONG kHubSearchAreaId = 101;
  // The host's own commands (its call-history tab's, its conversation window's), offered from the
  // first hub load.
  static bool isHostCommand(const std::string& name);
  static constexpr const wchar_t* kHubSearchAreaName = L"HubSearchArea";
  // The hub window menu's id, announced to the plug-in at hub load.
  static constexpr LONG kHubMenuId = 1000;

 private:
  HRESULT step(const std::string& name, HRESULT result);

  SimHost& m_host;
  // Declared first: the module stays loaded until every interface below is released.
  ModuleLoader m_loader;
  win32::ComPtr<IQuilloPlugin> m_plugin;
  win32::ComPtr<IQuilloHubEvents> m_hubEvents;
  win32::ComPtr<IQuilloSearchArea> m_searchArea;
  win32::ComPtr<IQuilloSearchAreaEvents> m_searchAreaEvents;
  std::vector<std::string> m_steps;
  // The hub's search area is inserted at the first hub load; the host keeps its filter.
  void insertHubSearchArea();
  bool m_hubSearchInserted = false;
  // The host's conversation window, attached in team-messaging mode until the plug-in is let go.
  void attachConversationWindow();
  void detachConversationWindow();
  bool m_conversationWindowAttached = false;
  std::shared_ptr<ResultFilter> m_hubSearchFilter;
};

}  // namespace hostsim
