// What a contact tree tells its panel. The tree holds the handler weakly and locks it for each
// event; a handler that is gone gets nothing. UI thread only.
#pragma once

#include <memory>
#include <string>

#include "win32/types.h"

namespace QX {
class CViewItem;
class CViewSubImageItem;
}  // namespace QX

struct QuilloSelectionContextStruct;

// Kinds of ContactTreeEventHandler::OnMouseEvent.
enum ContactTreeMouseEvent : int {
  kTreeMouseOther = 0,  // any other row notification, or a selection change not made by Up / Down
  kTreeMouseHover = 1,
  kTreeMouseButtonDown = 2,
  kTreeMouseClick = 3,
  kTreeMouseDoubleClick = 4,
  kTreeMouseRightClick = 5,
  kTreeMouseFocusLost = 6,
  kTreeMouseKeyUp = 7,    // the selection moved by the Up key
  kTreeMouseKeyDown = 8,  // the selection moved by the Down key
  kTreeMouseEnter = 9,    // Enter on a row that the row itself did not take
};

class ContactTreeEventHandler {
 public:
  // A row's presence icon, labels and status text are to be refreshed. `presenceState` -1 and
  // `refresh` false: only the layout changed. The last integer is not read.
  virtual bool SetSubItemInfo(QX::CViewItem* row, int presenceState, const std::wstring& statusText, int badgeState,
                              bool refresh, int unused) = 0;
  // The avatar (null when the row has none) got no usable picture: the panel may free what it
  // showed; 1 when it did.
  virtual int OnReleaseItemImage(QX::CViewSubImageItem* avatar) = 0;
  // `kind` is a ContactTreeMouseEvent; `code` the control id of the sub-item under the pointer,
  // except: group rows pass it only for clicks (1 otherwise), header rows 1, directory-group
  // result rows 3, and kinds 7 to 9 pass 0.
  virtual void OnMouseEvent(int kind, int x, int y, int code, QX::CViewItem* row) = 0;
  // A context menu is asked for the selection at the screen point.
  virtual void OnRightClick(const std::shared_ptr<QuilloSelectionContextStruct>& context, int x, int y) = 0;
  virtual void OnExpandItem() = 0;
  virtual void Reserved5() = 0;
  virtual void OnGroupExpanded(const std::wstring& groupId) = 0;
  virtual void OnGroupCollapsed(const std::wstring& groupId) = 0;
  // Asked before Left collapses / Right expands a group row; true: the tree leaves the row alone.
  virtual bool OnGroupCollapsedByKey(const std::wstring& groupId) = 0;
  virtual bool OnGroupExpandedByKey(const std::wstring& groupId) = 0;
  virtual void OnSelectionChanged() = 0;
  virtual void OnChar(UINT character) = 0;
  // A key press that the tree did not handle.
  virtual void OnKeyPressed(UINT msg, WPARAM key, LPARAM lParam) { (void)msg, (void)key, (void)lParam; }
  // Up or Down after the selection moved; Delete.
  virtual void OnKeyDown(UINT msg, WPARAM key, LPARAM lParam) { (void)msg, (void)key, (void)lParam; }
  virtual void OnMouseLeave(UINT msg, WPARAM wParam, LPARAM lParam) { (void)msg, (void)wParam, (void)lParam; }
  // The toolkit's scroll notice; lParam points to the scroll position (a float).
  virtual void OnScroll(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
  // The tree got the keyboard focus and made sure a row is selected.
  virtual void OnEnsureSelection(UINT msg, WPARAM wParam, LPARAM lParam) { (void)msg, (void)wParam, (void)lParam; }

  virtual ~ContactTreeEventHandler() = default;
};
