// Folders of the host's user data, file kinds by name, and the framework's photo representations.
#pragma once

#include <string>

#include "win32/types.h"

namespace quilloutils {

class FileUtils {
 public:
  // The folder of the user's contact files: the host setting "ContactsFolder" when the host has
  // one, else "<home>/.quillo/Contacts" ("$HOME"), else the relative "Contacts". The folder is
  // not created.
  static std::wstring getContactsFolder();
  // The user's desktop folder (the name is the host library's own): the host setting
  // "DesktopFolder" when the host has one (tests point it under their own root), else
  // "<home>/Desktop", else the relative "Desktop". The folder is not created.
  static std::wstring getDektopPath();
  // The user's folder for temporary files, ending in "/" so that a file name can follow: the
  // host setting "TempFolder" when the host has one, else "<home>/.quillo/Temp/", else the
  // relative "Temp/". The folder is not created.
  static std::wstring getUserTempDirectory();

  // The last part of a path (after its last "/" or "\\"); the whole text when it has none.
  static std::wstring getFileName(const std::wstring& path);
  // The size in bytes of a regular file; -1 for anything else (missing, a folder, a device).
  static long long fileSize(const std::wstring& path);
  // The kind of a file by the extension of its name's last part, letter case ignored: 1 picture,
  // 2 sound, 3 video, 4 PDF, 5 archive, 6 text or document, 7 spreadsheet, 8 presentation or
  // drawing; 0 for any other extension or none. Only the name is read, never the file.
  static int getFileType(const std::wstring& fileName);

  // Photo representations are named "avatar_<side>x<side>" after their pixel side.
  static std::string getSmallAvatar32Identifier();
  static std::string getMediumAvatar64Identifier();
  // The pixel side of an avatar of size class 32 or 100 (any class scales the same way) on a
  // display of `dpi` (0 counts as 96): the class scaled by dpi / 96, rounded.
  static UINT getDpiAppropriateAvatarSize(UINT dpi, UINT sizeClass);
  // The representation of that side.
  static std::string getDpiAppropriateAvatarIdentifier(UINT dpi, UINT sizeClass);
  // The pixel side a representation names; 0 for a name that is not "avatar_<n>x<n>".
  static UINT getImageSizeFromRepresentation(const std::string& representationId);
};

}  // namespace quilloutils
