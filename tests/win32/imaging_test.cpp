/*
 * Tests CWicBitmap from bytes to pixels and back: decoding from streams, memory and files,
 * cropping, resizing, saving, and the error code for each kind of refusal. Pictures come from the
 * fixture encoders, are fed through a small in-memory stream or a scratch file, and are compared
 * as lists of 0xRRGGBBAA values. PNG and BMP must match exactly, JPEG only within a small
 * tolerance. Failures can also be switched on from outside for a number of operations; that state
 * is global, so the fixture resets it after each test.
 */
#include "win32/imaging.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imagefixtures.h"

namespace {

using imagefixtures::encodeBmp;
using imagefixtures::encodeJpeg;
using imagefixtures::encodePng;
using Bytes = std::vector<std::uint8_t>;

// A stream over bytes that may fail its Nth read, or report the end with S_FALSE.
class TestStream : public IStream {
 public:
  // `chunk` caps what one Read may deliver, which forces the reader to loop. The default is large
  // enough to hand over a small file in one go.
  explicit TestStream(Bytes bytes, ULONG chunk = 0x7FFFFFFF) : m_bytes(std::move(bytes)), m_chunk(chunk) {}
  // Counted from 0, so 1 fails the second read. The default of -1 matches no read.
  int failOnRead = -1;
  bool endWithSFalse = false;

  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The tests keep these streams as local variables, so the counts are fixed and Release deletes
  // nothing.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT Read(void* pv, ULONG cb, ULONG* read) override {
    // The counter goes up even on the read that fails, so the failure happens once and a later
    // read would succeed.
    if (m_reads++ == failOnRead) return STG_E_INVALIDPOINTER;
    // The smallest of the request, the cap and what is left. With 2500 bytes and a cap of 1000,
    // large requests yield 1000, 1000, 500 and then 0.
    ULONG n = static_cast<ULONG>(std::min<std::size_t>({cb, m_chunk, m_bytes.size() - m_position}));
    if (n) std::memcpy(pv, m_bytes.data() + m_position, n);
    m_position += n;
    *read = n;
    // Normally the end shows only as S_OK with 0 bytes. With the flag set, a read that gives less
    // than was asked returns S_FALSE along with its bytes, so the reader must keep those bytes and
    // not treat the code as an error.
    return endWithSFalse && n < cb ? S_FALSE : S_OK;
  }
  // Everything but reading fails, so a decoder that tried to seek or ask for the size would not
  // get through these tests.
  HRESULT Write(const void*, ULONG, ULONG*) override { return E_FAIL; }
  HRESULT Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_FAIL; }
  HRESULT SetSize(ULARGE_INTEGER) override { return E_FAIL; }
  HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_FAIL; }
  HRESULT Commit(DWORD) override { return E_FAIL; }
  HRESULT Revert() override { return E_FAIL; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_FAIL; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_FAIL; }
  HRESULT Stat(STATSTG*, DWORD) override { return E_FAIL; }
  HRESULT Clone(IStream**) override { return E_FAIL; }

 private:
  Bytes m_bytes;
  std::size_t m_chunk;
  std::size_t m_position = 0;
  int m_reads = 0;
};

// Pixels as 0xRRGGBBAA, rows top to bottom.
Bytes rgba(const std::vector<std::uint32_t>& pixels) {
  Bytes out;
  // Takes the highest byte first: 0x0A141EFF becomes 0A 14 1E FF, the R, G, B, A order the
  // encoders expect.
  for (std::uint32_t p : pixels)
    for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(p >> shift));
  return out;
}

// Reads in the same order that rgba() writes, so the result can be compared directly with the list
// a picture was made from.
std::vector<std::uint32_t> pixelsOf(const CWicBitmap& bitmap) {
  std::vector<std::uint32_t> out;
  for (UINT y = 0; y < bitmap.getHeight(); ++y)
    for (UINT x = 0; x < bitmap.getWidth(); ++x) out.push_back(bitmap.pixelAt(x, y));
  return out;
}

