// What every bench of the module's windows starts from: the manual clock, the module's markup
// loaded, and a visible host window for the windows under test.
#pragma once

#include <memory>

#include "core/moduleglobals.h"
#include "core/tuviresources.h"
#include "tuvi/app.h"
#include "win32/uiloop.h"
#include "win32/window.h"

inline HINSTANCE benchModule() { return trovialModule().GetResourceInstance(); }

inline HWND startUiBench(RECT hostRect) {
  win32::UiLoop::instance().setClock(std::make_shared<win32::ManualClock>());
  registerTuviResources(benchModule());
  QX::CTuviApp::GetCurrentSession()->LoadResource(benchModule(), L"TUVIRES.XML", L"");
  win32::WindowCreateInfo info;
  info.className = L"hub";
  info.style = WS_VISIBLE;
  info.rect = hostRect;
  return win32::createWindow(info);
}
