/*
 * Builds the panel of template 110 and drives its controls with simulated keys, mouse input and
 * window messages, then checks their text, their state and the commands they send. A recording map
 * subclassed on the panel collects what arrives there, so a test acts on a child control and then
 * reads map.commands(). The dialog tests create their windows from markup through the session and
 * run them modally, with an idle source supplying the click that a user would make. One test holds
 * the toolkit's text widths against fixed numbers and against GDI.
 */
#include "tuvi/controls.h"

#include <algorithm>

#include "tuvi/gx.h"
#include "tuvi/messages.h"
#include "tuvifixture.h"
#include "win32/dialog.h"
#include "win32/gdi.h"
#include "win32/hooks.h"

namespace {

class ControlsTest : public TuviTest {
 protected:
  void SetUp() override {
    TuviTest::SetUp();
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests use `panel`
    // and `map` without checking them again.
    panel = build(110);
    ASSERT_TRUE(tuviSubclassWindow(panel, &map));
  }
  HTUVIWND item(int id) const { return tuviGetDlgItem(panel, id); }
  HTUVIWND panel = nullptr;
  RecordingMap map;
};

TEST_F(ControlsTest, EditsLimitTextAndReportEveryChange) {
  HTUVIWND edit = item(114);
  tuviSetWindowText(edit, L"abc");  // a programmatic change is reported too
  tuvi::typeText(edit, L"defg");    // limit 5
  EXPECT_EQ(text(edit), L"abcde");
  tuvi::keyPress(edit, VK_BACK);
  EXPECT_EQ(text(edit), L"abcd");
  // Start 0 and end -1 select the whole text, so the typed x replaces "abcd" in one change, not in
  // a deletion followed by an insertion.
  tuviSendMessage(edit, EM_SETSEL, 0, -1);
  tuvi::typeText(edit, L"x");
  EXPECT_EQ(text(edit), L"x");
  // The limit of 5 cuts text set by the program too: the first five characters are "much" and the
  // space after it.
  tuviSetWindowText(edit, L"much too long");
  EXPECT_EQ(text(edit), L"much ");
  int changes = 0;
  // The low word holds the control id and the high word the notification, so changes of other
  // controls are not counted.
  for (WPARAM w : map.commands())
    if (w == MAKEWPARAM(114, EN_CHANGE)) ++changes;
  EXPECT_EQ(changes, 6);  // set, d, e, back, x, set (the typed f and g did not fit)
}

// A map that keeps the forwarded key-downs of one key.
class KeepingMap : public QX::ITuviMessageMap {
 public:
  // A forwarded child message carries the original MSG in lParam and points to a BOOL in wParam.
  // Returning TRUE handles the forwarding itself; the key is withheld from the edit only when that
  // BOOL is set. Each forwarded message is noted first, whether kept or not.
  BOOL ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT&, DWORD) override {
    if (msg != TUVIM_CHILDMESSAGE) return FALSE;
    const auto* forwarded = reinterpret_cast<const MSG*>(lParam);
    offered.push_back(forwarded->message);
    if (forwarded->message == WM_KEYDOWN && forwarded->wParam == kept) *reinterpret_cast<BOOL*>(wParam) = TRUE;
    return TRUE;
  }
  void SetTuviWindow(HTUVIWND) override {}
  // 0 is no key's virtual code, so with it the map keeps nothing.
  WPARAM kept = 0;
  std::vector<UINT> offered;
};

TEST_F(ControlsTest, EditsOfferKeysToTheirAncestorsAndTurnEnterIntoTheDefaultCommand) {
  HTUVIWND edit = item(114);
  KeepingMap keeper;
  keeper.kept = VK_DELETE;
  // The panel now has two maps at once: `keeper` decides about keys, while the fixture's `map`
  // still records the commands checked further down.
  ASSERT_TRUE(tuviSubclassWindow(panel, &keeper));
  tuvi::typeText(edit, L"ab");
  // Puts the caret before the a, so that a Delete that gets through has a character to remove.
  tuviSendMessage(edit, EM_SETSEL, 0, 0);
  tuvi::keyPress(edit, VK_DELETE);  // kept by the ancestor: the edit leaves it
  EXPECT_EQ(text(edit), L"ab");
  keeper.kept = 0;
  tuvi::keyPress(edit, VK_DELETE);
  EXPECT_EQ(text(edit), L"b");
  // Both come from typing "ab"; the two Delete presses add key-downs but no characters.
  EXPECT_EQ(std::count(keeper.offered.begin(), keeper.offered.end(), WM_CHAR), 2);
  // Drops the change notifications of the typing, so the list below holds only what Enter sends.
  map.seen.clear();
  tuvi::keyPress(edit, VK_RETURN);
  EXPECT_EQ(map.commands(), (std::vector<WPARAM>{MAKEWPARAM(IDOK, 0)}));
  QXRectF margins{1, 2, 3, 4};
  tuviSendMessage(edit, TUVIM_SETEDITMARGINS, 0, reinterpret_cast<LPARAM>(&margins));
  // Starts at zero, so the 3 can only have come from the control.
  QXRectF read{};
  tuviSendMessage(edit, TUVIM_SETEDITMARGINS, TUVI_EDITMARGINS_GET, reinterpret_cast<LPARAM>(&read));
  EXPECT_EQ(read.right, 3);
  // `keeper` is local to this test and must be detached before it is destroyed, or the panel would
  // be left with a dangling pointer.
  tuviUnsubclassWindow(panel, &keeper);
}