// The stream is gone when this returns, so later checks on the bitmap rely only on what it has
// stored itself.
HRESULT load(CWicBitmap& bitmap, const Bytes& bytes) {
  TestStream stream(bytes, 1000);  // several reads for all but the smallest files
  return bitmap.createFromStream(&stream);
}

// Widens byte by byte, which is right for ASCII only. The test with accented names spells out its
// wide path for that reason.
std::wstring wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

class ImagingTest : public testing::Test {
 protected:
  void SetUp() override {
    // Of this process: the suite may run in several builds at once.
    m_dir = testing::TempDir() + "imaging-" + std::to_string(getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name();
    // Process numbers are reused, so a folder left by an earlier run that was cut short may carry
    // the same name.
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override {
    // An injected failure that a test armed but did not use up would otherwise hit the next test.
    win32::resetImagingFailures();
    std::filesystem::remove_all(m_dir);
  }
  // A path in the test's own scratch folder (ASCII).
  std::string path(const std::string& name) const { return m_dir + "/" + name; }
  std::string m_dir;
};

// Includes a half transparent pixel and a fully transparent one that still has colour
// (0x80808000). An exact comparison thus also catches colour that was multiplied by alpha or
// cleared where alpha is 0.
const std::vector<std::uint32_t> kFourByTwo = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFF80,
                                               0x000000FF, 0x0A141EFF, 0xC86432FF, 0x80808000};

TEST_F(ImagingTest, DecodesPngExactlyFromAStream) {
  Bytes file = encodePng(4, 2, rgba(kFourByTwo));
  CWicBitmap bitmap;
  // Set by the caller before loading; the load must leave it reading the same.
  bitmap.setSourceByteCount(file.size());
  ASSERT_EQ(load(bitmap, file), S_OK);
  EXPECT_TRUE(bitmap.isLoaded());
  EXPECT_EQ(bitmap.getWidth(), 4u);
  EXPECT_EQ(bitmap.getHeight(), 2u);
  EXPECT_EQ(pixelsOf(bitmap), kFourByTwo);
  EXPECT_EQ(bitmap.getSourceByteCount(), file.size());
}

TEST_F(ImagingTest, DecodesJpegFromAStream) {
  CWicBitmap bitmap;
  ASSERT_EQ(load(bitmap, encodeJpeg(6, 4, 40, 160, 220)), S_OK);
  ASSERT_EQ(bitmap.getWidth(), 6u);
  ASSERT_EQ(bitmap.getHeight(), 4u);
  // JPEG is lossy, so each colour channel may be off by 3. It carries no alpha, so that byte must
  // be exactly FF.
  for (std::uint32_t p : pixelsOf(bitmap)) {
    EXPECT_NEAR(static_cast<int>(p >> 24), 40, 3);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 160, 3);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 220, 3);
    EXPECT_EQ(p & 0xFF, 0xFFu);
  }
}

