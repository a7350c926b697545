// Reading the toolkit from outside: the text renderer (what the shell prints and scenario tests
// compare), painting into display lists, simulated user input, and the markup model.
#pragma once

#include <string>
#include <vector>

#include "tuvi/draw.h"
#include "tuvi/types.h"

namespace tuvi {

// The visible window tree below (and including) `root`, one line per window, indented two spaces
// a level: kind, "#id" (or "@element" without an id), the text in quotes, then the states that
// differ from the usual ([disabled], [focus], [checked], hint=..., value=...). Tree windows list
// their shown rows beneath them, list boxes and combos their items.
std::wstring renderText(HWND root);
std::wstring renderText(HTUVIWND root);

// One shown row of a tree window, in display order (every shown row, scrolled out of view or
// not), as the shell reads it.
// A shown button of a row's hover toolbar.
struct ToolbarButtonView {
  int id = 0;
  std::wstring name;
  int offset = 0;  // from the row's right end
  int width = 0, height = 0;
  bool enabled = true;
  std::wstring accText;
};
struct TreeRowView {
  int level = 0;
  bool hot = false;  // the pointer rests on it
  bool expandable = false;
  bool expanded = false;
  bool selected = false;
  int childCount = 0;               // children that are not hidden
  QXRectF rect{};                   // in the tree's client coordinates (outside them when scrolled out of view)
  std::vector<std::wstring> texts;  // the visible sub-items' texts, in the row's order
  DisplayList drawing;              // the row drawn in a rectangle of its size at (0, 0)
  std::vector<ToolbarButtonView> toolbarButtons;  // visible ones, in the row's order
};
std::vector<TreeRowView> shownTreeRows(HWND tree);

// Paints the window (and, for `withChildren`, its visible descendants in z-order) and answers
// the calls recorded; the window keeps the list of its own last paint.
DisplayList paintWindow(HTUVIWND wnd, bool withChildren = false);
const DisplayList& lastPaint(HTUVIWND wnd);
int invalidationCount(HTUVIWND wnd);

// Simulated user input (96-DPI client coordinates of the window).
void click(HTUVIWND wnd);  // press and release in the middle of the window
void clickAt(HTUVIWND wnd, int x, int y);
void doubleClickAt(HTUVIWND wnd, int x, int y);
void rightClickAt(HTUVIWND wnd, int x, int y);
void mouseMoveTo(HTUVIWND wnd, int x, int y);
void keyPress(HTUVIWND wnd, int virtualKey);
// Types text into the window with the focus (characters as WM_CHAR).
void typeText(HTUVIWND wnd, const std::wstring& text);

// Toolkit state of a window, for tests and the shell.
std::wstring kindOf(HTUVIWND wnd);
int focusStateOf(HTUVIWND wnd);
int pictureOf(HTUVIWND wnd);
// Whether WM_CHANGEUISTATE has made the window show its focus rectangle.
bool focusCuesShownOf(HTUVIWND wnd);
int backgroundPictureOf(HTUVIWND wnd);
DWORD textColorOf(HTUVIWND wnd, int controlState);
GXFont fontOf(HTUVIWND wnd);
QXRectF marginsOf(HTUVIWND wnd);
int frameOf(HTUVIWND wnd);
float scrollPositionOf(HTUVIWND wnd);

// Memory of the toolkit: the next `count` qx_mem_alloc calls fail.
void failNextAllocations(int count);
std::size_t liveToolkitAllocations();

// Element numbers of a module's loaded markup, and whether one exists.
bool hasMarkupObject(HINSTANCE module, int objectId);
std::vector<int> markupObjectIds(HINSTANCE module);

// Drops every loaded resource, the theme, the language, the announcements and the mouse record
// (between tests). Windows are not touched.
void resetToolkit();

}  // namespace tuvi
