/*
 * Locates the user's folders, sorts files by extension, measures them, and names avatar images by
 * their size. Folder lookups share one helper that tries its sources in a fixed order. Avatar
 * identifiers are written by one formatter, and getImageSizeFromRepresentation reads the same form
 * back. Failures show in the returned value (0 or -1), not as exceptions of the code's own.
 */
#include "quilloutils/fileutils.h"

#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <string_view>

#include "quilloutils/hostsettings.h"
#include "quilloutils/stringutils.h"

namespace quilloutils {

namespace {

// The host's setting when it has one, else a folder under the home folder, else a relative one.
std::wstring userFolder(const std::string& setting, const std::string& underHome, const std::wstring& fallback) {
  // A setting that exists but is empty counts as not set.
  if (std::optional<std::string> folder = readHostSetting(setting); folder && !folder->empty()) {
    return toWideString(*folder);
  }
  const char* home = std::getenv("HOME");
  // An empty HOME is passed over as well; otherwise the path would start at the root folder.
  if (home && *home) return toWideString(std::string(home) + "/" + underHome);
  return fallback;
}

constexpr char kAvatarPrefix[] = "avatar_";
// Applied only when an identifier is read back, not when one is made.
constexpr UINT kMaxAvatarSide = 4096;

std::string avatarIdentifier(UINT side) { return kAvatarPrefix + std::to_string(side) + "x" + std::to_string(side); }

struct FileKind {
  std::wstring_view extension;
  int type;
};

// Extensions must be listed in lower case, because getFileType lower-cases only the file's side of
// the comparison.
constexpr std::array kFileKinds{
    FileKind{L"png", 1}, FileKind{L"jpg", 1},  FileKind{L"gif", 1},  FileKind{L"bmp", 1}, FileKind{L"svg", 1},
    FileKind{L"mp3", 2}, FileKind{L"wav", 2},  FileKind{L"m4a", 2},  FileKind{L"mp4", 3}, FileKind{L"mov", 3},
    FileKind{L"avi", 3}, FileKind{L"pdf", 4},  FileKind{L"zip", 5},  FileKind{L"7z", 5},  FileKind{L"gz", 5},
    FileKind{L"txt", 6}, FileKind{L"doc", 6},  FileKind{L"docx", 6}, FileKind{L"rtf", 6}, FileKind{L"md", 6},
    FileKind{L"xls", 7}, FileKind{L"xlsx", 7}, FileKind{L"csv", 7},  FileKind{L"ppt", 8}, FileKind{L"pptx", 8},
    FileKind{L"vsd", 8},
};

}  // namespace

std::wstring FileUtils::getContactsFolder() { return userFolder("ContactsFolder", ".quillo/Contacts", L"Contacts"); }

std::wstring FileUtils::getDektopPath() { return userFolder("DesktopFolder", "Desktop", L"Desktop"); }

std::wstring FileUtils::getUserTempDirectory() {
  std::wstring folder = userFolder("TempFolder", ".quillo/Temp", L"Temp");
  // The result ends in a slash, so a file name can be appended directly.
  if (folder.empty() || folder.back() != L'/') folder += L'/';
  return folder;
}

std::wstring FileUtils::getFileName(const std::wstring& path) {
  // Both kinds of slash separate; a path that ends in one gives an empty name.
  std::size_t separator = path.find_last_of(L"/\\");
  return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

int FileUtils::getFileType(const std::wstring& fileName) {
  // The folder part goes first, so that a dot in a folder name is not taken for an extension:
  // "a.b/readme" gives 0, "photo.final.JPG" gives 1.
  const std::wstring name = getFileName(fileName);
  // A leading dot starts a hidden name, not an extension.
  const std::size_t dot = name.find_last_of(L'.');
  if (dot == std::wstring::npos || dot == 0) return 0;
  const std::wstring extension = toLowercase(name.substr(dot + 1));
  for (const FileKind& kind : kFileKinds) {
    if (kind.extension == extension) return kind.type;
  }
  return 0;
}

long long FileUtils::fileSize(const std::wstring& path) {
  struct stat info {};
  // An empty file answers 0, so -1 is left for an empty path, a failed stat and anything that is
  // not a regular file, such as a folder.
  if (path.empty() || ::stat(toString(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<long long>(info.st_size);
}

std::string FileUtils::getSmallAvatar32Identifier() { return avatarIdentifier(32); }

std::string FileUtils::getMediumAvatar64Identifier() { return avatarIdentifier(64); }

UINT FileUtils::getDpiAppropriateAvatarSize(UINT dpi, UINT sizeClass) {
  if (dpi == 0) dpi = 96;
  // Scales from 96 dpi; adding 48, half the divisor, rounds to the nearest pixel: 33 at 144 dpi is
  // 49.5 and gives 50. The product is formed in unsigned long long so that it does not overflow
  // UINT.
  return static_cast<UINT>((static_cast<unsigned long long>(sizeClass) * dpi + 48) / 96);
}

std::string FileUtils::getDpiAppropriateAvatarIdentifier(UINT dpi, UINT sizeClass) {
  return avatarIdentifier(getDpiAppropriateAvatarSize(dpi, sizeClass));
}

UINT FileUtils::getImageSizeFromRepresentation(const std::string& representationId) {
  const std::string prefix = kAvatarPrefix;
  if (representationId.compare(0, prefix.size(), prefix) != 0) return 0;
  // "avatar_48x48" leaves "48x48", whose halves must be the same text; "avatar_48x64" gives 0.
  std::string rest = representationId.substr(prefix.size());
  std::size_t x = rest.find('x');
  // One to four characters before the 'x', all checked to be digits below, ensure that std::stoul
  // cannot throw.
  if (x == std::string::npos || x == 0 || x > 4) return 0;
  std::string side = rest.substr(0, x);
  if (side.find_first_not_of("0123456789") != std::string::npos || rest.substr(x + 1) != side) return 0;
  UINT value = static_cast<UINT>(std::stoul(side));
  return value <= kMaxAvatarSide ? value : 0;
}

}  // namespace quilloutils
