// ContactListPanel: log-in, log-out and the registries of framework connections.
#include "contactcard/icontactcardcontroller.h"
#include "contactlist/contactlistpanel.h"
#include "contactlist/icontacttree.h"
#include "core/configreaders.h"
#include "core/constants.h"
#include "core/safecallbacks.h"
#include "core/serviceaccessors.h"
#include "core/ztcontext.h"
#include "core/ztfactory.h"
#include "ondra/contactservice.h"
#include "ondra/presenceservice.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"

void ContactListPanel::Login() {
  PLEXA_LOG_DETAIL(m_runtime, L"ContactListPanel::LogIn", L"ContactListPanel::Login");
  RemoveAllListeners();
  // A log-in again without a log-out starts from an empty list, as its registries do.
  m_pendingInsertions.clear();
  if (HasTreeWindow()) ContactTreePanel::ResetContent();
  RefreshSelectedRows();
  if (!m_context || isProductModeTwo(m_context)) {
    m_isLoggedIn = true;
    return;
  }
  auto contactService = ApiWrappers::getContactService(m_context);
  if (contactService) {
    auto groups = contactService->getContactGroups();
    if (groups && !groups->empty()) {
      // Rows need the tree's window; without it the window's creation loads the groups.
      if (HasTreeWindow()) {
        OnContactGroupsChanged(false, groups, nullptr);
      } else {
        m_isFillPending = true;
      }
    }
  }
  if (!m_hWnd && s_loginDeferralCount < kMaxLoginDeferrals) {
    ++s_loginDeferralCount;
    // The timer is the panel's own: it ends with the panel, so the raw capture cannot dangle.
    m_subscribeTimer.start(kLoginRetryDelayMs, [this] {
      SubscribeContactGroups();
      MatchTreeToService();
    });
    PLEXA_LOG_DETAIL(m_runtime, L"ContactListPanel::LogIn",
                     L"ContactListPanel windows handle is NULL. Retried: " << s_loginDeferralCount << L"Timer ID: ["
                                                                           << m_subscribeTimer.id() << L"]");
  } else {
    SubscribeContactGroups();
  }
  SubscribeServiceErrors();
  CheckForContactMigration();
  if (auto presence = ApiWrappers::getPresenceService(m_context)) {
    auto location = presence->getLocationNotifiers();
    auto notifiers = location ? location->getNotifiers() : nullptr;
    if (notifiers) {
      m_locationConnection.reset(notifiers->capability.connect(
          bindWeakMember(weak_from_this(), &ContactListPanel::OnLocationCapabilityChanged)));
    }
  }
  m_isLoggedIn = true;
}

void ContactListPanel::SubscribeContactGroups() {
  auto service = m_context ? ApiWrappers::getContactService(m_context) : nullptr;
  auto notifiers = service ? service->getNotifiers() : nullptr;
  if (!notifiers) return;
  m_serviceConnections.emplace_back(
      notifiers->contactGroups.connect(bindWeakMember(weak_from_this(), &ContactListPanel::OnContactGroupsChanged)));
}

void ContactListPanel::Logout() {
  PLEXA_LOG_DETAIL(m_runtime, L"ContactListPanel::LogOut", L"ContactListPanel::Logout");
  m_isLoggedIn = false;
  m_isFillPending = false;
  if (m_context) {
    if (auto factory = m_context->getFactory()) factory->closeAll();
  }
  ClearHoverState();
  if (m_tree) m_tree->ResetContent();
  // The rows are gone with the selection: a pane that follows it must not keep the last session's
  // contact.
  const bool hadSelection = !m_selectedRows.empty();
  RefreshSelectedRows();
  if (hadSelection) {
    for (const auto& listener : m_tabListeners) listener->OnContactSelected(nullptr, nullptr);
  }
  RemoveAllListeners();
  m_pendingInsertions.clear();
  g_toolbarContactMap.clear();
  stopWatchingAllContacts();
}

void ContactListPanel::RemoveAllListeners() {
  PLEXA_LOG_DETAIL(m_runtime, L"ContactListPanel::RemoveAllListeners", L"ContactListPanel::RemoveAllListeners");
  // A deferred subscription still pending would connect after this: it ends here.
  m_subscribeTimer.cancel();
  m_serviceConnections.clear();
  m_contactObserverConnections.clear();
  StopPhotoListeners();
  m_registeredContacts.clear();
  DisconnectGroupContactsConnections();
  m_locationConnection.reset();
  m_migrationCallback.reset();
}

void ContactListPanel::DisconnectContactObservers(ContactKey key) { m_contactObserverConnections[key].clear(); }

void ContactListPanel::UnregisterContact(ContactKey key) {
  DisconnectContactObservers(key);
  m_contactObserverConnections.erase(key);
  DropPhotoListener(key);
  m_registeredContacts.erase(key);
}

void ContactListPanel::UnregisterReplacedContact(std::shared_ptr<OndraUnified::Contact> contact,
                                                 const ContactKey& key) {
  auto registered = m_registeredContacts.find(key);
  if (registered == m_registeredContacts.end() || registered->second == contact) return;
  if (m_contactObserverConnections.count(key)) UnregisterContact(key);
}

void ContactListPanel::StoreGroupContactsConnection(const std::string& dropKey, const std::string& storeKey,
                                                    WeakConnection handle) {
  const std::wstring drop = quilloutils::toWideString(dropKey);
  const std::wstring store = quilloutils::toWideString(storeKey);
  m_groupContactsConnections.erase(drop);
  // A connection stored under the key before is the group's old listener: it ends here.
  m_groupContactsConnections[store].reset(handle.lock());
}

void ContactListPanel::DisconnectGroupContactsConnections() { m_groupContactsConnections.clear(); }
