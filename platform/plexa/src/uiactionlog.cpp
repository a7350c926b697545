/*
 * Passes a UI action record to the runtime's log, with the path of the module found from the
 * anchor address. A null runtime writes nothing; a null source path or tag becomes empty text.
 */
#include "plexa/uiactionlog.h"

#include "win32/module.h"

namespace plexa::log {

void writeUiAction(IPluginRuntime* runtime, LONG level, const wchar_t* sourcePath, int line, const wchar_t* tag,
                   const std::wstring& record, const void* moduleAnchor) {
  if (!runtime) return;
  std::wstring modulePath = win32::moduleFileName(moduleFromAddress(moduleAnchor));
  runtime->writeUiActionLog(level, sourcePath ? sourcePath : L"", modulePath.c_str(), line, tag ? tag : L"",
                            record.c_str());
}

}  // namespace plexa::log
