/*
 * Loads, crops, scales and saves pictures held as RGBA bytes, four per pixel, with rows packed top
 * to bottom. The three create functions gather the source bytes under one size limit and pass them
 * to decode, which picks a codec and fills the bitmap. Crop and resize build a new buffer and swap
 * it in at the end, and saving encodes in memory before it touches the file. Tests of a failure
 * count, shared behind a mutex, can make decode, crop, resize or save return E_FAIL.
 */
#include "win32/imaging.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "imagingcodecs.h"

using namespace win32::imaging;

namespace {

struct Failures {
  std::mutex mutex;
  // Indexed by the numeric value of ImagingOperation.
  int counts[4] = {0, 0, 0, 0};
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

// Paths reach the file system as UTF-8; invalid code points become U+FFFD.
std::string toUtf8(const std::wstring& text) {
  std::string out;
  icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()), static_cast<int32_t>(text.size()))
      .toUTF8String(out);
  return out;
}

// Owns an open file descriptor.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() { close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return m_fd; }
  // Closes now; false when the system reports an error (a write it could not complete).
  bool close() {
    // Cleared first, so the destructor does not close the same number again after an explicit
    // close.
    const int fd = m_fd;
    m_fd = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int m_fd;
};

bool isRegularFile(int fd) {
  struct stat info;
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Whether something other than a regular file stands at the path (a folder, a device, a pipe).
bool isOtherThanRegularFile(const std::string& name) {
  struct stat info;
  return ::stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

// Makes or replaces the file with the bytes. Nothing is opened at a path that holds no regular
// file (opening a pipe would wait for its reader); a file not completely written is removed.
HRESULT writeWholeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  if (isOtherThanRegularFile(name)) return E_ACCESSDENIED;
  // O_NONBLOCK covers a pipe put there after the check: the open then fails or returns instead of
  // waiting.
  FileDescriptor file(::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666));
  if (file.get() < 0) return E_FAIL;
  if (!isRegularFile(file.get())) return E_ACCESSDENIED;  // swapped in since the check: left alone
  bool written = true;
  // A write may accept only part of the bytes, so the loop goes on from what is done. One
  // interrupted by a signal is tried again.
  for (std::size_t done = 0; written && done < bytes.size();) {
    const ssize_t n = ::write(file.get(), bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      written = false;
    }
  }
  // close comes first in the test so that it runs even after a failed write, before the unlink.
  if (!file.close() || !written) {
    ::unlink(name.c_str());
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace

HRESULT CWicBitmap::decode(const std::vector<std::uint8_t>& bytes) {
  if (takeFailure(win32::ImagingOperation::Decode)) return E_FAIL;
  Decoded decoded;
  // The codec follows from the leading bytes; a file name's extension plays no part.
  if (isPng(bytes)) {
    decodePng(bytes, &decoded);
  } else if (isJpeg(bytes)) {
    decodeJpeg(bytes, &decoded);
  } else if (isBmp(bytes)) {
    decodeBmp(bytes, &decoded);
  } else {
    decoded.error = WINCODEC_ERR_COMPONENTNOTFOUND;
  }
  // A source that fails to decode leaves an empty bitmap, not the previous picture.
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
    // A stream claiming more than the chunk holds would make the insert below read past the
    // buffer.
    if (read > sizeof chunk) return E_UNEXPECTED;
    if (bytes.size() + read > kMaxSourceBytes) return WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
    bytes.insert(bytes.end(), chunk, chunk + read);
    // S_FALSE marks a short last read, so its bytes are appended before the loop ends.
    if (read == 0 || hr == S_FALSE) break;
  }
  return decode(bytes);
}

HRESULT CWicBitmap::createFromMemory(const std::uint8_t* data, std::size_t size) {
  // Null with size 0 is let through as an empty source, which decode rejects as an unknown format.
  if (!data && size) return E_POINTER;
  if (size > kMaxSourceBytes) return WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
  return decode(std::vector<std::uint8_t>(data, data + size));
}

HRESULT CWicBitmap::createFromFile(const std::wstring& path) {
  const std::string name = toUtf8(path);
  // Checked before opening (a pipe would wait for its writer) and again on what was opened.
  if (isOtherThanRegularFile(name)) return E_ACCESSDENIED;
  FileDescriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return E_FAIL;
  struct stat info;
  if (::fstat(file.get(), &info) != 0) return E_FAIL;
  if (!S_ISREG(info.st_mode)) return E_ACCESSDENIED;
  const auto reported = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
  if (reported > kMaxSourceBytes) return WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
  // Read to the end all the same, the limit held on what was read: the reported size is only a
  // hint (0 for a file the system does not measure, or one that grows meanwhile).
  constexpr std::size_t kStep = 64 * 1024;
  // The spare byte lets the end be seen without growing: a 1000-byte file gets 1001, the first
  // read can fill 1000 and the next returns 0.
  std::vector<std::uint8_t> bytes(reported > 0 ? static_cast<std::size_t>(reported) + 1 : kStep);
  std::size_t got = 0;
  for (;;) {
    if (got > kMaxSourceBytes) return WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
    // Doubles the buffer, by at least kStep: 64 KiB, 128 KiB, 256 KiB. The cap is one byte over
    // the limit, so an oversized file shows itself in the check above, and read is never given
    // zero room, which would look like the end.
    if (got == bytes.size()) bytes.resize(std::min(got + std::max(got, kStep), kMaxSourceBytes + 1));
    const ssize_t n = ::read(file.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return E_FAIL;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return decode(bytes);
}

HRESULT CWicBitmap::cropImageByCenterIfNotSquare() {
  if (!isLoaded()) return WINCODEC_ERR_WRONGSTATE;
  if (takeFailure(win32::ImagingOperation::Crop)) return E_FAIL;
  if (m_width == m_height) return S_OK;
  const UINT side = std::min(m_width, m_height);
  // An odd surplus loses its extra column on the right: 5 by 2 gives side 2 and left 1, keeping
  // columns 1 and 2. Rows work the same way.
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
  // Also rules out zero, by which the scale factors below divide.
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
      // Halving a width of 4 gives sx 2, so x 0 maps to 0.5 and blends columns 0 and 1 equally.
      // Doubling a width of 2 maps x 0 to -0.25, which is held at 0.
      double fx = std::max(0.0, (x + 0.5) * sx - 0.5);
      auto x0 = std::min(static_cast<UINT>(fx), m_width - 1);
      // At the last column both neighbours are the same pixel, so the blend stays inside the row.
      UINT x1 = std::min(x0 + 1, m_width - 1);
      double wx = fx - x0;
      for (int c = 0; c < 4; ++c) {
        auto at = [&](UINT px, UINT py) { return m_pixels[(std::size_t{py} * m_width + px) * 4 + c]; };
        double top = at(x0, y0) * (1 - wx) + at(x1, y0) * wx;
        double bottom = at(x0, y1) * (1 - wx) + at(x1, y1) * wx;
        // The cast truncates, so adding 0.5 rounds to nearest. The weights sum to 1, which keeps
        // the result within a byte.
        scaled[(std::size_t{y} * width + x) * 4 + c] = static_cast<std::uint8_t>(top * (1 - wy) + bottom * wy + 0.5);
      }
    }
  }
  m_pixels = std::move(scaled);
  m_width = width;
  m_height = height;
  return S_OK;
}

HRESULT CWicBitmap::saveToFile(const std::wstring& path, int format) {
  if (!isLoaded()) return WINCODEC_ERR_WRONGSTATE;
  if (format != PHOTOFORMAT_PNG && format != PHOTOFORMAT_JPEG) return E_INVALIDARG;
  if (takeFailure(win32::ImagingOperation::Save)) return E_FAIL;
  std::vector<std::uint8_t> encoded;
  const bool done = format == PHOTOFORMAT_PNG ? encodePng(m_width, m_height, m_pixels, &encoded)
                                              : encodeJpeg(m_width, m_height, m_pixels, kJpegQuality, &encoded);
  // Returns before the path is touched, so a failed encoding leaves an existing file as it was.
  if (!done) return E_FAIL;
  return writeWholeFile(toUtf8(path), encoded);
}

std::uint32_t CWicBitmap::pixelAt(UINT x, UINT y) const {
  if (x >= m_width || y >= m_height) return 0;
  const std::uint8_t* p = m_pixels.data() + (std::size_t{y} * m_width + x) * 4;
  // Packs red in the top byte and alpha in the lowest: opaque red is 0xFF0000FF. The 0 returned
  // outside the picture equals a fully transparent black pixel.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

namespace win32 {

void failNextImagingOperations(ImagingOperation operation, int count) {
  std::lock_guard lock(failures().mutex);
  // Replaces the pending count instead of adding to it; 2 makes the next two operations of this
  // kind fail.
  failures().counts[static_cast<int>(operation)] = count;
}

void resetImagingFailures() {
  std::lock_guard lock(failures().mutex);
  for (int& count : failures().counts) count = 0;
}

}  // namespace win32
