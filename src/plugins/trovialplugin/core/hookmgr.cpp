#include "core/hookmgr.h"

#include "core/comboundary.h"
#include "win32/module.h"

HINSTANCE getModuleBaseAddress() { return moduleFromAddress(reinterpret_cast<const void*>(&getModuleBaseAddress)); }

CCallWndProc::CCallWndProc(DWORD threadId, IHookProcedure* procedure) : m_procedure(procedure) { Install(threadId); }

CCallWndProc::~CCallWndProc() { Uninstall(); }

LRESULT CCallWndProc::HookProc(int code, WPARAM wParam, LPARAM lParam) {
  // The procedure may remove or replace this hook, which deletes this object: the handle is taken
  // first, and the call is passed on with it, so older hooks of the thread still see the message.
  const HHOOK hook = m_hHook;
  if (code == HC_ACTION && m_procedure && lParam) {
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    MSG msg{cwp->hwnd, cwp->message, cwp->wParam, cwp->lParam, 0, {0, 0}};
    // The hook is called from the window procedure chain: nothing thrown may leave it, and the
    // chain goes on.
    LRESULT unused = 0;
    guardedWindowCall(nullptr, L"CCallWndProc::HookProc", unused, [&]() -> BOOL {
      m_procedure->OnHookMessage(msg);
      return TRUE;
    });
  }
  return CallNext(hook, code, wParam, lParam);
}

CHookMgr::CHookMgr() { InitializeCriticalSection(&m_lock); }

CHookMgr::~CHookMgr() {
  EnterCriticalSection(&m_lock);
  for (auto& [type, hook] : m_hooks)
    if (hook) DeleteHook(type, hook);
  m_hooks.clear();
  LeaveCriticalSection(&m_lock);
  DeleteCriticalSection(&m_lock);
}

void CHookMgr::InstallHook(IHookProcedure* procedure, DWORD threadId) {
  auto* hook = new CCallWndProc(threadId, procedure);
  if (!hook->IsInstalled()) {
    delete hook;
    return;
  }
  EnterCriticalSection(&m_lock);
  auto it = m_hooks.find(WH_CALLWNDPROC);
  if (it != m_hooks.end()) {
    DeleteHook(WH_CALLWNDPROC, it->second);
    m_hooks.erase(it);
  }
  m_hooks[WH_CALLWNDPROC] = hook;
  LeaveCriticalSection(&m_lock);
}

void CHookMgr::UninstallHook() {
  EnterCriticalSection(&m_lock);
  auto it = m_hooks.find(WH_CALLWNDPROC);
  if (it != m_hooks.end()) {
    DeleteHook(WH_CALLWNDPROC, it->second);
    m_hooks.erase(it);
  }
  LeaveCriticalSection(&m_lock);
}

void CHookMgr::DeleteHook(int hookType, IHook* hook) {
  if (hookType == WH_CALLWNDPROC) delete static_cast<CCallWndProc*>(hook);
}
