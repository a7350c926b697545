// Pictures, fonts, text objects, drawing surfaces and GDI objects of the module's windows.
#pragma once

#include "tuvi/app.h"
#include "tuvi/gx.h"
#include "win32/comptr.h"
#include "win32/gdi.h"

// A held picture reference.
class TuviPicPtr {
 public:
  // Holds `p` with a reference of its own.
  void Reset(QX::ITuviPic* p) { m_p = win32::ComPtr<QX::ITuviPic>(p); }
  // Takes over the reference the caller owns.
  void Adopt(QX::ITuviPic* p) { m_p.Attach(p); }
  QX::ITuviPic* get() const { return m_p.Get(); }
  QX::ITuviPic* operator->() const { return m_p.Get(); }
  explicit operator bool() const { return static_cast<bool>(m_p); }

 private:
  win32::ComPtr<QX::ITuviPic> m_p;
};

// Loads a picture of the module for a DPI into `out` (replacing what it held; empty when the
// module has no such picture).
void loadTuviPic(TuviPicPtr& out, int pictureId, UINT dpi, HINSTANCE module);

// "Segoe UI" 14, plain: the default font of the search boxes.
GXFont createDefaultGXFont();

// A 96-DPI length in pixels at `dpi`: truncate(value * dpi / 96 + 0.48958331), the constant
// negated for a negative value.
int scaleByDpi(int value, UINT dpi);

// A toolkit text object, made on first use and released with the holder.
class GXTextPtr {
 public:
  GXTextPtr() = default;
  GXTextPtr(const GXTextPtr&) = delete;
  GXTextPtr& operator=(const GXTextPtr&) = delete;
  void SetText(const wchar_t* text);
  void SetFormat(UINT format);
  // The size first, then the position.
  void SetRect(const QXRectF& rect);
  QX::IGXText* get() const { return m_p.Get(); }

 private:
  bool Ensure();
  win32::ComPtr<QX::IGXText> m_p;
};

// A 32-bit drawing surface held until replaced or the holder ends.
class GXBitmapPtr {
 public:
  GXBitmapPtr() = default;
  GXBitmapPtr(const GXBitmapPtr&) = delete;
  GXBitmapPtr& operator=(const GXBitmapPtr&) = delete;
  bool Create(int width, int height);
  QX::IGXBitmap* get() const { return m_p.Get(); }

 private:
  win32::ComPtr<QX::IGXBitmap> m_p;
};

// Deletes the GDI object it holds when it ends.
template <class THandle>
class CGdiObjectHolder {
 public:
  explicit CGdiObjectHolder(THandle handle = nullptr) : m_handle(handle) {}
  CGdiObjectHolder(const CGdiObjectHolder&) = delete;
  CGdiObjectHolder& operator=(const CGdiObjectHolder&) = delete;
  ~CGdiObjectHolder() {
    if (m_handle) DeleteObject(m_handle);
  }
  void Attach(THandle handle) {
    if (m_handle && m_handle != handle) DeleteObject(m_handle);
    m_handle = handle;
  }
  THandle Detach() {
    THandle h = m_handle;
    m_handle = nullptr;
    return h;
  }
  THandle get() const { return m_handle; }

 private:
  THandle m_handle;
};
