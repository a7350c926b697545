/*
 * Checks GDI+ text measuring against plain GDI and the shared width measurer, then its refusals
 * and its bookkeeping. The fixture starts GDI+ before each of its tests and shuts it down
 * afterwards, then demands that the counts of live objects, device contexts and GDI objects are
 * back at zero. A test therefore has to release whatever it creates. A Graphics made on a live DC
 * is destroyed before ReleaseDC, usually by closing an inner block, because outliving the DC is
 * counted; the last test breaks that order on purpose.
 */
#include <gtest/gtest.h>

#include <string>

#include "win32/debug.h"
#include "win32/gdiplustext.h"
#include "win32/textmetrics.h"

namespace {

class GdiplusTest : public testing::Test {
 protected:
  // The count of outlived DCs is shared by the whole process, so it is cleared here to let a test
  // expect an exact number such as 0 or 1.
  void SetUp() override {
    win32::resetGdiplusGraphicsOutlivedDcCount();
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&m_token, &input, nullptr), Gdiplus::Ok);
  }
  // Runs after the test body has returned, when its local objects are gone. A font that was not
  // deleted or a DC that was not released shows up here, not in the test that made it.
  void TearDown() override {
    Gdiplus::GdiplusShutdown(m_token);
    EXPECT_EQ(win32::gdiplusLiveObjectCount(), 0u);
    EXPECT_EQ(win32::liveDeviceContextCount(), 0u);
    EXPECT_EQ(win32::liveGdiObjectCount(), 0u);
  }

  // The caller owns the font and must delete it, or TearDown counts it. A negative height asks for
  // a character height, a positive one for a cell height.
  static HFONT makeFont(LONG height, LONG weight) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::wcscpy(lf.lfFaceName, L"Segoe UI");
    return CreateFontIndirectW(&lf);
  }

  ULONG_PTR m_token = 0;
};

// Stays outside the fixture, whose SetUp would already have started GDI+.
TEST(GdiplusStartupTest, TokensAndObjectsNeedALiveStart) {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  EXPECT_EQ(Gdiplus::GdiplusStartup(nullptr, &input, nullptr), Gdiplus::InvalidParameter);
  EXPECT_EQ(Gdiplus::GdiplusStartup(&token, nullptr, nullptr), Gdiplus::InvalidParameter);

  HDC dc = GetDC(nullptr);
  {
    // Constructors return nothing, so a failed one keeps its error in the object until
    // GetLastStatus asks.
    Gdiplus::Graphics graphics(dc);
    Gdiplus::Font font(dc);
    EXPECT_EQ(graphics.GetLastStatus(), Gdiplus::GdiplusNotInitialized);
    EXPECT_EQ(font.GetLastStatus(), Gdiplus::GdiplusNotInitialized);
  }
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
  EXPECT_NE(token, 0u);
  {
    Gdiplus::Graphics graphics(dc);
    Gdiplus::Font font(dc);
    Gdiplus::RectF box;
    EXPECT_EQ(graphics.MeasureString(L"ab", 2, &font, Gdiplus::RectF{}, &box), Gdiplus::Ok);
    // Shut down between making and measuring: the objects no longer work.
    Gdiplus::GdiplusShutdown(token);
    // Both objects are still destroyed after this, later than the shutdown, and the object count
    // below must reach 0 all the same.
    EXPECT_EQ(graphics.MeasureString(L"ab", 2, &font, Gdiplus::RectF{}, &box), Gdiplus::GdiplusNotInitialized);
  }
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(win32::gdiplusLiveStarts(), 0u);
  EXPECT_EQ(win32::gdiplusLiveObjectCount(), 0u);
}

// GDI+ widths must equal GDI's and the shared measurer's (which the toolkit measures with).
TEST_F(GdiplusTest, WidthsEqualGdiForLogicalAndSelectedFonts) {
  struct Case {
    LONG height;
    LONG weight;
    std::wstring text;
  };
  const Case cases[] = {
      {-12, FW_NORMAL, L"Alice Example"},  {-14, FW_BOLD, L"Bob"}, {-15, FW_NORMAL, L"odd size"},
      {12, FW_NORMAL, L"positive height"}, {-14, FW_NORMAL, L""},  {-14, FW_NORMAL, L"two\nlines here"},
  };
  for (const auto& c : cases) {
    HFONT hfont = makeFont(c.height, c.weight);
    HDC dc = GetDC(nullptr);
    LOGFONTA narrow{};
    // GetObjectA returns the number of bytes it filled in, so the full size proves a complete
    // record.
    ASSERT_EQ(GetObjectA(hfont, sizeof(narrow), &narrow), static_cast<int>(sizeof(narrow)));
    // Must come before both the GDI measurement and `fromDc`, which take whatever font the DC
    // holds at that time.
    SelectObject(dc, hfont);
    SIZE gdi{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc, c.text.c_str(), static_cast<int>(c.text.size()), &gdi));
    {
      Gdiplus::Graphics graphics(dc);
      Gdiplus::Font fromRecord(dc, &narrow);
      Gdiplus::Font fromDc(dc);
      Gdiplus::RectF a, b;
      ASSERT_EQ(
          graphics.MeasureString(c.text.c_str(), static_cast<INT>(c.text.size()), &fromRecord, Gdiplus::RectF{}, &a),
          Gdiplus::Ok);
      // A length of -1 means the text ends at its null character. The origin 3,4 must come back as
      // X and Y without changing the width.
      ASSERT_EQ(graphics.MeasureString(c.text.c_str(), -1, &fromDc, Gdiplus::RectF{3, 4, 0, 0}, &b), Gdiplus::Ok);
      EXPECT_EQ(a.Width, static_cast<float>(gdi.cx)) << c.height << " " << std::string(c.text.begin(), c.text.end());
      EXPECT_EQ(a.Height, static_cast<float>(gdi.cy));
      EXPECT_EQ(a.Width, static_cast<float>(win32::measureTextWidth(c.text, c.height, c.weight >= FW_BOLD)));
      EXPECT_EQ(b.Width, a.Width);
      EXPECT_EQ(b.X, 3.0f);
      EXPECT_EQ(b.Y, 4.0f);
    }
    ReleaseDC(nullptr, dc);
    // Deleted only after the DC is released, since a font must not be deleted while a DC has it
    // selected.
    DeleteObject(hfont);
  }
}

