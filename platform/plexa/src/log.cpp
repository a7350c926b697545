#include "plexa/log.h"

#include <cwchar>

#include "win32/debug.h"
#include "win32/module.h"

namespace plexa::log {

namespace {

// Characters that a log reader may take as the end of a record or as a terminal command: the C0
// and C1 controls but the tab, DEL, and the Unicode line and paragraph separators.
bool needsEscape(wchar_t c) {
  return (c < 0x20 && c != L'\t') || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::wstring escapeControls(const std::wstring& text) {
  std::size_t at = 0;
  while (at < text.size() && !needsEscape(text[at])) ++at;
  if (at == text.size()) return text;
  std::wstring out(text, 0, at);
  for (; at < text.size(); ++at) {
    const wchar_t c = text[at];
    if (!needsEscape(c)) {
      out += c;
    } else if (c == L'\r') {
      out += L"\\r";
    } else if (c == L'\n') {
      out += L"\\n";
    } else {
      wchar_t code[8];
      std::swprintf(code, sizeof code / sizeof code[0], c > 0xFF ? L"\\u%04X" : L"\\x%02X", static_cast<unsigned>(c));
      out += code;
    }
  }
  return out;
}

std::wstring debuggerText(const wchar_t* sourcePath, int line, const wchar_t* tag, const std::wstring& message) {
  return message + L"\r\n" + (sourcePath ? sourcePath : L"") + L"(" + std::to_wstring(line) + L") : function [" +
         (tag ? tag : L"") + L"]";
}

void write(IPluginRuntime* runtime, LONG level, const wchar_t* sourcePath, int line, const wchar_t* tag,
           const std::wstring& message, const void* moduleAnchor) {
  if (!runtime) return;
  // Messages carry texts from outside (file paths, the framework's error texts): escaped, none of
  // them can end a record early or make up another.
  const std::wstring text = escapeControls(message);
  const std::wstring modulePath = escapeControls(win32::moduleFileName(moduleFromAddress(moduleAnchor)));
  runtime->writeLog(level, sourcePath ? sourcePath : L"", modulePath.c_str(), line, tag ? tag : L"", text.c_str());
  if (level == kLogError || level == kLogWarning) {
    OutputDebugStringW(debuggerText(sourcePath, line, tag, text).c_str());
  }
}

}  // namespace plexa::log