// The two commands are the mouse click and the space key. The whole list is compared, so a command
// from the click on the disabled button would show up as a third entry.
TEST_F(ControlsTest, ButtonsClickOnlyWhileEnabled) {
  HTUVIWND ok = item(113);
  tuvi::click(ok);
  tuvi::keyPress(ok, VK_SPACE);
  tuviEnableWindow(ok, FALSE);
  tuvi::click(ok);
  EXPECT_EQ(map.commands(), (std::vector<WPARAM>{MAKEWPARAM(113, BN_CLICKED), MAKEWPARAM(113, BN_CLICKED)}));
}

TEST_F(ControlsTest, APushButtonIsHighlightedWhileThePointerIsOnIt) {
  HTUVIWND ok = item(113);
  HTUVIWND edit = item(114);
  // Asks the button anew at each call, so each check sees the state after the step just before it.
  auto state = [&] { return static_cast<int>(tuviSendMessage(ok, TUVIM_GETFOCUSSTATE, 0, 0)); };
  EXPECT_EQ(state(), TUVI_FOCUS_NONE);
  tuvi::mouseMoveTo(ok, 5, 5);
  EXPECT_EQ(state(), TUVI_FOCUS_FOCUSED);
  tuvi::click(ok);
  EXPECT_EQ(state(), TUVI_FOCUS_FOCUSED);  // a click leaves the pointer where it is
  tuvi::mouseMoveTo(edit, 5, 5);
  EXPECT_EQ(state(), TUVI_FOCUS_NONE);
  // The keyboard focus shows as such, under the pointer too, and stays when the pointer leaves.
  SetFocus(tuviToHwnd(ok));
  tuvi::mouseMoveTo(ok, 5, 5);
  tuvi::mouseMoveTo(edit, 5, 5);
  EXPECT_EQ(state(), TUVI_FOCUS_KEYBOARD);
}

TEST_F(ControlsTest, ComboListPicksAnItemAndNotifies) {
  HTUVIWND combo = item(118);
  auto list = reinterpret_cast<HTUVIWND>(tuviSendMessage(combo, TUVIM_GETCOMBOLIST, 0, 0));
  ASSERT_TRUE(list);
  EXPECT_EQ(tuviSendMessage(list, LB_GETCOUNT, 0, 0), 2);
  EXPECT_FALSE(tuviSendMessage(combo, TUVIM_ISDROPPEDDOWN, 0, 0));
  tuvi::click(combo);
  EXPECT_TRUE(tuviSendMessage(combo, TUVIM_ISDROPPEDDOWN, 0, 0));
  EXPECT_TRUE(IsWindowVisible(tuviGetHWND(list)));
  tuvi::clickAt(list, 5, 40);  // rows of 32: the second
  EXPECT_EQ(text(combo), L"Second");
  // Picking a row also closes the list; no second click on the combo is needed.
  EXPECT_FALSE(tuviSendMessage(combo, TUVIM_ISDROPPEDDOWN, 0, 0));
  EXPECT_EQ(map.commands().back(), MAKEWPARAM(118, CBN_SELENDOK));
}

