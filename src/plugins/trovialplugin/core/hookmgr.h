// Window hooks: lets an object see every message sent to the windows of one thread through a
// call-window-procedure hook (kind 4). CHookMgr keeps at most one installed hook per kind under
// a critical section; CCallWndProc is the hook object; CHookT turns the system's hook callback
// into a virtual call on the right object.
#pragma once

#include <map>

#include "win32/hooks.h"
#include "win32/sync.h"

// Receives each hooked message as a MSG record (time and point are always 0).
class IHookProcedure {
 public:
  virtual void OnHookMessage(const MSG& msg) = 0;

 protected:
  ~IHookProcedure() = default;
};

class IHook {
 public:
  virtual void Install(DWORD threadId) = 0;
  virtual void Uninstall() = 0;
  virtual bool IsInstalled() const = 0;
  virtual ~IHook() = default;
  virtual LRESULT HookProc(int code, WPARAM wParam, LPARAM lParam) = 0;
};

// The load address of this module; it only identifies the module to the hook call.
HINSTANCE getModuleBaseAddress();

template <class T, int HookType>
class CHookT : public IHook {
 public:
  void Install(DWORD threadId) override {
    if (m_hHook) return;
    // The system calls back into this object; the callback is bound to it directly (there is no
    // machine-code thunk on this platform). Safe: the hook is removed before the object ends, and
    // HookProc touches nothing of the object once its procedure has run (the procedure may end it).
    m_hHook = win32::setWindowsHook(
        HookType, [this](int code, WPARAM wParam, LPARAM lParam) { return HookProc(code, wParam, lParam); },
        getModuleBaseAddress(), threadId);
  }
  void Uninstall() override {
    if (!m_hHook) return;
    UnhookWindowsHookEx(m_hHook);
    m_hHook = nullptr;
  }
  bool IsInstalled() const override { return m_hHook != nullptr; }

 protected:
  // Passes the call on from the hook `hook` (0 when it was not installed: nothing to pass on to).
  static LRESULT CallNext(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    return hook ? CallNextHookEx(hook, code, wParam, lParam) : 0;
  }
  HHOOK m_hHook = nullptr;
};

class CCallWndProc : public CHookT<CCallWndProc, WH_CALLWNDPROC> {
 public:
  CCallWndProc(DWORD threadId, IHookProcedure* procedure);
  ~CCallWndProc() override;
  LRESULT HookProc(int code, WPARAM wParam, LPARAM lParam) override;

 private:
  IHookProcedure* m_procedure;  // not owned
};

class CHookMgr {
 public:
  CHookMgr();
  virtual ~CHookMgr();
  CHookMgr(const CHookMgr&) = delete;
  CHookMgr& operator=(const CHookMgr&) = delete;

  // Installs a new call-window-procedure hook for the thread; replaces the registered one only
  // when the new one is installed.
  void InstallHook(IHookProcedure* procedure, DWORD threadId);
  void UninstallHook();

 private:
  void DeleteHook(int hookType, IHook* hook);

  std::map<int, IHook*> m_hooks;
  CRITICAL_SECTION m_lock;
};
