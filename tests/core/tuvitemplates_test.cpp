/*
 * Tests the module's basic helpers one by one: the reference-counted window item, the string
 * class, the memory stream, the rectangle and the stack panel that holds chips. TestItem serves
 * both the window-item tests and the panel tests. It records its end in static counters, which can
 * still be read when the object is gone and which SetUp clears before each test. Several tests
 * also compare the number of live toolkit allocations, so that an object left behind by a failed
 * creation is noticed.
 */
#include <cfloat>
#include <stdexcept>
#include <vector>

#include "core/cstreamt.h"
#include "core/cstringt.h"
#include "core/qxrect.h"
#include "core/refwindow.h"
#include "core/stackpanelinsertitem.h"
#include "core/tuvimsgmap.h"
#include "tuvifixture.h"

namespace {

// Message numbers from WM_USER upwards are free for a window's own use, so these two cannot be
// mistaken for system messages.
constexpr UINT kReleaseInHandler = WM_USER + 1;
constexpr UINT kThrowInHandler = WM_USER + 2;

// A chip-like window item of the module: a stack-panel record that handles its window's messages.
class TestItem : public QX::TuviStackPanelItem, public CWndMsgMap {
 public:
  TestItem() {
    m_labelId = 3398;
    m_containerId = 3400;
  }
  ~TestItem() override { ++destroyed; }
  // Keeps the handle and routes the window's messages to ProcessWindowMessage. From then on the
  // item's lifetime depends on its window as well as on its count.
  void SubclassItemWindow(HTUVIWND wnd) override {
    m_hWnd = wnd;
    tuviSubclassWindow(wnd, this);
  }
  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM, LPARAM, LRESULT&, DWORD) override {
    // The hardest case for the item: within its own message handler it destroys its window and
    // gives up the last reference. The line after Release touches static members only, so it is
    // valid whether or not the object still exists.
    if (msg == kReleaseInHandler) {
      tuviDestroyWindow(wnd);
      Release();
      aliveAfterRelease = destroyed == 0;  // still here until the handler returns
      return TRUE;
    }
    // Leaves the handler by an exception, to show that the reference held while a message is being
    // handled is given back on that way out too.
    if (msg == kThrowInHandler) throw std::runtime_error("handler failed");
    return FALSE;
  }
  static inline int destroyed = 0;
  static inline bool aliveAfterRelease = false;
};

using RefItem = CRefWindow<TestItem>;

class TemplatesTest : public ModuleTuviTest {
 protected:
  void SetUp() override {
    ModuleTuviTest::SetUp();
    TestItem::destroyed = 0;
    TestItem::aliveAfterRelease = false;
  }
  // An empty toolkit window of the module's markup.
  HTUVIWND makeWindow() {
    // The helper keeps no hold on the window; a test destroys it itself or gives it to a panel.
    HTUVIWND wnd = nullptr;
    EXPECT_EQ(tuviCreateByObjectID(&wnd, hostWnd(), module(), 20020, nullptr), S_OK);
    return wnd;
  }
};

// CreateInstance returns the item with one reference already taken, so a single Release ends it.
// The allocation count shows that its memory went back to the toolkit.
TEST_F(TemplatesTest, RefWindowWithoutAWindowGoesAtZero) {
  std::size_t before = tuvi::liveToolkitAllocations();
  RefItem* item = RefItem::CreateInstance();
  ASSERT_TRUE(item);
  EXPECT_EQ(tuvi::liveToolkitAllocations(), before + 1);
  EXPECT_EQ(item->Release(), 0u);
  EXPECT_EQ(TestItem::destroyed, 1);
  EXPECT_EQ(tuvi::liveToolkitAllocations(), before);
}

// A count of zero does not end the item while its window lives, since the window would go on
// sending messages to it. The first Release returns 0 and destroys nothing; the item ends with the
// Release made after the window is gone.
TEST_F(TemplatesTest, RefWindowOutlivesAReleaseWhileItsWindowLives) {
  RefItem* item = RefItem::CreateInstance();
  HTUVIWND wnd = makeWindow();
  item->SubclassItemWindow(wnd);
  EXPECT_EQ(item->Release(), 0u);
  EXPECT_EQ(TestItem::destroyed, 0);
  tuviDestroyWindow(wnd);
  item->Release();  // after the window is gone
  EXPECT_EQ(TestItem::destroyed, 1);
}

TEST_F(TemplatesTest, RefWindowReleasedInItsOwnHandlerGoesAfterTheHandler) {
  RefItem* item = RefItem::CreateInstance();
  HTUVIWND wnd = makeWindow();
  item->SubclassItemWindow(wnd);
  // Sent, not posted, so the handler has returned and the item has ended by the time the next line
  // runs.
  tuviSendMessage(wnd, kReleaseInHandler, 0, 0);
  EXPECT_TRUE(TestItem::aliveAfterRelease);
  EXPECT_EQ(TestItem::destroyed, 1);
}

