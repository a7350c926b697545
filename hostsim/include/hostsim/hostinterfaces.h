// The host's own toolbar, shell-menu and search-area interfaces, which plug-ins call (same
// identifiers and operation order as the plug-ins' implementations). Each records every call as
// one line ("onToolbarLoaded 3 ContactListToolbar") so that tests and the demo see what a plug-in
// asked of the host.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/resultfilter.h"
#include "host/searcharea.h"
#include "host/shellmenu.h"
#include "host/toolbar.h"
#include "hostsim/comobject.h"
#include "hostsim/loadedplugins.h"
#include "plexa/popupmenuhost.h"
#include "win32/interfacetable.h"

namespace hostsim {

class CallRecorder {
 public:
  const std::vector<std::wstring>& calls() const { return m_calls; }
  void clearCalls() { m_calls.clear(); }
  ULONG refCount() const { return m_refs.count(); }

 protected:
  void record(std::wstring line) { m_calls.push_back(std::move(line)); }
  static std::wstring text(BSTR s) { return s ? std::wstring(s, SysStringLen(s)) : std::wstring(); }
  HostRefCount m_refs;

 private:
  std::vector<std::wstring> m_calls;
};

// The host's toolbars: those the host draws (plug-ins add buttons to them) and those plug-ins
// draw (announced by onToolbarLoaded). An edit of a plug-in's toolbar, by a plug-in or by the
// host, is kept here too and passed on to the plug-ins on a later turn.
class HostToolbar : public IQuilloToolbar, public CallRecorder {
 public:
  explicit HostToolbar(const LoadedPlugins& plugins) : m_plugins(plugins) {}
  HRESULT QueryInterface(REFIID riid, void** out) override {
    return win32::InterfaceTable<IQuilloToolbar>::answer(*this, riid, out);
  }
  ULONG AddRef() override { return m_refs.add(); }
  ULONG Release() override { return m_refs.release(); }
  HRESULT addToolbarButton(ULONG toolbarId, BSTR toolbarName, ULONG buttonId, LONG, BSTR buttonName, ToolbarButtonInfo,
                           std::shared_ptr<QuilloSelectionContextStruct>, LONG, LONG) override;
  HRESULT updateToolbarButton(ULONG toolbarId, ULONG buttonId, BSTR, UINT, HINSTANCE, BYTE, BYTE enabled, BSTR, LONG,
                              std::shared_ptr<QuilloSelectionContextStruct>) override;
  HRESULT setToolbarButtonTooltip(ULONG toolbarId, ULONG buttonId, BSTR tooltip, LONG) override;
  HRESULT setToolbarButtonImage(ULONG toolbarId, ULONG buttonId, UINT, UINT, HINSTANCE, LONG) override;
  HRESULT setToolbarButtonEnabled(ULONG toolbarId, ULONG buttonId, LONG, BOOL enabled) override;
  HRESULT removeToolbarButton(ULONG toolbarId, ULONG buttonId) override;
  HRESULT reservedToolbarOperation1(LONG, LONG, LONG) override { return S_OK; }
  HRESULT reservedToolbarOperation2(LONG, LONG, LONG) override { return S_OK; }
  HRESULT reservedToolbarOperation3(LONG, LONG, LONG, LONG, LONG) override { return S_OK; }
  HRESULT reservedToolbarOperation4(LONG, LONG) override { return S_OK; }

  // The buttons a toolbar holds now, in the order added.
  struct Button {
    ULONG id = 0;
    std::wstring name;
    std::wstring tooltip;
    UINT pictureId = 0;
    bool enabled = true;
    LONG trailing = 0;
    // Kept for the id kAnyToolbar, which names the toolbar by it.
    std::wstring toolbarName;
  };
  // A plug-in's id for "the toolbar of the name given".
  static constexpr ULONG kAnyToolbar = static_cast<ULONG>(-1);
  const std::map<ULONG, std::vector<Button>>& buttons() const { return m_buttons; }

  // A plug-in's own toolbar, by the id and name it was announced with.
  void notePluginToolbar(ULONG toolbarId, const std::wstring& name) { m_pluginToolbars[toolbarId] = name; }
  const std::map<ULONG, std::wstring>& pluginToolbars() const { return m_pluginToolbars; }
  bool isPluginToolbar(ULONG toolbarId) const { return m_pluginToolbars.count(toolbarId) != 0; }

 private:
  // For a plug-in's toolbar: `edit` on every plug-in's toolbar interface, on a later turn.
  void passOn(ULONG toolbarId, std::function<void(IQuilloToolbar&)> edit);

