// Small PNG and JPEG files made in the test with the real encoders, and BMP files laid out here
// byte by byte, so the decoder is checked against bytes it did not write itself.
#pragma once

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace imagefixtures {

// `rgba` holds width * height pixels, rows top to bottom.
inline std::vector<std::uint8_t> encodePng(unsigned width, unsigned height, const std::vector<std::uint8_t>& rgba) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr)) throw std::runtime_error("png size");
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
    throw std::runtime_error("png write");
  out.resize(size);
  return out;
}

// One colour everywhere, quality 95.
inline std::vector<std::uint8_t> encodeJpeg(unsigned width, unsigned height, std::uint8_t r, std::uint8_t g,
                                            std::uint8_t b) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(std::size_t{width} * 3);
  for (unsigned x = 0; x < width; ++x) {
    row[x * 3] = r;
    row[x * 3 + 1] = g;
    row[x * 3 + 2] = b;
  }
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

// An uncompressed BMP (BITMAPINFOHEADER) of `rgba` (rows top to bottom): 24 bits per pixel (alpha
// dropped, rows padded to 4 bytes) or 32 (B, G, R, A). Rows are stored bottom-up as usual, or
// top-down (a negative height) when asked.
inline std::vector<std::uint8_t> encodeBmp(unsigned width, unsigned height, const std::vector<std::uint8_t>& rgba,
                                           unsigned bitsPerPixel, bool topDown = false) {
  const std::size_t stride = (std::size_t{width} * bitsPerPixel + 31) / 32 * 4;
  const std::size_t offset = 14 + 40;
  std::vector<std::uint8_t> out;
  auto put16 = [&](std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto put32 = [&](std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  out.push_back('B');
  out.push_back('M');
  put32(static_cast<std::uint32_t>(offset + stride * height));
  put32(0);
  put32(static_cast<std::uint32_t>(offset));
  put32(40);
  put32(width);
  put32(topDown ? static_cast<std::uint32_t>(-static_cast<std::int32_t>(height)) : height);
  put16(1);
  put16(bitsPerPixel);
  for (int i = 0; i < 6; ++i) put32(i == 1 ? static_cast<std::uint32_t>(stride * height) : 0);
  for (unsigned row = 0; row < height; ++row) {
    const unsigned y = topDown ? row : height - 1 - row;
    std::size_t start = out.size();
    for (unsigned x = 0; x < width; ++x) {
      const std::uint8_t* p = rgba.data() + (std::size_t{y} * width + x) * 4;
      out.insert(out.end(), {p[2], p[1], p[0]});
      if (bitsPerPixel == 32) out.push_back(p[3]);
    }
    out.resize(start + stride, 0);
  }
  return out;
}

}  // namespace imagefixtures
