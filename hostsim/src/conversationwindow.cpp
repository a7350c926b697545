/*
 * Answers requests for the value of the host's conversation window: its one id yields a fixed
 * value, another id or null E_INVALIDARG.
 */
#include "hostsim/conversationwindow.h"

#include "win32/interfacetable.h"

namespace hostsim {

HRESULT ConversationWindow::QueryInterface(REFIID riid, void** ppvObject) {
  return win32::InterfaceTable<IQuilloConversationWindow>::answer(*this, riid, ppvObject);
}

HRESULT ConversationWindow::getWindowValue(ULONG windowId, LONGLONG* value) {
  if (!value || windowId != kWindowId) return E_INVALIDARG;
  *value = kWindowValue;
  return S_OK;
}

}  // namespace hostsim
