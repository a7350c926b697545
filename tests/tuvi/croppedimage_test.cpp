/*
 * Checks what a cropped image control shows after pictures are given to it as files, as bytes or
 * as resource numbers. The tests read sample files from the source tree, hand them to the control
 * and compare its content kind and picture size in one `Shown` value. File photos and byte photos
 * replace each other: setting one clears what the control reports for the other. When no photo is
 * left, the control falls back to initials, then to the default picture, then to nothing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tuvi/controls.h"

namespace {

// The host's sample pictures and other files of the repository.
std::string sourceFile(const std::string& relative) {
  // Without the variable the paths are relative to the working directory, so the tests must then
  // run from the top of the source tree.
  const char* root = std::getenv("QUILLO_SOURCE_DIR");
  return std::string(root ? root : ".") + "/" + relative;
}
std::wstring widePath(const std::string& relative) {
  std::string path = sourceFile(relative);
  // Widens byte by byte, which is right for ASCII paths.
  return std::wstring(path.begin(), path.end());
}
std::vector<BYTE> bytesOf(const std::string& relative) {
  std::ifstream in(sourceFile(relative), std::ios::binary);
  // A file that cannot be opened gives an empty vector, not an error.
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Shown {
  std::wstring content;
  UINT width, height;
  bool operator==(const Shown&) const = default;
};
// gtest finds this by its name and uses it to print both values when a comparison fails.
void PrintTo(const Shown& s, std::ostream* os) {
  *os << std::string(s.content.begin(), s.content.end()) << " " << s.width << "x" << s.height;
}
Shown shown(const QX::TuviCroppedImage& image) {
  return {image.currentContent(), image.pictureWidth(), image.pictureHeight()};
}

TEST(CroppedImageTest, ShowsPictureFilesOfEveryFormat) {
  struct Case {
    const char* file;
    UINT width, height;
  } cases[] = {
      {"hostsim/data/pictures/wide-400x300.jpg", 400, 300},
      {"hostsim/data/pictures/square-100x100.png", 100, 100},
      {"hostsim/data/pictures/small-64x64.bmp", 64, 64},
  };
  for (const Case& c : cases) {
    QX::TuviCroppedImage image;
    image.setInitialAndColor(L"AB", 0xFF336699);
    image.setImage(5002);  // a picture shown before is replaced
    image.setPhotoUri(widePath(c.file));
    EXPECT_EQ(shown(image), (Shown{L"photo", c.width, c.height})) << c.file;
    EXPECT_EQ(image.photoUri(), widePath(c.file)) << c.file;
    ASSERT_NE(image.picture(), nullptr) << c.file;
    // A photo from a file is known by its URI; photo() holds only bytes that were passed in.
    EXPECT_TRUE(image.photo().empty()) << c.file;
  }
}

// A file that does not decode drops the photo shown before; the control shows what it shows
// without one.
TEST(CroppedImageTest, FileThatDoesNotDecodeShowsNoPhoto) {
  const std::vector<BYTE> png = bytesOf("hostsim/data/pictures/square-100x100.png");
  struct Case {
    const char* name;
    std::wstring initials;
    int defaultPicture;
    std::wstring expected;
  } cases[] = {
      {"initials", L"AB", 5128, L"initials"},
      {"default picture", L"", 5128, L"default"},
      {"nothing", L"", 0, L"none"},
  };
  for (const char* file : {"hostsim/data/directory.json", "hostsim/data/pictures/none.png", "hostsim/data"}) {
    for (const Case& c : cases) {
      QX::TuviCroppedImage image;
      image.setInitialAndColor(c.initials, 0xFF336699);
      image.setDefaultAvatarImage(c.defaultPicture);
      // Shows a valid photo first, so the checks prove that the failed file removed it, not merely
      // that nothing was added.
      image.setImage(png.data(), png.size(), 2, 84);
      image.setPhotoUri(widePath(file));
      EXPECT_EQ(shown(image), (Shown{c.expected, 0, 0})) << file << ", " << c.name;
      EXPECT_TRUE(image.photoUri().empty()) << file << ", " << c.name;
      EXPECT_TRUE(image.photo().empty()) << file << ", " << c.name;
    }
  }
}

TEST(CroppedImageTest, TypedBytesAreShownWithTheirTypeAndSize) {
  const std::vector<BYTE> jpeg = bytesOf("hostsim/data/pictures/wide-400x300.jpg");
  QX::TuviCroppedImage image;
  image.setDefaultAvatarImage(5128);
  image.setPhotoUri(widePath("hostsim/data/pictures/small-64x64.bmp"));
  // The type and the display size are stored as given. The display size of 84 does not alter the
  // picture's own 400 by 300.
  image.setImage(jpeg.data(), jpeg.size(), 1, 84);
  EXPECT_EQ(shown(image), (Shown{L"photo", 400, 300}));
  EXPECT_EQ(image.photo(), jpeg);
  EXPECT_EQ(image.photoFileType(), 1);
  EXPECT_EQ(image.photoDisplaySize(), 84);
  EXPECT_TRUE(image.photoUri().empty()) << "the file no longer shows";

  // Bytes that do not decode are still the photo, as untyped bytes always were.
  const BYTE text[] = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
  image.setImage(text, sizeof text, 2, 0);
  // The content is still "photo", but without a decoded picture the size is 0 by 0.
  EXPECT_EQ(shown(image), (Shown{L"photo", 0, 0}));
  EXPECT_EQ(image.photoFileType(), 2);
  // Leaving out type and size resets both to 0, so the 2 from the call before does not linger.
  image.setImage(jpeg.data(), jpeg.size());
  EXPECT_EQ(shown(image), (Shown{L"photo", 400, 300}));
  EXPECT_EQ(image.photoFileType(), 0) << "untyped";
  EXPECT_EQ(image.photoDisplaySize(), 0);

  // Freeing removes only the photo; the default picture set at the start shows again.
  image.freeImage();
  EXPECT_EQ(shown(image), (Shown{L"default", 0, 0}));
  EXPECT_TRUE(image.photo().empty());
  EXPECT_EQ(image.photoFileType(), 0);
}

}  // namespace
