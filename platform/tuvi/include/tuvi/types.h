// Records, handles and numbers of the UI toolkit (namespace QX, C interface tuvi*/gx*/qx_*).
//
// A toolkit window is a Win32 window of the window registry: its toolkit handle HTUVIWND holds
// the same value as its HWND (tuviGetHWND converts), so SendMessageW, focus and IsWindow work on
// it, and a stale toolkit handle never names a new window. The toolkit keeps its own state of each
// window (kind, element number, hint, accessible text, float rectangle, DPI, focus state, tag,
// pictures, colours, message maps...) beside the registry.
//
// Lengths are 96-DPI units unless a name says otherwise.
#pragma once

#include <string>

#include "win32/types.h"

QUILLO_DECLARE_HANDLE(HTUVIWND);

struct QXRectF {
  float left;
  float top;
  float right;
  float bottom;
};

struct QXPointF {
  float x;
  float y;
};

// A toolkit font: height in pixels at 96 DPI, style bits, face.
struct GXFont {
  SHORT size;
  BYTE style;
  wchar_t face[32];
};
inline constexpr BYTE GXFONT_BOLD = 0x1;
inline constexpr BYTE GXFONT_ITALIC = 0x2;
inline constexpr BYTE GXFONT_UNDERLINE = 0x4;
inline constexpr BYTE GXFONT_STRIKEOUT = 0x8;

// The record of the last mouse message that reached a toolkit window (application operation
// "current mouse event"): words 0 window, 1 message, 2 x, 3 y, 4 key state, 5 unused, 6 the tree
// item under the point (0 outside a tree).
struct TuviMouseEvent {
  UINT_PTR words[7];
};

// Toolkit messages (the numbers belong to this toolkit).
inline constexpr UINT TUVIM_GETCOMBOLIST = 0x143;      // combo: its drop-down list window
inline constexpr UINT TUVIM_ISDROPPEDDOWN = 0x145;     // combo: is the drop-down open?
inline constexpr UINT TUVIM_SHOWDROPDOWN = 0x146;      // combo: wParam TRUE opens, FALSE closes
inline constexpr UINT TUVIM_HOSTWINDOW = 0x464;        // host a native window (lParam HWND)
inline constexpr UINT TUVIM_RICHCOLOR = 0x465;         // rich control colour (lParam ARGB)
inline constexpr UINT TUVIM_SETTEXTBYID = 0x8131;      // text = message wParam of the window's module
inline constexpr UINT TUVIM_SETACCTEXT = 0x8133;       // lParam: const wchar_t*
inline constexpr UINT TUVIM_SETHINT = 0x8134;          // lParam: const wchar_t*
inline constexpr UINT TUVIM_SETFOCUSRECTPIC = 0x8136;  // wParam: picture id (0 clears)
inline constexpr UINT TUVIM_SETPICTURE = 0x8137;       // wParam: picture id, lParam: HINSTANCE
inline constexpr UINT TUVIM_SETTEXTCOLOR = 0x8139;     // wParam: control state, lParam: ARGB
inline constexpr UINT TUVIM_GETFOCUSSTATE = 0x813E;
inline constexpr UINT TUVIM_SETFOCUSSTATE = 0x813F;   // wParam: focus state
inline constexpr UINT TUVIM_GETSCROLLSTATE = 0x8140;  // lParam: float[3] extent, total, position
inline constexpr UINT TUVIM_COLLAPSED = 0x8144;       // collapse notice (lParam: float*)
inline constexpr UINT TUVIM_SETSCROLLPOS = 0x8145;    // lParam: float*; also the scroll notice
inline constexpr UINT TUVIM_GETCONTENTSIZE = 0x8146;  // lParam: float[2] width, height (read)
// wParam of TUVIM_GETCONTENTSIZE that sets a scroll box's content size from lParam float[2]
// (width, height) instead: a width wider than the box scrolls it horizontally.
inline constexpr WPARAM TUVI_CONTENTSIZE_SET = 1;
inline constexpr UINT TUVIM_DPICHANGED = 0x8150;  // wParam: new DPI (notice to every window)
// An edit offers its key-down and character messages to its ancestors before it takes them:
// wParam BOOL* handled (an ancestor that sets it keeps the message), lParam MSG*.
inline constexpr UINT TUVIM_CHILDMESSAGE = 0x815E;
inline constexpr UINT TUVIM_OWNERDRAW = 0x8168;       // lParam: TuviOwnerDraw*
inline constexpr UINT TUVIM_SHOWEDIT = 0x8190;        // wParam SW_SHOW / SW_HIDE
inline constexpr UINT TUVIM_SETMARGINS = 0x81FA;      // lParam: QXRectF*
inline constexpr UINT TUVIM_SETEDITMARGINS = 0x81FD;  // lParam: QXRectF*; wParam TUVI_EDITMARGINS_GET reads them
inline constexpr WPARAM TUVI_EDITMARGINS_GET = 1;
inline constexpr UINT TUVIM_SETSIZE = 0x81FE;  // wParam: 1 width, 4 height; lParam: float*
inline constexpr UINT TUVIM_SETFONT = 0x8212;  // wParam: const GXFont*, lParam: redraw
inline constexpr UINT TUVIM_GETFONT = 0x8213;  // lParam: GXFont* (filled)

