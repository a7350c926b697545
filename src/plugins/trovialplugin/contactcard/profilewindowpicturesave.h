// Writes a shrunk profile picture to `path` in the given format (0 PNG, 1 JPEG); a failed
// write answers a failure code, so the caller keeps nothing for upload.
#pragma once

#include <string>

#include "win32/types.h"

class CWicBitmap;

HRESULT saveShrunkPicture(CWicBitmap& bitmap, const std::wstring& path, int format);
