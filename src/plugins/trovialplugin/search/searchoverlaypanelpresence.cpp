// SearchOverlayPanel: presence watching of the rows in the visible band, recomputed once after a
// pause and changed by difference, so that a long result list costs no subscriptions for rows
// that are not seen.
#include "contactlist/icontacttree.h"
#include "ondra/contact.h"
#include "ondra/presenceservice.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"
#include "search/searchoverlaypanel.h"

using quilloutils::toWideString;

// Subscribes nothing itself: it starts the pause, after which subscribeForPresence does the work.
void SearchOverlayPanel::startWatchContact() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchOverlayPanel::startWatchContact",
                   L"SearchOverlayPanel - start watching contacts' presence");
  RestartPresenceTimer(ReadScrollState(m_hWnd).position);
}

// The position is not used, since the visible band is read from the row rectangles when the timer
// fires. The weak reference lets the panel go away during the pause; the callback then does
// nothing.
void SearchOverlayPanel::RestartPresenceTimer(float) {
  m_presenceTimer.start(kPresenceDelayMs, [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->subscribeForPresence();
  });
}

bool SearchOverlayPanel::IsPresenceRecomputationPending() const { return m_presenceTimer.isPending(); }

void SearchOverlayPanel::OnScroll(UINT, WPARAM wParam, LPARAM lParam) {
  LoadMoreIfScrolledToEnd();
  const auto* position = reinterpret_cast<const float*>(lParam);
  const float value = position ? *position : 0.0f;
  // A missing position counts as 0 and restarts the pause; a negative one does not.
  if (wParam == 0 && value >= 0.0f) RestartPresenceTimer(value);
}

// Collects the contacts in the visible band, then changes the subscriptions by difference. With 1,
// 2, 3 watched and 2, 3, 4 visible, 1 is stopped, 4 is started, and 2 and 3 are left alone.
// Without a tree or window nothing is visible, so everything watched is stopped.
void SearchOverlayPanel::subscribeForPresence() {
  m_contactsToWatch.clear();
  m_contactsToStop.clear();
  m_visibleContacts.clear();
  CTVItem root;
  if (m_tree) m_tree->GetRootItem(root);
  if (m_hWnd && root) {
    RECT window{};
    GetWindowRect(&window);
    // Row rectangles are the tree's client coordinates; the band is the panel window's height.
    const float top = 0;
    // A window from screen y 200 to 600 gives a band from 0 to 400.
    const auto bottom = static_cast<float>(window.bottom - window.top);
    for (CTVItem item = root.GetChild(); item; item = item.GetNextVisible()) {
      QXRectF rect{};
      item.m_pItem->GetRect(&rect);
      if (rect.bottom < top) continue;
      ContactViewItem* row = contactViewItemOf(item.GetViewItem());
      auto contact = row ? row->GetContact() : nullptr;
      if (contact && !contact->getId().empty()) m_visibleContacts.insert(contact);
      // Tested after the insert, so a row cut by the lower edge still counts. In a band of 400, a
      // row ending at exactly 400 does not stop the walk; the next one is added too and ends it.
      if (rect.bottom > bottom) break;
    }
  }
  for (const auto& watched : m_watchedContacts) {
    // Only noted here: removeSubscribedContact erases from m_watchedContacts, which must not
    // happen while this loop walks it.
    if (!m_visibleContacts.contains(watched)) m_contactsToStop.push_back(watched);
  }
  for (const auto& visible : m_visibleContacts) {
    // The insert is both test and update: second is true only for a contact not watched before.
    // This is where the watched set grows; addSubscribedContact does not touch it.
    if (m_watchedContacts.insert(visible).second) m_contactsToWatch.push_back(visible);
  }
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchOverlayPanel::subscribeForPresence",
                   L"visible contacts size: " << m_visibleContacts.size() << L", To Watch Size :"
                                              << m_contactsToWatch.size() << L", To Stop Size: "
                                              << m_contactsToStop.size());
  for (const auto& contact : m_contactsToWatch) addSubscribedContact(contact);
  for (const auto& contact : m_contactsToStop) removeSubscribedContact(contact);
}

void SearchOverlayPanel::addSubscribedContact(const std::shared_ptr<OndraUnified::Contact>& contact) {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchOverlayPanel::addSubscribedContact",
                   L"addSubscribedContact uri: " << toWideString(contact->getId()) << L", display name: "
                                                 << toWideString(contact->getDisplayName()));
  if (m_presenceService) m_presenceService->watchContacts(contact, false);
}

void SearchOverlayPanel::removeSubscribedContact(const std::shared_ptr<OndraUnified::Contact>& contact) {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchOverlayPanel::removeSubscribedContact",
                   L"removeSubscribedContact uri: " << toWideString(contact->getId()) << L", display name: "
                                                    << toWideString(contact->getDisplayName()));
  if (m_presenceService) m_presenceService->unwatchContacts(contact, false);
  // The set is kept in step here, even when there is no presence service to tell.
  m_watchedContacts.erase(contact);
}

void SearchOverlayPanel::stopWatchAllContacts() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchOverlayPanel::stopWatchAllContacts",
                   L"SearchOverlayPanel - stop watching contacts' presence");
  if (m_presenceService) {
    for (const auto& contact : m_watchedContacts) m_presenceService->unwatchContacts(contact, false);
  }
  // Emptied after the loop, so a later subscribeForPresence sees each visible contact as new and
  // watches it again.
  m_watchedContacts.clear();
}