TEST_F(TemplatesTest, RefWindowHandlerLeavingByExceptionGivesItsReferenceBack) {
  RefItem* item = RefItem::CreateInstance();
  HTUVIWND wnd = makeWindow();
  item->SubclassItemWindow(wnd);
  tuviSendMessage(wnd, kThrowInHandler, 0, 0);  // the toolkit catches at the window procedure
  // 1 is the reference from CreateInstance. A 2 here would mean that the one taken for the handler
  // was lost in the exception, and the item would never end.
  EXPECT_EQ(item->RefCount(), 1);
  tuviDestroyWindow(wnd);
  item->Release();
  EXPECT_EQ(TestItem::destroyed, 1);
}

TEST_F(TemplatesTest, RefWindowAllocationFailureGivesNull) {
  tuvi::failNextAllocations(1);
  EXPECT_EQ(RefItem::CreateInstance(), nullptr);
}

// A missing text counts as empty, and an empty text sorts after any other: empty against "abc"
// gives 1, "abc" against null gives -1, and two empty ones are equal.
TEST_F(TemplatesTest, CompareNoCaseSortsEmptyAndMissingTextsLast) {
  struct Case {
    const wchar_t* self;
    const wchar_t* other;
    int sign;
  };
  const Case cases[] = {{L"", L"abc", 1},  {L"abc", nullptr, -1}, {L"abc", L"", 1},     {L"ABC", L"abc", 0},
                        {L"", nullptr, 0}, {L"", L"", 0},         {L"abc", L"abd", -1}, {L"b", L"A", 1}};
  for (const auto& c : cases) {
    int r = CStringW(c.self).CompareNoCase(c.other);
    // Only the sign of the result is promised, so it is reduced to -1, 0 or 1 before the
    // comparison.
    int sign = r < 0 ? -1 : r > 0 ? 1 : 0;
    EXPECT_EQ(sign, c.sign) << "\"" << c.self << "\" vs " << (c.other ? c.other : L"(null)");
  }
}

TEST_F(TemplatesTest, FormatFollowsWindowsConventionsAndStopsAtTheLimit) {
  CStringW s;
  // In a wide format %s takes wide text and %S narrow text, the Windows reading; the C standard's
  // wide functions take %s as narrow.
  s.Format(L"%d %s and %S %c%%", 5, L"wide", "narrow", L'!');
  EXPECT_EQ(s.str(), L"5 wide and narrow !%");
  std::wstring longText(40000, L'x');
  // A result that is too long is cut to the first kFormatMaxChars characters instead of failing or
  // coming back empty.
  s.Format(L"%s", longText.c_str());
  EXPECT_EQ(s.GetLength(), CStringW::kFormatMaxChars);
  EXPECT_EQ(s.str(), longText.substr(0, CStringW::kFormatMaxChars));
  std::wstring fits(1000, L'y');
  // Below the limit nothing is lost: 1000 characters and the two brackets make 1002.
  s.Format(L"<%s>", fits.c_str());
  EXPECT_EQ(s.GetLength(), 1002);
}

TEST_F(TemplatesTest, ReplaceNeverSearchesTheInsertedText) {
  struct Case {
    const wchar_t* text;
    const wchar_t* find;
    const wchar_t* with;
    const wchar_t* expected;
    int count;
  };
  // The search goes on behind the inserted text: "aaa" with "a" replaced by "aa" ends after 3
  // replacements and 6 characters, where searching the new text again would never finish. An empty
  // search text matches nothing, and a null replacement deletes, so "abcabc" without its "b"
  // becomes "acac".
  const Case cases[] = {{L"aaa", L"a", L"aa", L"aaaaaa", 3},
                        {L"abc", L"", L"x", L"abc", 0},
                        {L"abcabc", L"b", nullptr, L"acac", 2},
                        {L"abc", L"z", L"y", L"abc", 0},
                        {L"%27s", L"%27", L"'", L"'s", 1}};
  for (const auto& c : cases) {
    CStringW s(c.text);
    EXPECT_EQ(s.Replace(c.find, c.with), c.count);
    EXPECT_EQ(s.str(), c.expected);
  }
  EXPECT_EQ((CStringW(L"wide ") + "narrow").str(), L"wide narrow");
  EXPECT_EQ(CStringW(static_cast<const char*>(nullptr)).str(), L"");
  std::wstring place_holder;
  // Raw memory with the size and alignment of a string, in which makeWideStringCopy builds one. No
  // variable owns that string, so the test has to call its destructor itself.
  alignas(std::wstring) unsigned char storage[sizeof(std::wstring)];
  makeWideStringCopy(storage, L"copied");
  auto* copy = std::launder(reinterpret_cast<std::wstring*>(storage));
  EXPECT_EQ(*copy, L"copied");
  copy->~basic_string();
}

