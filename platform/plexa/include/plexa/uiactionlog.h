// Writing UI-action records through the host runtime with the same metadata as a log record
// (level, source path, module path, line, tag). The caller asks the runtime whether the level is
// enabled first.
#pragma once

#include <string>

#include "host/pluginruntime.h"
#include "plexa/log.h"

namespace plexa::log {
void writeUiAction(IPluginRuntime* runtime, LONG level, const wchar_t* sourcePath, int line, const wchar_t* tag,
                   const std::wstring& record, const void* moduleAnchor);
}  // namespace plexa::log

#define PLEXA_UI_ACTION_LOG(runtime, tag, record)                                                               \
  do {                                                                                                          \
    static const char plexaUiActionAnchor_ = 0;                                                                 \
    ::plexa::log::writeUiAction((runtime), ::plexa::kLogInfo, PLEXA_WIDEN(__FILE__), __LINE__, (tag), (record), \
                                &plexaUiActionAnchor_);                                                         \
  } while (0)
