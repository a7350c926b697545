#include "win32/hooks.h"

#include <memory>
#include <mutex>
#include <vector>

namespace {

struct Hook {
  HHOOK handle;
  int kind;
  DWORD threadId;  // 0: every thread
  win32::HookCallback callback;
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

thread_local DWORD t_dispatchThread = 0;

bool applies(const Hook& h, int kind, DWORD thread) { return h.kind == kind && (h.threadId == 0 || h.threadId == thread); }

// The newest hook of `kind` for `thread` older than position `before` (exclusive).
std::shared_ptr<Hook> findBelow(int kind, DWORD thread, std::ptrdiff_t before) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  for (std::ptrdiff_t i = std::min<std::ptrdiff_t>(before, static_cast<std::ptrdiff_t>(t.hooks.size())) - 1; i >= 0; --i)
    if (applies(*t.hooks[static_cast<std::size_t>(i)], kind, thread)) return t.hooks[static_cast<std::size_t>(i)];
  return nullptr;
}

std::ptrdiff_t positionOf(HHOOK handle) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  for (std::size_t i = 0; i < t.hooks.size(); ++i)
    if (t.hooks[i]->handle == handle) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

}  // namespace

namespace win32 {

HHOOK setWindowsHook(int idHook, HookCallback callback, HINSTANCE, DWORD threadId) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  if (!callback) return nullptr;
  if (t.failures > 0) {
    --t.failures;
    return nullptr;
  }
  auto hook = std::make_shared<Hook>(Hook{reinterpret_cast<HHOOK>(t.nextHandle), idHook, threadId, std::move(callback)});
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
  auto first = findBelow(WH_CALLWNDPROC, thread, PTRDIFF_MAX);
  if (!first) return;
  CWPSTRUCT cwp{lParam, wParam, msg, hWnd};
  DWORD saved = t_dispatchThread;
  t_dispatchThread = thread;
  WPARAM sentByThisThread = thread == GetCurrentThreadId() ? 1 : 0;
  first->callback(HC_ACTION, sentByThisThread, reinterpret_cast<LPARAM>(&cwp));
  t_dispatchThread = saved;
}

}  // namespace win32

HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId) {
  if (!proc) return nullptr;
  return win32::setWindowsHook(idHook, [proc](int code, WPARAM w, LPARAM l) { return proc(code, w, l); }, module, threadId);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto& t = table();
  std::shared_ptr<Hook> removed;  // released outside the lock: its callback's captures may unhook
  {
    std::lock_guard lock(t.mutex);
    for (auto it = t.hooks.begin(); it != t.hooks.end(); ++it) {
      if ((*it)->handle == hook) {
        removed = *it;
        t.hooks.erase(it);
        break;
      }
    }
  }
  return removed ? TRUE : FALSE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  std::ptrdiff_t pos = positionOf(hook);
  if (pos < 0) return 0;
  int kind;
  {
    std::lock_guard lock(table().mutex);
    kind = table().hooks[static_cast<std::size_t>(pos)]->kind;
  }
  DWORD thread = t_dispatchThread ? t_dispatchThread : GetCurrentThreadId();
  auto next = findBelow(kind, thread, pos);
  return next ? next->callback(code, wParam, lParam) : 0;
}
