/*
 * Checks where user folders are found, how file names, sizes and types are read, and how avatar
 * sizes follow the screen's DPI. Folder lookups ask the host setting first, then use HOME, then
 * fall back to a relative path. Both the settings reader and HOME belong to the whole process, so
 * the fixture saves HOME before each test and puts both back afterwards.
 */
#include "quilloutils/fileutils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "quilloutils/hostsettings.h"

namespace {

using quilloutils::FileUtils;

class FileUtilsTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* home = std::getenv("HOME");
    // The value is copied because a later setenv may invalidate the pointer that getenv returned.
    if (home) m_home = home;
  }
  void TearDown() override {
    // An empty reader uninstalls the test's one, so later tests don't see its settings.
    quilloutils::installHostSettingsReader({});
    if (m_home) {
      setenv("HOME", m_home->c_str(), 1);
    } else {
      // HOME was not set at the start, and an empty value would not be the same as none.
      unsetenv("HOME");
    }
  }
  void useSettings(std::map<std::string, std::string> settings) {
    // The map is captured by value because the reader is called after this method has returned.
    // Each call replaces the reader before it.
    quilloutils::installHostSettingsReader([settings](const std::string& name) -> std::optional<std::string> {
      auto it = settings.find(name);
      return it == settings.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
  }

 private:
  std::optional<std::string> m_home;
};

TEST_F(FileUtilsTest, DesktopIsTheHostSettingThenUnderHomeThenRelative) {
  useSettings({{"DesktopFolder", "/tmp/test-root/Desktop"}});
  EXPECT_EQ(FileUtils::getDektopPath(), L"/tmp/test-root/Desktop");
  // An empty setting counts as no setting, so the lookup moves on to HOME.
  useSettings({{"DesktopFolder", ""}});
  setenv("HOME", "/home/ada", 1);
  EXPECT_EQ(FileUtils::getDektopPath(), L"/home/ada/Desktop");
  EXPECT_EQ(FileUtils::getContactsFolder(), L"/home/ada/.quillo/Contacts");
  unsetenv("HOME");
  EXPECT_EQ(FileUtils::getDektopPath(), L"Desktop");
}

// The separator is added only where it is missing: Temp and Temp/ both give a path with one slash
// at the end.
TEST_F(FileUtilsTest, TheTempFolderEndsInASeparatorWhereverItComesFrom) {
  useSettings({{"TempFolder", "/tmp/test-root/Temp"}});
  EXPECT_EQ(FileUtils::getUserTempDirectory(), L"/tmp/test-root/Temp/");
  useSettings({{"TempFolder", "/tmp/test-root/Temp/"}});
  EXPECT_EQ(FileUtils::getUserTempDirectory(), L"/tmp/test-root/Temp/");
  useSettings({});
  setenv("HOME", "/home/ada", 1);
  EXPECT_EQ(FileUtils::getUserTempDirectory(), L"/home/ada/.quillo/Temp/");
  unsetenv("HOME");
  EXPECT_EQ(FileUtils::getUserTempDirectory(), L"Temp/");
}

TEST_F(FileUtilsTest, FileNamesAndSizes) {
  struct Case {
    const wchar_t *path, *name;
  } names[] = {{L"/home/ada/pictures/me.png", L"me.png"},
               {L"C:\\Users\\ada\\me.jpg", L"me.jpg"},
               {L"me.bmp", L"me.bmp"},
               {L"/home/ada/", L""},
               {L"", L""}};
  for (const auto& c : names) EXPECT_EQ(FileUtils::getFileName(c.path), c.name) << c.path;

  // Uses a real folder and a five-byte file, since sizes come from the file system. A folder, a
  // missing file and a device all give -1, which keeps them apart from an empty file.
  const std::string dir = testing::TempDir() + "fileutils-size";
  mkdir(dir.c_str(), 0700);
  const std::string file = dir + "/five.bin";
  std::FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_TRUE(out);
  std::fputs("12345", out);
  std::fclose(out);
  // Widening byte by byte is right only for plain ASCII paths.
  auto wide = [](const std::string& s) { return std::wstring(s.begin(), s.end()); };
  EXPECT_EQ(FileUtils::fileSize(wide(file)), 5);
  EXPECT_EQ(FileUtils::fileSize(wide(dir)), -1);  // a folder is no file
  EXPECT_EQ(FileUtils::fileSize(wide(dir + "/missing.bin")), -1);
  EXPECT_EQ(FileUtils::fileSize(L"/dev/null"), -1);
  std::remove(file.c_str());
  // rmdir needs an empty folder, so the file is removed before it.
  rmdir(dir.c_str());
}

// Only the last extension counts, so backup.tar.gz is typed by gz. A leading dot starts no
// extension, which leaves .png with type 0.
TEST_F(FileUtilsTest, FileTypesComeFromTheLastPartsExtensionInAnyCase) {
  struct Case {
    const wchar_t* name;
    int type;
  } cases[] = {
      {L"a.png", 1},
      {L"a.jpg", 1},
      {L"a.gif", 1},
      {L"a.bmp", 1},
      {L"a.svg", 1},
      {L"a.mp3", 2},
      {L"a.wav", 2},
      {L"a.m4a", 2},
      {L"a.mp4", 3},
      {L"a.mov", 3},
      {L"a.avi", 3},
      {L"Q3 report.pdf", 4},
      {L"a.zip", 5},
      {L"a.7z", 5},
      {L"backup.tar.gz", 5},
      {L"a.txt", 6},
      {L"a.doc", 6},
      {L"a.docx", 6},
      {L"a.rtf", 6},
      {L"README.md", 6},
      {L"a.xls", 7},
      {L"REPORT.XLSX", 7},
      {L"a.csv", 7},
      {L"a.ppt", 8},
      {L"a.pptx", 8},
      {L"a.vsd", 8},
      {L"Photo.JpG", 1},
      // Unknown or missing extensions.
      {L"setup.exe", 0},
      {L"a.pngx", 0},
      {L"a.p", 0},
      {L"notes.", 0},
      {L"report", 0},
      {L".png", 0},
      {L"", 0},
      // Path-like names: only the last part counts.
      {L"../../secrets/report", 0},
      {L"C:\\Users\\Public\\report.exe", 0},
      {L"pictures.png/report", 0},
      {L"C:\\docs.zip\\sheet.csv", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(FileUtils::getFileType(c.name), c.type) << c.name;
}

// The size is the class times DPI over 96: class 32 at 144 gives 48, and class 100 at 168 gives
// 175. A DPI of 0 counts as 96.
TEST_F(FileUtilsTest, AvatarSizesScaleWithDpiAndNameTheirRepresentation) {
  struct Case {
    UINT dpi, sizeClass, size;
  } cases[] = {{96, 32, 32},   {0, 32, 32},     {120, 32, 40},   {144, 32, 48}, {192, 32, 64},
               {96, 100, 100}, {144, 100, 150}, {168, 100, 175}, {72, 32, 24}};
  for (const auto& c : cases) {
    EXPECT_EQ(FileUtils::getDpiAppropriateAvatarSize(c.dpi, c.sizeClass), c.size) << c.dpi << " " << c.sizeClass;
    // The identifier must carry the scaled size, so reading it back has to give the same number.
    std::string id = FileUtils::getDpiAppropriateAvatarIdentifier(c.dpi, c.sizeClass);
    EXPECT_EQ(FileUtils::getImageSizeFromRepresentation(id), c.size) << id;
  }
  EXPECT_EQ(FileUtils::getSmallAvatar32Identifier(), FileUtils::getDpiAppropriateAvatarIdentifier(96, 32));
  EXPECT_EQ(FileUtils::getImageSizeFromRepresentation(FileUtils::getMediumAvatar64Identifier()), 64u);
  // 48 and 32 pixels need different names, or one size would be taken for the other.
  EXPECT_NE(FileUtils::getDpiAppropriateAvatarIdentifier(144, 32), FileUtils::getSmallAvatar32Identifier());
}

// Each id breaks the form in some way: a missing or unequal side, a sign, trailing text, another
// prefix or a huge number. The blanks in the last one would be skipped by strtoul-style parsing,
// so they must be refused explicitly.
TEST_F(FileUtilsTest, UnknownRepresentationsHaveNoSize) {
  for (const char* id : {"", "avatar_", "avatar_32", "avatar_32x31", "avatar_x32", "avatar_-1x-1", "avatar_32x32x",
                         "photo_32x32", "avatar_99999x99999", "avatar_ 32x 32"}) {
    EXPECT_EQ(FileUtils::getImageSizeFromRepresentation(id), 0u) << id;
  }
}

}  // namespace