TEST_F(GdiplusTest, FontOfADcWithoutSelectedFontIsTheSystemFont) {
  HDC dc = GetDC(nullptr);
  SIZE gdi{};
  GetTextExtentPoint32W(dc, L"system", 6, &gdi);
  {
    Gdiplus::Graphics graphics(dc);
    Gdiplus::Font font(dc);
    Gdiplus::RectF box;
    ASSERT_EQ(graphics.MeasureString(L"system", 6, &font, Gdiplus::RectF{}, &box), Gdiplus::Ok);
    EXPECT_EQ(box.Width, static_cast<float>(gdi.cx));
    // With nothing selected the DC measures like a regular font of height 16.
    EXPECT_EQ(box.Width, static_cast<float>(win32::measureTextWidth(L"system", 16, false)));
  }
  ReleaseDC(nullptr, dc);
}

TEST_F(GdiplusTest, BadArgumentsAndReleasedDcsAreRefused) {
  HDC dc = GetDC(nullptr);
  // Starts with ones, so that a refused call that wrote a result, even an empty one, would be
  // noticed.
  Gdiplus::RectF box{1, 1, 1, 1};
  {
    Gdiplus::Graphics graphics(dc);
    Gdiplus::Font font(dc);
    Gdiplus::Font noRecord(dc, nullptr);
    EXPECT_EQ(noRecord.GetLastStatus(), Gdiplus::InvalidParameter);
    EXPECT_EQ(graphics.MeasureString(L"x", 1, nullptr, Gdiplus::RectF{}, &box), Gdiplus::InvalidParameter);
    EXPECT_EQ(graphics.MeasureString(L"x", 1, &noRecord, Gdiplus::RectF{}, &box), Gdiplus::InvalidParameter);
    EXPECT_EQ(graphics.MeasureString(L"x", 1, &font, Gdiplus::RectF{}, nullptr), Gdiplus::InvalidParameter);
    EXPECT_EQ(graphics.MeasureString(nullptr, 1, &font, Gdiplus::RectF{}, &box), Gdiplus::InvalidParameter);
    EXPECT_EQ(graphics.MeasureString(L"x", -2, &font, Gdiplus::RectF{}, &box), Gdiplus::InvalidParameter);
    EXPECT_EQ(box.Width, 1.0f);  // untouched by refused calls
  }
  ReleaseDC(nullptr, dc);
  Gdiplus::Graphics stale(dc);
  Gdiplus::Font staleFont(dc);
  EXPECT_EQ(stale.GetLastStatus(), Gdiplus::InvalidParameter);
  EXPECT_EQ(staleFont.GetLastStatus(), Gdiplus::InvalidParameter);
  // The count is read while `stale` still exists: building a Graphics on a DC that is already
  // released does not add to it.
  EXPECT_EQ(win32::gdiplusGraphicsOutlivedDcCount(), 0u);
}

TEST_F(GdiplusTest, GraphicsDeletedAfterItsDcWasReleasedIsCounted) {
  // Capture has to be on before the delete, which is when the one expected line is written.
  win32::setDebugOutputCapture(true);
  win32::clearCapturedDebugOutput();
  HDC dc = GetDC(nullptr);
  // Made with new so that the test decides whether the delete or the ReleaseDC comes first.
  auto* graphics = new Gdiplus::Graphics(dc);
  ReleaseDC(nullptr, dc);
  delete graphics;
  EXPECT_EQ(win32::gdiplusGraphicsOutlivedDcCount(), 1u);
  EXPECT_EQ(win32::capturedDebugOutput().size(), 1u);

  dc = GetDC(nullptr);
  graphics = new Gdiplus::Graphics(dc);
  delete graphics;
  ReleaseDC(nullptr, dc);
  // Still 1 from the first half: deleting before the release adds nothing.
  EXPECT_EQ(win32::gdiplusGraphicsOutlivedDcCount(), 1u);
  win32::clearCapturedDebugOutput();
  win32::setDebugOutputCapture(false);
}

}  // namespace
