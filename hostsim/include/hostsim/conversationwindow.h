// The host's integrated conversation window, as far as plug-ins see it: the object the host
// hands over when it attaches the window, which names the window's value for its id. The room it
// shows is the framework's to answer (its current conversation for that value).
#pragma once

#include "host/conversationwindow.h"
#include "hostsim/comobject.h"

namespace hostsim {

class ConversationWindow : public IQuilloConversationWindow {
 public:
  // The one window the host has, and the value the framework knows it by.
  static constexpr ULONG kWindowId = 1;
  static constexpr LONGLONG kWindowValue = 0x51C0001;

  HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
  ULONG AddRef() override { return m_refs.add(); }
  ULONG Release() override { return m_refs.release(); }

  HRESULT getWindowValue(ULONG windowId, LONGLONG* value) override;

  ULONG refCount() const { return m_refs.count(); }

 private:
  HostRefCount m_refs;
};

}  // namespace hostsim
