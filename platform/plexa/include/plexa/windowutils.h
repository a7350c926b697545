// Window helpers of the plug-in utilities: the file-browse dialog. Nobody is there to pick a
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
