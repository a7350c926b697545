// The Spaces page as the hub box's overlay window: the People and Bots lists from the box's
// contact results, stored, split by kind, listed at most 6 a section in normal mode and all under
// their group headers in a view-more mode.
#include "contactlist/buddyiteminfo.h"
#include "contactlist/contactphotolistener.h"
#include "plexa/avatarcache.h"
#include "plexa/log.h"
#include "quilloutils/fileutils.h"
#include "quilloutils/stringutils.h"
#include "search/searchoverlaypanel.h"
#include "search/searchspaceview.h"
#include "tuvi/app.h"
#include "win32/messages.h"

std::shared_ptr<ContactTreePanel> SearchSpaceView::GetSearchOverlayPanel() { return m_peoplePanel; }

std::shared_ptr<ContactTreePanel> SearchSpaceView::GetBotsOverlayPanel() { return m_botsPanel; }

void SearchSpaceView::RefreshList() {
  if (m_windowDestroyed) return;
  if (m_peoplePanel) m_peoplePanel->RefreshLayout();
  if (m_botsPanel) m_botsPanel->RefreshLayout();
}

// Stores the batch, lists it, then lays out the page and passes the paging state to the panel
// concerned. The store takes the whole batch even where the list shows part of it, which is what a
// later reload draws on.
void SearchSpaceView::AddBuddies(int searchKind, BuddyItemRecords& records, bool isSearchFinished,
                                 bool hasMoreResults) {
  if (m_windowDestroyed) return;
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::AddBuddies",
                   L"KelvaraSearch - vecBuddies.size(): " << records.size() << L", isFinishedSearching: "
                                                          << (isSearchFinished ? 1 : 0) << L", hasMoreResults: "
                                                          << (hasMoreResults ? 1 : 0));
  // Any kind other than Bots counts as People.
  const bool bots = searchKind == OndraUnified::ContactSearchKindEnum::Bots;
  // A new search's first batch replaces what an ended search left.
  if (bots) {
    // Two batches of one search pile up, as the first leaves m_botsFinished false. After a final
    // batch the next one clears the store, unless m_botsContinuing marks it as a further page. The
    // test has to come before the flags below are overwritten.
    if (m_botsFinished && !m_botsContinuing) clearBotsResults(true);
    m_storedBots.insert(m_storedBots.end(), records.begin(), records.end());
    if (isSearchFinished) m_botsContinuing = false;
    // Set before the listing, because AddBotsToList reads it: an empty final batch brings up the
    // no-result view just when this is already true.
    m_botsFinished = isSearchFinished;
    AddBotsToList(records);
  } else {
    if (m_peopleFinished && !m_peopleContinuing) clearPeopleResults(true);
    m_storedPeople.insert(m_storedPeople.end(), records.begin(), records.end());
    if (isSearchFinished) m_peopleContinuing = false;
    m_peopleFinished = isSearchFinished;
    AddBuddiesToList(records, false);
  }
  updateLayout();
  if (SearchOverlayPanel* panel = bots ? m_botsPanel.get() : m_peoplePanel.get()) {
    panel->SetPagingState(isSearchFinished, hasMoreResults);
  }
}

void SearchSpaceView::AddBuddiesToList(const BuddyItemRecords& records, bool update) {
  if (m_windowDestroyed || !m_peoplePanel) return;
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::AddBuddiesToList",
                   L"KelvaraSearch - vecBuddies.size(): " << records.size());
  if (records.empty()) {
    // An empty batch changes the view in one case, when the search is over and no row was listed.
    // Before the end the current view stays, and rows from earlier batches are kept.
    if (m_peopleRows == 0 && m_peopleFinished) showPeopleNoResultsView();
    return;
  }
  addRecordsToPanel(*m_peoplePanel, records, update, m_peopleRows, m_peopleHeaders);
  updatePeopleHeight();
  showPeopleResultsView();
  // Runs after each non-empty batch, so a further page also moves the selection back to the first
  // row.
  if (!m_box.expired()) m_peoplePanel->SelectFirstItem();
}

void SearchSpaceView::AddBotsToList(const BuddyItemRecords& records) {
  if (m_windowDestroyed || !m_botsPanel) return;
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::AddBotsToList",
                   L"KelvaraSearch - vecBuddies.size(): " << records.size());
  if (records.empty()) {
    if (m_botsRows == 0 && m_botsFinished) showBotNoResultsView();
    return;
  }
  addRecordsToPanel(*m_botsPanel, records, false, m_botsRows, m_botsHeaders);
  updateBotsHeight();
  showBotResultsView();
}

