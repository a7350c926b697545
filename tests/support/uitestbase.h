// The base of every UI test: the UI loop with its manual clock (UiLoopTest), the toolkit reset
// and optionally loaded with a markup, a visible host window to build under, the thread pool in
// manual mode, and every process-wide registry of the platform reset before and after each test
// (toolkit, command manager, pool records, file dialogs, windows, the loop's idle source).
//
// A fixture says what it wants in its constructor (the m_* settings below); SetUp builds it.
// Module tests use ModuleUiTest (moduleuitest.h), which adds the module's markup and services.
#pragma once

#include <string>

#include "peltocoreutils/threadutils.h"
#include "plexa/commandmanager.h"
#include "plexa/windowutils.h"
#include "tuvi/app.h"
#include "tuvi/render.h"
#include "tuvi/tuvi.h"
#include "uiloopfixture.h"
#include "win32/cursor.h"
#include "win32/hotkey.h"
#include "win32/monitor.h"
#include "win32/window.h"

class UiTestBase : public UiLoopTest {
 protected:
  void SetUp() override {
    UiLoopTest::SetUp();
    resetRegistries();
    peltocoreutils::ThreadUtils::setManualMode(m_manualPool);
    if (m_loadMarkup) {
      prepareMarkup();
      if (!m_markupDirectory.empty()) QX::setResourceDirectory(m_markupModule, m_markupDirectory);
      ASSERT_EQ(session()->LoadResource(m_markupModule, L"TUVIRES.XML", m_markupParameter.c_str()), S_OK);
    }
    if (m_makeHostWindow) {
      win32::WindowCreateInfo info;
      info.className = m_hostClassName;
      info.style = WS_VISIBLE;
      info.rect = m_hostRect;
      host = win32::createWindow(info);
    }
  }
  void TearDown() override {
    loop().setIdleSource(nullptr);
    for (HWND h : win32::topLevelWindows()) DestroyWindow(h);
    host = nullptr;
    resetRegistries();
    peltocoreutils::ThreadUtils::setManualMode(false);
    UiLoopTest::TearDown();
  }

  // Called after the toolkit reset, before the markup is loaded.
  virtual void prepareMarkup() {}

  static QX::CTuviSession* session() { return QX::CTuviApp::GetCurrentSession(); }
  HTUVIWND hostWnd() const { return tuviFromHwnd(host); }
  // Pool tasks and loop turns until neither has anything left.
  void pump() {
    while (peltocoreutils::ThreadUtils::runAllTasks() + runUntilIdle() > 0) {
    }
  }

  // What SetUp builds.
  bool m_loadMarkup = false;
  HINSTANCE m_markupModule = nullptr;
  std::wstring m_markupDirectory;  // empty: the resources already registered for the module
  std::wstring m_markupParameter;
  bool m_makeHostWindow = false;
  const wchar_t* m_hostClassName = L"hub";
  RECT m_hostRect = {0, 0, 1024, 768};
  bool m_manualPool = false;

  HWND host = nullptr;

 private:
  static void resetRegistries() {
    tuvi::resetToolkit();
    plexa::CommandManager::instance().reset();
    plexa::WindowUtils::resetFileBrowseDialogs();
    peltocoreutils::ThreadUtils::clearRecords();
    win32::setMonitors({});
    win32::clearHotKeys();
    win32::clearSystemCommands();
    SetCursor(nullptr);
  }
};
