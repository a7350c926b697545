// Message maps of the module's windows. CWndMsgMap is the plain map (it ignores the window it is
// attached to); CTuviWindowImpl<T, base> is a module window class T that subclasses a toolkit
// window with its message map and keeps that window as its handle.
#pragma once

#include "core/tuviwindow.h"

class CWndMsgMap : public QX::ITuviMessageMap {
 public:
  BOOL ProcessWindowMessage(HTUVIWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override { return FALSE; }
  void SetTuviWindow(HTUVIWND) override {}
};

template <class T, class TBase = CTuviWindow>
class CTuviWindowImpl : public TBase, public CWndMsgMap, public QX::ITuviWindowFactory {
 public:
  CTuviWindowImpl() = default;
  CTuviWindowImpl(const CTuviWindowImpl&) = delete;
  CTuviWindowImpl& operator=(const CTuviWindowImpl&) = delete;
  ~CTuviWindowImpl() override {
    if (this->m_hWnd) tuviUnsubclassWindow(this->m_hWnd, this);
  }

  // The window base stores the attached window as its handle (null once the window is gone).
  void SetTuviWindow(HTUVIWND wnd) override { this->m_hWnd = wnd; }
  BOOL SubclassWindow(HTUVIWND wnd) { return tuviSubclassWindow(wnd, this); }
  BOOL UnsubclassWindow() {
    if (!this->m_hWnd) return FALSE;
    HTUVIWND wnd = this->m_hWnd;
    BOOL done = tuviUnsubclassWindow(wnd, this);
    this->m_hWnd = nullptr;
    return done;
  }
  // The factory to give tuviCreateByObjectID: the object subclasses the new window before its
  // WM_CREATE, so its own handler sees it.
  QX::ITuviWindowFactory* GetWindowFactory() { return this; }
  void OnTuviWindowCreated(HTUVIWND wnd, int) override { SubclassWindow(wnd); }
};
