/*
 * Turns a stopped exception into one line of error text, and reports a call made off the UI
 * thread.
 */
#include "core/comboundary.h"

#include <string>

#include "plexa/log.h"
#include "quilloutils/stringutils.h"
#include "win32/debug.h"
#include "win32/uithread.h"

namespace comboundary {

void reportFailure(IPluginRuntime* runtime, const wchar_t* tag, const char* what) noexcept {
  // Building the text can itself throw, which in a noexcept function would end the process.
  try {
    std::wstring text = L"exception stopped at the module's boundary";
    if (what) text += L": " + quilloutils::toWideString(what);
    if (runtime) {
      PLEXA_LOG_ERROR(runtime, tag, text);
    } else {
      OutputDebugStringW((text + L" [" + (tag ? tag : L"") + L"]\r\n").c_str());
    }
  } catch (...) {
    // Out of memory while reporting: the failure answer still goes back.
  }
}

void checkUiThread(const wchar_t* tag) {
  if (win32::isUiThread()) return;
  const std::string name = quilloutils::toString(std::wstring(tag ? tag : L""));
  // File and line are the same for every caller, so only the tag tells them apart.
  win32::checkUiThread(__FILE__, __LINE__, name.c_str());
}

}  // namespace comboundary
