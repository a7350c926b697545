// Colour conversion between Windows colours and the toolkit's ARGB.
#pragma once

#include <cstdint>

// 0x00BBGGRR -> opaque 0xFFRRGGBB; the unused top byte of the Windows colour is ignored.
constexpr std::uint32_t colorRefToArgb(std::uint32_t colorRef) {
  return 0xFF000000u | ((colorRef & 0xFFu) << 16) | (colorRef & 0xFF00u) | ((colorRef >> 16) & 0xFFu);
}
