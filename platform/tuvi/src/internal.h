// Internal state of the toolkit: the markup model of each resource module, the toolkit state of
// each window beside the Win32 registry, and the tree model of tree windows. UI thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "tuvi/app.h"
#include "tuvi/draw.h"
#include "tuvi/render.h"
#include "tuvi/treeview.h"
#include "tuvi/tuvi.h"

namespace tuvi::detail {

// ---- markup ----------------------------------------------------------------------------------

struct Element {
  std::wstring kind;  // the XML element name: manage, window, pushbutton, static, edit, tree...
  int element = 0;    // element (object) number
  int id = 0;         // control id; 0 when the markup gives none
  std::map<std::wstring, std::wstring> attributes;
  std::vector<Element> children;
  const std::wstring* attribute(const wchar_t* name) const;
};

struct PictureDef {
  int id = 0;
  std::wstring file;  // empty for a colour
  int width = 16;
  int height = 16;
  int frames = 1;
  bool isColor = false;
  DWORD color = 0;
};

struct Skin {
  std::map<int, PictureDef> pictures;
};

struct Markup {
  std::vector<Element> templates;
  std::map<int, const Element*> byElement;  // every element, templates included
  std::map<int, PictureDef> pictures;
  std::map<std::wstring, Skin> skins;
};

// Parses markup text; std::nullopt with `error` set on malformed or refused input.
std::optional<Markup> parseMarkup(const std::string& bytes, std::wstring& error);

using TextTable = std::map<std::wstring, std::wstring>;  // key -> decoded text
std::optional<TextTable> parseTextTable(const std::string& bytes);

struct ResourceModule {
  HINSTANCE instance = nullptr;
  std::wstring markupName;
  std::wstring param;
  std::unique_ptr<Markup> markup;
  std::map<std::wstring, std::optional<TextTable>> tables;  // by language; nullopt = no file
  std::wstring themeSkin;
  std::wstring accessibilitySkin;
};

ResourceModule* resourceModule(HINSTANCE module);  // null when not loaded
std::wstring resourceDirectoryOf(HINSTANCE module);
const PictureDef* findPicture(HINSTANCE module, int pictureId);
const TextTable* textTable(ResourceModule& module, const std::wstring& language);
const std::wstring& sessionLanguage();
void resetResources();

// "l,t,r,b" -> rectangle; "#hex" and numbers -> value.
bool parseRect(const std::wstring& text, QXRectF& out);
DWORD parseNumber(const std::wstring& text, DWORD fallback = 0);
DWORD parseColor(const std::wstring& text, DWORD fallback = 0xFF000000);
GXFont parseFont(const std::wstring& text);

// ---- windows ---------------------------------------------------------------------------------

enum class Kind {
  Window,
  Manage,
  Dialog,
  PushButton,
  Radio,
  Check,
  Static,
  Edit,
  Tree,
  Combo,
  ListBox,
  ListCtrl,
  Progress,
  Picture,
  Splitter,
  Dummy,
  ScrollBox,
  Animation,
  Rich,
  Other
};
Kind kindFromName(const std::wstring& name);

struct MessageMapEntry {
  QX::ITuviMessageMap* map;
  UINT_PTR subclassId;
  bool manager;
};

class TreeModel;
struct Node;

// The behaviour and state of one kind of control. The common window procedure asks the control
// first and handles the messages every window shares itself, so a new kind is a new control file
// (registered by kind below) and not new cases in a shared switch.
class Control {
 public:
  virtual ~Control() = default;
  // Right after the node is registered, before its markup children are built.
  virtual void attach(HWND, Node&) {}
  virtual void applyAttributes(Node&, const Element&) {}
  virtual void addItem(std::wstring) {}  // an <Item> child of the markup element
  // After the markup children exist, before the root's owner hears of the window.
  virtual void onCreated(HWND, Node&) {}
  // True when the control answered the message itself (in `result`).
  virtual bool handle(HWND, Node&, UINT, WPARAM, LPARAM, LRESULT&) { return false; }
  // Edits show their hint as a prompt while empty.
  virtual bool showsPrompt() const { return false; }
  virtual bool drawsText() const { return true; }
  virtual UINT defaultTextFormat() const { return 0x8824; }
  // The control's state on its line of the text rendering, and lines of its items below it.
  virtual void describe(const Node&, std::wstring&) const {}
  virtual void renderItems(const Node&, int, std::wstring&) const {}
  // Painting below the picture and text, and above them.
  virtual void paintUnder(HWND, Node&, QX::CTuviDC&, const QXRectF&) {}
  virtual void paintOver(HWND, Node&, QX::CTuviDC&, const QXRectF&, QXPointF) {}
  // The scrolled length; nullopt for the common content size.
  virtual std::optional<float> scrollTotal(const Node&) const { return std::nullopt; }
  virtual float scrollPosition(const Node& n) const;
  virtual void setScrollPosition(Node& n, float pos);
};

using ControlFactory = std::unique_ptr<Control> (*)();
// A control file registers its factory for its kinds with a static of this type.
struct ControlRegistration {
  ControlRegistration(std::initializer_list<Kind> kinds, ControlFactory factory);
};
// The registered control of a kind; the plain control when none is.
std::unique_ptr<Control> makeControl(Kind kind);

struct Node {
  HWND hwnd = nullptr;
  Kind kind = Kind::Window;
  std::wstring kindName;
  HINSTANCE module = nullptr;
  int element = 0;
  int id = 0;
  bool markupRoot = false;  // root of a markup object: notifications stop here
  std::wstring hint;
  std::wstring accText;
  QXRectF rect{};  // in the parent's client coordinates (screen for top-level windows)
  QXRectF margins{};
  QXRectF editMargins{};
  UINT dpi = 0;  // 0 = the parent's (96 at the top)
  int focusState = 0;
  // Focus rectangles show on the focused window (WM_CHANGEUISTATE cleared the hide-focus state).
  bool focusCuesShown = false;
  LONG_PTR tag = 0;
  DWORD layout = 0;
  int frame = 0;
  int markupFrame = 0;
  int picture = 0;
  HINSTANCE pictureModule = nullptr;
  int bkPicture = 0;
  int focusRectPic = 0;
  int barPicture = 0;
  DWORD textColor = 0xFF000000;
  std::map<int, DWORD> stateColors;
  DWORD richColor = 0;
  GXFont font{14, 0, L"Segoe UI"};
  UINT textFormat = 0;
  DWORD markupStyle = 0;  // the style the markup gave (dialogs show after WM_INITDIALOG)
  // scrolling (boxes, lists, trees)
  float scrollPos = 0;
  float contentWidth = 0;
  float contentHeight = 0;
  // hosted native window (browser)
  HWND hosted = nullptr;
  std::shared_ptr<TreeModel> tree;
  std::unique_ptr<Control> control;
  std::vector<MessageMapEntry> maps;
  DisplayList display;
  int invalidations = 0;
  bool redraw = true;
};

// The control of a window when it is of type T.
template <class T>
T* controlOf(Node* n) {
  return n ? dynamic_cast<T*>(n->control.get()) : nullptr;
}

Node* node(HWND hwnd);
inline Node* node(HTUVIWND wnd) { return node(tuviToHwnd(wnd)); }
std::shared_ptr<Node> nodeShared(HWND hwnd);

UINT effectiveDpi(HWND hwnd);
// Keeps the Win32 rectangle in step with the float rectangle.
void syncWin32Rect(Node& n);
void relayoutChildren(HWND parent);

// Builds an element (and its subtree) under a parent. The root gets `onRoot` before WM_CREATE.
struct BuildRequest {
  HINSTANCE module = nullptr;
  const Element* element = nullptr;
  HWND parent = nullptr;
  std::function<void(HWND)> onRoot;
  LPVOID createParam = nullptr;
  bool asDialog = false;
};
HWND buildFromMarkup(const BuildRequest& request);
// A plain toolkit window of a kind, not from markup (lists' drop-downs, tests).
HWND createControl(HWND parent, const std::wstring& kind, int id, const QXRectF& rect, DWORD style,
                   HINSTANCE module = nullptr);

// Draws a picture of the window's module (or the module its picture came from) by id.
void drawPicture(QX::CTuviDC& dc, const Node& n, int id, const QXRectF& where);
std::wstring windowText(HWND h);

// Sends a notification to the window's parent chain: WM_COMMAND(MAKEWPARAM(id, code), hwnd).
void notifyParent(HWND hwnd, WORD code);
// The push button the pointer rests on (set by the button, cleared when it goes), and the pointer
// moving onto `hwnd`: the push button it was on before is told that the pointer left.
HWND& pointerButton();
void notePointerOver(HWND hwnd);
void logError(const std::wstring& text);

// ---- tree model ------------------------------------------------------------------------------

class TVItemImpl;

class TreeModel {
 public:
  explicit TreeModel(HWND hwnd);
  ~TreeModel();
  HWND hwnd() const { return m_hwnd; }
  TVItemImpl* root() const { return m_root.get(); }

