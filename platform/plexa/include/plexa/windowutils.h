// Window helpers of the plug-in utilities: the file-browse and picture dialogs. Nobody is there to pick a
// file, so the dialog answers what the host or test queued for it (a path, or a cancel), one
// answer per dialog in order; without an answer it is cancelled. Every dialog is recorded.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win32/types.h"

namespace plexa {

class WindowUtils {
 public:
  // The chosen path, empty when cancelled. `filter` is the dialog's type filter text.
  static std::wstring CreateFileBrowseDialog(HWND owner, const std::wstring& startFolder, const std::wstring& filter);
  // The picture dialog: the chosen path as UTF-8 text, empty when cancelled. `filter` holds the
  // description and the patterns, each ended by a NUL, and a final NUL. It takes the same queued
  // answers and is recorded as the other dialog is (with an empty start folder).
  static std::string GetImagePathExplorerDialog(HWND owner, const std::wstring& filter);

  struct FileBrowseDialog {
    HWND owner;
    std::wstring startFolder;
    std::wstring filter;
    std::wstring answer;
  };
  // Test and host control. A null answer is a cancel.
  static void queueFileBrowseAnswer(std::optional<std::wstring> path);
  static std::vector<FileBrowseDialog> fileBrowseDialogs();
  static void resetFileBrowseDialogs();
};

}  // namespace plexa
