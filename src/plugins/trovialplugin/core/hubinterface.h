// The plug-in's handle on its hub tab: brings the contact-list tab to the front through the
// host hub. Made at hub load, dropped at hub unload.
#pragma once

#include <memory>

#include "win32/types.h"

class ZTContext;

class HubInterface {
 public:
  virtual ~HubInterface() = default;
  // Asks the host hub (from the runtime) to activate the tab; nothing without runtime or hub.
  virtual void forwardToHub(const std::shared_ptr<ZTContext>& context) = 0;
};

class HubInterfaceImpl : public HubInterface {
 public:
  HubInterfaceImpl(ULONG hubId, ULONG tabId) : m_hubId(hubId), m_tabId(tabId) {}
  void forwardToHub(const std::shared_ptr<ZTContext>& context) override;
  ULONG hubId() const { return m_hubId; }
  ULONG tabId() const { return m_tabId; }

 private:
  ULONG m_hubId;
  ULONG m_tabId;
};
