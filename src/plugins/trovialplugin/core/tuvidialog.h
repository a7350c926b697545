// Dialogs of class T built from a markup object of the module's markup: the session builds the
// dialog and, through the subclass callback, makes this dialog the window's subclass manager
// before WM_CREATE and WM_INITDIALOG. The dialog keeps its toolkit window and that window's
// system handle, both null until built and again once the window is gone.
#pragma once

#include "core/tuvimsgmap.h"
#include "tuvi/app.h"
#include "win32/window.h"

// The markup object of each dialog class: each dialog class specialises it beside itself.
template <class T>
struct TuviDialogObject;

template <class T>
class CTuviDialogImpl : public CWndMsgMap {
 public:
  CTuviDialogImpl() = default;
  CTuviDialogImpl(const CTuviDialogImpl&) = delete;
  CTuviDialogImpl& operator=(const CTuviDialogImpl&) = delete;
  ~CTuviDialogImpl() override { UnsubclassMgr(); }

  // Modeless, no parent: answers the dialog's system handle (null when nothing was built).
  HWND Create(HINSTANCE module) {
    Build(module, nullptr);
    return m_hWnd;
  }
  // Under the parent: the modal run's result, -1 when nothing was built (no loop runs then).
  INT_PTR DoModal(HWND parent, HINSTANCE module) {
    Build(module, parent);
    if (!m_hWnd) return -1;
    QX::CTuviSession* session = QX::CTuviApp::GetCurrentSession();
    return session ? session->RunModal(m_tuviWnd, parent) : -1;
  }
  void UnsubclassMgr() {
    if (m_hWnd && m_tuviWnd) tuviUnsubclassMgr(m_tuviWnd, &m_guardedMap);
  }

  // The dialog base stores the attached window and its system handle (null for a null window).
  void SetTuviWindow(HTUVIWND wnd) override {
    m_tuviWnd = wnd;
    m_hWnd = wnd ? tuviGetHWND(wnd) : nullptr;
  }
  IPluginRuntime* GetLogRuntime() override { return pluginRuntimeOf(*static_cast<T*>(this)); }

  HTUVIWND m_tuviWnd = nullptr;
  HWND m_hWnd = nullptr;

 protected:
  static constexpr int kObjectId = TuviDialogObject<T>::id;

 private:
  void Build(HINSTANCE module, HWND parent) {
    QX::CTuviSession* session = QX::CTuviApp::GetCurrentSession();
    if (!session) return;
    // The callback runs inside this call, while the dialog object exists.
    session->CreateDialogFromMarkup(
        module, kObjectId, parent,
        [this](HTUVIWND wnd) {
          if (wnd) tuviSubclassMgr(wnd, &m_guardedMap);
        },
        0);
  }

  GuardedMessageMap m_guardedMap{this, L"CTuviDialogImpl::ProcessWindowMessage"};
};

// Runs `dialog` modally under `parent` and ignores its result, or only raises its window when it
// runs already: one dialog object has one window at a time.
template <class Dialog>
void raiseOrRunModal(Dialog& dialog, HWND parent, HINSTANCE module) {
  HWND window = dialog.GetHWND();
  if (window && IsWindow(window)) {
    BringWindowToTop(window);
    return;
  }
  dialog.DoModal(parent, module);
}