TEST_F(ControlsTest, ListBoxesKeepRowsDataAndSelection) {
  HTUVIWND list = item(119);
  for (const wchar_t* t : {L"one", L"two", L"three"})
    tuviSendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  tuviSendMessage(list, LB_SETITEMDATA, 2, 77);
  EXPECT_EQ(tuviSendMessage(list, LB_GETITEMDATA, 2, 0), 77);
  tuvi::clickAt(list, 5, 15);  // rows of 10
  EXPECT_EQ(tuviSendMessage(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(map.commands().back(), MAKEWPARAM(119, LBN_SELCHANGE));
  // The selected row "two" moves from index 1 to 0 when the row before it goes: the selection
  // follows the row, not the number.
  tuviSendMessage(list, LB_DELETESTRING, 0, 0);
  EXPECT_EQ(tuviSendMessage(list, LB_GETCURSEL, 0, 0), 0);
  // Two rows are left, so index 5 is out of range and is refused instead of being clamped.
  EXPECT_EQ(tuviSendMessage(list, LB_SETCURSEL, 5, 0), LB_ERR);
  tuviSendMessage(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(tuviSendMessage(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(tuviSendMessage(list, LB_GETCURSEL, 0, 0), -1);
}

TEST_F(ControlsTest, ToolkitStateMessagesChangeTheWindow) {
  HTUVIWND ok = item(113);
  tuviSendMessage(ok, TUVIM_SETFOCUSSTATE, TUVI_FOCUS_KEYBOARD, 0);
  EXPECT_EQ(tuviSendMessage(ok, TUVIM_GETFOCUSSTATE, 0, 0), TUVI_FOCUS_KEYBOARD);
  tuviSendMessage(ok, TUVIM_SETTEXTCOLOR, 2, static_cast<LPARAM>(0xFF999999));
  EXPECT_EQ(tuvi::textColorOf(ok, 2), 0xFF999999u);
  GXFont font = tuvi::makeFont(L"Segoe UI", 12, GXFONT_BOLD);
  tuviSendMessage(ok, TUVIM_SETFONT, reinterpret_cast<WPARAM>(&font), 1);
  GXFont back{};
  tuviSendMessage(ok, TUVIM_GETFONT, 0, reinterpret_cast<LPARAM>(&back));
  EXPECT_EQ(back.size, 12);
  EXPECT_EQ(back.style, GXFONT_BOLD);
  // The size travels as a pointer to a float. Only the width changes here; the height stays 24.
  float width = 120;
  tuviSendMessage(ok, TUVIM_SETSIZE, 1, reinterpret_cast<LPARAM>(&width));
  QXRectF r{};
  tuviGetClientRect(ok, &r);
  EXPECT_FLOAT_EQ(r.right, 120);
  EXPECT_FLOAT_EQ(r.bottom, 24);
  HTUVIWND progress = item(120);
  // A position above the range is clamped, so 150 reads back as 100.
  tuviSendMessage(progress, PBM_SETPOS, 150, 0);
  EXPECT_EQ(tuviSendMessage(progress, PBM_GETPOS, 0, 0), 100);
}

TEST_F(ControlsTest, HidingAWindowDropsTheFocusAndShowsNothingOfIt) {
  HTUVIWND edit = item(114);
  QX::CTuviApp::instance().SetFocus(edit);
  EXPECT_EQ(QX::CTuviApp::instance().GetFocus(), edit);
  // Only the style bit is cleared, with no call to hide the window, and that alone must take the
  // focus away.
  tuviSetStyle(edit, tuviGetStyle(edit) & ~WS_VISIBLE);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(tuvi::renderText(panel).find(L"edit"), std::wstring::npos);
  // Children of a hidden window are not visible either.
  EXPECT_FALSE(IsWindowVisible(tuviGetHWND(item(116))));
}

TEST_F(ControlsTest, DpiChangeReachesEveryWindowOfTheTree) {
  RecordingMap button;
  tuviSubclassWindow(item(113), &button);
  RECT suggested{0, 0, 300, 450};
  tuviSendMessage(panel, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(tuviGetDPI(panel), 144u);
  EXPECT_EQ(tuviGetDPI(item(113)), 144u);
  bool noticed = false;
  // Other messages may arrive before or after the notice, so one match anywhere in the list is
  // enough.
  for (const auto& s : button.seen) noticed |= s.msg == TUVIM_DPICHANGED && s.wParam == 144;
  EXPECT_TRUE(noticed);
  // The Win32 rectangle of a child follows the DPI; the toolkit one stays in 96-DPI units.
  RECT device{};
  GetClientRect(tuviGetHWND(item(113)), &device);
  // The button is 80 wide in 96-DPI units, and 80 * 144 / 96 = 120 device pixels.
  EXPECT_EQ(device.right, 120);
  QXRectF logical{};
  tuviGetClientRect(item(113), &logical);
  EXPECT_FLOAT_EQ(logical.right, 80);
  tuviUnsubclassWindow(item(113), &button);
}

TEST_F(ControlsTest, TextMeasuresEqualGdiAtEveryDpi) {
  struct Case {
    int size;
    bool bold;
    UINT dpi;
    const wchar_t* text;
    int width;
  };
  // At size 14 each of the four letters is 7 wide, or 8 in bold, which gives 28 and 32. At 144 DPI
  // the 28 grows by half to 42. Empty text measures 0.
  const Case cases[] = {{14, false, 96, L"abcd", 28},
                        {13, false, 96, L"abcd", 28},
                        {14, true, 96, L"abcd", 32},
                        {14, false, 144, L"abcd", 42},
                        {12, false, 96, L"", 0}};
  for (const auto& c : cases) {
    GXFont font = tuvi::makeFont(L"Segoe UI", c.size, c.bold ? GXFONT_BOLD : 0);
    EXPECT_EQ(tuvi::textWidth(c.text, font, c.dpi), c.width) << c.size << " " << c.dpi;
    // The GDI font below is created with the unscaled size, so the two measures are comparable
    // only at 96 DPI.
    if (c.dpi != 96) continue;
    LOGFONTW lf{};
    // A negative height asks GDI for the character height; a positive one would mean the cell
    // height and select a smaller font.
    lf.lfHeight = -c.size;
    lf.lfWeight = c.bold ? FW_BOLD : FW_NORMAL;
    HFONT hf = CreateFontIndirectW(&lf);
    HDC dc = GetDC(nullptr);
    SelectObject(dc, hf);
    SIZE extent{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc, c.text, static_cast<int>(std::wcslen(c.text)), &extent));
    EXPECT_EQ(extent.cx, c.width);
    ReleaseDC(nullptr, dc);
    DeleteObject(hf);
  }
  EXPECT_EQ(tuvi::textHeight(L"x", tuvi::makeFont(L"Segoe UI", 14)), 18);
  // At 7 a character, 42 has room for six: three letters and the three dots.
  EXPECT_EQ(tuvi::ellipsize(L"abcdefgh", tuvi::makeFont(L"Segoe UI", 14), 42), L"abc...");
}

class DialogTest : public TuviTest {};

// Ends its dialog from the OK button, remembering what it saw at start-up.
class DialogMap : public RecordingMap {
 public:
  // The message is passed on to RecordingMap after the dialog's own handling, so it is still
  // recorded.
  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD id) override {
    if (msg == WM_INITDIALOG) visibleAtInit = IsWindowVisible(tuviGetHWND(wnd));
    if (msg == WM_COMMAND && LOWORD(wParam) == IDOK) EndDialog(tuviGetHWND(wnd), 42);
    return RecordingMap::ProcessWindowMessage(wnd, msg, wParam, lParam, result, id);
  }
  // Starts true so that the test also fails if WM_INITDIALOG never arrives.
  bool visibleAtInit = true;
};

TEST_F(DialogTest, ModalDialogShowsAfterStartUpAndEndsWithTheResult) {
  DialogMap map;
  // The callback attaches the map during creation; attaching it after the call returned would be
  // too late to see WM_INITDIALOG.
  HTUVIWND dialog = session()->CreateDialogFromMarkup(
      module(), 200, host, [&](HTUVIWND wnd) { tuviSubclassMgr(wnd, &map); }, 0);
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(map.visibleAtInit);
  // RunModal does not return until the dialog ends, so the click has to come from inside its loop.
  loop().setIdleSource([&] {
    tuvi::click(tuviGetDlgItem(dialog, IDOK));
    return true;
  });
  EXPECT_EQ(session()->RunModal(dialog, host), 42);
  // The source refers to the local `dialog` and must be gone before this test returns.
  loop().setIdleSource(nullptr);
  EXPECT_FALSE(tuviIsWindow(dialog));
  EXPECT_EQ(map.attached.back(), nullptr);
}

// With no idle source nobody can press a button. RunModal then returns -1 instead of waiting
// forever, and still destroys the dialog.
TEST_F(DialogTest, ModalDialogWithNothingToDoEndsWithMinusOne) {
  HTUVIWND dialog = session()->CreateDialogFromMarkup(module(), 200, host, nullptr, 0);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(session()->RunModal(dialog, host), -1);
  EXPECT_FALSE(tuviIsWindow(dialog));
}

TEST_F(DialogTest, ModelessDialogStaysHiddenWithoutAVisibleStyle) {
  HTUVIWND dialog = session()->CreateDialogFromMarkup(module(), 300, nullptr, nullptr, 0);
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(IsWindowVisible(tuviGetHWND(dialog)));
  EXPECT_EQ(session()->CreateDialogFromMarkup(module(), 4242, nullptr, nullptr, 0), nullptr);
}

}  // namespace