TEST_F(ImagingTest, RefusesOtherAndDamagedBytesAndStaysEmpty) {
  Bytes png = encodePng(4, 2, rgba(kFourByTwo));
  Bytes jpeg = encodeJpeg(16, 16, 1, 2, 3);
  Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'};
  Bytes text = {'h', 'e', 'l', 'l', 'o'};
  Bytes bmp = encodeBmp(4, 2, rgba(kFourByTwo), 24);
  // The file and info headers of a BMP with these fields and no rows.
  auto bmpHeader = [](std::uint32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression) {
    // A valid 1 x 1 picture is 54 header bytes and one padded row of 4. Cutting it to 54 leaves
    // the headers, whose fields are then overwritten.
    Bytes header = encodeBmp(1, 1, Bytes(4), 24);
    header.resize(54);
    // Writes the lowest byte first, as BMP stores numbers: a height of INT32_MIN goes in as 00 00
    // 00 80. The offsets used below are width at 18, height at 22, bits per pixel at 28 and
    // compression at 30.
    auto set = [&](std::size_t at, std::uint32_t value, int size) {
      for (int i = 0; i < size; ++i) header[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    set(18, width, 4);
    set(22, static_cast<std::uint32_t>(height), 4);
    set(28, bits, 2);
    set(30, compression, 4);
    return header;
  };
  // The three codes mark how far decoding got: COMPONENTNOTFOUND when the first bytes match no
  // supported format, BADIMAGE when the format is known but the content is broken or not
  // supported, IMAGESIZEOUTOFRANGE when a side is too long. Cutting 20 bytes off the PNG removes
  // its 12-byte end chunk and reaches into the image data. INT32_MIN is included because its
  // positive counterpart does not fit in 32 bits, so a plain negation would overflow.
  struct Case {
    const char* name;
    Bytes bytes;
    HRESULT expected;
  } cases[] = {
      {"empty", {}, WINCODEC_ERR_COMPONENTNOTFOUND},
      {"gif", gif, WINCODEC_ERR_COMPONENTNOTFOUND},
      {"text", text, WINCODEC_ERR_COMPONENTNOTFOUND},
      {"png signature only", Bytes(png.begin(), png.begin() + 8), WINCODEC_ERR_BADIMAGE},
      {"png cut in its data", Bytes(png.begin(), png.end() - 20), WINCODEC_ERR_BADIMAGE},
      {"jpeg marker only", {0xFF, 0xD8, 0xFF}, WINCODEC_ERR_BADIMAGE},
      {"jpeg cut in its data", Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() * 2 / 3)),
       WINCODEC_ERR_BADIMAGE},
      {"png wider than allowed", encodePng(CWicBitmap::kMaxSide + 1, 1, Bytes((CWicBitmap::kMaxSide + 1) * 4)),
       WINCODEC_ERR_IMAGESIZEOUTOFRANGE},
      {"bmp signature only", {'B', 'M'}, WINCODEC_ERR_BADIMAGE},
      {"bmp cut in its rows", Bytes(bmp.begin(), bmp.end() - 1), WINCODEC_ERR_BADIMAGE},
      {"bmp of zero width", bmpHeader(0, 2, 24, 0), WINCODEC_ERR_BADIMAGE},
      {"bmp run-length coded", bmpHeader(4, 2, 8, 1), WINCODEC_ERR_BADIMAGE},
      // Headers alone: the side is refused before any row is looked for.
      {"bmp wider than allowed", bmpHeader(CWicBitmap::kMaxSide + 1, 1, 32, 0), WINCODEC_ERR_IMAGESIZEOUTOFRANGE},
      {"bmp taller than allowed, top-down", bmpHeader(1, -static_cast<int>(CWicBitmap::kMaxSide) - 1, 32, 0),
       WINCODEC_ERR_IMAGESIZEOUTOFRANGE},
      {"bmp of the largest height", bmpHeader(1, INT32_MIN, 32, 0), WINCODEC_ERR_IMAGESIZEOUTOFRANGE},
  };
  for (const Case& c : cases) {
    CWicBitmap bitmap;
    ASSERT_EQ(load(bitmap, png), S_OK);  // a failed load also drops what was there
    EXPECT_EQ(load(bitmap, c.bytes), c.expected) << c.name;
    EXPECT_FALSE(bitmap.isLoaded()) << c.name;
    EXPECT_TRUE(bitmap.pixels().empty()) << c.name;
    // An empty bitmap answers with a state error instead of succeeding with nothing done.
    EXPECT_EQ(bitmap.cropImageByCenterIfNotSquare(), WINCODEC_ERR_WRONGSTATE) << c.name;
    EXPECT_EQ(bitmap.resize(2, 2), WINCODEC_ERR_WRONGSTATE) << c.name;
  }
}

