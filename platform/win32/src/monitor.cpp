/*
 * Holds a replaceable table of monitors and answers from it which monitor a window or point lies
 * on, with its bounds and DPI. Geometry is tried first, then the caller's flags decide the
 * fallback. Handles are table positions, so after setMonitors an old handle means whatever now
 * sits at that place. Top-level windows remember the DPI last taken from their monitor, and a
 * change is announced to them by message.
 */
#include "win32/monitor.h"

#include <algorithm>
#include <mutex>

#include "win32/messages.h"
#include "windowregistry.h"

namespace {

struct MonitorTable {
  std::mutex mutex;
  std::vector<win32::MonitorLayout> monitors;
};

MonitorTable& table() {
  static MonitorTable t;
  return t;
}

// Handles are the monitor's place in the table, counted from 1.
HMONITOR handleOf(std::size_t index) { return reinterpret_cast<HMONITOR>(index + 1); }

// Copies the entry out under the lock, so callers keep no reference into a vector that setMonitors
// may replace. A null handle, or one past the end of a shortened table, fails.
bool layoutOf(HMONITOR monitor, win32::MonitorLayout* out) {
  std::lock_guard lock(table().mutex);
  const auto index = reinterpret_cast<std::uintptr_t>(monitor);
  if (index == 0 || index > table().monitors.size()) return false;
  *out = table().monitors[index - 1];
  return true;
}

LONG overlapArea(const RECT& a, const RECT& b) {
  const LONG w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const LONG h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  // Both sides must be positive: for rectangles apart in both directions, two negative sides would
  // multiply to a positive area.
  return w > 0 && h > 0 ? w * h : 0;
}

// Right and bottom edges are excluded, so neighbours never share a point: with monitors at 0 to
// 1920 and 1920 to 3840, x = 1920 belongs to the second.
bool contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Takes the lock itself, so callers must have released theirs; that is why their searches sit in
// inner blocks.
HMONITOR fallback(DWORD flags) {
  std::lock_guard lock(table().mutex);
  if (flags == MONITOR_DEFAULTTONULL || table().monitors.empty()) return nullptr;
  return handleOf(0);
}

}  // namespace

HMONITOR MonitorFromWindow(HWND hWnd, DWORD flags) {
  RECT rect{};
  if (!GetWindowRect(hWnd, &rect)) return nullptr;
  {
    std::lock_guard lock(table().mutex);
    LONG best = 0;
    std::size_t bestIndex = 0;
    for (std::size_t i = 0; i < table().monitors.size(); ++i) {
      const LONG area = overlapArea(rect, table().monitors[i].bounds);
      // On equal areas the earlier monitor wins.
      if (area > best) {
        best = area;
        bestIndex = i;
      }
    }
    if (best > 0) return handleOf(bestIndex);
    // An empty window rectangle counts by its corner.
    for (std::size_t i = 0; i < table().monitors.size(); ++i) {
      if (contains(table().monitors[i].bounds, POINT{rect.left, rect.top})) return handleOf(i);
    }
  }
  return fallback(flags);
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  {
    std::lock_guard lock(table().mutex);
    for (std::size_t i = 0; i < table().monitors.size(); ++i) {
      if (contains(table().monitors[i].bounds, point)) return handleOf(i);
    }
  }
  return fallback(flags);
}

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info) {
  win32::MonitorLayout layout{};
  if (!info || info->cbSize < sizeof(MONITORINFO) || !layoutOf(monitor, &layout)) return FALSE;
  info->rcMonitor = layout.bounds;
  info->rcWork = layout.work;
  // The first monitor in the table is the primary one.
  info->dwFlags = monitor == handleOf(0) ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}

namespace win32 {

void setMonitors(std::vector<MonitorLayout> monitors) {
  std::lock_guard lock(table().mutex);
  table().monitors = std::move(monitors);
}

std::vector<MonitorLayout> monitors() {
  std::lock_guard lock(table().mutex);
  return table().monitors;
}

UINT monitorDpi(HMONITOR monitor) {
  MonitorLayout layout{};
  return layoutOf(monitor, &layout) && layout.dpi ? layout.dpi : 96;
}

UINT windowMonitorDpi(HWND hWnd) {
  auto w = detail::WindowRegistry::instance().find(hWnd);
  // Reads the value takeMonitorDpi last stored, not the monitor under the window now; 96 stands in
  // until one is stored.
  return w && w->monitorDpi ? w->monitorDpi : 96;
}

namespace detail {

void takeMonitorDpi(HWND hWnd) {
  auto w = WindowRegistry::instance().find(hWnd);
  if (!w || w->parent) return;
  HMONITOR monitor = MonitorFromWindow(hWnd, MONITOR_DEFAULTTONULL);
  // A window lying off all monitors keeps its previous DPI.
  if (!monitor) return;
  const UINT dpi = monitorDpi(monitor);
  const UINT before = w->monitorDpi ? w->monitorDpi : 96;
  // Stored before the message is sent, so a handler reads the new value, and a move it makes on
  // the same monitor finds no change and sends nothing more.
  w->monitorDpi = dpi;
  if (dpi != before) SendMessageW(hWnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), 0);
}

}  // namespace detail
}  // namespace win32
