// Fixture of the module's toolkit tests: the module's own resources loaded into the toolkit for
// the module instance, and a visible host window to build under.
#pragma once

#include "core/moduleglobals.h"
#include "core/tuviresources.h"
#include "tuvi/app.h"
#include "tuvi/render.h"
#include "tuvi/tuvi.h"
#include "uiloopfixture.h"
#include "win32/window.h"

class ModuleTuviTest : public UiLoopTest {
 protected:
  void SetUp() override {
    UiLoopTest::SetUp();
    tuvi::resetToolkit();
    registerTuviResources(module());
    ASSERT_EQ(QX::CTuviApp::GetCurrentSession()->LoadResource(module(), L"TUVIRES.XML", L""), S_OK);
    win32::WindowCreateInfo info;
    info.className = L"hub";
    info.style = WS_VISIBLE;
    info.rect = {0, 0, 1024, 768};
    host = win32::createWindow(info);
  }
  void TearDown() override {
    loop().setIdleSource(nullptr);
    for (HWND h : win32::topLevelWindows()) DestroyWindow(h);
    tuvi::resetToolkit();
    UiLoopTest::TearDown();
  }
  static HINSTANCE module() { return trovialModule().GetResourceInstance(); }
  HTUVIWND hostWnd() const { return tuviFromHwnd(host); }

  HWND host = nullptr;
};
