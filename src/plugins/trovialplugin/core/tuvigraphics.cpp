/*
 * Loads pictures, scales lengths and fills the lazily made text object and the drawing surface.
 */
#include "core/tuvigraphics.h"

void loadTuviPic(TuviPicPtr& out, int pictureId, UINT dpi, HINSTANCE module) {
  QX::CTuviSession* session = QX::CTuviApp::GetCurrentSession();
  // Without a session this adopts null, so the old picture is dropped too.
  out.Adopt(session ? session->LoadPicture(module, pictureId, dpi) : nullptr);
}

// The plug-in utilities' createGXFont("Segoe UI", 14, false, false, false) makes this record.
GXFont createDefaultGXFont() { return tuvi::makeFont(L"Segoe UI", 14, 0); }

int scaleByDpi(int value, UINT dpi) {
  // The float nearest to 47/96, as the toolkit rounds.
  constexpr double kHalf = static_cast<double>(0.48958331f);
  // Exact halves go towards zero: 5 at 144 DPI is 7.5, plus 0.4896 is 7.98, giving 7; -5 gives -7.
  double scaled = static_cast<double>(value) * static_cast<double>(dpi) / 96.0;
  return static_cast<int>(scaled + (value < 0 ? -kHalf : kHalf));
}

bool GXTextPtr::Ensure() {
  // A failed creation leaves the holder empty, so the setter does nothing and the next one tries
  // again.
  if (!m_p && FAILED(gxTextCreate(&m_p))) m_p.Reset();
  return m_p != nullptr;
}

void GXTextPtr::SetText(const wchar_t* text) {
  if (Ensure()) m_p->SetText(text);
}

void GXTextPtr::SetFormat(UINT format) {
  if (Ensure()) m_p->SetFormat(format);
}

void GXTextPtr::SetRect(const QXRectF& rect) {
  if (!Ensure()) return;
  m_p->SetSize(rect.right - rect.left, rect.bottom - rect.top);
  m_p->SetPosition(rect.left, rect.top);
}

bool GXBitmapPtr::Create(int width, int height) {
  QX::IGXBitmap* surface = gxGetApp()->CreateBitmap(width, height, 32);
  // On failure the previous surface stays held.
  if (!surface) return false;
  m_p.Attach(surface);
  return true;
}
