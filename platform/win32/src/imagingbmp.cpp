// BMP through stb_image, built here with its BMP reader alone, its functions local to this file
// and its own size guard at our limit.
#include <cstdlib>
#include <cstring>

#include "imagingcodecs.h"
#include "win32/imaging.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#define STBI_MAX_DIMENSIONS 8192
#include <stb_image.h>

static_assert(STBI_MAX_DIMENSIONS == CWicBitmap::kMaxSide, "the library's own guard is our limit");

namespace win32::imaging {

namespace {

std::uint32_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return at + 2 <= b.size() ? std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) : 0;
}
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }

// The reader pads a file that ends inside its rows with black; a file shorter than its
// uncompressed rows is damaged. (Compressed kinds the reader refuses by itself.)
bool rowsFit(const std::vector<std::uint8_t>& bytes, std::uint64_t width, std::uint64_t height) {
  const std::uint32_t offset = le32(bytes, 10);
  const std::uint32_t headerSize = le32(bytes, 14);
  const bool core = headerSize == 12;
  const std::uint32_t bitsPerPixel = le16(bytes, core ? 24 : 28);
  const std::uint32_t compression = core ? 0 : le32(bytes, 30);
  if (compression != 0 && compression != 3) return true;
  const std::uint64_t stride = (width * bitsPerPixel + 31) / 32 * 4;
  return std::uint64_t{offset} + stride * height <= bytes.size();
}

}  // namespace

bool isBmp(const std::vector<std::uint8_t>& b) { return b.size() >= 2 && b[0] == 'B' && b[1] == 'M'; }

void decodeBmp(const std::vector<std::uint8_t>& bytes, Decoded* out) {
  const auto length = static_cast<int>(bytes.size());  // at most kMaxSourceBytes
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
    out->error = WINCODEC_ERR_BADIMAGE;
    return;
  }
  // The header's height is negative for rows stored top to bottom; the reader reports it as it is.
  const std::int64_t rows = std::llabs(static_cast<std::int64_t>(height));
  if (width == 0 || rows == 0) {
    out->error = WINCODEC_ERR_BADIMAGE;
    return;
  }
  if (width < 0 || !sizeInRange(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(rows))) {
    out->error = WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
    return;
  }
  if (!rowsFit(bytes, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(rows))) {
    out->error = WINCODEC_ERR_BADIMAGE;
    return;
  }
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
  if (!pixels) {
    out->error = WINCODEC_ERR_BADIMAGE;
    return;
  }
  out->width = static_cast<UINT>(width);
  out->height = static_cast<UINT>(height);
  out->pixels.assign(pixels, pixels + std::size_t{out->width} * out->height * 4);
  stbi_image_free(pixels);
}

}  // namespace win32::imaging
