// The colleague-profile dialog: a resizable window without a system caption (markup object 5111)
// with a title bar of its own, hosting the host's embedded browser in element 5113. Every page
// passes through "about:blank": the dialog loads it first and the profile address once the
// browser has it. It reports "view_profile" for each profile shown and "edit_self_profile" when
// the page reaches the profile editor. Escape closes it while it or its browser has the keyboard;
// pressed in any other window, the key is that window's. UI thread only.
#pragma once

#include <memory>
#include <string>

#include "core/tuvidialog.h"
#include "glintview/webbrowser.h"

struct IPluginRuntime;
class MarvistoDialog;
namespace OndraUnified {
class TelemetryService;
}

template <>
struct TuviDialogObject<MarvistoDialog> {
  static constexpr int id = 5111;
};

class MarvistoDialog : public CTuviDialogImpl<MarvistoDialog>, public Glintview::ICefBrowserEvent {
 public:
  static constexpr int kWindowIconId = 4388;
  static constexpr int kCaptionId = 4389;
  static constexpr int kMinimizeId = 4390;
  static constexpr int kMaximizeId = 4391;
  static constexpr int kCloseId = 4392;
  static constexpr int kBrowserHostId = 5113;
  // The toolkit's mouse notification of element 4389 (wParam the element, lParam the message).
  static constexpr UINT kMouseNotification = 0x815E;
  // SC_MOVE + 2: move by the caption.
  static constexpr WPARAM kMoveByCaption = 0xF012;

  MarvistoDialog(IPluginRuntime* runtime, std::shared_ptr<OndraUnified::TelemetryService> telemetry,
                 std::wstring editorMarker);
  ~MarvistoDialog() override;

  IPluginRuntime* GetPluginRuntime() const { return m_runtime; }
  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD msgMapId) override;

  // The window, modeless and without a parent, once per window life.
  void createWindow();
  bool hasWindow() const;
  bool isCreated() const { return m_created; }
  void navigate(const std::wstring& address);
  const std::shared_ptr<Glintview::IWebBrowser>& browser() const { return m_browser; }

  // The border hit test of a screen point; the sizing cursor of a hit code (null for none).
  LRESULT hitTest(POINT screen) const;
  HCURSOR sizingCursor(LRESULT hit) const;
  // The border part of the hit test: the border is DPI x 4 / 96 pixels (4 at 96 DPI); in a
  // right-to-left layout the window's left screen edge is its logical right.
  static LRESULT borderHit(const RECT& window, POINT screen, UINT dpi, bool rightToLeft);
  // The standard sizing cursor's id of a hit code; null for none.
  static LPCWSTR sizingCursorName(LRESULT hit, bool rightToLeft);

  // ---- Glintview::ICefBrowserEvent ----
  void OnBrowserReady() override;
  void OnFrameLoaded(std::shared_ptr<Glintview::IFrame> frame) override;
  void OnAddressChange(const std::wstring& url) override;
  void OnTitleChange(const std::wstring&) override {}
  void OnStatusMessage(const std::wstring&) override {}
  void OnLoadError(int, const std::wstring&) override {}
  bool OnBeforePopup(const std::wstring&) override { return false; }
  void OnGotFocus() override {}
  void OnTakeFocus() override {}
  void OnBeforeClose() override {}
  void OnFullscreenChange() override {}

 private:
  LRESULT onInitDialog();
  void onDestroy();
  void sendTelemetry(const char* eventName);
  bool onCaptionMouse(WPARAM element, LPARAM mouseMessage);
  void toggleMaximized(bool bySystemCommand);

  IPluginRuntime* m_runtime;
  std::shared_ptr<Glintview::IWebBrowser> m_browser;
  std::shared_ptr<OndraUnified::TelemetryService> m_telemetry;
  HTUVIWND m_browserHost = nullptr;
  std::wstring m_address;
  bool m_created = false;
  bool m_rightToLeft = false;
  // Lower case: "<service host>/a/editor".
  std::wstring m_editorMarker;
};
