// The UI-action and UI-display records of user actions and of windows that announce themselves
// (formats in quilloutils/automationutils.h). Nothing is written without a runtime or while
// level 4 is off; the automation instances get their copy only while UI automation is on.
#pragma once

#include <string>

#include "host/pluginruntime.h"
#include "win32/types.h"

// `chainStart`: the control whose chain (it and its parents) goes into the record while UI
// automation is on; null for a record without a chain (menus).
void writeUiActionRecord(IPluginRuntime* runtime, const wchar_t* tag, const std::wstring& category, HWND chainStart,
                         long controlId, const std::wstring& phrase);

void writeUiDisplayRecord(IPluginRuntime* runtime, const wchar_t* tag, bool windowOn, const std::wstring& windowId,
                          const std::wstring& text);