  const LoadedPlugins& m_plugins;
  std::map<ULONG, std::vector<Button>> m_buttons;
  std::map<ULONG, std::wstring> m_pluginToolbars;
};

// What plug-ins tell the host of their toolbars. A plug-in toolbar's load is passed on to the
// plug-ins on a later turn (so that they may add their buttons to it), and a context holding
// exactly one contact is answered, on a later turn, with the host's "CallButton" and
// "ChatButton" for that toolbar: added the first time, updated after.
class HostToolbarEvents : public IQuilloToolbarEvents, public CallRecorder {
 public:
  HostToolbarEvents(const LoadedPlugins& plugins, HostToolbar& toolbar, std::function<ULONG()> allocateId)
      : m_plugins(plugins), m_toolbar(toolbar), m_allocateId(std::move(allocateId)) {}
  HRESULT QueryInterface(REFIID riid, void** out) override {
    return win32::InterfaceTable<IQuilloToolbarEvents>::answer(*this, riid, out);
  }
  ULONG AddRef() override { return m_refs.add(); }
  ULONG Release() override { return m_refs.release(); }
  HRESULT onToolbarLoaded(ULONG toolbarId, std::shared_ptr<QuilloSelectionContextStruct>, LONG type, BSTR name,
                          LONG) override;
  HRESULT reservedToolbarEvent1(LONG) override { return S_OK; }
  HRESULT onToolbarContextChanged(ULONG toolbarId, BSTR name, std::shared_ptr<QuilloSelectionContextStruct>,
                                  std::shared_ptr<QuilloSelectionContextStruct>, LONG) override;
  HRESULT onToolbarButtonClicked(ULONG buttonId, ULONG toolbarId, std::shared_ptr<QuilloSelectionContextStruct>, LONG,
                                 LONG, LONG, LONG, LPCWSTR, HWND) override;
  HRESULT reservedToolbarEvent2(LONG, LONG, LONG) override { return S_OK; }
  HRESULT reservedToolbarEvent3(LONG, LONG, LONG, LONG, LONG) override { return S_OK; }
  HRESULT reservedToolbarEvent4(LONG, LONG, LONG, LONG, LONG, LONG) override { return S_OK; }
  HRESULT reservedToolbarEvent5(LONG, LONG, LONG) override { return S_OK; }

  // The host's own buttons on plug-in toolbars: toolbar id -> button name -> button id.
  const std::map<ULONG, std::map<std::wstring, ULONG>>& answeredButtons() const { return m_answered; }
  // While set, the host leaves each clicked action to the plug-in: it marks the click's context
  // "ActionNotHandled".
  void setAnswerNotHandled(bool on) { m_answerNotHandled = on; }

 private:
  bool m_answerNotHandled = false;
  void answerContext(ULONG toolbarId, std::shared_ptr<QuilloSelectionContextStruct> context);
  // " BUTTON TOOLBAR" by what the toolbar holds; "?" for what it does not know.
  std::wstring buttonAndToolbarNames(ULONG buttonId, ULONG toolbarId) const;

  const LoadedPlugins& m_plugins;
  HostToolbar& m_toolbar;
  std::function<ULONG()> m_allocateId;
  std::map<ULONG, std::map<std::wstring, ULONG>> m_answered;
};

class HostShellMenuEvents;

// The host's menus. Item edits of a plug-in's popup menu go on to the plug-ins at once (its
// owner puts them in the menu it is about to show).
class HostShellMenu : public IQuilloShellMenu, public CallRecorder {
 public:
  HostShellMenu(const LoadedPlugins& plugins, const HostShellMenuEvents& events)
      : m_plugins(plugins), m_events(events) {}
  HRESULT QueryInterface(REFIID riid, void** out) override {
    return win32::InterfaceTable<IQuilloShellMenu>::answer(*this, riid, out);
  }
  ULONG AddRef() override { return m_refs.add(); }
  ULONG Release() override { return m_refs.release(); }
  HRESULT addUpdateMenuItem(LONG menuId, BSTR menuName, LONG itemId, BSTR commandName, BSTR label, BOOL checked,
                            BOOL enabled, LONG, BSTR, LONG) override;
  HRESULT addUpdateMenuItems(LONG menuId, BSTR menuName, BSTR commandName, BSTR label, BOOL, BOOL,
                             std::shared_ptr<MenuItemsStruct>, LONG, BSTR, LONG) override;
  HRESULT refreshMenuItem(LONG menuId, LONG itemId, BSTR label, BOOL checked, BOOL enabled) override;
  HRESULT reservedMenuOperation(LONG, LONG, LONG) override { return S_OK; }
  HRESULT refreshMenuItemState(LONG menuId, LONG itemId, BOOL checked, BOOL enabled) override;
  HRESULT removeMenuItem(LONG menuId, LONG itemId) override;

