// The four small dialogs the dialog factory keeps track of, reduced to what the factory needs of
// them: construction over the context, their window, and ending them. Their windows, layouts
// and handlers come with the contact-list dialogs; until then a dialog is "open" while a window
// is attached to it.
#pragma once

#include <memory>

#include "win32/types.h"
#include "win32/window.h"

class ZTContext;

class ZTDialogBase {
 public:
  explicit ZTDialogBase(std::shared_ptr<ZTContext> context) : m_context(std::move(context)) {}
  virtual ~ZTDialogBase() = default;
  ZTDialogBase(const ZTDialogBase&) = delete;
  ZTDialogBase& operator=(const ZTDialogBase&) = delete;

  // What the modal run sets: the dialog's window and the toolkit's handle of the running dialog.
  void AttachWindow(HWND hWnd, void* dialogHandle) {
    m_hWnd = hWnd;
    m_dialogHandle = dialogHandle;
  }
  HWND GetHWND() const { return m_hWnd; }
  void* GetDialogHandle() const { return m_dialogHandle; }

  // Ends the running dialog with `result`: it is no longer running afterwards.
  virtual void EndDialog(int result) {
    m_endResult = result;
    m_ended = true;
    m_dialogHandle = nullptr;
  }
  bool hasEnded() const { return m_ended; }
  int endResult() const { return m_endResult; }

 protected:
  bool windowLives() const { return m_hWnd && IsWindow(m_hWnd); }

  std::shared_ptr<ZTContext> m_context;
  HWND m_hWnd = nullptr;
  void* m_dialogHandle = nullptr;
  bool m_ended = false;
  int m_endResult = 0;
};

class CreateNewGroupWindow : public ZTDialogBase {
 public:
  using ZTDialogBase::ZTDialogBase;
  // Ends the dialog with -1 while its window still exists.
  void CloseWindow() {
    if (windowLives()) EndDialog(-1);
  }
};

class AddContactWindow : public ZTDialogBase {
 public:
  using ZTDialogBase::ZTDialogBase;
  // The create-group dialog opened from this dialog's "New group" button.
  void SetChildGroupWindow(std::weak_ptr<CreateNewGroupWindow> child) { m_childGroupWindow = std::move(child); }
  // Ends its own create-group dialog first, then itself with -1 while its window exists.
  void CloseWindow() {
    if (auto child = m_childGroupWindow.lock()) child->CloseWindow();
    if (windowLives()) EndDialog(-1);
  }

 private:
  std::weak_ptr<CreateNewGroupWindow> m_childGroupWindow;
};

class RenameGroupWindow : public ZTDialogBase {
 public:
  using ZTDialogBase::ZTDialogBase;
};

class AddDirectoryGroupWindow : public ZTDialogBase {
 public:
  using ZTDialogBase::ZTDialogBase;
};
