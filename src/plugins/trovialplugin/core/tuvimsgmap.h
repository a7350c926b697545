// Message maps of the module's windows. CWndMsgMap is the plain map (it ignores the window it is
// attached to); CTuviWindowImpl<T, base> is a module window class T that subclasses a toolkit
// window with its message map and keeps that window as its handle.
//
// The toolkit never calls a module map directly: it calls the map's GuardedMessageMap, which runs
// the handler so that no exception leaves it (see comboundary.h).
#pragma once

#include <concepts>

#include "core/comboundary.h"
#include "core/tuviwindow.h"

class CWndMsgMap : public QX::ITuviMessageMap {
 public:
  BOOL ProcessWindowMessage(HTUVIWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override { return FALSE; }
  void SetTuviWindow(HTUVIWND) override {}
  // Where a failed handler is logged; null logs to the debugger output.
  virtual IPluginRuntime* GetLogRuntime() { return nullptr; }
};

// The runtime of a window class that knows one (GetPluginRuntime), else null.
template <class T>
IPluginRuntime* pluginRuntimeOf(T& window) {
  if constexpr (requires {
                  { window.GetPluginRuntime() } -> std::convertible_to<IPluginRuntime*>;
                }) {
    return window.GetPluginRuntime();
  } else {
    return nullptr;
  }
}

// What the toolkit holds in place of a module map: a thrown handler answers 0, handled, and is
// logged.
class GuardedMessageMap final : public QX::ITuviMessageMap {
 public:
  GuardedMessageMap(CWndMsgMap* map, const wchar_t* tag) : m_map(map), m_tag(tag) {}
  GuardedMessageMap(const GuardedMessageMap&) = delete;
  GuardedMessageMap& operator=(const GuardedMessageMap&) = delete;

  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD msgMapId) override {
    return guardedWindowCall(m_map->GetLogRuntime(), m_tag, result,
                             [&] { return m_map->ProcessWindowMessage(wnd, msg, wParam, lParam, result, msgMapId); });
  }
  void SetTuviWindow(HTUVIWND wnd) override { m_map->SetTuviWindow(wnd); }

 private:
  CWndMsgMap* m_map;
  const wchar_t* m_tag;
};

template <class T, class TBase = CTuviWindow>
class CTuviWindowImpl : public TBase, public CWndMsgMap, public QX::ITuviWindowFactory {
 public:
  CTuviWindowImpl() = default;
  CTuviWindowImpl(const CTuviWindowImpl&) = delete;
  CTuviWindowImpl& operator=(const CTuviWindowImpl&) = delete;
  ~CTuviWindowImpl() override {
    if (this->m_hWnd) tuviUnsubclassWindow(this->m_hWnd, &m_guardedMap);
  }

  // The window base stores the attached window as its handle (null once the window is gone).
  void SetTuviWindow(HTUVIWND wnd) override { this->m_hWnd = wnd; }
  IPluginRuntime* GetLogRuntime() override { return pluginRuntimeOf(*static_cast<T*>(this)); }
  BOOL SubclassWindow(HTUVIWND wnd) { return tuviSubclassWindow(wnd, &m_guardedMap); }
  BOOL UnsubclassWindow() {
    if (!this->m_hWnd) return FALSE;
    HTUVIWND wnd = this->m_hWnd;
    BOOL done = tuviUnsubclassWindow(wnd, &m_guardedMap);
    this->m_hWnd = nullptr;
    return done;
  }
  // The factory to give tuviCreateByObjectID: the object subclasses the new window before its
  // WM_CREATE, so its own handler sees it.
  QX::ITuviWindowFactory* GetWindowFactory() { return this; }
  void OnTuviWindowCreated(HTUVIWND wnd, int) override { SubclassWindow(wnd); }

 private:
  GuardedMessageMap m_guardedMap{this, L"CTuviWindowImpl::ProcessWindowMessage"};
};