TEST_F(ImagingTest, DecodesBmpRowsInEveryLayout) {
  // Three wide: a 24-bit row of 9 bytes is padded to 12.
  const std::vector<std::uint32_t> threeByTwo = {0xFF0000FF, 0x00FF0080, 0x0000FF00,
                                                 0x102030FF, 0xC86432FF, 0xFFFFFFFF};
  std::vector<std::uint32_t> opaque = threeByTwo;
  // A 24-bit file has nowhere to store alpha, so 0x00FF0080 must come back as 0x00FF00FF.
  for (std::uint32_t& p : opaque) p |= 0xFF;
  struct Case {
    const char* name;
    unsigned bits;
    bool topDown;
    std::vector<std::uint32_t> expected;
  } cases[] = {
      {"24-bit bottom-up", 24, false, opaque},
      {"24-bit top-down", 24, true, opaque},
      {"32-bit bottom-up keeps its alpha", 32, false, threeByTwo},
  };
  // The same picture is expected whichever way the rows are stored; a decoder that ignored the
  // sign of the height would return the two rows swapped.
  for (const Case& c : cases) {
    CWicBitmap bitmap;
    ASSERT_EQ(load(bitmap, encodeBmp(3, 2, rgba(threeByTwo), c.bits, c.topDown)), S_OK) << c.name;
    EXPECT_EQ(bitmap.getWidth(), 3u) << c.name;
    EXPECT_EQ(bitmap.getHeight(), 2u) << c.name;
    EXPECT_EQ(pixelsOf(bitmap), c.expected) << c.name;
  }
}

TEST_F(ImagingTest, StreamErrorsAndEndsAreHonoured) {
  Bytes png = encodePng(4, 2, rgba(kFourByTwo));
  CWicBitmap bitmap;
  EXPECT_EQ(bitmap.createFromStream(nullptr), E_POINTER);
  // The first read delivers 16 bytes and the second fails, so the error arrives when part of the
  // file is already held. The stream's own code must reach the caller unchanged.
  TestStream failing(png, 16);
  failing.failOnRead = 1;
  EXPECT_EQ(bitmap.createFromStream(&failing), STG_E_INVALIDPOINTER);
  EXPECT_FALSE(bitmap.isLoaded());
  TestStream sFalse(png, 100);
  sFalse.endWithSFalse = true;
  EXPECT_EQ(bitmap.createFromStream(&sFalse), S_OK);
  EXPECT_EQ(pixelsOf(bitmap), kFourByTwo);
}

TEST_F(ImagingTest, DecodesFromMemoryWithinTheLimit) {
  Bytes png = encodePng(4, 2, rgba(kFourByTwo));
  CWicBitmap bitmap;
  ASSERT_EQ(bitmap.createFromMemory(png.data(), png.size()), S_OK);
  EXPECT_EQ(pixelsOf(bitmap), kFourByTwo);
  // A null pointer is an error only when it claims to have bytes. With length 0 it counts as empty
  // data and gets the same answer as an empty stream.
  EXPECT_EQ(bitmap.createFromMemory(nullptr, 1), E_POINTER);
  EXPECT_EQ(bitmap.createFromMemory(nullptr, 0), WINCODEC_ERR_COMPONENTNOTFOUND);
  // The data still begins with a valid PNG, so the length alone, one byte over the limit, can
  // cause the refusal.
  png.resize(CWicBitmap::kMaxSourceBytes + 1);
  EXPECT_EQ(bitmap.createFromMemory(png.data(), png.size()), WINCODEC_ERR_IMAGESIZEOUTOFRANGE);
}

