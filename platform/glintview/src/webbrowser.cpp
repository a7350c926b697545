/*
 * Keeps a browser as a child window, a frame holding the current address, and a raw pointer to the
 * event receiver. Creating the browser posts the ready event and then loads the first address;
 * each load is recorded at once and reported later through the UI loop. Posted steps and the
 * shared records hold weak references, so neither keeps a browser alive.
 */
#include "glintview/webbrowser.h"

#include <map>
#include <mutex>

#include "win32/messages.h"
#include "win32/uiloop.h"
#include "win32/window.h"

namespace Glintview {

void ICefBrowserEvent::OnLoadingStateChange(bool, bool, bool) {}
bool ICefBrowserEvent::OnContextMenuCommand(int) { return false; }

namespace {

class Browser;

// One mutex guards both the addresses and the window map.
struct LoadRecords {
  std::mutex mutex;
  std::vector<std::wstring> addresses;
  std::map<HWND, std::weak_ptr<Browser>> windows;
};

LoadRecords& records() {
  static LoadRecords r;
  return r;
}

// The browser owns its frame, so the frame refers back weakly; a strong reference would keep both
// alive for good.
class Frame : public IFrame {
 public:
  explicit Frame(std::weak_ptr<Browser> browser) : m_browser(std::move(browser)) {}
  void LoadURL(const std::wstring& url) override;
  std::wstring GetURL() const override { return m_url; }
  void setUrl(const std::wstring& url) { m_url = url; }

 private:
  std::weak_ptr<Browser> m_browser;
  std::wstring m_url;
};

class Browser : public IWebBrowser, public std::enable_shared_from_this<Browser> {
 public:
  // The lock ends before DestroyWindow, because a message handler that calls browserOfWindow would
  // otherwise block on the same mutex.
  ~Browser() override {
    {
      std::lock_guard lock(records().mutex);
      records().windows.erase(m_window);
    }
    if (m_window && IsWindow(m_window)) DestroyWindow(m_window);
  }
  void RegisterEventHandler(ICefBrowserEvent* handler) override { m_handler = handler; }
  bool CreateBrowser(HWND parent, const std::wstring& url, int, int, std::shared_ptr<void>, int) override {
    // A browser gets one window in its life; a second call is refused.
    if (m_window || !parent || !IsWindow(parent)) return false;
    win32::WindowCreateInfo info;
    info.className = kBrowserWindowClass;
    info.parent = parent;
    info.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    RECT client{};
    GetClientRect(parent, &client);
    info.rect = client;
    m_window = win32::createWindow(info, [](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
      // The page takes no key: each goes on to the window that holds the browser.
      if (msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_CHAR) {
        if (HWND parent = GetParent(h)) return SendMessageW(parent, msg, wParam, lParam);
        return 0;
      }
      return DefWindowProcW(h, msg, wParam, lParam);
    });
    {
      std::lock_guard lock(records().mutex);
      records().windows[m_window] = weak_from_this();
    }
    m_frame = std::make_shared<Frame>(weak_from_this());
    later([](Browser& b) {
      if (b.m_handler) b.m_handler->OnBrowserReady();
    });
    m_frame->LoadURL(url);
    return true;
  }
  HWND GetWindowHandle() const override { return m_window; }
  std::shared_ptr<IFrame> GetMainFrame() const override { return m_frame; }

  void loaded(const std::wstring& url) {
    later([url](Browser& b) {
      // A step reports only if its address is still current: after loading A then B in one turn,
      // A's step is dropped and B is reported.
      if (!b.m_handler || !b.m_frame || b.m_frame->GetURL() != url) return;
      b.m_handler->OnAddressChange(url);
      b.m_handler->OnFrameLoaded(b.m_frame);
    });
  }

 private:
  template <class Step>
  void later(Step step) {
    // The locked reference keeps the browser alive until the step returns.
    win32::UiLoop::instance().post([self = weak_from_this(), step] {
      if (auto browser = self.lock()) step(*browser);
    });
  }

  ICefBrowserEvent* m_handler = nullptr;
  HWND m_window = nullptr;
  std::shared_ptr<Frame> m_frame;
};

void Frame::LoadURL(const std::wstring& url) {
  {
    std::lock_guard lock(records().mutex);
    records().addresses.push_back(url);
  }
  // Set before the step is posted, since that step compares against it. A frame that outlives its
  // browser still records the address but raises nothing.
  m_url = url;
  if (auto browser = m_browser.lock()) browser->loaded(url);
}

}  // namespace

namespace Cef {
std::shared_ptr<IWebBrowser> createCefBrowser() { return std::make_shared<Browser>(); }
}  // namespace Cef

std::vector<std::wstring> loadedAddresses() {
  std::lock_guard lock(records().mutex);
  return records().addresses;
}

std::shared_ptr<IWebBrowser> browserOfWindow(HWND window) {
  std::lock_guard lock(records().mutex);
  auto it = records().windows.find(window);
  return it == records().windows.end() ? nullptr : it->second.lock();
}

// Clears the addresses alone; the window map stays, so browserOfWindow keeps working.
void clearLoadedAddresses() {
  std::lock_guard lock(records().mutex);
  records().addresses.clear();
}

}  // namespace Glintview