  QX::CTuviTreeView* view = nullptr;
  QX::IEventSink* sink = nullptr;
  QX::ITVEvent* events = nullptr;
  // Read it through scrollPosition(): removals and hiding only mark it for clamping, so that
  // emptying or filtering a large tree does not re-measure every row once per row.
  mutable float scrollPos = 0;
  mutable bool scrollClampPending = false;
  // Counts removals: handlers that call out (selection, sub-item and sink callbacks) look their
  // item up again when it changed, as the callback may have removed it.
  std::uint64_t removals = 0;
  TVItemImpl* hot = nullptr;
  QX::CViewSubItem* hotSubItem = nullptr;
  TVItemImpl* pressed = nullptr;
  // The row under the pointer when a button went down, its rectangle then and the point, noted
  // before any handler of the message runs. The press, its release, its click and a double click
  // on the same spot act on that row, whatever focusing the tree scrolled meanwhile.
  struct Press {
    TVItemImpl* item = nullptr;
    QXRectF rect{};
    POINT pt{-1, -1};
    UINT msg = 0;
    bool pending = false;  // noted for the message now being handled, not yet taken
  };
  Press press;
  bool dragging = false;
  bool dragArmed = false;  // SetDragEvent: dragging starts when the pointer moves with the button down
  bool focused = false;