TEST_F(ImagingTest, LoadsFilesByWidePathAndRefusesMissingOnes) {
  // The folder name is not ASCII: the wide path reaches the file system as UTF-8.
  std::string base = testing::TempDir();  // ASCII
  std::string dir = base + "imaging \xC3\xA9t\xC3\xA9";
  std::wstring wideDir = std::wstring(base.begin(), base.end()) + L"imaging \u00e9t\u00e9";
  std::filesystem::create_directories(dir);
  Bytes png = encodePng(4, 2, rgba(kFourByTwo));
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded.
  std::ofstream(dir + "/photo.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  CWicBitmap bitmap;
  EXPECT_EQ(bitmap.createFromFile(wideDir + L"/photo.png"), S_OK);
  EXPECT_EQ(pixelsOf(bitmap), kFourByTwo);
  CWicBitmap missing;
  EXPECT_EQ(missing.createFromFile(wideDir + L"/none.png"), E_FAIL);
  EXPECT_FALSE(missing.isLoaded());
  // Over the limit by one byte: refused on the size the system reports, before any reading.
  {
    std::ofstream big(dir + "/big.png", std::ios::binary);
    big.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Seeking to the limit and writing one byte there makes the size exactly one more than
    // allowed, without writing the bytes in between. The block closes the file before it is
    // loaded.
    big.seekp(static_cast<std::streamoff>(CWicBitmap::kMaxSourceBytes));
    big.put('\0');
  }
  CWicBitmap tooLarge;
  EXPECT_EQ(tooLarge.createFromFile(wideDir + L"/big.png"), WINCODEC_ERR_IMAGESIZEOUTOFRANGE);
  EXPECT_FALSE(tooLarge.isLoaded());
  // Cut to exactly the limit, the file must no longer be refused for its size. Whether the zeros
  // after the picture matter to the decoder is left open, hence the check for inequality.
  std::filesystem::resize_file(dir + "/big.png", CWicBitmap::kMaxSourceBytes);
  EXPECT_NE(tooLarge.createFromFile(wideDir + L"/big.png"), WINCODEC_ERR_IMAGESIZEOUTOFRANGE) << "at the limit";
  std::filesystem::remove_all(dir);
}

// Neither opened nor waited on: a folder, a pipe without a writer, a device.
TEST_F(ImagingTest, ReadsOnlyRegularFiles) {
  // Opening a pipe for reading normally blocks until a writer appears, and /dev/zero has no end,
  // so a loader that tried either would hang rather than report a failure.
  ASSERT_EQ(mkfifo(path("pipe.png").c_str(), 0600), 0);
  for (const std::string& name : {m_dir, path("pipe.png"), std::string("/dev/zero")}) {
    CWicBitmap bitmap;
    EXPECT_EQ(bitmap.createFromFile(wide(name)), E_ACCESSDENIED) << name;
    EXPECT_FALSE(bitmap.isLoaded()) << name;
  }
}

// A file that reports a size of 0 (a /proc file) is read to its end all the same.
TEST_F(ImagingTest, FileReportingSizeZeroIsReadToItsEnd) {
  // Confirms what the test depends on: the system gives no useful size for this file.
  ASSERT_EQ(std::filesystem::file_size("/proc/self/stat"), 0u);
  CWicBitmap bitmap;
  EXPECT_EQ(bitmap.createFromFile(L"/proc/self/stat"), WINCODEC_ERR_COMPONENTNOTFOUND) << "its bytes were decoded";
}

TEST_F(ImagingTest, CropsToTheCentredSquare) {
  // 6 x 2: columns 2 and 3 are the middle; 1 x 3: the middle row.
  std::vector<std::uint32_t> wide;
  // Each pixel records its own place, column in red and row in green, so the result shows which
  // columns survived. The crop starts at (6 - 2) / 2 = 2, and 0x030100FF is column 3 of row 1.
  for (std::uint32_t y = 0; y < 2; ++y)
    for (std::uint32_t x = 0; x < 6; ++x) wide.push_back((x << 24) | (y << 16) | 0xFF);
  CWicBitmap bitmap;
  ASSERT_EQ(load(bitmap, encodePng(6, 2, rgba(wide))), S_OK);
  EXPECT_EQ(bitmap.cropImageByCenterIfNotSquare(), S_OK);
  EXPECT_EQ(pixelsOf(bitmap), (std::vector<std::uint32_t>{0x020000FF, 0x030000FF, 0x020100FF, 0x030100FF}));

  CWicBitmap tall;
  // The same along the other axis: (3 - 1) / 2 = 1 leaves the middle row.
  ASSERT_EQ(load(tall, encodePng(1, 3, rgba({0x000000FF, 0x111111FF, 0x222222FF}))), S_OK);
  EXPECT_EQ(tall.cropImageByCenterIfNotSquare(), S_OK);
  EXPECT_EQ(pixelsOf(tall), (std::vector<std::uint32_t>{0x111111FF}));
  EXPECT_EQ(tall.cropImageByCenterIfNotSquare(), S_OK);  // already square
  EXPECT_EQ(pixelsOf(tall), (std::vector<std::uint32_t>{0x111111FF}));
}

TEST_F(ImagingTest, ResizesAndRefusesEmptySizes) {
  CWicBitmap bitmap;
  // In a picture of one colour, averaging neighbours must give that colour again, so the 2 x 3
  // result can be checked exactly. The new shape also shows that proportions are not kept.
  ASSERT_EQ(load(bitmap, encodePng(4, 4, rgba(std::vector<std::uint32_t>(16, 0x3366CCFF)))), S_OK);
  ASSERT_EQ(bitmap.resize(2, 3), S_OK);
  EXPECT_EQ(pixelsOf(bitmap), std::vector<std::uint32_t>(6, 0x3366CCFF));
  EXPECT_EQ(bitmap.resize(0, 3), E_INVALIDARG);
  EXPECT_EQ(bitmap.resize(3, CWicBitmap::kMaxSide + 1), E_INVALIDARG);
  // The refused calls must leave the earlier 2 x 3 result in place.
  EXPECT_EQ(bitmap.getWidth(), 2u);

  // Growing black-to-white blends between the two and keeps the ends.
  CWicBitmap ramp;
  ASSERT_EQ(load(ramp, encodePng(2, 1, rgba({0x000000FF, 0xFFFFFFFF}))), S_OK);
  ASSERT_EQ(ramp.resize(8, 1), S_OK);
  auto row = pixelsOf(ramp);
  EXPECT_EQ(row.front(), 0x000000FFu);
  EXPECT_EQ(row.back(), 0xFFFFFFFFu);
  // For opaque greys the whole value rises with brightness, so a sorted row means the ramp never
  // steps back. Equal neighbours are allowed.
  EXPECT_TRUE(std::is_sorted(row.begin(), row.end()));
}

TEST_F(ImagingTest, InjectedFailuresChangeNothingAndWearOff) {
  Bytes png = encodePng(4, 2, rgba(kFourByTwo));
  CWicBitmap bitmap;
  // Arms one failure; the load that meets it uses it up, and the same bytes then decode normally.
  win32::failNextImagingOperations(win32::ImagingOperation::Decode, 1);
  EXPECT_EQ(load(bitmap, png), E_FAIL);
  EXPECT_FALSE(bitmap.isLoaded());
  ASSERT_EQ(load(bitmap, png), S_OK);

  win32::failNextImagingOperations(win32::ImagingOperation::Crop, 1);
  // Each operation has its own count. The crop fails once and the resize twice, and neither uses
  // up the other's.
  win32::failNextImagingOperations(win32::ImagingOperation::Resize, 2);
  EXPECT_EQ(bitmap.cropImageByCenterIfNotSquare(), E_FAIL);
  EXPECT_EQ(bitmap.resize(1, 1), E_FAIL);
  EXPECT_EQ(bitmap.resize(1, 1), E_FAIL);
  // The three failed calls must not have touched the picture, which is still 4 x 2.
  EXPECT_EQ(pixelsOf(bitmap), kFourByTwo);
  EXPECT_EQ(bitmap.cropImageByCenterIfNotSquare(), S_OK);
  EXPECT_EQ(bitmap.resize(1, 1), S_OK);
}

TEST_F(ImagingTest, SavedFilesDecodeToTheSamePicture) {
  CWicBitmap bitmap;
  ASSERT_EQ(load(bitmap, encodePng(4, 2, rgba(kFourByTwo))), S_OK);
  ASSERT_EQ(bitmap.saveToFile(wide(path("copy.png")), PHOTOFORMAT_PNG), S_OK);
  CWicBitmap png;
  ASSERT_EQ(png.createFromFile(wide(path("copy.png"))), S_OK);
  EXPECT_EQ(pixelsOf(png), kFourByTwo) << "alpha kept";

  // JPEG loses its alpha and a little colour; an existing file is replaced.
  std::ofstream(path("copy.jpg")) << "an older and much longer file that the picture replaces";
  CWicBitmap solid;
  // The alpha of 0x40 shows how JPEG saving treats transparency: the colour must come back as 3C
  // 8C DC, not blended with a background, and alpha as FF.
  ASSERT_EQ(load(solid, encodePng(20, 10, rgba(std::vector<std::uint32_t>(200, 0x3C8CDC40)))), S_OK);
  ASSERT_EQ(solid.saveToFile(wide(path("copy.jpg")), PHOTOFORMAT_JPEG), S_OK);
  CWicBitmap jpeg;
  ASSERT_EQ(jpeg.createFromFile(wide(path("copy.jpg"))), S_OK);
  ASSERT_EQ(jpeg.getWidth(), 20u);
  ASSERT_EQ(jpeg.getHeight(), 10u);
  for (std::uint32_t p : pixelsOf(jpeg)) {
    EXPECT_NEAR(static_cast<int>(p >> 24), 0x3C, 3);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x8C, 3);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0xDC, 3);
    EXPECT_EQ(p & 0xFF, 0xFFu);
  }
}

