/*
 * Checks the toolkit wrappers in two states: holding nothing, where calls must give neutral
 * answers, and attached to windows, pictures and tree items built from the module's objects by id.
 * The small dialog and panel classes receive messages while they are being created, run or
 * rescaled and record what they see in public fields, which the tests read afterwards. Each dialog
 * class gets its object id from a TuviDialogObject specialisation, which has to precede the class.
 * Where a call blocks, as DoModal does, the checks run from the loop's idle source.
 */
#include <functional>

#include "core/tuvidialog.h"
#include "core/tuvigraphics.h"
#include "core/tuvimsgmap.h"
#include "core/tuviwindow.h"
#include "core/tvitem.h"
#include "tuvi/treeview.h"
#include "tuvifixture.h"
#include "win32/debug.h"
#include "win32/dialog.h"

namespace {
// Declared early because the specialisations below name these classes and must stand outside the
// unnamed namespace, ahead of the definitions that derive from CTuviDialogImpl. Reopening the
// unnamed namespace further down continues the same one, so these are the same classes.
class MissingDialog;
class GroupDialog;
class Overlay;
}  // namespace
template <>
struct TuviDialogObject<MissingDialog> {
  // An id for which creation is expected to fail; the picture test uses the same number for a
  // picture that does not load.
  static constexpr int id = 4242;
};
template <>
struct TuviDialogObject<GroupDialog> {
  static constexpr int id = 3374;
};
template <>
struct TuviDialogObject<Overlay> {
  static constexpr int id = 3312;
};

namespace {

class MissingDialog : public CTuviDialogImpl<MissingDialog> {};

class GroupDialog : public CTuviDialogImpl<GroupDialog> {
 public:
  // WM_INITDIALOG is noted but still answered FALSE, so it counts as not handled here; the click
  // on 3362 is the one message this class consumes.
  BOOL ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM, LRESULT&, DWORD) override {
    if (msg == WM_INITDIALOG) initialised = true;
    // WM_COMMAND carries the control id in the low word and the notification in the high word.
    // Both are compared, so another notification from the same button does not end the dialog.
    if (msg == WM_COMMAND && LOWORD(wParam) == 3362 && HIWORD(wParam) == BN_CLICKED) {
      // The second argument becomes the result of DoModal, which the test compares with 3362.
      EndDialog(m_hWnd, 3362);
      return TRUE;
    }
    return FALSE;
  }
  bool initialised = false;
};

class Overlay : public CTuviDialogImpl<Overlay> {
 public:
  BOOL ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT&, DWORD) override {
    if (msg == WM_DPICHANGED) {
      dpiWParam = wParam;
      // lParam points to a rectangle that belongs to the sender, so it is copied while the message
      // is being handled instead of keeping the pointer.
      dpiRect = *reinterpret_cast<const RECT*>(lParam);
    }
    return FALSE;
  }
  WPARAM dpiWParam = 0;
  RECT dpiRect{};
};

// A panel of the module over object 4310: it finds its controls in its own WM_CREATE.
class TestPanel : public CTuviWindowImpl<TestPanel> {
 public:
  BOOL ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM, LPARAM, LRESULT& result, DWORD) override {
    if (msg == WM_CREATE) {
      tree = GetDlgItem(3108);
      emptyView = GetDlgItem(3934);
      addContactButton = GetDlgItem(3935);
      // Hidden at creation, so the renderings in the panel test show no tree line.
      CTuviWindow(tree).ShowWindow(FALSE);
      result = 0;
      return TRUE;
    }
    return FALSE;
  }
  HTUVIWND tree = nullptr, emptyView = nullptr, addContactButton = nullptr;
};

class WrappersTest : public ModuleTuviTest {};

