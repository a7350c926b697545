/*
 * Keeps a table of installed hooks and runs the window procedure hooks for a message.
 * callWindowProcHooks takes a snapshot of the matching hooks and calls only the newest one not
 * removed; older ones run when that callback calls CallNextHookEx. The table is shared behind a
 * mutex, while the stack of running dispatches belongs to each thread. Callbacks run without the
 * table's lock, so they may install or remove hooks.
 */
#include "win32/hooks.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct Hook {
  HHOOK handle;
  int kind;
  DWORD threadId;  // 0: every thread
  win32::HookCallback callback;
  // Set on unhooking, so that snapshots still holding this hook skip it.
  bool removed = false;
};

struct HookTable {
  std::mutex mutex;
  std::vector<std::shared_ptr<Hook>> hooks;  // oldest first
  std::uintptr_t nextHandle = 0x20010;
  int failures = 0;
};

HookTable& table() {
  static HookTable t;
  return t;
}

// The chain a dispatch runs on, newest first, fixed when the dispatch starts; CallNextHookEx walks
// it, so a hook that unhooks itself (or another) still passes the call on to the older ones.
struct Dispatch {
  std::vector<std::shared_ptr<Hook>> chain;
};
// A hook may send a message that starts another dispatch on this thread. The innermost is last,
// and each entry points at a local of a callWindowProcHooks call still running.
thread_local std::vector<Dispatch*> t_dispatches;

bool applies(const Hook& h, int kind, DWORD thread) {
  return h.kind == kind && (h.threadId == 0 || h.threadId == thread);
}

std::vector<std::shared_ptr<Hook>> chainFor(int kind, DWORD thread) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  // Copies shared pointers, so a hook erased from the table during a dispatch stays alive until
  // the chain is gone.
  std::vector<std::shared_ptr<Hook>> chain;
  for (auto it = t.hooks.rbegin(); it != t.hooks.rend(); ++it)
    if (applies(**it, kind, thread)) chain.push_back(*it);
  return chain;
}

}  // namespace

namespace win32 {

HHOOK setWindowsHook(int idHook, HookCallback callback, HINSTANCE, DWORD threadId) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  if (!callback) return nullptr;
  // Tested after the callback, so a call with no callback uses up no pending failure.
  if (t.failures > 0) {
    --t.failures;
    return nullptr;
  }
  auto hook =
      std::make_shared<Hook>(Hook{reinterpret_cast<HHOOK>(t.nextHandle), idHook, threadId, std::move(callback)});
  // Handles run 0x20010, 0x20012 and so on; unhooking does not give one back, so an old handle
  // cannot name a newer hook.
  t.nextHandle += 2;
  t.hooks.push_back(hook);
  return hook->handle;
}

void failNextHookInstalls(int count) {
  std::lock_guard lock(table().mutex);
  table().failures = count;
}

std::size_t installedHookCount(int idHook) {
  std::lock_guard lock(table().mutex);
  std::size_t n = 0;
  for (const auto& h : table().hooks) n += h->kind == idHook;
  return n;
}

void callWindowProcHooks(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DWORD thread = GetWindowThreadProcessId(hWnd, nullptr);
  Dispatch dispatch{chainFor(WH_CALLWNDPROC, thread)};
  if (dispatch.chain.empty()) return;
  CWPSTRUCT cwp{lParam, wParam, msg, hWnd};
  WPARAM sentByThisThread = thread == GetCurrentThreadId() ? 1 : 0;
  t_dispatches.push_back(&dispatch);
  for (const auto& hook : dispatch.chain) {
    if (hook->removed) continue;
    hook->callback(HC_ACTION, sentByThisThread, reinterpret_cast<LPARAM>(&cwp));
    break;
  }
  t_dispatches.pop_back();
}

}  // namespace win32

HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId) {
  // Must be caught here: the lambda below would wrap a null procedure in a callback that is not
  // empty.
  if (!proc) return nullptr;
  return win32::setWindowsHook(
      idHook, [proc](int code, WPARAM w, LPARAM l) { return proc(code, w, l); }, module, threadId);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto& t = table();
  std::shared_ptr<Hook> removed;  // released outside the lock: its callback's captures may unhook
  {
    std::lock_guard lock(t.mutex);
    for (auto it = t.hooks.begin(); it != t.hooks.end(); ++it) {
      if ((*it)->handle == hook) {
        removed = *it;
        removed->removed = true;
        t.hooks.erase(it);
        break;
      }
    }
  }
  return removed ? TRUE : FALSE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  // Inside a dispatch, walk the chain it started with; called on its own, walk the live chain of
  // this thread.
  std::vector<std::shared_ptr<Hook>> live;
  const std::vector<std::shared_ptr<Hook>>* chain = t_dispatches.empty() ? nullptr : &t_dispatches.back()->chain;
  if (!chain) {
    int kind = -1;
    {
      std::lock_guard lock(table().mutex);
      for (const auto& h : table().hooks)
        if (h->handle == hook) kind = h->kind;
    }
    if (kind < 0) return 0;
    live = chainFor(kind, GetCurrentThreadId());
    chain = &live;
  }
  auto it = std::find_if(chain->begin(), chain->end(), [hook](const auto& h) { return h->handle == hook; });
  if (it == chain->end()) return 0;
  // Starts just after the caller's own entry. With hooks C, B, A from newest to oldest, a call
  // from B goes to A, even if B has just unhooked itself.
  for (++it; it != chain->end(); ++it)
    if (!(*it)->removed) return (*it)->callback(code, wParam, lParam);
  return 0;
}