TEST_F(ImagingTest, RefusedSavesWriteNothing) {
  CWicBitmap loaded;
  ASSERT_EQ(load(loaded, encodePng(4, 2, rgba(kFourByTwo))), S_OK);
  CWicBitmap empty;
  struct Case {
    const char* name;
    CWicBitmap* bitmap;
    int format;
    bool switched;
    HRESULT expected;
  } cases[] = {
      {"empty bitmap", &empty, PHOTOFORMAT_PNG, false, WINCODEC_ERR_WRONGSTATE},
      {"format 2", &loaded, 2, false, E_INVALIDARG},
      {"format -1", &loaded, -1, false, E_INVALIDARG},
      {"switched to fail", &loaded, PHOTOFORMAT_JPEG, true, E_FAIL},
  };
  for (const Case& c : cases) {
    // Armed right before the save it is meant for, so that the earlier cases cannot use it up.
    if (c.switched) win32::failNextImagingOperations(win32::ImagingOperation::Save, 1);
    EXPECT_EQ(c.bitmap->saveToFile(wide(path("out")), c.format), c.expected) << c.name;
    EXPECT_FALSE(std::filesystem::exists(path("out"))) << c.name;
  }
  // Uses the same path and bitmap as the refused cases, so their refusals cannot be blamed on
  // either.
  EXPECT_EQ(loaded.saveToFile(wide(path("out")), PHOTOFORMAT_JPEG), S_OK) << "the switch wore off";
  EXPECT_EQ(pixelsOf(loaded), kFourByTwo) << "saving changes no pixel";
}

