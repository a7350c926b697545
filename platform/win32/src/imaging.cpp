#include "win32/imaging.h"

#include <png.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

// jpeglib.h needs FILE and size_t declared before it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace {

struct Failures {
  std::mutex mutex;
  int counts[3] = {0, 0, 0};
};
Failures& failures() {
  static Failures f;
  return f;
}

bool takeFailure(win32::ImagingOperation operation) {
  auto& f = failures();
  std::lock_guard lock(f.mutex);
  int& count = f.counts[static_cast<int>(operation)];
  if (count <= 0) return false;
  --count;
  return true;
}

struct Decoded {
  UINT width = 0;
  UINT height = 0;
  std::vector<std::uint8_t> pixels;
  HRESULT error = S_OK;
};

bool sizeInRange(std::uint64_t width, std::uint64_t height) {
  return width >= 1 && height >= 1 && width <= CWicBitmap::kMaxSide && height <= CWicBitmap::kMaxSide;
}

bool isPng(const std::vector<std::uint8_t>& b) {
  static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return b.size() >= 8 && std::memcmp(b.data(), signature, 8) == 0;
}

bool isJpeg(const std::vector<std::uint8_t>& b) {
  return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// libpng's simplified reader keeps its own error recovery, so no jump crosses our frames.
void decodePng(const std::vector<std::uint8_t>& bytes, Decoded* out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    out->error = WINCODEC_ERR_BADIMAGE;
    return;
  }
  if (!sizeInRange(image.width, image.height)) {
    png_image_free(&image);
    out->error = WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
    return;
  }
  image.format = PNG_FORMAT_RGBA;
  out->pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out->pixels.data(), 0, nullptr)) {
    out->error = WINCODEC_ERR_BADIMAGE;
    return;
  }
  out->width = image.width;
  out->height = image.height;
}

struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  bool truncated;
};

void jpegFatal(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }

// Warnings stay quiet; a source that ends early counts as damaged (the rest would be grey).
void jpegMessage(j_common_ptr info, int level) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  if (level < 0 && errors->manager.msg_code == JWRN_JPEG_EOF) errors->truncated = true;
}

// Only the decompressor, the error record and `out` (owned by the caller) live across the jump;
// nothing with a destructor is skipped by it.
void decodeJpeg(const std::vector<std::uint8_t>& bytes, Decoded* out) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jpegFatal;
  errors.manager.emit_message = jpegMessage;
  errors.truncated = false;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    out->pixels.clear();
    out->error = WINCODEC_ERR_BADIMAGE;
    return;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (!sizeInRange(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    out->error = WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
    return;
  }
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  const std::size_t stride = std::size_t{info.output_width} * 4;
  out->pixels.resize(stride * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out->pixels.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  if (errors.truncated) {
    out->pixels.clear();
    out->error = WINCODEC_ERR_BADIMAGE;
    return;
  }
  out->width = info.output_width;
  out->height = info.output_height;
}

// Paths reach the file system as UTF-8; invalid code points become U+FFFD.
std::string toUtf8(const std::wstring& text) {
  std::string out;
  icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()), static_cast<int32_t>(text.size()))
      .toUTF8String(out);
  return out;
}

}  // namespace

HRESULT CWicBitmap::decode(const std::vector<std::uint8_t>& bytes) {
  if (takeFailure(win32::ImagingOperation::Decode)) return E_FAIL;
  Decoded decoded;
  if (isPng(bytes)) {
    decodePng(bytes, &decoded);
  } else if (isJpeg(bytes)) {
    decodeJpeg(bytes, &decoded);
  } else {
    decoded.error = WINCODEC_ERR_COMPONENTNOTFOUND;
  }
  if (FAILED(decoded.error)) {
    m_width = m_height = 0;
    m_pixels.clear();
    return decoded.error;
  }
  m_width = decoded.width;
  m_height = decoded.height;
  m_pixels = std::move(decoded.pixels);
  return S_OK;
}

std::shared_ptr<CWicBitmap> CWicBitmap::create() { return std::make_shared<CWicBitmap>(); }

HRESULT CWicBitmap::createFromStream(IStream* stream) {
  if (!stream) return E_POINTER;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[64 * 1024];
  for (;;) {
    ULONG read = 0;
    HRESULT hr = stream->Read(chunk, sizeof chunk, &read);
    if (FAILED(hr)) return hr;
    if (read > sizeof chunk) return E_UNEXPECTED;
    if (bytes.size() + read > kMaxSourceBytes) return WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
    bytes.insert(bytes.end(), chunk, chunk + read);
    if (read == 0 || hr == S_FALSE) break;
  }
  return decode(bytes);
}

