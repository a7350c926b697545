// The four small dialogs the dialog factory keeps track of (add contact, create group, rename
// group, add directory group): construction over the context, their window, ending them, and
// the set-up they share when their window is made (title, icons; the toolkit centres a dialog
// over its owner as it opens). A dialog is "open"
// while a window is attached to it and its toolkit dialog handle is set.
#pragma once

#include <memory>

#include "core/dialogicons.h"
#include "core/tuvidialog.h"
#include "core/tuviwindow.h"
#include "core/ztcontext.h"
#include "plexa/log.h"
#include "win32/dialog.h"
#include "win32/types.h"
#include "win32/window.h"

class ZTContext;

// The state every such dialog has, whatever its class.
class ZTDialogBase {
 public:
  explicit ZTDialogBase(std::shared_ptr<ZTContext> context) : m_context(std::move(context)) {}
  virtual ~ZTDialogBase() = default;
  ZTDialogBase(const ZTDialogBase&) = delete;
  ZTDialogBase& operator=(const ZTDialogBase&) = delete;

  void* GetDialogHandle() const { return m_dialogHandle; }
  IPluginRuntime* GetPluginRuntime() const { return runtimeOf(m_context); }
  const std::shared_ptr<ZTContext>& GetContext() const { return m_context; }
  // Ends the running dialog with `result`: it is no longer running afterwards.
  virtual void EndDialog(int result) {
    m_endResult = result;
    m_ended = true;
    m_dialogHandle = nullptr;
  }
  bool hasEnded() const { return m_ended; }
  int endResult() const { return m_endResult; }

 protected:
  std::shared_ptr<ZTContext> m_context;
  void* m_dialogHandle = nullptr;

 private:
  bool m_ended = false;
  int m_endResult = 0;
};

// A dialog of class T over its markup object (TuviDialogObject<T>).
template <class T>
class ZTDialog : public CTuviDialogImpl<T>, public ZTDialogBase {
 public:
  explicit ZTDialog(std::shared_ptr<ZTContext> context) : ZTDialogBase(std::move(context)) {}

  // What the modal run sets: the dialog's window and the toolkit's handle of the running dialog.
  void AttachWindow(HWND hWnd, void* dialogHandle) {
    this->m_hWnd = hWnd;
    m_dialogHandle = dialogHandle;
  }
  HWND GetHWND() const { return this->m_hWnd; }

  // Ends the modal run too when the dialog's window is the one running.
  void EndDialog(int result) override {
    HWND window = this->m_hWnd;
    ZTDialogBase::EndDialog(result);
    if (window && IsWindow(window)) ::EndDialog(window, result);
  }

 protected:
  bool windowLives() const { return this->m_hWnd && IsWindow(this->m_hWnd); }
  // Open: the window exists and the dialog runs.
  bool isRunning() const { return windowLives() && m_dialogHandle; }

  // What every dialog does first in WM_INITDIALOG: it runs from now on; the given size boxes
  // leave its style; its title goes on both windows; level 5 records `createdText` when given;
  // the host's icons are set.
  void BeginInitDialog(UINT titleId, DWORD removedBoxes, const wchar_t* tag, const wchar_t* createdText) {
    m_dialogHandle = this->m_tuviWnd;
    if (removedBoxes) RemoveSizeBoxes(removedBoxes);
    SetDialogTitle(titleId, true);
    if (createdText) PLEXA_LOG_DETAIL(GetPluginRuntime(), tag, createdText);
    SetMainIcons();
  }
  // Message `titleId` as the title of the system window and, when asked, of the toolkit window.
  void SetDialogTitle(UINT titleId, bool toolkitToo) {
    if (!m_context) return;
    std::wstring title = m_context->loadWString(titleId);
    SetWindowTextW(this->m_hWnd, title.c_str());
    if (toolkitToo) CTuviWindow(this->m_tuviWnd).SetWindowText(title.c_str());
  }
  // The host's "MainIcon" in its large and small form; neither unless both load.
  void SetMainIcons() { setDialogMainIcons(this->m_hWnd, GetPluginRuntime()); }
  void RemoveSizeBoxes(DWORD boxes) {
    SetWindowLongW(this->m_hWnd, GWL_STYLE, GetWindowLongW(this->m_hWnd, GWL_STYLE) & ~static_cast<LONG>(boxes));
  }
};
