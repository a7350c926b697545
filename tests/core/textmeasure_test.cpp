/*
 * Checks text widths measured through a window against the widths the test toolkit gives, the
 * conversion of a GXFont to a GDI font, and the shortening of a name shown with a location. The
 * measuring tests share a fixture that starts GDI+, opens a window and records the counts of live
 * GDI, DC and GDI+ objects. It compares those counts after the test body, so a leak fails a test
 * whose widths are right. The font and name tests run without the fixture.
 */
#include "core/textmeasure.h"

#include <gtest/gtest.h>

#include <string>

#include "core/tuvigraphics.h"
#include "tuvi/gx.h"
#include "win32/gdiplustext.h"
#include "win32/textmetrics.h"
#include "win32/window.h"

namespace {

class TextMeasureTest : public testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&m_token, &input, nullptr), Gdiplus::Ok);
    win32::resetGdiplusGraphicsOutlivedDcCount();
    // The baselines are taken before the window exists, so TearDown has to destroy the window
    // before it compares them.
    m_gdiObjects = win32::liveGdiObjectCount();
    m_dcs = win32::liveDeviceContextCount();
    m_gdiplusObjects = win32::gdiplusLiveObjectCount();
    win32::WindowCreateInfo info;
    info.className = L"hub";
    info.style = WS_VISIBLE;
    m_window = win32::createWindow(info);
  }
  void TearDown() override {
    DestroyWindow(m_window);
    Gdiplus::GdiplusShutdown(m_token);
    // Every measurement gives back its DC, GDI font and GDI+ objects, and deletes the graphics
    // object while its DC is still held.
    EXPECT_EQ(win32::liveGdiObjectCount(), m_gdiObjects);
    EXPECT_EQ(win32::liveDeviceContextCount(), m_dcs);
    EXPECT_EQ(win32::gdiplusLiveObjectCount(), m_gdiplusObjects);
    EXPECT_EQ(win32::gdiplusGraphicsOutlivedDcCount(), 0u);
  }

  ULONG_PTR m_token = 0;
  HWND m_window = nullptr;
  std::size_t m_gdiObjects = 0, m_dcs = 0, m_gdiplusObjects = 0;
};

TEST_F(TextMeasureTest, WidthsEqualTheToolkits) {
  struct Case {
    int size;
    BYTE style;
    std::wstring text;
  };
  const Case cases[] = {
      {14, 0, L"Alice Example"},
      {12, 0, L"x"},
      {15, GXFONT_BOLD, L"Bold and odd"},
      {14, GXFONT_ITALIC | GXFONT_UNDERLINE, L"styled"},
      {14, 0, L""},
      {14, 0, L"two\nlines"},
  };
  for (const auto& c : cases) {
    GXFont font = tuvi::makeFont(L"Segoe UI", c.size, c.style);
    EXPECT_EQ(measureTextWidth(m_window, c.text, &font), tuvi::textWidth(c.text, font)) << c.size;
    HFONT hfont = createHFontFromGXFont(font);
    EXPECT_EQ(measureTextWidthHFont(m_window, c.text, hfont), tuvi::textWidth(c.text, font));
    // The caller owns the converted font; left undeleted, it would raise the GDI count that
    // TearDown compares.
    DeleteObject(hfont);
  }
  GXFont defaultFont = createDefaultGXFont();
  // 6 characters at 7 px give 42, a fixed number that does not lean on the toolkit's measuring.
  EXPECT_EQ(measureTextWidth(m_window, L"Search", &defaultFont), 42);
}

TEST_F(TextMeasureTest, WithoutAUsableFontTheDcFontIsMeasured) {
  const int systemWidth = win32::measureTextWidth(L"name", 16, false);
  EXPECT_EQ(measureTextWidth(m_window, L"name", nullptr), systemWidth);
  EXPECT_EQ(measureTextWidthHFont(m_window, L"name", nullptr), systemWidth);
  // The size differs from the 16 behind the expected width, so a result based on the deleted font
  // would stand out.
  GXFont font = tuvi::makeFont(L"Segoe UI", 30);
  HFONT gone = createHFontFromGXFont(font);
  DeleteObject(gone);
  EXPECT_EQ(measureTextWidthHFont(m_window, L"name", gone), systemWidth);
}

// Zero is expected with and without a font, so missing GDI+ takes precedence over the fallback to
// the DC font.
TEST_F(TextMeasureTest, WithoutGdiplusTheWidthIsZero) {
  Gdiplus::GdiplusShutdown(m_token);
  GXFont font = tuvi::makeFont(L"Segoe UI", 14);
  EXPECT_EQ(measureTextWidth(m_window, L"name", &font), 0);
  EXPECT_EQ(measureTextWidth(m_window, L"name", nullptr), 0);
}

TEST(CreateHFontFromGXFontTest, LogicalFontFromTheToolkitFont) {
  GXFont all = tuvi::makeFont(L"Segoe UI", 12, 0x0F);
  HFONT font = createHFontFromGXFont(all);
  LOGFONTW lf{};
  ASSERT_EQ(GetObjectW(font, sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
  // A negative height asks GDI for the character height rather than the cell height, so size 12
  // becomes -12.
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_EQ(lf.lfWidth, 0);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfUnderline, 1);
  EXPECT_EQ(lf.lfStrikeOut, 1);
  EXPECT_EQ(lf.lfCharSet, 1);
  EXPECT_EQ(lf.lfPitchAndFamily, 0x31);
  EXPECT_EQ(lf.lfOutPrecision + lf.lfClipPrecision + lf.lfQuality + lf.lfEscapement + lf.lfOrientation, 0);
  EXPECT_EQ(std::wstring(lf.lfFaceName), L"Segoe UI");
  DeleteObject(font);

  GXFont plain{14, 0, {}};
  for (int i = 0; i < 32; ++i) plain.face[i] = L'a' + i % 26;  // 32 characters, no terminator
  font = createHFontFromGXFont(plain);
  ASSERT_EQ(GetObjectW(font, sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
  EXPECT_EQ(lf.lfItalic + lf.lfUnderline + lf.lfStrikeOut, 0);
  // The face name field holds 32 characters with its terminator, so 31 survive: a to z, then a to
  // e.
  EXPECT_EQ(std::wstring(lf.lfFaceName).size(), 31u);
  DeleteObject(font);
}

TEST(TruncateNameWithLocationTest, Table) {
  GXFont font = tuvi::makeFont(L"Segoe UI", 14);  // 7 px per character
  struct Case {
    std::wstring name, location;
    int width;
    std::wstring expected;
  };
  // An empty location gives back the plain name, even at width 10. At 29, integer division makes
  // the limit 29 / 2 - 15 = -1, and a negative limit leaves the name whole; at 30 the limit is 0
  // and the name shrinks to the bare dots.
  const Case cases[] = {
      {L"A very long contact name", L"", 10, L"A very long contact name"},
      {L"Ann", L"Zurich", 200, L"Ann @ Zurich"},
      // Limit 200 / 2 - 15 = 85 px: 9 characters and "..." (12 x 7 = 84).
      {L"Annabelle Example", L"Zurich", 200, L"Annabelle... @ Zurich"},
      {L"Annabelle Example", L"Zurich", 29, L"Annabelle Example @ Zurich"},
      {L"Annabelle Example", L"Zurich", 30, L"... @ Zurich"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(truncateNameWithLocation(c.name, c.location, nullptr, font, c.width), c.expected) << c.width;
  }
}

}  // namespace
