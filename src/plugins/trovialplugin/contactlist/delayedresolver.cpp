/*
 * Delays the photo refresh of one contact until a one-shot timer fires. resolve cancels the
 * pending timer and starts a new one, whose callback carries the service, address and logger to
 * OnTimer. The contact is looked up there, at firing time, so one that is gone by then is skipped.
 */
#include "contactlist/delayedresolver.h"

#include "ondra/contact.h"
#include "ondra/contactservice.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"

namespace {

// Works only on its own copies: the resolver that started it may be gone.
void OnTimer(const std::shared_ptr<OndraUnified::ContactService>& contactService, const std::wstring& address,
             IPluginRuntime* logger) {
  if (!contactService) return;
  std::shared_ptr<OndraUnified::Contact> contact = contactService->getContactByAddress(quilloutils::toString(address));
  if (!contact) return;
  PLEXA_LOG_INFO(logger, L"`anonymous-namespace'::OnTimer", L"Refresh all photos for " << address);
  // Cleared first, so that handlePhotoEvent starts with the flag false.
  contact->setPhotoRefreshFlag(false);
  contact->handlePhotoEvent();
}

}  // namespace

bool DelayedResolver::isPending() const { return m_timerId.isPending(); }

void DelayedResolver::resolve(const std::shared_ptr<OndraUnified::ContactService>& contactService,
                              const std::wstring& address, UINT delayMs) {
  stop();
  PLEXA_LOG_INFO(m_logger, L"DelayedResolver::resolve",
                 L"Refresh all photos for " << address << L" in " << delayMs << L" ms");
  // Captured by value: the shared pointer keeps the service alive while the timer waits, and
  // copying m_logger avoids capturing this.
  m_timerId.start(delayMs, [contactService, address, logger = m_logger] { OnTimer(contactService, address, logger); });
}

void DelayedResolver::stop() { m_timerId.cancel(); }