HRESULT CWicBitmap::createFromFile(const std::wstring& path) {
  std::ifstream in(toUtf8(path), std::ios::binary);
  if (!in) return E_FAIL;
  // Read to the end in steps, the size check on what was read: the size the system reports is
  // only a hint (0 for a file it does not measure), and the buffer follows the bytes that arrive.
  constexpr std::size_t kStep = 64 * 1024;
  std::error_code error;
  const std::uintmax_t reported = std::filesystem::file_size(toUtf8(path), error);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(!error && reported > 0
                    ? static_cast<std::size_t>(std::min<std::uintmax_t>(reported, kMaxSourceBytes)) + 1
                    : kStep);
  std::size_t got = 0;
  while (in) {
    if (got > kMaxSourceBytes) return WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
    const std::size_t room =
        std::min(bytes.capacity() > got ? bytes.capacity() - got : kStep, kMaxSourceBytes + 1 - got);
    bytes.resize(got + room);
    in.read(reinterpret_cast<char*>(bytes.data() + got), static_cast<std::streamsize>(room));
    got += static_cast<std::size_t>(in.gcount());
  }
  if (in.bad()) return E_FAIL;
  if (got > kMaxSourceBytes) return WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
  bytes.resize(got);
  return decode(bytes);
}

HRESULT CWicBitmap::cropImageByCenterIfNotSquare() {
  if (!isLoaded()) return WINCODEC_ERR_WRONGSTATE;
  if (takeFailure(win32::ImagingOperation::Crop)) return E_FAIL;
  if (m_width == m_height) return S_OK;
  const UINT side = std::min(m_width, m_height);
  const UINT left = (m_width - side) / 2;
  const UINT top = (m_height - side) / 2;
  std::vector<std::uint8_t> cropped(std::size_t{side} * side * 4);
  for (UINT y = 0; y < side; ++y) {
    const std::uint8_t* from = m_pixels.data() + (std::size_t{top + y} * m_width + left) * 4;
    std::memcpy(cropped.data() + std::size_t{y} * side * 4, from, std::size_t{side} * 4);
  }
  m_pixels = std::move(cropped);
  m_width = m_height = side;
  return S_OK;
}

HRESULT CWicBitmap::resize(UINT width, UINT height) {
  if (!isLoaded()) return WINCODEC_ERR_WRONGSTATE;
  if (!sizeInRange(width, height)) return E_INVALIDARG;
  if (takeFailure(win32::ImagingOperation::Resize)) return E_FAIL;
  std::vector<std::uint8_t> scaled(std::size_t{width} * height * 4);
  // Sample at pixel centres and blend the four neighbours.
  const double sx = static_cast<double>(m_width) / width;
  const double sy = static_cast<double>(m_height) / height;
  for (UINT y = 0; y < height; ++y) {
    double fy = std::max(0.0, (y + 0.5) * sy - 0.5);
    auto y0 = std::min(static_cast<UINT>(fy), m_height - 1);
    UINT y1 = std::min(y0 + 1, m_height - 1);
    double wy = fy - y0;
    for (UINT x = 0; x < width; ++x) {
      double fx = std::max(0.0, (x + 0.5) * sx - 0.5);
      auto x0 = std::min(static_cast<UINT>(fx), m_width - 1);
      UINT x1 = std::min(x0 + 1, m_width - 1);
      double wx = fx - x0;
      for (int c = 0; c < 4; ++c) {
        auto at = [&](UINT px, UINT py) { return m_pixels[(std::size_t{py} * m_width + px) * 4 + c]; };
        double top = at(x0, y0) * (1 - wx) + at(x1, y0) * wx;
        double bottom = at(x0, y1) * (1 - wx) + at(x1, y1) * wx;
        scaled[(std::size_t{y} * width + x) * 4 + c] = static_cast<std::uint8_t>(top * (1 - wy) + bottom * wy + 0.5);
      }
    }
  }
  m_pixels = std::move(scaled);
  m_width = width;
  m_height = height;
  return S_OK;
}

std::uint32_t CWicBitmap::pixelAt(UINT x, UINT y) const {
  if (x >= m_width || y >= m_height) return 0;
  const std::uint8_t* p = m_pixels.data() + (std::size_t{y} * m_width + x) * 4;
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

namespace win32 {

void failNextImagingOperations(ImagingOperation operation, int count) {
  std::lock_guard lock(failures().mutex);
  failures().counts[static_cast<int>(operation)] = count;
}

void resetImagingFailures() {
  std::lock_guard lock(failures().mutex);
  for (int& count : failures().counts) count = 0;
}

}  // namespace win32
