#include "contactcard/profilewindowpicturesave.h"

#include "win32/com.h"
#include "win32/imaging.h"

// The bitmap cannot write itself yet: every shrink fails, so no unchecked copy is ever uploaded.
HRESULT saveShrunkPicture(CWicBitmap& /*bitmap*/, const std::wstring& /*path*/, int /*format*/) { return E_NOTIMPL; }