// `rows` and `headers` are the caller's running totals, not counts for this batch, so the row
// limit spans several calls. A null record is skipped and takes no row.
void SearchSpaceView::addRecordsToPanel(SearchOverlayPanel& panel, const BuddyItemRecords& records, bool update,
                                        int& rows, int& headers) {
  if (records.empty()) return;
  const bool viewMore = m_viewMode != Normal;
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::addBuddiesToOverlay",
                   L"KelvaraSearch - vecBuddies.size(): " << records.size() << L", isMoreMode: " << (viewMore ? 1 : 0));
  // The avatar size is derived from the same identifier the photo request uses, so the cache
  // lookup and the request agree on one size for the window's DPI.
  const std::string representation =
      quilloutils::FileUtils::getDpiAppropriateAvatarIdentifier(GetDpi(), ContactPhotoListener::kAvatarSizeClass);
  const UINT size = quilloutils::FileUtils::getImageSizeFromRepresentation(representation);
  for (const auto& record : records) {
    if (!record) continue;
    // With 5 rows already listed in Normal mode, one more record is added and the loop ends at the
    // next; the remaining records live on in the store alone.
    if (!viewMore && rows >= kNormalModeRows) break;
    const auto& contact = record->contact;
    if (contact) {
      // The record is shared with the store, so a bitmap found here is still there when the record
      // is listed again.
      if (auto bitmap = plexa::AvatarCache::instance()->getAvatar(size, contact->getId()))
        record->avatarBitmap = bitmap;
    }
    std::wstring group;
    if (viewMore) {
      group = record->sectionId;
      // Federated records get no header of their own but are still filed under that group name. In
      // Normal mode the group stays empty and no headers are added.
      if (group != L"Federated" && panel.AddGroupHeader(group)) {
        PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::addBuddiesToOverlay",
                         L"KelvaraSearch - adding group: " << group);
        ++headers;
      }
    }
    if (update) {
      panel.UpdateContactItem(group, 0, record, true);
    } else {
      panel.AddContactItem(group, record->jid, record, false, group, contact);
    }
    // Asked for just when neither the record nor the cache had a picture, which spares a request
    // for rows that can be drawn at once.
    if (!record->avatarBitmap && contact) contact->requestPhoto(representation);
    ++rows;
  }
}

void SearchSpaceView::reloadPeopleResults() {
  for (const auto& record : m_storedPeople) {
    if (record && record->contact) record->contact->handlePhotoEvent();
  }
  // A copy, so that the listing does not walk m_storedPeople itself, which would break if the
  // store were emptied on the way.
  const BuddyItemRecords all = m_storedPeople;
  AddBuddiesToList(all, false);
}

void SearchSpaceView::reloadBotsResults() {
  for (const auto& record : m_storedBots) {
    if (record && record->contact) record->contact->handlePhotoEvent();
  }
  const BuddyItemRecords all = m_storedBots;
  AddBotsToList(all);
}

// Ends in an empty override, so voicemail records leave no trace on this page.
void SearchSpaceView::AddVoicemailBuddies(const BuddyItemRecords& records) {
  if (!m_windowDestroyed) AddVoicemailBuddiesToList(records);
}

// Directory groups go to the People list as updates and are not put in m_storedPeople, so a reload
// from the store does not bring them back.
void SearchSpaceView::AddDirectoryGroupItems(const BuddyItemRecords& records) {
  if (!m_windowDestroyed) AddBuddiesToList(records, true);
}

void SearchSpaceView::UpdateBuddy(const std::wstring& groupName, const std::wstring&,
                                  const std::shared_ptr<tagBuddyItemInfo>& record) {
  if (m_windowDestroyed || !record) return;
  // The People panel is tried first, and the Bots panel just when People did not report 1. A
  // refresh follows for the panel that took the change, none if neither did.
  if (m_peoplePanel && m_peoplePanel->UpdateContactItem(groupName, 0, record, true) == 1) {
    m_peoplePanel->RefreshLayout();
  } else if (m_botsPanel && m_botsPanel->UpdateContactItem(groupName, 0, record, true) == 1) {
    m_botsPanel->RefreshLayout();
  }
}

void SearchSpaceView::SetFocusToList() {
  if (m_windowDestroyed || !m_peoplePanel || !m_peoplePanel->m_hWnd) return;
  QX::CTuviApp::instance().SetFocus(m_peoplePanel->m_hWnd);
}

bool SearchSpaceView::IsVisible() { return !m_windowDestroyed && m_hWnd && IsWindowVisible(); }

// Leaves `rect` untouched when there is no window, so the caller should initialise it.
void SearchSpaceView::GetWindowRect(RECT* rect) {
  if (!m_windowDestroyed && m_hWnd && rect) CTuviWindow::GetWindowRect(rect);
}

// Falls back to 96, the unscaled Windows DPI, before the window exists.
UINT SearchSpaceView::GetDpi() { return m_hWnd ? GetDPI() : 96; }

void SearchSpaceView::HandleKeyDown(UINT message, WPARAM key, LPARAM flags, BOOL& handled) {
  handled = FALSE;
  switch (key) {
    case VK_RETURN:
    case VK_UP:
    case VK_DOWN:
      handleKeyDown(message, key, flags, handled);
      break;
    case VK_PRIOR:
    case VK_NEXT:
    case 'I':
    case VK_APPS:
      if (m_peoplePanel) m_peoplePanel->OnListKeyDown(message, key, flags, handled);
      break;
    default:
      break;
  }
}

// Resets counters and stores without touching the views; rows already in the panels stay until
// those are cleared separately.
void SearchSpaceView::ClearSearchResults() {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"SearchSpaceView::ClearSearchResults", L"KelvaraSearch -");
  m_peopleRows = 0;
  m_peopleHeaders = 0;
  m_botsRows = 0;
  m_botsHeaders = 0;
  m_storedPeople.clear();
  m_storedBots.clear();
}

bool SearchSpaceView::HasFocus() {
  HTUVIWND focused = QX::CTuviApp::instance().GetFocus();
  return focused && m_hWnd && tuviIsChild(m_hWnd, focused);
}
