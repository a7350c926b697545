/*
 * Keeps the current cursor and a log of system commands, and carries out the default action of
 * such a command. Both live in one process-wide state behind a mutex. Cursor handles are plain
 * numbers checked against a fixed id table, so nothing is loaded or freed.
 */
#include "win32/cursor.h"

#include <mutex>

#include "win32/messages.h"
#include "win32/window.h"

namespace {

struct CursorState {
  std::mutex mutex;
  HCURSOR current = nullptr;
  std::vector<win32::SystemCommand> commands;
};

CursorState& state() {
  static CursorState s;
  return s;
}

constexpr int kStandardIds[] = {32512, 32642, 32643, 32644, 32645};

}  // namespace

// A standard cursor's handle is its id: distinct, stable and never freed.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  if (instance) return nullptr;
  // The name is taken as an integer resource id packed in a pointer and is never dereferenced.
  const auto id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
  for (int known : kStandardIds) {
    if (known == id) return reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(id));
  }
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  std::lock_guard lock(state().mutex);
  HCURSOR old = state().current;
  state().current = cursor;
  return old;
}

HCURSOR GetCursor() {
  std::lock_guard lock(state().mutex);
  return state().current;
}

namespace win32 {

// The reverse of LoadCursorW: answers 0 for null or for a handle outside the table.
int standardCursorId(HCURSOR cursor) {
  const auto id = static_cast<int>(reinterpret_cast<std::uintptr_t>(cursor));
  for (int known : kStandardIds) {
    if (known == id) return id;
  }
  return 0;
}

std::vector<SystemCommand> systemCommands() {
  std::lock_guard lock(state().mutex);
  return state().commands;
}

void clearSystemCommands() {
  std::lock_guard lock(state().mutex);
  state().commands.clear();
}

namespace detail {

LRESULT defaultSystemCommand(HWND hWnd, WPARAM command) {
  {
    // The lock covers the record only. SendMessageW runs window procedures at once, and one that
    // called SetCursor would deadlock on this non-recursive mutex.
    std::lock_guard lock(state().mutex);
    state().commands.push_back({hWnd, command});
  }
  // Windows uses the low four bits internally, so 0xF063 is handled as SC_CLOSE (0xF060); the log
  // keeps the unmasked value.
  switch (command & 0xFFF0) {
    case SC_MINIMIZE:
      ShowWindow(hWnd, SW_MINIMIZE);
      break;
    case SC_MAXIMIZE:
      ShowWindow(hWnd, SW_MAXIMIZE);
      break;
    case SC_RESTORE:
      ShowWindow(hWnd, SW_RESTORE);
      break;
    case SC_CLOSE:
      SendMessageW(hWnd, WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace detail
}  // namespace win32