// Focus states.
inline constexpr int TUVI_FOCUS_NONE = 0;
inline constexpr int TUVI_FOCUS_FOCUSED = 1;
inline constexpr int TUVI_FOCUS_KEYBOARD = 4;

// Layout codes of children (tuviSetLayOut). The low nibble says how a child of a stacking
// container is placed, the next nibble the direction.
inline constexpr DWORD TUVI_LAYOUT_NONE = 0x00;
inline constexpr DWORD TUVI_LAYOUT_TOPDOWN = 0x01;      // stacked top to bottom
inline constexpr DWORD TUVI_LAYOUT_BOTTOMUP = 0x11;     // stacked bottom to top
inline constexpr DWORD TUVI_LAYOUT_LEFTTORIGHT = 0x21;  // stacked left to right
inline constexpr DWORD TUVI_LAYOUT_RIGHTTOLEFT = 0x31;  // stacked right to left
inline constexpr DWORD TUVI_LAYOUT_STACKED = 0x30;      // page: sections at their heights
// In a stacked (0x30) parent: stacked top down at the section's own height.
inline constexpr DWORD TUVI_LAYOUT_SECTION = 0x21;
inline constexpr DWORD TUVI_LAYOUT_FILL = 0x41;         // fill the parent's client area
inline constexpr DWORD TUVI_LAYOUT_CLIENTSIZE = 0x330;  // keeps the size given to it

// Owner draw record of list rows (TUVIM_OWNERDRAW): kind 0x10001, state 0x01 selected | 0x40 hot.
namespace QX {
class CTuviDC;
}
struct TuviOwnerDraw {
  UINT kind;
  UINT state;
  int index;
  QXRectF rect;
  QX::CTuviDC* dc;
};
inline constexpr UINT TUVI_OWNERDRAW_KIND = 0x10001;
inline constexpr UINT TUVI_ODS_SELECTED = 0x01;
inline constexpr UINT TUVI_ODS_HOT = 0x40;

namespace QX {

// What the toolkit calls on an object that handles a window's messages (a subclass). Slot 0
// handles a message (TRUE = handled, `result` is the answer); slot 1 receives the toolkit window
// the object is attached to, and null once that window is gone.
class ITuviMessageMap {
 public:
  virtual BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD msgMapId) = 0;
  virtual void SetTuviWindow(HTUVIWND wnd) = 0;
  virtual ~ITuviMessageMap() = default;
};

// Given to tuviCreateByObjectID: called for the root window of the markup object right after it
// exists with its children and before its WM_CREATE, so that the factory's object can subclass it
// and see its own WM_CREATE.
class ITuviWindowFactory {
 public:
  virtual void OnTuviWindowCreated(HTUVIWND wnd, int objectId) = 0;

 protected:
  ~ITuviWindowFactory() = default;
};

}  // namespace QX

inline HWND tuviToHwnd(HTUVIWND wnd) { return reinterpret_cast<HWND>(wnd); }
inline HTUVIWND tuviFromHwnd(HWND hwnd) { return reinterpret_cast<HTUVIWND>(hwnd); }
