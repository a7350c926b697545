// What the hover card learns of the screen: the hub window's rectangle and the full bounds of the
// monitor that holds it.
#pragma once

#include <memory>

#include "contactcard/icontactcardexternal.h"

class ZTContext;

class ContactCardExternalImpl : public IContactCardExternal {
 public:
  explicit ContactCardExternalImpl(std::shared_ptr<ZTContext> context) : m_context(std::move(context)) {}
  // All zeros without a hub window.
  RECT getHubWindowRect() override;
  // Not the work area: the card may stand over the task bar. Zeros on no monitor.
  RECT getMonitorRect() override;

 private:
  std::shared_ptr<ZTContext> m_context;
};
