// Thin wrappers over the toolkit's C interface for the module's windows. A CTuviWindow holds one
// toolkit window handle (0 = none) and nothing else; every operation on a wrapper without a
// window does nothing and answers 0 / false, except DestroyWindow and IsWindowEnabled (1, true)
// and GetDPI (96). Rectangles passed to the toolkit are floats; the wrappers' are integers,
// truncated on the way back.
#pragma once

#include <string>

#include "tuvi/tuvi.h"

class CTuviWindow {
 public:
  CTuviWindow(HTUVIWND wnd = nullptr) : m_hWnd(wnd) {}  // NOLINT: wraps a handle like ATL::CWindow
  virtual ~CTuviWindow() = default;
  operator HTUVIWND() const { return m_hWnd; }

  // Builds the markup object under the parent; nothing and 0 without a parent.
  HTUVIWND CreateByObjectID(HTUVIWND parent, int objectId, HINSTANCE module, QX::ITuviWindowFactory* factory,
                            LPVOID createParam = nullptr);
  // 1 when the window is gone afterwards (also without one); 0 when the toolkit refused.
  BOOL DestroyWindow();

  void SetFocus() const;
  bool HasFocus() const;
  // The toolkit's current mouse record; true when it belongs to this window.
  bool GetCurrentMouseEvent(TuviMouseEvent* out) const;

  LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL SetWindowText(const wchar_t* text) const;
  std::wstring GetWindowText() const;
  void SetHint(const wchar_t* text) const;
  void SetAccText(const wchar_t* text) const;
  void SetFocusRectPic(int picture) const;
  int GetFocusState() const;
  void SetFocusState(int state) const;
  void SetScrollContentWidth(float width) const;
  void ClearMargins() const;
  void SetRedraw() const;
  void Invalidate() const;
  void SetStyle(DWORD style) const;
  bool IsWindowVisible() const;
  bool IsWindowEnabled() const;
  void EnableWindow(BOOL enable) const;
  BOOL SetWindowPos(HTUVIWND insertAfter, float x, float y, float cx, float cy, UINT flags) const;
  // Shows or hides without moving, sizing or reordering.
  BOOL ShowWindow(BOOL show) const;
  BOOL MoveWindow(const RECT& rect) const;
  BOOL SetWindowRect(const RECT& rect) const;
  // The output is left unchanged without a window.
  BOOL GetWindowRect(RECT* rect) const;
  BOOL GetClientRect(RECT* rect) const;
  BOOL ClientToScreen(RECT* rect) const;
  HTUVIWND GetDlgItem(int id) const;
  UINT GetDPI() const;
  // Rescales the window's system rectangle from its DPI to `newDpi` and sends WM_DPICHANGED.
  void ScaleToDpi(UINT newDpi) const;
  BOOL UnsubclassWindow(QX::ITuviMessageMap* delegate) const;

  HTUVIWND m_hWnd;
};

class CTuviComboButtonExt : public CTuviWindow {
 public:
  using CTuviWindow::CTuviWindow;
  HTUVIWND GetComboListWindow() const;
  void ShowDropDown(bool show = true) const;
  bool IsDroppedDown() const;
};

// List-box operations over a wrapper base.
template <class TBase = CTuviWindow>
class CTuviListBoxT : public TBase {
 public:
  using TBase::TBase;
  int GetCount() const { return static_cast<int>(this->SendMessage(0x018B)); }
  int GetCurSel() const { return this->m_hWnd ? static_cast<int>(this->SendMessage(0x0188)) : -1; }
  int SetCurSel(int index) const { return static_cast<int>(this->SendMessage(0x0186, static_cast<WPARAM>(index))); }
  int AddString(const wchar_t* text) const {
    return static_cast<int>(this->SendMessage(0x0180, 0, reinterpret_cast<LPARAM>(text)));
  }
  void ResetContent() const { this->SendMessage(0x0184); }
  LONG_PTR GetItemData(int index) const { return this->SendMessage(0x0199, static_cast<WPARAM>(index)); }
  int SetItemData(int index, LONG_PTR data) const {
    return static_cast<int>(this->SendMessage(0x019A, static_cast<WPARAM>(index), data));
  }
};
