// Internal: the process-wide table of windows.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "win32/window.h"

namespace win32::detail {

struct SubclassEntry {
  UINT_PTR id;
  SubclassProc proc;
  bool removed = false;
};

struct Window {
  HWND handle = nullptr;
  HWND parent = nullptr;
  std::vector<HWND> children;
  std::wstring className;
  std::wstring text;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{0, 0, 0, 0};
  int id = 0;
  LONG_PTR userData = 0;
  DWORD threadId = 0;
  HINSTANCE instance = nullptr;
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
  bool zoomed = false;
  bool iconic = false;
  bool destroying = false;
  // The DPI the window took from its monitor; 0 while it took none (96).
  UINT monitorDpi = 0;
  WindowProc baseProc;
  std::vector<std::shared_ptr<SubclassEntry>> subclasses;  // oldest first
};

// A top-level window that moved onto a monitor of another DPI gets WM_DPICHANGED (monitor.cpp).
void takeMonitorDpi(HWND hWnd);
// What DefWindowProcW does with WM_SYSCOMMAND (cursor.cpp).
LRESULT defaultSystemCommand(HWND hWnd, WPARAM command);

class WindowRegistry {
 public:
  static WindowRegistry& instance();
  std::shared_ptr<Window> find(HWND h) const;
  HWND add(std::shared_ptr<Window> w);
  void remove(HWND h);
  std::vector<HWND> topLevel() const;
  std::size_t count() const;

  HWND focus = nullptr;
  HWND active = nullptr;
  HWND foreground = nullptr;

 private:
  mutable std::mutex m_mutex;
  std::map<std::uintptr_t, std::shared_ptr<Window>> m_windows;  // handle order = creation order
  std::uintptr_t m_next = 0x10010;
};

}  // namespace win32::detail
