// The picture decoders (PNG, JPEG, BMP) on arbitrary bytes: never crash, refuse what is not a
// picture, and a picture that decodes has its stated size in pixels and survives a crop and a
// small resize.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "win32/imaging.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CWicBitmap bitmap;
  if (FAILED(bitmap.createFromMemory(data, size))) {
    if (bitmap.isLoaded() || !bitmap.pixels().empty()) std::abort();
    return 0;
  }
  const UINT width = bitmap.getWidth(), height = bitmap.getHeight();
  if (width == 0 || height == 0 || width > CWicBitmap::kMaxSide || height > CWicBitmap::kMaxSide ||
      bitmap.pixels().size() != std::size_t{width} * height * 4)
    std::abort();
  if (FAILED(bitmap.cropImageByCenterIfNotSquare()) || bitmap.getWidth() != bitmap.getHeight()) std::abort();
  if (FAILED(bitmap.resize(3, 2)) || bitmap.pixels().size() != 3 * 2 * 4) std::abort();
  return 0;
}
