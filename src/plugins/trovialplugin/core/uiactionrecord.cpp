/*
 * Formats a record once, then passes it to the runtime's log and, while UI automation is on, to an
 * automation queue as well. User actions go to the client instance and window displays to the test
 * instance.
 */
#include "core/uiactionrecord.h"

#include "core/automationwindowtree.h"
#include "plexa/uiactionlog.h"
#include "quilloutils/automationutils.h"
#include "quilloutils/stringutils.h"

void writeUiActionRecord(IPluginRuntime* runtime, const wchar_t* tag, const std::wstring& category, HWND chainStart,
                         long controlId, const std::wstring& phrase) {
  // Asked before any formatting, so a disabled log level costs no walk of the control chain; the
  // automation queue gets no action record then either.
  if (!runtime || !runtime->isLogLevelEnabled(plexa::kLogInfo)) return;
  const bool automation = runtime->isUiAutomationEnabled();
  const std::wstring chain = automation && chainStart ? plexa::automation::controlChain(chainStart) : std::wstring();
  const std::wstring record = quilloutils::formatUiActionRecord(category, chain, controlId, phrase);
  if (automation) {
    // The queue gets the record with its tag stripped, while the log line below takes it whole.
    quilloutils::AutomationUtils::GetClientInstance().Enqueue(
        quilloutils::toString(quilloutils::stripUiActionTag(record)));
  }
  PLEXA_UI_ACTION_LOG(runtime, tag, record);
}

void writeUiDisplayRecord(IPluginRuntime* runtime, const wchar_t* tag, bool windowOn, const std::wstring& windowId,
                          const std::wstring& text) {
  if (!runtime) return;
  const std::wstring record = quilloutils::formatUiDisplayRecord(windowOn, windowId, text);
  if (runtime->isUiAutomationEnabled()) {
    quilloutils::AutomationUtils::GetTestInstance().Enqueue(quilloutils::toString(record));
  }
  PLEXA_LOG_INFO(runtime, tag, record);
}