  // The host's menus as the plug-ins fill them, by menu id (made on first use).
  plexa::MenuHost& menu(LONG menuId, const std::wstring& name = {});
  bool hasMenu(LONG menuId) const { return m_menus.count(menuId) != 0; }
  // A menu about to open starts from nothing: the plug-ins add their items again.
  void resetMenu(LONG menuId) { m_menus.erase(menuId); }

 private:
  // For a plug-in's popup menu: `edit` on every plug-in's shell-menu interface.
  void passOn(LONG menuId, const std::function<void(IQuilloShellMenu&)>& edit) const;

  const LoadedPlugins& m_plugins;
  const HostShellMenuEvents& m_events;
  std::map<LONG, plexa::MenuHost> m_menus;
};

// What plug-ins tell the host of their popup menus. The host relays a plug-in's popup like one of
// its own menus: the update goes to every plug-in (each adds its items), and the close and the
// choice go back to them.
class HostShellMenuEvents : public IQuilloShellMenuEvents, public CallRecorder {
 public:
  explicit HostShellMenuEvents(const LoadedPlugins& plugins) : m_plugins(plugins) {}
  HRESULT QueryInterface(REFIID riid, void** out) override {
    return win32::InterfaceTable<IQuilloShellMenuEvents>::answer(*this, riid, out);
  }
  ULONG AddRef() override { return m_refs.add(); }
  ULONG Release() override { return m_refs.release(); }
  HRESULT onShellMenuCreated(LONG menuId, BSTR name, std::shared_ptr<QuilloSelectionContextStruct>) override;
  HRESULT onShellMenuUpdate(LONG menuId, BSTR name, std::shared_ptr<QuilloSelectionContextStruct>) override;
  HRESULT onShellMenuClosed(LONG menuId) override;
  HRESULT onShellMenuDestroyed(LONG menuId) override;
  HRESULT onShellMenuCommandExecuted(LONG itemId, LONG menuId, std::shared_ptr<QuilloSelectionContextStruct>,
                                     LPCWSTR) override;
  // The plug-ins' popup menus announced and not yet destroyed: menu id -> name.
  const std::map<LONG, std::wstring>& announcedMenus() const { return m_announced; }
  bool isPluginMenu(LONG menuId) const { return m_announced.count(menuId) != 0; }
  // Told of a plug-in's popup menu once the plug-ins have filled it, before it shows; null for
  // none.
  void setFilledObserver(std::function<void(LONG menuId)> observer) { m_filled = std::move(observer); }
  // The host's menus, whose copy of a plug-in's popup starts from nothing each time it opens;
  // borrowed (both belong to the same runtime), null for none.
  void setMenus(HostShellMenu* menus) { m_menus = menus; }

 private:
  void relay(LONG menuId, const std::function<void(IQuilloShellMenuEvents&)>& event) const;

  const LoadedPlugins& m_plugins;
  HostShellMenu* m_menus = nullptr;
  std::map<LONG, std::wstring> m_announced;
  std::function<void(LONG)> m_filled;
};

// The host's filter of one search area's results: refuses the listed addresses.
class HostResultFilter : public ResultFilter {
 public:
  explicit HostResultFilter(std::vector<std::wstring> refused) : m_refused(std::move(refused)) {}
  bool isResultAllowed(std::shared_ptr<QuilloSelectionContextStruct> selection) override;

 private:
  std::vector<std::wstring> m_refused;
};

// The host's own search-area events: records each event the boxes raise and, within the call,
// passes it on to the plug-in's events (as the host does for every area), while one is set.
class HostSearchAreaEvents : public IQuilloSearchAreaEvents, public CallRecorder {
 public:
  // Not counted: the session sets it after creating the plug-in and clears it before release.
  void setPluginEvents(IQuilloSearchAreaEvents* plugin) { m_plugin = plugin; }
  HRESULT QueryInterface(REFIID riid, void** out) override {
    return win32::InterfaceTable<IQuilloSearchAreaEvents>::answer(*this, riid, out);
  }
  ULONG AddRef() override { return m_refs.add(); }
  ULONG Release() override { return m_refs.release(); }
  HRESULT onSearchSelectionChanged(ULONG areaId, std::shared_ptr<QuilloSelectionContextStruct>) override;
  HRESULT onSearchItemActivated(ULONG areaId, std::shared_ptr<QuilloSelectionContextStruct>) override;
  HRESULT onSearchBoxFocusChanged(ULONG areaId, BOOL focused) override;
  HRESULT onSearchOverlayVisibilityChanged(ULONG areaId, BOOL visible) override;
  HRESULT onSearchBoxEscape(ULONG areaId) override;
  HRESULT onSearchBoxStateChanged(ULONG areaId, BOOL flag) override;
  HRESULT onSearchItemsInserted(ULONG areaId, std::shared_ptr<QuilloSelectionContextStruct>) override;
  HRESULT onPreActionEnter(ULONG areaId, std::shared_ptr<QuilloSelectionContextStruct>) override;
  HRESULT onSearchBoxInserted(ULONG areaId, BSTR areaName, BSTR scopeText) override;
  HRESULT onSearchBoxRemoved(ULONG areaId) override;
  HRESULT onSearchCustomButtonClicked(ULONG areaId, LONG buttonId, SharedSecureText) override;
  HRESULT onSearchTextChanged(ULONG areaId, SharedSecureText) override;
  HRESULT onSearchCallButtonClicked(ULONG areaId, SharedSecureText) override;
  HRESULT reservedSearchEvent1(ULONG, LONG) override { return S_OK; }
  HRESULT reservedSearchEvent2() override { return S_OK; }
  HRESULT reservedSearchEvent3() override { return S_OK; }
  HRESULT onSearchBoxKeyDown(ULONG areaId, UINT key, LPARAM) override;