  std::vector<TVItemImpl*> shownItems() const;
  std::vector<tuvi::TreeRowView> rowViews();
  TVItemImpl* firstShown() const;
  TVItemImpl* nextShown(const TVItemImpl* item) const;
  float totalHeight() const;
  float extent() const;
  void clampScroll() const;
  void clampScrollLater() { scrollClampPending = true; }
  float scrollPosition() const;
  TVItemImpl* itemAt(POINT pt) const;
  // The item a mouse message arriving now is about; a button's press is noted (Press).
  TVItemImpl* notePointer(UINT msg, POINT pt);
  static QX::ITVItem* itemAsInterface(TVItemImpl* item);
  bool rectOf(const TVItemImpl* item, QXRectF& out) const;
  void select(TVItemImpl* item, UINT code, UINT key);
  void ensureVisible(TVItemImpl* item);
  void remove(TVItemImpl* item);
  void reset();
  void invalidate();
  // The item's row, its height or its shown descendants changed: the heights kept in its
  // siblings and ancestors are renewed (O(depth log n)).
  void layoutChanged(TVItemImpl* item);
  void forgetPointers(TVItemImpl* item);
  // The items whose rows show an object, kept as rows are attached, change their object and
  // leave, so that finding an object's rows costs no walk of the tree.
  void indexRow(TVItemImpl* item, const void* before, const void* after);
  const std::vector<TVItemImpl*>* itemsShowing(const void* object) const;
  LRESULT handleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
  void paint(QX::CTuviDC& dc);
  void render(std::wstring& out, int indent) const;

 private:
  // Each item's children keep the shown height of every subtree (siblingtree.h), so a row's top
  // and the row at a height are found down the levels without a walk of the shown rows.
  bool topOf(const TVItemImpl* item, std::int64_t& top) const;  // false when not shown
  TVItemImpl* rowAtHeight(std::int64_t y, std::int64_t& top) const;

  HWND m_hwnd;
  std::unique_ptr<TVItemImpl> m_root;
  std::unordered_map<const void*, std::vector<TVItemImpl*>> m_byObject;
};

TreeModel* treeOf(HWND hwnd);
// The row's visible hover-toolbar buttons (toolbarbutton.cpp).
std::vector<tuvi::ToolbarButtonView> toolbarButtonViews(const QX::CViewItem& row);

}  // namespace tuvi::detail
