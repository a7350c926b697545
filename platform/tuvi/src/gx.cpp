// Drawing contexts, text objects, surfaces and text measuring.
#include "tuvi/gx.h"

#include <atomic>

#include "internal.h"
#include "tuvi/app.h"
#include "win32/textmetrics.h"
#include "win32/window.h"

namespace tuvi {

// Measures and shortens text, and records drawing as data: the CTuviDC methods here append
// DrawCall entries to a list and touch no pixels. A bitmap is a context over a list of its own,
// which DrawSurface later sums up as a single picture call. DrawText and the control text helpers
// share ellipsize, which rests on textWidth. Text objects and bitmaps live on the heap and delete
// themselves on Release.
int textWidth(const std::wstring& text, const GXFont& font, UINT dpi) {
  return win32::measureTextWidth(text, font.size, (font.style & GXFONT_BOLD) != 0, dpi);
}

int textHeight(const std::wstring& text, const GXFont& font, UINT dpi) {
  return win32::measureText(text, font.size, (font.style & GXFONT_BOLD) != 0, dpi).cy;
}

GXFont makeFont(const wchar_t* face, int size, BYTE style) {
  GXFont f{static_cast<SHORT>(size), style, {}};
  // A longer name is cut to 31 characters, as the copy below adds one more for the terminator.
  std::wstring name = face ? std::wstring(face).substr(0, 31) : std::wstring(L"Segoe UI");
  std::wmemcpy(f.face, name.c_str(), name.size() + 1);
  return f;
}

// Drops characters from the end and measures again until the text and its dots fit. If not even
// the dots fit, the result is still "...", so it can be wider than the width asked for.
std::wstring ellipsize(const std::wstring& text, const GXFont& font, int width, UINT dpi) {
  if (textWidth(text, font, dpi) <= width) return text;
  std::wstring cut = text;
  while (!cut.empty() && textWidth(cut + L"...", font, dpi) > width) cut.pop_back();
  return cut + L"...";
}

}  // namespace tuvi

namespace QX {

void CTuviDC::FillRect(const QXRectF& rect, DWORD argb) {
  tuvi::DrawCall c;
  c.kind = tuvi::DrawCall::Kind::Fill;
  c.rect = rect;
  c.color = argb;
  m_list.push_back(c);
}

void CTuviDC::DrawLine(const QXRectF& fromTo, DWORD argb) {
  tuvi::DrawCall c;
  c.kind = tuvi::DrawCall::Kind::Line;
  c.rect = fromTo;
  c.color = argb;
  m_list.push_back(c);
}

void CTuviDC::DrawSurface(IGXBitmap& surface, const QXRectF& dest, const QXRectF&, UINT flags, BYTE opacity) {
  tuvi::DrawCall c;
  c.kind = tuvi::DrawCall::Kind::Picture;
  c.rect = dest;
  c.mode = flags;
  c.opacity = opacity;
  c.text = L"surface";
  // Only the texts of the surface's calls are carried over: a surface that holds "A" and "B" is
  // recorded as "surface A B".
  for (const tuvi::DrawCall& held : surface.GetDC().list()) {
    if (!held.text.empty()) c.text += L" " + held.text;
  }
  m_list.push_back(c);
}

void CTuviDC::DrawPic(ITuviPic* picture, const QXRectF& rect, UINT mode, BYTE opacity) {
  if (!picture) return;
  // A colour is drawn as a plain fill and never gets as far as a picture id.
  if (picture->IsColor()) {
    FillRect(rect, picture->GetColor());
    return;
  }
  DrawPicId(picture->GetId(), rect, mode, opacity);
}

void CTuviDC::DrawPicId(int pictureId, const QXRectF& rect, UINT mode, BYTE opacity) {
  tuvi::DrawCall c;
  c.kind = tuvi::DrawCall::Kind::Picture;
  c.rect = rect;
  c.picture = pictureId;
  c.mode = mode;
  c.opacity = opacity;
  m_list.push_back(c);
}

void CTuviDC::DrawText(const std::wstring& text, const QXRectF& rect, const GXFont& font, DWORD argb, UINT format) {
  tuvi::DrawCall c;
  c.kind = tuvi::DrawCall::Kind::Text;
  c.rect = rect;
  c.color = argb;
  c.font = font;
  c.format = format;
  constexpr UINT kEndEllipsis = 0x8000;
  // Shortening happens while recording, so the list holds the text as it will be shown. The width
  // loses its fraction: 50.9 counts as 50.
  c.text = (format & kEndEllipsis) ? tuvi::ellipsize(text, font, static_cast<int>(rect.right - rect.left)) : text;
  m_list.push_back(c);
}

std::wstring getTUVIControlTextWithElipsis(HTUVIWND wnd, const std::wstring& text) {
  tuvi::detail::Node* n = tuvi::detail::node(wnd);
  if (!n) return text;
  return tuvi::ellipsize(text, n->font, static_cast<int>(n->rect.right - n->rect.left));
}

std::wstring getTUVIControlTextWithElipsis(const std::wstring& text, HDC, const GXFont& font, const RECT& rect, UINT) {
  const LONG width = rect.right - rect.left;
  // A negative width returns the text whole, while a width of zero still goes through ellipsize.
  return width < 0 ? text : tuvi::ellipsize(text, font, static_cast<int>(width));
}

}  // namespace QX

