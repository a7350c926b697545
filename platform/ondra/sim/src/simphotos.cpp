// The sim's pictures: small solid-colour PNG and JPEG files, as a server would hand them out.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

// jpeglib.h needs <cstdio> first.
#include <jpeglib.h>
#include <png.h>

#include "ondra/sim/simframework.h"

namespace ondrasim {

namespace {

using OndraUnified::PhotoFileTypeEnum::PhotoFileType;

std::vector<std::uint8_t> solidRgb(int size, std::uint32_t rgb) {
  // The cast comes first so that the product is computed in std::size_t rather than int.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 3);
  for (std::size_t i = 0; i < pixels.size(); i += 3) {
    // Each cast keeps the low 8 bits, so 0x336699 gives 0x33, 0x66, 0x99 and anything above 24
    // bits is ignored.
    pixels[i] = static_cast<std::uint8_t>(rgb >> 16);
    pixels[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
    pixels[i + 2] = static_cast<std::uint8_t>(rgb);
  }
  return pixels;
}

std::vector<std::uint8_t> encodePng(int size, const std::vector<std::uint8_t>& pixels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t length = 0;
  // With no buffer, libpng only reports the length needed. The row stride of 0 means tightly
  // packed rows, which is how solidRgb lays them out.
  if (!png_image_write_to_memory(&image, nullptr, &length, 0, pixels.data(), 0, nullptr)) {
    throw std::runtime_error("PNG encoding failed");
  }
  std::vector<std::uint8_t> bytes(length);
  if (!png_image_write_to_memory(&image, bytes.data(), &length, 0, pixels.data(), 0, nullptr)) {
    throw std::runtime_error("PNG encoding failed");
  }
  // The second call updates length to the bytes written, so the vector is fitted to it.
  bytes.resize(length);
  return bytes;
}

// libjpeg reports errors through error_exit; it must not return, and no C++ exception may cross
// the C library, so it jumps back.
struct JpegError {
  // Must stay the first member: the error handler gets a pointer to it and casts that to the whole
  // JpegError.
  jpeg_error_mgr manager{};
  std::jmp_buf jump{};
};

[[noreturn]] void jumpOnJpegError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

std::vector<std::uint8_t> encodeJpeg(int size, const std::vector<std::uint8_t>& pixels) {
  // Zeroed so that jpeg_destroy_compress can cope with an error raised before the struct is fully
  // set up.
  jpeg_compress_struct cinfo{};
  JpegError error;
  cinfo.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jumpOnJpegError;
  unsigned char* buffer = nullptr;
  unsigned long length = 0;
  // Returns 0 when first reached and nonzero after a jump from the handler. It is set before
  // jpeg_create_compress, since that call can already raise an error. The exception is thrown
  // here, outside the library's frames.
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    throw std::runtime_error("JPEG encoding failed");
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &buffer, &length);
  cinfo.image_width = static_cast<JDIMENSION>(size);
  cinfo.image_height = static_cast<JDIMENSION>(size);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Needs in_color_space to be set already, and must precede the quality call, whose tables it
  // would overwrite.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // jpeg_write_scanlines advances next_scanline, which ends the loop. For size 8, row 2 starts
    // at byte 2 * 8 * 3 = 48. The cast drops const only because the library's row type lacks it;
    // the pixels are just read.
    auto* row = const_cast<JSAMPROW>(pixels.data() + static_cast<std::size_t>(cinfo.next_scanline) * size * 3);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  // Copied after jpeg_finish_compress, which flushes the data and sets the final length, and
  // before the buffer is freed. The library allocates that buffer but leaves freeing it to the
  // caller.
  std::vector<std::uint8_t> bytes(buffer, buffer + length);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return bytes;
}

}  // namespace

const std::vector<std::uint8_t>& SimFramework::defaultPhotoBytes() {
  // Every contact without a photo of its own gets this one: encoded once, not per contact.
  static const std::vector<std::uint8_t> bytes = solidPhotoBytes(0xC8C8C8, 8);
  return bytes;
}

std::vector<std::uint8_t> SimFramework::solidPhotoBytes(std::uint32_t rgb, int size, PhotoFileType format) {
  // A size outside 1 to 512 is replaced, not clamped: 600 becomes 32, while 512 stays.
  if (size <= 0 || size > 512) size = 32;
  const auto pixels = solidRgb(size, rgb);
  // Any format other than Jpeg yields PNG bytes.
  return format == OndraUnified::PhotoFileTypeEnum::Jpeg ? encodeJpeg(size, pixels) : encodePng(size, pixels);
}

// Judges by the leading bytes alone and checks the length before each comparison, so short input
// is not read past its end. Unrecognised data is Raw; only empty input is Unknown.
PhotoFileType SimFramework::photoFileTypeOf(const std::vector<std::uint8_t>& bytes) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0) {
    return OndraUnified::PhotoFileTypeEnum::Png;
  }
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    return OndraUnified::PhotoFileTypeEnum::Jpeg;
  }
  if (bytes.size() >= 6 &&
      (std::memcmp(bytes.data(), "GIF87a", 6) == 0 || std::memcmp(bytes.data(), "GIF89a", 6) == 0)) {
    return OndraUnified::PhotoFileTypeEnum::Gif;
  }
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return OndraUnified::PhotoFileTypeEnum::Bmp;
  return bytes.empty() ? OndraUnified::PhotoFileTypeEnum::Unknown : OndraUnified::PhotoFileTypeEnum::Raw;
}

}  // namespace ondrasim