TEST_F(TemplatesTest, MemoryStreamReadsWritesSeeksAndRefusesBadSeeks) {
  unsigned char bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // The stream works directly on the test's array; the later write can therefore be checked in
  // bytes.
  CMemStream stream(CMemBufT<unsigned char>(bytes, sizeof bytes));
  unsigned char out[16] = {};
  // Starts at a number that no read here can return, which shows that Read sets the count itself.
  ULONG n = 99;
  EXPECT_EQ(stream.Read(out, 4, &n), S_OK);
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(out[3], 3);
  struct SeekCase {
    LONGLONG move;
    DWORD origin;
    HRESULT hr;
    ULONG position;  // after the call
  };
  // The rows build on each other, each starting where the one before left the position. From 5 the
  // end gives 10, and -4 from the end gives 6; -7 from there would be -1, so it is refused and the
  // position stays 6. Going past the end is allowed: 20 is accepted in a stream of 10 bytes.
  const SeekCase seeks[] = {
      {2, STREAM_SEEK_SET, S_OK, 2},
      {3, STREAM_SEEK_CUR, S_OK, 5},
      {0, STREAM_SEEK_END, S_OK, 10},
      {-4, STREAM_SEEK_END, S_OK, 6},
      {-7, STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION, 6},  // below 0: refused
      {-1, STREAM_SEEK_SET, STG_E_INVALIDFUNCTION, 6},
      {1, 3, STG_E_INVALIDFUNCTION, 6},           // unknown origin
      {0x100000003LL, STREAM_SEEK_SET, S_OK, 3},  // only the low 32 bits count
      {20, STREAM_SEEK_SET, S_OK, 20},
  };
  for (const auto& c : seeks) {
    ULARGE_INTEGER pos{};
    LARGE_INTEGER move{};
    move.QuadPart = c.move;
    EXPECT_EQ(stream.Seek(move, c.origin, &pos), c.hr) << c.move << "/" << c.origin;
    EXPECT_EQ(stream.Position(), c.position);
    // The returned position is compared only after a successful seek; for a refused one Position()
    // has already shown that nothing moved.
    if (c.hr == S_OK) {
      EXPECT_EQ(pos.QuadPart, c.position);
    }
  }
  // At or past the end a read copies nothing and succeeds.
  n = 99;
  EXPECT_EQ(stream.Read(out, 4, &n), S_OK);
  EXPECT_EQ(n, 0u);
  ULARGE_INTEGER pos{};
  LARGE_INTEGER move{};
  // From 8 there are two bytes left, so a write of four stores two and still returns S_OK. Callers
  // have to look at the count to notice a short write.
  move.QuadPart = 8;
  stream.Seek(move, STREAM_SEEK_SET, &pos);
  const unsigned char in[4] = {0xA, 0xB, 0xC, 0xD};
  EXPECT_EQ(stream.Write(in, 4, &n), S_OK);
  EXPECT_EQ(n, 2u);  // only what fits before the end
  EXPECT_EQ(bytes[9], 0xB);
  STATSTG stat;
  EXPECT_EQ(stream.Stat(&stat, 0), S_OK);
  EXPECT_EQ(stat.type, STGTY_STREAM);
  EXPECT_EQ(stat.cbSize.QuadPart, 10u);
  EXPECT_EQ(stream.Stat(nullptr, 0), E_FAIL);
  void* itf = nullptr;
  EXPECT_EQ(stream.QueryInterface(IID_ISequentialStream, &itf), S_OK);
  // IStream derives from ISequentialStream, so the one IStream pointer answers for both.
  EXPECT_EQ(itf, static_cast<IStream*>(&stream));
  EXPECT_EQ(stream.QueryInterface(IID_IClassFactory, &itf), E_NOINTERFACE);
  EXPECT_EQ(itf, nullptr);
  EXPECT_EQ(stream.Clone(nullptr), E_FAIL);
  EXPECT_EQ(stream.Commit(0), E_FAIL);
}

