// PNG and JPEG through libpng and libjpeg-turbo, both ways.
#include "imagingcodecs.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "win32/imaging.h"

// jpeglib.h needs FILE and size_t declared before it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace win32::imaging {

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

bool encodePng(UINT width, UINT height, const std::vector<std::uint8_t>& pixels, std::vector<std::uint8_t>* out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr)) return false;
  out->resize(size);
  if (!png_image_write_to_memory(&image, out->data(), &size, 0, pixels.data(), 0, nullptr)) return false;
  out->resize(size);
  return true;
}

namespace {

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

void initErrors(JpegErrors* errors) {
  jpeg_std_error(&errors->manager);
  errors->manager.error_exit = jpegFatal;
  errors->manager.emit_message = jpegMessage;
  errors->truncated = false;
}

// Only the compressor, the error record and plain values live across the jump; nothing with a
// destructor is skipped by it. The library's buffer lands in `*buffer` (which it may replace as it
// grows), kept by the caller, who frees it whatever the outcome.
bool compressJpeg(UINT width, UINT height, const std::uint8_t* pixels, int quality, unsigned char** buffer,
                  unsigned long* size) {
  jpeg_compress_struct info;
  JpegErrors errors;
  initErrors(&errors);
  info.err = &errors.manager;
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, buffer, size);
  info.image_width = width;
  info.image_height = height;
  // The fourth byte of each pixel (alpha) is skipped: JPEG has none.
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBX;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const std::size_t stride = std::size_t{width} * 4;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<std::uint8_t*>(pixels) + stride * info.next_scanline;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

// Only the decompressor, the error record and `out` (owned by the caller) live across the jump;
// nothing with a destructor is skipped by it.
void decodeJpeg(const std::vector<std::uint8_t>& bytes, Decoded* out) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  initErrors(&errors);
  info.err = &errors.manager;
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

bool encodeJpeg(UINT width, UINT height, const std::vector<std::uint8_t>& pixels, int quality,
                std::vector<std::uint8_t>* out) {
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const bool done = compressJpeg(width, height, pixels.data(), quality, &buffer, &size);
  if (done) out->assign(buffer, buffer + size);
  std::free(buffer);
  return done;
}

}  // namespace win32::imaging
