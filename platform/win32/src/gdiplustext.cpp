/*
 * Measures text through Font and Graphics objects that are tied to a device context. Each
 * constructor records in m_status whether GDI+ was started and the DC was live, and MeasureString
 * refuses objects whose status is not Ok. Two atomic counters track the objects alive and the
 * Graphics deleted after their DC had gone.
 */
#include "win32/gdiplustext.h"

#include <atomic>
#include <cwchar>
#include <string_view>

#include "win32/debug.h"
#include "win32/textmetrics.h"

namespace {

std::atomic<std::size_t> g_liveObjects{0};
std::atomic<std::size_t> g_outlivedDc{0};

bool started() { return win32::gdiplusLiveStarts() > 0; }

// GDI answers FALSE for a DC that GetDC never gave out or that was released.
bool isLiveDc(HDC dc) {
  SIZE size{};
  return dc && GetTextExtentPoint32W(dc, L"", 0, &size);
}

}  // namespace

namespace Gdiplus {

void Font::init(HDC dc, LONG height, LONG weight) {
  // Counted before the checks, since the destructor decrements whatever the status is.
  ++g_liveObjects;
  if (!started()) {
    m_status = GdiplusNotInitialized;
  } else if (!isLiveDc(dc)) {
    m_status = InvalidParameter;
  } else {
    m_height = height;
    m_bold = weight >= FW_BOLD;
  }
}

Font::Font(HDC dc, const LOGFONTA* logfont) {
  if (!logfont) {
    // This path never reaches init, so it does its own count to balance the destructor.
    ++g_liveObjects;
    m_status = InvalidParameter;
    return;
  }
  init(dc, logfont->lfHeight, logfont->lfWeight);
}

Font::Font(HDC dc) {
  // As GetTextExtentPoint32W measures: the selected font, else the system font.
  LOGFONTW selected{};
  // The fallback when no font is selected; a negative height asks for a character height, here 16.
  selected.lfHeight = -16;
  selected.lfWeight = FW_NORMAL;
  if (HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT)) GetObjectW(font, sizeof(selected), &selected);
  init(dc, selected.lfHeight, selected.lfWeight);
}

Font::~Font() { --g_liveObjects; }

Graphics::Graphics(HDC dc) : m_dc(dc) {
  ++g_liveObjects;
  if (!started()) {
    m_status = GdiplusNotInitialized;
  } else if (!isLiveDc(dc)) {
    m_status = InvalidParameter;
  }
}

Graphics::~Graphics() {
  --g_liveObjects;
  // Only a Graphics that was usable can have outlived its DC; one built on a dead DC is not
  // counted.
  if (m_status == Ok && !isLiveDc(m_dc)) {
    ++g_outlivedDc;
    OutputDebugStringW(L"GDI+: graphics object deleted after its device context was released\n");
  }
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect,
                               RectF* boundingBox) const {
  if (m_status != Ok) return m_status;
  // Asked again on each call, because GDI+ may have been shut down since construction.
  if (!started()) return GdiplusNotInitialized;
  if (!font || font->m_status != Ok || !boundingBox || length < -1 || (!text && length != 0)) return InvalidParameter;
  if (!isLiveDc(m_dc)) return InvalidParameter;
  // Length -1 means null-terminated text. Null text gets past the check above only with length 0,
  // so wcslen never sees null.
  std::size_t count = length == -1 ? std::wcslen(text) : static_cast<std::size_t>(length);
  SIZE size = win32::measureText(std::wstring_view(text ? text : L"", count), font->m_height, font->m_bold);
  *boundingBox = RectF(layoutRect.X, layoutRect.Y, static_cast<REAL>(size.cx), static_cast<REAL>(size.cy));
  return Ok;
}

}  // namespace Gdiplus

namespace win32 {
std::size_t gdiplusLiveObjectCount() { return g_liveObjects; }
std::size_t gdiplusGraphicsOutlivedDcCount() { return g_outlivedDc; }
void resetGdiplusGraphicsOutlivedDcCount() { g_outlivedDc = 0; }
}  // namespace win32
