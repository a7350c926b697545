// Imaging: the decoded bitmap that contact photos and picture files become (the WIC bitmap of
// the host's toolkit). PNG and JPEG are decoded for real (libpng, libjpeg-turbo), BMP through
// stb_image (its BMP reader only): those are the formats users' pictures come in. Any other bytes
// are refused with WINCODEC_ERR_COMPONENTNOTFOUND, a damaged picture with WINCODEC_ERR_BADIMAGE;
// the bitmap is then left empty. A bitmap is saved as PNG or JPEG by the same libraries.
//
// Protocol: make a bitmap, optionally record the byte count of its source, load it once
// (createFromStream or createFromFile), then crop, resize and save it. Every operation answers
// an HRESULT; on failure the pixels are unchanged (a failed load leaves the bitmap empty). Pixels
// are 8-bit RGBA, rows top to bottom. A bitmap is used on one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "win32/com.h"
#include "win32/types.h"

// Imaging codes as on Windows.
inline constexpr HRESULT WINCODEC_ERR_WRONGSTATE = static_cast<HRESULT>(0x88982F04u);
inline constexpr HRESULT WINCODEC_ERR_COMPONENTNOTFOUND = static_cast<HRESULT>(0x88982F50u);
inline constexpr HRESULT WINCODEC_ERR_BADIMAGE = static_cast<HRESULT>(0x88982F60u);
inline constexpr HRESULT WINCODEC_ERR_IMAGESIZEOUTOFRANGE = static_cast<HRESULT>(0x88982F6Bu);

// The formats saveToFile writes.
inline constexpr int PHOTOFORMAT_PNG = 0;
inline constexpr int PHOTOFORMAT_JPEG = 1;

class CWicBitmap {
 public:
  // Outside input: larger sources or pictures are refused rather than decoded.
  static constexpr std::size_t kMaxSourceBytes = 32u * 1024u * 1024u;
  static constexpr UINT kMaxSide = 8192;

  // A new empty bitmap whose owner block is made here: a bitmap that outlives the module that
  // made it (the process-wide avatar cache keeps them) is still ended by code that is loaded.
  static std::shared_ptr<CWicBitmap> create();

  // Reads the stream from its current position to its end and decodes what it read.
  HRESULT createFromStream(IStream* stream);
  // Decodes `size` bytes at `data` (refused over kMaxSourceBytes).
  HRESULT createFromMemory(const std::uint8_t* data, std::size_t size);
  // Reads the whole file (wide path) and decodes it. Only a regular file is read (E_ACCESSDENIED
  // for a folder, a device or a pipe, which is never left waiting on); one the system reports as
  // larger than kMaxSourceBytes is refused before any byte is read. E_FAIL when it cannot be
  // opened or read.
  HRESULT createFromFile(const std::wstring& path);
  // Crops to the centred square whose side is the smaller side; a square bitmap is left as it is.
  HRESULT cropImageByCenterIfNotSquare();
  // Scales to width by height (bilinear); both must be 1 to kMaxSide.
  HRESULT resize(UINT width, UINT height);
  // Writes the bitmap to the file (wide path, made or replaced): PHOTOFORMAT_PNG (0) writes PNG
  // with its alpha, PHOTOFORMAT_JPEG (1) JPEG at quality kJpegQuality without it; another format
  // is E_INVALIDARG, an empty bitmap WINCODEC_ERR_WRONGSTATE. A path that is there and is not a
  // regular file is E_ACCESSDENIED and left alone; a file that cannot be written completely is
  // E_FAIL and removed.
  HRESULT saveToFile(const std::wstring& path, int format);
  static constexpr int kJpegQuality = 90;

  bool isLoaded() const { return m_width != 0 && m_height != 0; }
  UINT getWidth() const { return m_width; }
  UINT getHeight() const { return m_height; }
  // The byte count of the encoded source, as its maker recorded it (0 until then).
  std::size_t getSourceByteCount() const { return m_sourceByteCount; }
  void setSourceByteCount(std::size_t count) { m_sourceByteCount = count; }
  const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
  // One pixel as 0xRRGGBBAA (0 outside the bitmap).
  std::uint32_t pixelAt(UINT x, UINT y) const;

 private:
  HRESULT decode(const std::vector<std::uint8_t>& bytes);

  UINT m_width = 0;
  UINT m_height = 0;
  std::vector<std::uint8_t> m_pixels;
  std::size_t m_sourceByteCount = 0;
};

namespace win32 {

// Test control: the next `count` calls of an operation fail with E_FAIL and change nothing (a
// failed save writes no file).
enum class ImagingOperation { Decode, Crop, Resize, Save };
void failNextImagingOperations(ImagingOperation operation, int count);
void resetImagingFailures();

}  // namespace win32
