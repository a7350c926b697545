#include "plexa/log.h"

#include "win32/debug.h"
#include "win32/module.h"

namespace plexa::log {

std::wstring debuggerText(const wchar_t* sourcePath, int line, const wchar_t* tag, const std::wstring& message) {
  return message + L"\r\n" + (sourcePath ? sourcePath : L"") + L"(" + std::to_wstring(line) + L") : function [" +
         (tag ? tag : L"") + L"]";
}

void write(IPluginRuntime* runtime, LONG level, const wchar_t* sourcePath, int line, const wchar_t* tag,
           const std::wstring& message, const void* moduleAnchor) {
  if (!runtime) return;
  std::wstring modulePath = win32::moduleFileName(moduleFromAddress(moduleAnchor));
  runtime->writeLog(level, sourcePath ? sourcePath : L"", modulePath.c_str(), line, tag ? tag : L"", message.c_str());
  if (level == kLogError || level == kLogWarning) {
    OutputDebugStringW(debuggerText(sourcePath, line, tag, message).c_str());
  }
}

}  // namespace plexa::log
