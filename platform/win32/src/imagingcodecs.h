// The picture codecs behind CWicBitmap: each decoder checks the picture's size against the
// bitmap's limits from its header before it decodes a pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "win32/types.h"

namespace win32::imaging {

struct Decoded {
  UINT width = 0;
  UINT height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA, rows top to bottom
  HRESULT error = S_OK;
};

// Whether a picture of this size may be decoded or made (1 to CWicBitmap::kMaxSide each way).
bool sizeInRange(std::uint64_t width, std::uint64_t height);

bool isPng(const std::vector<std::uint8_t>& bytes);
bool isJpeg(const std::vector<std::uint8_t>& bytes);
bool isBmp(const std::vector<std::uint8_t>& bytes);

void decodePng(const std::vector<std::uint8_t>& bytes, Decoded* out);
void decodeJpeg(const std::vector<std::uint8_t>& bytes, Decoded* out);
void decodeBmp(const std::vector<std::uint8_t>& bytes, Decoded* out);

// Encode width * height RGBA pixels; false when the library fails (`out` is then unspecified).
bool encodePng(UINT width, UINT height, const std::vector<std::uint8_t>& pixels, std::vector<std::uint8_t>* out);
bool encodeJpeg(UINT width, UINT height, const std::vector<std::uint8_t>& pixels, int quality,
                std::vector<std::uint8_t>* out);

}  // namespace win32::imaging