TEST_F(ImagingTest, UnwritablePathsFailAndLeaveNoFileBehind) {
  CWicBitmap bitmap;
  // Large enough that the encoded JPEG certainly exceeds the 100 bytes allowed further down.
  ASSERT_EQ(load(bitmap, encodePng(64, 64, rgba(std::vector<std::uint32_t>(64 * 64, 0x123456FF)))), S_OK);
  EXPECT_EQ(bitmap.saveToFile(wide(path("missing folder/out.png")), PHOTOFORMAT_PNG), E_FAIL);
  EXPECT_EQ(bitmap.saveToFile(wide(m_dir), PHOTOFORMAT_PNG), E_ACCESSDENIED);
  // A failed save cleans up after itself, and that must not extend to something that was at the
  // path before.
  EXPECT_TRUE(std::filesystem::is_directory(m_dir));
  // A pipe is not opened (a reader would get a picture it never asked for) and stays.
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
  EXPECT_EQ(bitmap.saveToFile(wide(path("pipe")), PHOTOFORMAT_PNG), E_ACCESSDENIED);
  EXPECT_TRUE(std::filesystem::is_fifo(path("pipe")));

  // Writing stops part way (the process may write only 100 bytes to a file): nothing is left.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the file size limit raises SIGXFSZ, which ends the process by default. Once it is
  // ignored, the write returns an error that saveToFile can report.
  auto previous = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
  // soft one again.
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked only after the limit and the signal handler are restored,
  // because both apply to the whole process, including any file the test framework writes.
  HRESULT hr = bitmap.saveToFile(wide(path("cut.jpg")), PHOTOFORMAT_JPEG);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(hr, E_FAIL);
  EXPECT_FALSE(std::filesystem::exists(path("cut.jpg")));
}

}  // namespace
