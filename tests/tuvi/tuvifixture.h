// Fixture of the toolkit tests: the shared UI base with the test markup of tests/tuvi/data loaded
// for a fake module, and a visible host window to build under.
#pragma once

#include <cstdlib>
#include <string>

#include "uitestbase.h"

class TuviTest : public UiTestBase {
 protected:
  TuviTest() {
    m_loadMarkup = true;
    m_markupModule = module();
    m_markupDirectory = dataDir();
    m_markupParameter = L"param";
    m_makeHostWindow = true;
    m_hostClassName = L"host";
    m_hostRect = {100, 50, 900, 650};
  }

  static HINSTANCE module() { return reinterpret_cast<HINSTANCE>(0x7E570000); }
  static std::wstring dataDir() {
    const char* root = std::getenv("QUILLO_SOURCE_DIR");
    std::string dir = std::string(root ? root : ".") + "/tests/tuvi/data";
    return std::wstring(dir.begin(), dir.end());
  }
  HTUVIWND build(int objectId, QX::ITuviWindowFactory* factory = nullptr, void* param = nullptr) {
    HTUVIWND wnd = nullptr;
    EXPECT_EQ(tuviCreateByObjectID(&wnd, tuviFromHwnd(host), module(), objectId, factory, param), S_OK);
    return wnd;
  }
  static std::wstring text(HTUVIWND wnd) {
    wchar_t buffer[256];
    tuviGetWindowText(wnd, buffer, 256);
    return buffer;
  }
};

// Records the messages of a window, handling none.
class RecordingMap : public QX::ITuviMessageMap {
 public:
  struct Seen {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
  };
  BOOL ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT&, DWORD) override {
    seen.push_back({msg, wParam, lParam});
    return FALSE;
  }
  void SetTuviWindow(HTUVIWND wnd) override {
    attached.push_back(wnd);
    window = wnd;
  }
  std::vector<WPARAM> commands() const {
    std::vector<WPARAM> out;
    for (const auto& s : seen)
      if (s.msg == WM_COMMAND) out.push_back(s.wParam);
    return out;
  }
  std::vector<Seen> seen;
  std::vector<HTUVIWND> attached;
  HTUVIWND window = nullptr;
};
