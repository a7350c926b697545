// The four small dialogs the dialog factory keeps track of (add contact, create group, rename
// group, add directory group), reduced to what the factory needs of them: construction over the
// context, their window, and ending them. Their layouts and handlers come with the contact-list
// dialogs; until then a dialog is "open" while a window is attached to it.
#pragma once

#include <memory>

#include "core/tuvidialog.h"
#include "core/ztcontext.h"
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

 protected:
  bool windowLives() const { return this->m_hWnd && IsWindow(this->m_hWnd); }
};
