// The simulated keyboard and pointer.
#include <array>
#include <cstdint>
#include <map>
#include <mutex>

#include "win32/window.h"

namespace {
// Each function here takes the mutex before touching a field. It is not recursive, so none of them
// may call another while holding it.
struct InputState {
  std::mutex mutex;
  std::array<bool, 256> down{};
  std::array<bool, 256> toggled{};
  POINT cursor{0, 0};
  std::map<DWORD, HKL> layouts;
};
InputState& input() {
  static InputState s;
  return s;
}
}  // namespace

namespace win32 {
void setKeyDown(int vk, bool down) {
  std::lock_guard lock(input().mutex);
  // Checked before the cast, because a negative code would become a huge index. Codes outside 0 to
  // 255 are ignored.
  if (vk >= 0 && vk < 256) input().down[static_cast<std::size_t>(vk)] = down;
}
void setKeyToggled(int vk, bool toggled) {
  std::lock_guard lock(input().mutex);
  if (vk >= 0 && vk < 256) input().toggled[static_cast<std::size_t>(vk)] = toggled;
}
void resetKeyboard() {
  std::lock_guard lock(input().mutex);
  input().down.fill(false);
  input().toggled.fill(false);
}
}  // namespace win32

SHORT GetKeyState(int vk) {
  std::lock_guard lock(input().mutex);
  if (vk < 0 || vk >= 256) return 0;
  auto i = static_cast<std::size_t>(vk);
  // The high bit reports down and the low bit toggled: a key with both gives 0x8001, negative as a
  // SHORT, while toggled alone gives 1.
  return static_cast<SHORT>((input().down[i] ? 0x8000 : 0) | (input().toggled[i] ? 1 : 0));
}

SHORT GetAsyncKeyState(int vk) {
  std::lock_guard lock(input().mutex);
  if (vk < 0 || vk >= 256) return 0;
  return static_cast<SHORT>(input().down[static_cast<std::size_t>(vk)] ? 0x8000 : 0);
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  std::lock_guard lock(input().mutex);
  *point = input().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  std::lock_guard lock(input().mutex);
  // Stored as given; the position is not clipped to the monitor table.
  input().cursor = {x, y};
  return TRUE;
}

namespace win32 {
void setKeyboardLayout(HKL layout) {
  std::lock_guard lock(input().mutex);
  // A null layout erases the thread's entry instead of storing null, so GetKeyboardLayout answers
  // its default again.
  if (layout) {
    input().layouts[GetCurrentThreadId()] = layout;
  } else {
    input().layouts.erase(GetCurrentThreadId());
  }
}
}  // namespace win32

HKL GetKeyboardLayout(DWORD threadId) {
  std::lock_guard lock(input().mutex);
  // Thread 0 means the calling thread.
  auto it = input().layouts.find(threadId ? threadId : GetCurrentThreadId());
  if (it != input().layouts.end()) return it->second;
  return reinterpret_cast<HKL>(static_cast<std::uintptr_t>(0x04090409));
}
