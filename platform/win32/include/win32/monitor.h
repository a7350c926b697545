// Monitors: the screens the windows stand on, each with its full bounds, its work area and its
// DPI. The table is empty until a host (or a test) sets it; MonitorFromWindow then answers the
// monitor a window's rectangle overlaps most. A top-level window takes its monitor's DPI: when a
// move or a size puts it on a monitor of another DPI it gets WM_DPICHANGED with that DPI.
#pragma once

#include <vector>

#include "win32/types.h"

inline constexpr DWORD MONITOR_DEFAULTTONULL = 0;
inline constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
inline constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
inline constexpr DWORD MONITORINFOF_PRIMARY = 1;

struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};

HMONITOR MonitorFromWindow(HWND hWnd, DWORD flags);
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info);

namespace win32 {

struct MonitorLayout {
  RECT bounds;
  RECT work;
  UINT dpi = 96;
};

// The first monitor is the primary one. An empty table: no window is on any monitor.
void setMonitors(std::vector<MonitorLayout> monitors);
std::vector<MonitorLayout> monitors();
// The DPI of the monitor; 96 for none.
UINT monitorDpi(HMONITOR monitor);
// The DPI a top-level window last took from its monitor; 96 while it took none.
UINT windowMonitorDpi(HWND hWnd);

}  // namespace win32