TEST_F(WrappersTest, EveryWindowWrapperWithoutAWindowAnswersNothing) {
  CTuviWindow w;
  // Four different non-zero values, so a failing call that wrote to its output would show in the
  // checks of left and bottom below.
  RECT r{1, 2, 3, 4};
  TuviMouseEvent record{};
  EXPECT_EQ(w.CreateByObjectID(nullptr, 4310, module(), nullptr), nullptr);
  // With nothing to destroy the answer is still TRUE, unlike the move and size calls below, which
  // answer FALSE.
  EXPECT_EQ(w.DestroyWindow(), TRUE);
  EXPECT_FALSE(w.HasFocus());
  EXPECT_FALSE(w.GetCurrentMouseEvent(&record));
  EXPECT_EQ(w.SendMessage(WM_USER), 0);
  EXPECT_EQ(w.SetWindowText(L"x"), FALSE);
  EXPECT_EQ(w.GetWindowText(), L"");
  EXPECT_EQ(w.GetFocusState(), 0);
  EXPECT_FALSE(w.IsWindowVisible());
  EXPECT_TRUE(w.IsWindowEnabled());
  EXPECT_EQ(w.SetWindowPos(nullptr, 1, 2, 3, 4, 0), FALSE);
  EXPECT_EQ(w.ShowWindow(TRUE), FALSE);
  EXPECT_EQ(w.MoveWindow(r), FALSE);
  EXPECT_EQ(w.SetWindowRect(r), FALSE);
  EXPECT_EQ(w.GetWindowRect(&r), FALSE);
  EXPECT_EQ(w.GetClientRect(&r), FALSE);
  EXPECT_EQ(w.ClientToScreen(&r), FALSE);
  EXPECT_EQ(r.left, 1);  // outputs are left alone
  EXPECT_EQ(r.bottom, 4);
  EXPECT_EQ(w.GetDlgItem(3108), nullptr);
  // 96 is the unscaled Windows DPI, so sizes computed from an empty wrapper keep their value.
  EXPECT_EQ(w.GetDPI(), 96u);
  EXPECT_EQ(w.UnsubclassWindow(nullptr), FALSE);
  // Setters do nothing and do not fail.
  w.SetFocus();
  w.SetHint(L"h");
  w.SetAccText(L"a");
  w.SetFocusRectPic(10);
  w.SetFocusState(4);
  w.SetScrollContentWidth(10);
  w.ClearMargins();
  w.SetRedraw();
  w.Invalidate();
  w.SetStyle(WS_VISIBLE);
  w.EnableWindow(FALSE);
  w.ScaleToDpi(144);
  CTuviComboButtonExt combo;
  EXPECT_EQ(combo.GetComboListWindow(), nullptr);
  EXPECT_FALSE(combo.IsDroppedDown());
  CTVItem item;
  EXPECT_EQ(item.GetRect(&r), FALSE);
  EXPECT_EQ(item.GetViewItem(), nullptr);
  EXPECT_EQ(item.GetItemData(), 0);
  EXPECT_FALSE(item.GetChild());
  EXPECT_FALSE(item.GetNextSibling());
  EXPECT_FALSE(item.GetNextVisible());
  EXPECT_FALSE(item.GetNext());
  EXPECT_FALSE(item.AddChild(L"x"));
  item.Expand();
  item.Select();
  MissingDialog dialog;
  // Detaching a dialog that was never created must be harmless and leave its handle null.
  dialog.UnsubclassMgr();
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

// The scale is value * dpi / 96 with exact halves going towards zero: 3 at 144 is 4.5 and gives 4,
// -3 gives -4, and 1 at 144 is 1.5 and gives 1. Other fractions go to the nearest whole number, as
// 7 at 120 is 8.75 and gives 9. A DPI of 0 yields 0.
TEST_F(WrappersTest, ScaleByDpiRoundsHalvesDownAndKeepsTheSign) {
  struct Case {
    int value;
    UINT dpi;
    int expected;
  };
  const Case cases[] = {{10, 144, 15}, {1, 144, 1}, {3, 144, 4},  {1, 120, 1},    {-10, 144, -15}, {-1, 144, -1},
                        {-3, 144, -4}, {0, 144, 0}, {56, 96, 56}, {56, 192, 112}, {7, 120, 9},     {100, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(scaleByDpi(c.value, c.dpi), c.expected) << c.value << " at " << c.dpi;
}

TEST_F(WrappersTest, DoModalOfAnObjectThatCannotBeBuiltRunsNoLoop) {
  int idleCalls = 0;
  // Counts idle calls, so a modal loop that started in spite of the failed creation would leave a
  // trace here as well as in the debug output searched below.
  loop().setIdleSource([&] {
    ++idleCalls;
    return false;
  });
  MissingDialog dialog;
  EXPECT_EQ(dialog.DoModal(host, module()), -1);
  EXPECT_EQ(dialog.Create(module()), nullptr);
  EXPECT_EQ(idleCalls, 0);
  for (const auto& line : win32::capturedDebugOutput()) EXPECT_EQ(line.find(L"UiLoop: modal"), std::wstring::npos);
}

TEST_F(WrappersTest, DoModalRunsTheGroupDialogUntilItEnds) {
  GroupDialog dialog;
  // DoModal does not return until the dialog ends, so the checks and the click that ends it have
  // to run from inside its loop.
  loop().setIdleSource([&] {
    HTUVIWND cancel = tuviGetDlgItem(dialog.m_tuviWnd, 3362);
    // The source may be called before the button can be found; it then does nothing and waits for
    // a later call.
    if (!cancel) return false;
    EXPECT_TRUE(dialog.initialised);
    EXPECT_TRUE(IsWindowVisible(dialog.m_hWnd));
    // Create stays disabled until a name is typed.
    EXPECT_FALSE(CTuviWindow(tuviGetDlgItem(dialog.m_tuviWnd, 3383)).IsWindowEnabled());
    // The click reaches GroupDialog as WM_COMMAND, whose handler calls EndDialog and so lets
    // DoModal return.
    tuvi::click(cancel);
    return true;
  });
  EXPECT_EQ(dialog.DoModal(host, module()), 3362);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_EQ(dialog.m_tuviWnd, nullptr);
}

TEST_F(WrappersTest, ScaleToDpiSendsTheScaledSystemRectangle) {
  Overlay overlay;
  HWND hwnd = overlay.Create(module());
  ASSERT_TRUE(hwnd);
  // Create leaves the window hidden, while DoModal in the test above shows it.
  EXPECT_FALSE(IsWindowVisible(hwnd));
  CTuviWindow w(overlay.m_tuviWnd);
  // Position 100, 200 with size 300 by 535 gives right 400 and bottom 735, the edges that are
  // scaled next.
  ASSERT_TRUE(w.SetWindowPos(nullptr, 100, 200, 300, 535, SWP_NOZORDER));
  w.ScaleToDpi(144);
  // WM_DPICHANGED carries the horizontal DPI in the low word and the vertical in the high word;
  // both are the new value.
  EXPECT_EQ(overlay.dpiWParam, MAKEWPARAM(144, 144));
  EXPECT_EQ(overlay.dpiRect.left, 150);
  EXPECT_EQ(overlay.dpiRect.top, 300);
  EXPECT_EQ(overlay.dpiRect.right, 600);
  // The product is 1102.5 and the half goes up here, whereas scaleByDpi takes 4.5 to 4.
  EXPECT_EQ(overlay.dpiRect.bottom, 1103);  // 735 * 1.5 rounded
  EXPECT_EQ(w.GetDPI(), 144u);
  w.ScaleToDpi(96);  // back from the window's own DPI
  EXPECT_EQ(overlay.dpiRect.left, 100);
  // The factor is now 96 / 144, so 1103 becomes 735.33 and rounds to the bottom edge it started
  // from.
  EXPECT_EQ(overlay.dpiRect.bottom, 735);
  // Cleared so that the value left by the previous call cannot pass for one sent by ScaleToDpi(0).
  overlay.dpiWParam = 0;
  w.ScaleToDpi(0);
  EXPECT_EQ(overlay.dpiWParam, 0u);
  overlay.UnsubclassMgr();
}

TEST_F(WrappersTest, ContactListPanelBuildsFindsItsControlsAndRenders) {
  TestPanel panel;
  // The factory ties the new window to the panel during creation, so WM_CREATE has already filled
  // the control handles when the call returns.
  HTUVIWND wnd = panel.CreateByObjectID(hostWnd(), 4310, module(), panel.GetWindowFactory());
  ASSERT_TRUE(wnd);
  EXPECT_EQ(panel.m_hWnd, wnd);
  ASSERT_TRUE(panel.tree);
  EXPECT_EQ(tuvi::kindOf(panel.tree), L"tree");
  EXPECT_EQ(CTuviWindow(panel.addContactButton).GetWindowText(), L"Add Contact");
  EXPECT_EQ(tuvi::renderText(wnd), L"window #4310\n");
  // The rendering lists a hidden window neither by itself nor with its children, so showing 3934
  // makes its whole subtree appear.
  CTuviWindow(panel.emptyView).ShowWindow(TRUE);
  EXPECT_EQ(tuvi::renderText(wnd),
            L"window #4310\n"
            L"  window #3934\n"
            L"    pushbutton @20001\n"
            L"    static @20002 \"Contacts\"\n"
            L"    static @20003 \"Add your first contact.\"\n"
            L"    pushbutton #3935 \"Add Contact\"\n");
  // The migration text keeps its apostrophes.
  HTUVIWND migration = panel.GetDlgItem(9009);
  EXPECT_EQ(CTuviWindow(tuviGetDlgItem(migration, 20005)).GetWindowText(),
            L"The process may take a few minutes. Don't sign out of Quillo until it's done.");
  EXPECT_FALSE(CTuviWindow(panel.GetDlgItem(9016)).IsWindowEnabled());
  EXPECT_EQ(panel.DestroyWindow(), TRUE);
  EXPECT_EQ(panel.m_hWnd, nullptr);
}

TEST_F(WrappersTest, WindowWrapperDrivesTheToolkitWindow) {
  TestPanel panel;
  panel.CreateByObjectID(hostWnd(), 4310, module(), panel.GetWindowFactory());
  CTuviWindow button(panel.addContactButton);
  // The button is a child of emptyView, so the parent is shown before focus, visibility and clicks
  // are tried on the button.
  CTuviWindow(panel.emptyView).ShowWindow(TRUE);
  button.SetHint(L"hint");
  button.SetAccText(L"acc");
  wchar_t buffer[16];
  tuviGetHint(button, buffer, 16);
  EXPECT_STREQ(buffer, L"hint");
  tuviGetAccText(button, buffer, 16);
  EXPECT_STREQ(buffer, L"acc");
  button.SetFocusState(TUVI_FOCUS_KEYBOARD);
  EXPECT_EQ(button.GetFocusState(), TUVI_FOCUS_KEYBOARD);
  button.SetFocus();
  EXPECT_TRUE(button.HasFocus());
  button.MoveWindow(RECT{10, 20, 110, 52});
  RECT r{};
  ASSERT_TRUE(button.GetClientRect(&r));
  // The client rectangle starts at zero, so it holds the size: 110 - 10 = 100 wide and 52 - 20 =
  // 32 high.
  EXPECT_EQ(r.right, 100);
  EXPECT_EQ(r.bottom, 32);
  r = {0, 0, 10, 10};
  ASSERT_TRUE(button.ClientToScreen(&r));
  // The shift equals the button's own position, so the windows above it add no offset in this
  // setup.
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_TRUE(button.ShowWindow(FALSE));
  EXPECT_FALSE(button.IsWindowVisible());
  EXPECT_FALSE(button.HasFocus());  // hiding drops the focus
  button.EnableWindow(FALSE);
  EXPECT_FALSE(button.IsWindowEnabled());
  button.ShowWindow(TRUE);
  // The button is visible again but still disabled, and the mouse event is expected on it all the
  // same.
  tuvi::click(button);
  TuviMouseEvent record{};
  EXPECT_TRUE(button.GetCurrentMouseEvent(&record));
  // 50 is half of the button's width of 100, as a click in its middle gives.
  EXPECT_EQ(record.words[2], 50u);
  EXPECT_FALSE(CTuviWindow(panel.emptyView).GetCurrentMouseEvent(&record));
}

TEST_F(WrappersTest, TreeItemWrapperCallsTheItem) {
  TestPanel panel;
  panel.CreateByObjectID(hostWnd(), 4310, module(), panel.GetWindowFactory());
  QX::CTuviTreeView tree;
  ASSERT_TRUE(tree.SubclassWindow(panel.tree));
  CTVItem root(tree.GetRootItem());
  CTVItem group = root.AddChild(L"group");
  CTVItem contact = group.AddChild(L"contact");
  // The two heights differ, so the rectangle below shows whose height was used for which edge.
  group.m_pItem->SetHeight(44);
  contact.m_pItem->SetHeight(60);
  contact.m_pItem->SetItemData(9);
  // The group must be open before the contact counts as visible and gets a place below it.
  group.Expand();
  EXPECT_TRUE(group.m_pItem->GetState() & QX::TVIS_TUVI_EXPANDED);
  EXPECT_EQ(root.GetChild().m_pItem, group.m_pItem);
  EXPECT_EQ(group.GetNextVisible().m_pItem, contact.m_pItem);
  EXPECT_EQ(group.GetNext().m_pItem, contact.m_pItem);
  EXPECT_EQ(contact.GetItemData(), 9);
  contact.Select();
  EXPECT_TRUE(contact.m_pItem->GetState() & QX::TVIS_TUVI_SELECTED);
  RECT r{};
  EXPECT_EQ(contact.GetRect(&r), TRUE);
  // The root takes up no room: the group fills 0 to 44 and the contact follows from 44 to 44 + 60
  // = 104.
  EXPECT_EQ(r.top, 44);
  EXPECT_EQ(r.bottom, 104);
  EXPECT_EQ(r.right, 312);
}

TEST_F(WrappersTest, PicturesTextObjectsSurfacesAndGdiHolders) {
  TuviPicPtr picture;
  loadTuviPic(picture, 3923, 144, module());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->GetWidth(), 135);
  // Holders add and drop exactly one reference each; the loaded one was taken over, not added.
  auto references = [](QX::ITuviPic* p) {
    p->AddRef();
    return p->Release();
  };
  // Taken as a baseline because others may hold references to the picture too; the checks compare
  // against it instead of a fixed number.
  const ULONG held = references(picture.get());
  {
    TuviPicPtr copy = picture;
    TuviPicPtr other;
    other.Reset(picture.get());
    EXPECT_EQ(references(picture.get()), held + 2);
    // Both holders already refer to the same picture, so the assignment drops one reference and
    // adds one.
    other = copy;
    EXPECT_EQ(references(picture.get()), held + 2);
  }
  EXPECT_EQ(references(picture.get()), held);
  {
    QX::ITuviPic* raw = picture.get();
    // From held, this goes to held + 1, the holder's Reset to held + 2, emptying picture back to
    // held + 1, and the final Release to held, now with last in the place of picture.
    raw->AddRef();
    TuviPicPtr last;
    last.Reset(raw);
    picture.Reset(nullptr);
    raw->Release();
    EXPECT_EQ(references(last.get()), held);
  }
  loadTuviPic(picture, 4242, 96, module());
  EXPECT_FALSE(picture);

  GXTextPtr text;
  EXPECT_EQ(text.get(), nullptr);
  // The text object does not exist until the first SetText creates it.
  text.SetText(L"Hello");
  ASSERT_TRUE(text.get());
  text.SetFormat(0x8824);
  text.SetRect({10, 20, 110, 40});
  QXRectF r = text.get()->GetRect();
  EXPECT_FLOAT_EQ(r.left, 10);
  EXPECT_FLOAT_EQ(r.top, 20);
  EXPECT_FLOAT_EQ(r.right, 110);
  EXPECT_FLOAT_EQ(r.bottom, 40);
  EXPECT_EQ(text.get()->GetFormat(), 0x8824u);

  GXBitmapPtr surface;
  // A width of zero is refused, and the same holder can still create a surface afterwards.
  EXPECT_FALSE(surface.Create(0, 10));
  ASSERT_TRUE(surface.Create(64, 32));
  EXPECT_EQ(surface.get()->GetBitsPerPixel(), 32);

  GXFont font = createDefaultGXFont();
  EXPECT_EQ(font.size, 14);
  EXPECT_EQ(font.style, 0);
  EXPECT_STREQ(font.face, L"Segoe UI");

  std::size_t before = win32::liveGdiObjectCount();
  {
    LOGFONTW lf{};
    lf.lfHeight = -14;
    CGdiObjectHolder<HFONT> holder(CreateFontIndirectW(&lf));
    // The font adds one live GDI object; the holder deletes it at the end of the block, which
    // brings the count back to before.
    EXPECT_EQ(win32::liveGdiObjectCount(), before + 1);
  }
  EXPECT_EQ(win32::liveGdiObjectCount(), before);
}

TEST_F(WrappersTest, ComboWrapperFindsAndOpensItsList) {
  HTUVIWND dialog = QX::CTuviApp::GetCurrentSession()->CreateDialogFromMarkup(module(), 3351, host, nullptr, 0);
  ASSERT_TRUE(dialog);
  CTuviComboButtonExt combo(tuviGetDlgItem(dialog, 3366));
  // The list is a window of its own with its own control id, reached through the combo and not by
  // looking it up in the dialog.
  HTUVIWND list = combo.GetComboListWindow();
  ASSERT_TRUE(list);
  EXPECT_EQ(tuviGetDlgCtrlID(list), 4291);
  combo.ShowDropDown();
  EXPECT_TRUE(combo.IsDroppedDown());
  combo.ShowDropDown(false);
  EXPECT_FALSE(combo.IsDroppedDown());
}

}  // namespace
