// The host's embedded browser as the module sees it: a browser made by Cef::createCefBrowser,
// its window under a parent, its main frame, and the event interface through which it reports.
// The stand-in renders nothing: each load is recorded (loadedAddresses) and the frame answers the
// address as its current one; "browser ready" and each "frame loaded" are raised on later turns
// of the UI loop, and only while the browser lives. Keys the page does not take (all of them here)
// go on to the browser window's parent, as an embedded browser passes them to its host window.
// UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win32/types.h"

namespace Glintview {

class IFrame {
 public:
  virtual ~IFrame() = default;
  virtual void LoadURL(const std::wstring& url) = 0;
  virtual std::wstring GetURL() const = 0;
};

// What a browser reports. A receiver overrides what it answers; the two with the library's own
// behaviour keep it unless overridden.
class ICefBrowserEvent {
 public:
  virtual ~ICefBrowserEvent() = default;
  // The browser and its window exist.
  virtual void OnBrowserReady() = 0;
  // A frame finished loading its current address.
  virtual void OnFrameLoaded(std::shared_ptr<IFrame> frame) = 0;
  virtual void OnAddressChange(const std::wstring& url) = 0;
  virtual void OnTitleChange(const std::wstring& title) = 0;
  virtual void OnStatusMessage(const std::wstring& text) = 0;
  virtual void OnLoadError(int code, const std::wstring& url) = 0;
  virtual bool OnBeforePopup(const std::wstring& url) = 0;
  virtual void OnGotFocus() = 0;
  virtual void OnTakeFocus() = 0;
  virtual void OnBeforeClose() = 0;
  virtual void OnFullscreenChange() = 0;
  virtual void OnLoadingStateChange(bool loading, bool canGoBack, bool canGoForward);
  virtual bool OnContextMenuCommand(int command);
};

class IWebBrowser {
 public:
  virtual ~IWebBrowser() = default;
  // The receiver must outlive the browser's events: it is held as given.
  virtual void RegisterEventHandler(ICefBrowserEvent* handler) = 0;
  // The browser's window under `parent`, loading `url` first. The further arguments are the
  // wrapper's own (the module passes 0, 1, an empty reference and 0).
  virtual bool CreateBrowser(HWND parent, const std::wstring& url, int flags, int transparent,
                             std::shared_ptr<void> settings, int reserved) = 0;
  // Null before CreateBrowser.
  virtual HWND GetWindowHandle() const = 0;
  // Null before CreateBrowser.
  virtual std::shared_ptr<IFrame> GetMainFrame() const = 0;
};

namespace Cef {
std::shared_ptr<IWebBrowser> createCefBrowser();
}

// ---- for hosts and tests ----
// Every address any browser was asked to load since the last clear, in order.
std::vector<std::wstring> loadedAddresses();
void clearLoadedAddresses();
// The living browser whose window this is; null for any other window.
std::shared_ptr<IWebBrowser> browserOfWindow(HWND window);
// The window class of the browsers' windows.
inline constexpr wchar_t kBrowserWindowClass[] = L"GlintviewBrowser";

}  // namespace Glintview