TEST_F(TemplatesTest, PtInRectTakesLeftAndTopButNotRightOrBottom) {
  CRectT<QXRectF> r(10, 20, 30, 40);
  struct Case {
    float x, y;
    bool inside;
  };
  // The last value for x on the right edge looks smaller than 30, but FLT_EPSILON / 2 is far less
  // than the distance between neighbouring floats at 30. The subtraction rounds back to 30, which
  // lies outside.
  const Case cases[] = {{10, 20, true},         {30, 25, false},    {15, 40, false},
                        {29.99f, 39.99f, true}, {9.99f, 25, false}, {30 - FLT_EPSILON / 2, 25, false},
                        {20, 30, true}};
  for (const auto& c : cases) EXPECT_EQ(r.PtInRect(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST_F(TemplatesTest, StackPanelInsertsChipsAtTheirIndex) {
  QX::TuviStackPanel panel(makeWindow(), 0);
  auto insert = [&](const wchar_t* text, int index, bool sorted = false) {
    return panel.InsertItem<TestItem>(text, L"value", 20002, module(), index, sorted);
  };
  // Joins the texts in panel order, so that one string shows where each chip went.
  auto order = [&] {
    std::wstring out;
    for (int i = 0; i < panel.GetItemCount(); ++i) out += panel.GetItem(i)->m_text;
    return out;
  };
  struct Case {
    const wchar_t* text;
    int index;
    bool sorted;
    const wchar_t* expected;
  };
  // The rows fill one panel step by step. An index equal to the count, one beyond it and a
  // negative one all append: D at 3 after "CAB", F at 99, G at -1. Otherwise the chip takes the
  // given place and pushes the rest back, so H at 2 turns "CEABDFG" into "CEHABDFG".
  const Case cases[] = {{L"A", 0, false, L"A"},        {L"B", 1, false, L"AB"},     {L"C", 0, false, L"CAB"},
                        {L"D", 3, false, L"CABD"},     {L"E", 1, false, L"CEABD"},  {L"F", 99, false, L"CEABDF"},
                        {L"G", -1, false, L"CEABDFG"}, {L"H", 2, true, L"CEHABDFG"}};
  for (const auto& c : cases) {
    HTUVIWND chip = insert(c.text, c.index, c.sorted);
    ASSERT_TRUE(chip) << c.text;
    EXPECT_EQ(order(), c.expected);
    // The chip's window carries a pointer to its record in its tag, which is how code that has
    // only the window gets back to the item.
    auto* record = reinterpret_cast<QX::TuviStackPanelItem*>(tuviGetTag(chip));
    EXPECT_EQ(record->m_text, c.text);
    EXPECT_EQ(record->m_labelId, 3398);
    EXPECT_EQ(tuviGetLayOut(chip), TUVI_LAYOUT_LEFTTORIGHT);
  }
  // Chips are laid out left to right in that order.
  QXRectF first{};
  tuviGetClientRect(panel.GetItem(0)->m_hWnd, &first);
  QXRectF a{}, b{};
  tuviGetWindowRect(panel.GetItem(0)->m_hWnd, &a);
  tuviGetWindowRect(panel.GetItem(1)->m_hWnd, &b);
  EXPECT_FLOAT_EQ(b.left, a.right);
  // All eight chips are equally wide, and a client rectangle starts at 0, so the right edge of the
  // first is the width of one.
  EXPECT_FLOAT_EQ(panel.GetAllItemWidth(), 8 * first.right);
  EXPECT_EQ(insert(L"none", 0, false) != nullptr, true);
  // No template can be built for object 0, so nothing is added and the caller gets null.
  EXPECT_EQ(panel.InsertItem<TestItem>(L"x", L"", 0, module(), 0, false), nullptr);
  int count = panel.GetItemCount();
  EXPECT_TRUE(panel.DeleteItem(0));
  EXPECT_EQ(panel.GetItemCount(), count - 1);
  // Deleting a chip also ends its record. The count of exactly 1 shows in addition that the
  // refused insert above ended no item.
  EXPECT_EQ(TestItem::destroyed, 1);
}

// Three ways for an insert to fail: a panel without a window, an unknown template and a failed
// allocation. Each returns null, and after the first two the allocation count is back where it
// began, so no half-built item stays behind.
TEST_F(TemplatesTest, StackPanelWithoutAWindowKeepsNothing) {
  std::size_t before = tuvi::liveToolkitAllocations();
  QX::TuviStackPanel panel;
  EXPECT_EQ(panel.InsertItem<TestItem>(L"x", L"", 20002, module(), 0, false), nullptr);
  EXPECT_EQ(panel.GetItemCount(), 0);
  EXPECT_EQ(tuvi::liveToolkitAllocations(), before);
  QX::TuviStackPanel withWindow(makeWindow(), 0);
  EXPECT_EQ(withWindow.InsertItem<TestItem>(L"x", L"", 4242, module(), 0, false), nullptr);  // no such object
  EXPECT_EQ(tuvi::liveToolkitAllocations(), before);
  tuvi::failNextAllocations(1);
  EXPECT_EQ(withWindow.InsertItem<TestItem>(L"x", L"", 20002, module(), 0, false), nullptr);
}

}  // namespace
