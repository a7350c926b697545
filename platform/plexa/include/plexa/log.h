// Logging through the host runtime. Every log site asks the runtime whether the level is
// enabled and only then builds the message (as wide text) and writes one record: level, source
// path, the path of the module that holds the log site, line, tag ("Class::method") and message.
// Control characters in the message (and the module path) are escaped (escapeControls), so that
// a text from outside cannot forge a record. Errors and warnings also go to the debugger output as
//   message "\r\n" source "(" line ") : function [" tag "]".
//
//   PLEXA_LOG_INFO(runtime, L"TrovialPlugin::initPlugin", L"Initializing TrovialPlugin");
//   PLEXA_LOG_DETAIL(runtime, L"ContactListPanel::Login", L"groups: " << count);
//
// A null runtime writes nothing.
#pragma once

#include <sstream>
#include <string>

#include "host/pluginruntime.h"

namespace plexa {

enum LogLevel : LONG {
  kLogError = 2,
  kLogWarning = 3,
  kLogInfo = 4,
  kLogDetail = 5,
};

namespace log {
// `moduleAnchor` is any address inside the module that holds the log site.
void write(IPluginRuntime* runtime, LONG level, const wchar_t* sourcePath, int line, const wchar_t* tag,
           const std::wstring& message, const void* moduleAnchor);
// The text with every control character that could end a record or drive a terminal written out:
// CR as \r, LF as \n, the others as \xHH (\uHHHH past U+00FF); tabs and the rest stay.
std::wstring escapeControls(const std::wstring& text);
// The debugger line of an error or warning.
std::wstring debuggerText(const wchar_t* sourcePath, int line, const wchar_t* tag, const std::wstring& message);
}  // namespace log

}  // namespace plexa

#define PLEXA_WIDEN_(x) L##x
#define PLEXA_WIDEN(x) PLEXA_WIDEN_(x)

#define PLEXA_LOG(runtime, level, tag, message)                                                                   \
  do {                                                                                                            \
    IPluginRuntime* plexaLogRuntime_ = (runtime);                                                                 \
    if (plexaLogRuntime_ && plexaLogRuntime_->isLogLevelEnabled(level)) {                                         \
      static const char plexaLogAnchor_ = 0;                                                                      \
      std::wostringstream plexaLogText_;                                                                          \
      plexaLogText_ << message;                                                                                   \
      ::plexa::log::write(plexaLogRuntime_, (level), PLEXA_WIDEN(__FILE__), __LINE__, (tag), plexaLogText_.str(), \
                          &plexaLogAnchor_);                                                                      \
    }                                                                                                             \
  } while (0)

#define PLEXA_LOG_ERROR(runtime, tag, message) PLEXA_LOG(runtime, ::plexa::kLogError, tag, message)
#define PLEXA_LOG_WARNING(runtime, tag, message) PLEXA_LOG(runtime, ::plexa::kLogWarning, tag, message)
#define PLEXA_LOG_INFO(runtime, tag, message) PLEXA_LOG(runtime, ::plexa::kLogInfo, tag, message)
#define PLEXA_LOG_DETAIL(runtime, tag, message) PLEXA_LOG(runtime, ::plexa::kLogDetail, tag, message)