namespace {

class GXText final : public QX::IGXText {
 public:
  ULONG Release() override {
    delete this;
    return 0;
  }
  void SetText(const wchar_t* text) override { m_text = text ? text : L""; }
  const std::wstring& GetText() const override { return m_text; }
  void SetFont(const GXFont& font) override { m_font = font; }
  const GXFont& GetFont() const override { return m_font; }
  void SetFormat(UINT format) override { m_format = format; }
  UINT GetFormat() const override { return m_format; }
  void SetColor(DWORD argb) override { m_color = argb; }
  void SetSize(float width, float height) override {
    m_rect.right = m_rect.left + width;
    m_rect.bottom = m_rect.top + height;
  }
  void SetPosition(float x, float y) override {
    // The size is read before the rectangle is overwritten: moving {0, 0, 40, 10} to (5, 5) gives
    // {5, 5, 45, 15}.
    float w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
    m_rect = {x, y, x + w, y + h};
  }
  QXRectF GetRect() const override { return m_rect; }
  QXPointF GetExtent() const override {
    return {static_cast<float>(tuvi::textWidth(m_text, m_font)), static_cast<float>(tuvi::textHeight(m_text, m_font))};
  }
  void Draw(QX::CTuviDC& dc) const override { dc.DrawText(m_text, m_rect, m_font, m_color, m_format); }

 private:
  std::wstring m_text;
  GXFont m_font{14, 0, L"Segoe UI"};
  UINT m_format = 0;
  DWORD m_color = 0xFF000000;
  QXRectF m_rect{};
};

class GXBitmap final : public QX::IGXBitmap {
 public:
  GXBitmap(int w, int h, int bpp) : m_width(w), m_height(h), m_bpp(bpp), m_dc(m_list) {}
  ULONG Release() override {
    delete this;
    return 0;
  }
  int GetWidth() const override { return m_width; }
  int GetHeight() const override { return m_height; }
  int GetBitsPerPixel() const override { return m_bpp; }
  QX::CTuviDC& GetDC() override { return m_dc; }

 private:
  int m_width, m_height, m_bpp;
  // Must stay declared before m_dc: members are constructed in declaration order, and the context
  // is constructed over this list.
  tuvi::DisplayList m_list;
  QX::CTuviDC m_dc;
};

class GXApp final : public QX::IGXApp {
 public:
  QX::IGXBitmap* CreateBitmap(int width, int height, int bitsPerPixel) override {
    // All three values must be positive, otherwise the caller gets null. A bitmap that is returned
    // belongs to the caller, who ends it with Release.
    if (width <= 0 || height <= 0 || bitsPerPixel <= 0) return nullptr;
    return new GXBitmap(width, height, bitsPerPixel);
  }
};

}  // namespace

QX::IGXApp* gxGetApp() {
  // Built on the first call and shared by all later callers, so no caller owns it.
  static GXApp app;
  return &app;
}

HRESULT gxTextCreate(QX::IGXText** out) {
  if (!out) return E_POINTER;
  *out = new GXText();
  return S_OK;
}