  // A selection as the records show it: "N entries" and its properties as KEY=VALUE, an entry's
  // secure attributes as KEY=<secure>.
  static std::wstring describe(const std::shared_ptr<QuilloSelectionContextStruct>& selection);

 private:
  IQuilloSearchAreaEvents* m_plugin = nullptr;
};

// The host's search-area side: records every call and passes InsertSearchBox and
// RemoveSearchBox on to the plug-in's own search-area object (the module makes the boxes), while
// one is set. The boxes' contents (populate, focus, prompt) stay with the host.
class HostSearchArea : public IQuilloSearchArea, public CallRecorder {
 public:
  HRESULT QueryInterface(REFIID riid, void** out) override {
    return win32::InterfaceTable<IQuilloSearchArea>::answer(*this, riid, out);
  }
  ULONG AddRef() override { return m_refs.add(); }
  ULONG Release() override { return m_refs.release(); }
  // Not counted: the session sets it after creating the plug-in and clears it before release.
  void setPluginSearchArea(IQuilloSearchArea* plugin) { m_plugin = plugin; }
  // The selection last put into each area's box (populateSearchBox), or none.
  std::shared_ptr<QuilloSelectionContextStruct> populated(ULONG areaId) const;
  bool hasBox(ULONG areaId) const;
  // The windows the host made its search areas in (the hub's and those scenarios open).
  struct AreaWindow {
    ULONG id = 0;
    std::wstring name;
    HWND parent = nullptr;
  };
  const std::vector<AreaWindow>& areaWindows() const { return m_areaWindows; }
  void forgetAreaWindow(ULONG areaId);

  HRESULT InsertSearchBox(ULONG areaId, HWND parent, BSTR areaName, BSTR promptText, LONG areaType, BOOL focus,
                          std::shared_ptr<ResultFilter> filter, BSTR scopeText, HWND owner,
                          BOOL alternateSearch) override;
  HRESULT RemoveSearchBox(ULONG areaId) override;
  HRESULT hideSearchOverlay(ULONG areaId) override;
  HRESULT populateSearchBox(ULONG areaId, std::shared_ptr<QuilloSelectionContextStruct> selection) override;
  HRESULT SetSearchBoxFocus(ULONG areaId, BOOL focus) override;
  HRESULT SetSearchBoxPromptText(ULONG areaId, BSTR promptText, std::string hint) override;
  HRESULT redrawSearchBox(ULONG, LONG, LONG, LONG, LONG) override { return S_OK; }
  HRESULT setSearchBoxTypingEnabled(ULONG, BOOL) override { return S_OK; }
  HRESULT addSearchOverlayButton(ULONG, LONG, LONG, LONG, LONG, LONG) override { return S_OK; }
  HRESULT removeSearchOverlayButton(ULONG, LONG) override { return S_OK; }
  HRESULT enableSearchBoxCallButton() override { return S_OK; }
  HRESULT disableSearchBoxCallButton() override { return S_OK; }
  HRESULT enableSearchCalls() override { return S_OK; }
  HRESULT disableSearchCalls() override { return S_OK; }
  HRESULT activateSearchBoxSelection(ULONG, std::shared_ptr<QuilloSelectionContextStruct>) override { return S_OK; }

 private:
  IQuilloSearchArea* m_plugin = nullptr;
  std::map<ULONG, std::shared_ptr<QuilloSelectionContextStruct>> m_populated;
  std::vector<ULONG> m_boxes;
  std::vector<AreaWindow> m_areaWindows;
};

}  // namespace hostsim
