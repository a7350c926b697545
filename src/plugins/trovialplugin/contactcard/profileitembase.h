// The common base of the profile window's rows (plain, phone, tab and group rows): a list row of
// the panel's list control that handles its own window's messages, with the label and value
// fonts and the operations the panel drives every row through.
//
// A row is made inside a CRefWindow (count 1) and handed to the list control, which owns it from
// then on: the list builds the row's window (the row subclasses it), tells the row before it
// deletes it (Uninitialize), destroys the window and releases the row.
#pragma once

#include <memory>
#include <string>

#include "core/tuvimsgmap.h"
#include "tuvi/controls.h"

class ZTContext;

class ProfileItemBase : public QX::CListItem, public CWndMsgMap {
 public:
  ProfileItemBase();
  ~ProfileItemBase() override;

  // The list built the row's window: the row handles its messages from now on.
  void OnRowWindowCreated(HTUVIWND wnd) override;
  void Uninitialize() override;

  // Puts the keyboard focus into the value.
  virtual void FocusValue() = 0;
  // The row takes input now.
  virtual int IsEditable() = 0;
  virtual void SetColumnWidths(int labelWidth, int valueWidth) = 0;
  // Pixel width of the label text.
  virtual int GetLabelWidth() = 0;
  virtual std::wstring GetValue() = 0;
  // Adapts the controls to the window's view or edit state.
  virtual void ApplyEditState() = 0;
  // The "*" marker is visible.
  virtual int IsMarkerShown() = 0;
  virtual bool IsRequired() = 0;
  virtual int GetErrorCode() = 0;
  virtual void UpdateValidationState() = 0;
  virtual void ShowItem(bool show) = 0;
  virtual bool IsCreateOnly() { return false; }
  virtual std::shared_ptr<ZTContext> GetContext() = 0;

  // The row's window is shown (its own style; the list or the window may still be hidden).
  bool IsItemShown() const;

 protected:
  // A window's rectangle in its parent's client coordinates (empty without a window).
  static QXRectF RectInParent(HTUVIWND wnd);
  // Moves the window's left and right edges, keeping its top and height.
  static void SetHorizontalSpan(HTUVIWND wnd, float left, float right);
  static bool IsShown(HTUVIWND wnd);
  // The drop-down's button shows the text of its list's selected entry (nothing without one).
  static void ShowComboSelection(const CTuviComboButtonExt& combo);
  static void Show(HTUVIWND wnd, bool show);

  std::shared_ptr<GXFont> m_labelFont;
  std::shared_ptr<GXFont> m_valueFont;

 private:
  GuardedMessageMap m_guardedMap{this, L"ProfileItemBase::ProcessWindowMessage"};
  bool m_subclassed = false;
};
