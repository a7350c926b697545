// The overlay's rows: contact, directory-group and voicemail-contact rows under their headers,
// the heights they give the window, the footer and the no-results line, the selection kept across
// batches, and the sounds and announcements that follow.
#include <algorithm>
#include <unordered_set>

#include "contactlist/buddyiteminfo.h"
#include "core/configreaders.h"
#include "ondra/contact.h"
#include "plexa/avatarcache.h"
#include "plexa/log.h"
#include "quilloutils/addressutils.h"
#include "quilloutils/fileutils.h"
#include "quilloutils/securestringutils.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/systemutils.h"
#include "search/overlaywindow.h"
#include "search/searchboxpanel.h"
#include "search/searchoverlaypanel.h"
#include "tuvi/controls.h"

namespace {

constexpr const wchar_t* kTag = L"OverlayWindow";
constexpr const wchar_t* kTypedAddressGroup = L"Federated";
constexpr int kHeaderHeight = 24;
constexpr int kLargeRowHeight = 48;
constexpr int kRowHeight = 32;
constexpr int kContentMargin = 56;
constexpr int kFooterHeight = 33;
constexpr int kCustomBarHeight = 30;
constexpr int kNoResultsHeight = 50;
// Smallest record count that brings up the footer: 20 records go without it, 21 get it.
constexpr std::size_t kFooterFrom = 21;
constexpr UINT kAvatarSizeClass = 32;

// Contacts the box files under its contacts-and-recents or address-book headers.
bool isContactsOrAddressBook(const std::shared_ptr<tagBuddyItemInfo>& record) {
  const auto& contact = record->contact;
  return contact && (contact->isInContactList() || contact->isRecentContact() || contact->isAddressBookContact());
}

}  // namespace

// Reads the selected row from the panel, so it has to run before the content is reset. The first
// batch of a new search is skipped once through m_newSearch, so a row of the previous search is
// not stored. With no row selected, the fields keep what an earlier batch put there.
void OverlayWindow::KeepSelection() {
  if (!m_newSearch && m_panel) {
    if (ContactViewItem* selected = m_panel->GetSelectedItem()) {
      m_selectedGroup = selected->GetGroupID();
      m_selectedContact = selected->GetContact();
      m_selectedVoicemailContact = selected->GetVoicemailContact();
    }
  }
  m_newSearch = false;
}

// Looks for the kept row by group and contact, and falls back to the first row when nothing was
// kept or the row is not in the rebuilt list. A kept contact takes precedence over a kept
// voicemail contact.
void OverlayWindow::RestoreSelection() {
  if (!m_panel) return;
  if (!m_selectedGroup.empty() && m_selectedContact) {
    if (m_panel->FindContactItem(m_selectedGroup, m_selectedContact)) {
      m_panel->SelectContactItem(m_selectedGroup, m_selectedContact);
      return;
    }
  } else if (!m_selectedGroup.empty() && m_selectedVoicemailContact) {
    if (m_panel->FindVoicemailContactItem(m_selectedGroup, m_selectedVoicemailContact)) {
      m_panel->SelectVoicemailContactItem(m_selectedGroup, m_selectedVoicemailContact);
      return;
    }
  }
  m_panel->SelectFirstItem();
}

// Adds the group headers and works out the list height in one go. Rows count up to kMaxHeightRows,
// so a longer list makes the window no taller, while each header adds its full height. Three
// records in small rows under two sections give 3 * 32 + 2 * 24 = 144.
int OverlayWindow::CreateGroupHeadersCalculateDisplayHeight(const BuddyItemRecords& records) {
  const int rowHeight = m_panel && m_panel->IsLargeRowLayout() ? kLargeRowHeight : kRowHeight;
  int height = static_cast<int>(std::min<std::size_t>(records.size(), kMaxHeightRows)) * rowHeight;
  std::vector<std::wstring> first;
  std::vector<std::wstring> second;
  // A set beside the lists: a batch of many records under few headers stays linear.
  std::unordered_set<std::wstring> seen;
  for (const auto& record : records) {
    // Records of the typed-address section get a row later but no header. For a section already
    // seen, insert().second is false, so its first record alone decides which list it goes into,
    // and each list keeps the order of first appearance.
    if (!record || record->sectionId == kTypedAddressGroup || !seen.insert(record->sectionId).second) continue;
    (isContactsOrAddressBook(record) ? first : second).push_back(record->sectionId);
  }
  // Sections of contacts, recents and the address book come ahead of the rest, whatever their
  // order in the batch.
  for (const auto* names : {&first, &second}) {
    for (const std::wstring& name : *names) {
      PLEXA_LOG_INFO(GetPluginRuntime(), kTag, L"OverlayWindow - adding group " << name);
      if (m_panel) m_panel->AddGroupHeader(name);
      height += kHeaderHeight;
    }
  }
  return height;
}

// Relies on BeginRows having returned true: the panel is used here without a null check, and the
// headers the rows belong under are already in place.
void OverlayWindow::AddRows(const BuddyItemRecords& records, bool directoryGroups) {
  const std::string avatarId = quilloutils::FileUtils::getDpiAppropriateAvatarIdentifier(GetDpi(), kAvatarSizeClass);
  const UINT avatarSize = quilloutils::FileUtils::getImageSizeFromRepresentation(avatarId);
  plexa::AvatarCache* cache = plexa::AvatarCache::instance();
  for (const auto& record : records) {
    if (!record) continue;
    const auto& contact = record->contact;
    if (contact) {
      // A cache miss leaves the bitmap the record already has; a photo is requested below only
      // when there is still none.
      if (auto cached = cache->getAvatar(avatarSize, contact->getId())) record->avatarBitmap = cached;
    }
    if (directoryGroups) {
      m_panel->AddDirectoryGroupItem(record);
    } else {
      m_panel->AddContactItem(record->sectionId, record->jid, record, contact && contact->isDirectoryContact(),
                              record->sectionId, contact);
    }
    // The photo arrives through the record's photo listener.
    if (contact && !record->avatarBitmap) {
      if (contact->usesPrimaryPhotoRequest()) {
        contact->requestPhoto(avatarId);
      } else {
        contact->requestPhotoAlternate(avatarId);
      }
    }
  }
}

// Batches pile up in m_records and the whole list is rebuilt from it each time, so headers,
// heights and the footer count cover all batches so far. The first batch is swapped in, which
// leaves the caller's vector empty; later ones are copied and leave it unchanged.
void OverlayWindow::AddBuddies(int, BuddyItemRecords& records, bool, bool) {
  if (m_records.empty()) {
    m_records.swap(records);
  } else {
    m_records.insert(m_records.end(), records.begin(), records.end());
  }
  AddBuddiesToList(m_records, false);
}

// The answer says whether the caller may add rows and go on to FinishRows. It is false without a
// panel, and also for an empty list, for which the no-results line has then already been dealt
// with.
bool OverlayWindow::BeginRows(const BuddyItemRecords& records, bool voicemail) {
  if (!m_panel) return false;
  KeepSelection();
  m_listHeight = 0;
  if (!m_ownerBox.expired()) m_panel->ResetContent();
  if (records.empty()) {
    ShowNoResultsFound(voicemail);
    return false;
  }
  m_listHeight = CreateGroupHeadersCalculateDisplayHeight(records);
  m_contentHeight = m_listHeight + kContentMargin;
  return true;
}

// Takes the number of records, not of rows added, and must follow BeginRows, whose content height
// ShowFooter goes on to adjust.
void OverlayWindow::FinishRows(std::size_t recordCount) {
  ShowFooter(recordCount);
  // No row is preselected while the box may place calls: Enter would open it instead.
  if (!m_screenReader) {
    if (auto box = m_ownerBox.lock(); box && !box->IsCallButtonAllowed()) RestoreSelection();
  }
  AnnounceResults();
}

void OverlayWindow::AddBuddiesToList(const BuddyItemRecords& records, bool directoryGroups) {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), kTag, L"OverlayWindow - AddBuddiesToList()");
  if (!BeginRows(records, false)) return;
  AddRows(records, directoryGroups);
  FinishRows(records.size());
}

void OverlayWindow::AddDirectoryGroupItems(const BuddyItemRecords& records) {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), kTag, L"OverlayWindow - AddDirectoryGroupItemToList()");
  AddBuddiesToList(records, true);
}

void OverlayWindow::AddVoicemailBuddies(const BuddyItemRecords& records) { AddVoicemailBuddiesToList(records); }

void OverlayWindow::AddVoicemailBuddiesToList(const BuddyItemRecords& records) {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), kTag, L"OverlayWindow - AddVoicemailBuddiesToList()");
  if (!BeginRows(records, true)) return;
  PLEXA_LOG_DETAIL(GetPluginRuntime(), kTag, L"OverlayWindow, inserting voicemail Buddies");
  const std::size_t shown = std::min<std::size_t>(records.size(), kMaxVoicemailRows);
  for (std::size_t i = 0; i < shown; ++i) {
    const auto& record = records[i];
    if (record) {
      m_panel->AddVoicemailContactItem(record->voicemailContact, record->sectionId, 0, record, record->sectionId);
    }
  }
  // The uncapped count is passed on, so records left out by kMaxVoicemailRows still count towards
  // the footer.
  FinishRows(records.size());
}

// Hides all three parts first, since an earlier batch may have left them showing. It changes
// m_contentHeight by steps, so it must run once for each BeginRows, which sets that height anew.
void OverlayWindow::ShowFooter(std::size_t recordCount) {
  m_footer.ShowWindow(FALSE);
  m_noResults.ShowWindow(FALSE);
  m_refine.ShowWindow(FALSE);
  if (recordCount < kFooterFrom) {
    if (auto box = m_ownerBox.lock()) box->ShowOverlay();
  } else {
    m_footer.ShowWindow(TRUE);
    m_refine.ShowWindow(TRUE);
    m_contentHeight += kFooterHeight;
  }
  if (HasCustomButton1()) {
    m_customBar.ShowWindow(TRUE);
  } else {
    // kContentMargin already has room for the bar, so the bar's height comes off when it is
    // hidden: a list of 144 gives 144 + 56 = 200 with the bar and 170 without it. The footer would
    // add 33 to either.
    m_contentHeight -= kCustomBarHeight;
    m_customBar.ShowWindow(FALSE);
  }
}

void OverlayWindow::ShowNoResultsFound(bool voicemail) {
  PLEXA_LOG_DETAIL(GetPluginRuntime(), kTag, L"OverlayWindow - ShowNoResultsFound()");
  if (m_panel) {
    if (auto box = m_ownerBox.lock()) {
      box->ShowOverlay();
      m_customBar.ShowWindow(HasCustomButton1());
      m_noResults.ShowWindow(TRUE);
      m_listHeight = kNoResultsHeight;
      m_contentHeight = kNoResultsHeight;
      if (m_refine.IsWindowVisible()) m_refine.ShowWindow(FALSE);
      // Here the base height leaves the bar out, so it is added rather than taken off as in
      // ShowFooter: 50 without the button, 80 with it.
      if (HasCustomButton1()) m_contentHeight += kCustomBarHeight;
    }
  }
  // Sound and announcement follow even when the owner box is gone and the window was left
  // untouched.
  PlayNoResultsSound(voicemail);
  QX::CTuviAccessibilityUtils::NotifyScreenReaderToReadAccText(m_noResults);
}

void OverlayWindow::AnnounceResults() {
  if (m_screenReader && isJawsSoundsEnabled(m_context)) quilloutils::SystemUtils::playSystemSound(L"DeviceConnect");
  if (!IsActionRowFocused()) QX::CTuviAccessibilityUtils::NotifyScreenReaderToReadAccText(m_listContainer);
}

// The sound plays unless the typed text is a valid phone number. A voicemail search is quiet for
// any such number; other searches also need the standard box and plain ASCII text. Without an
// owner box there is no text to judge, and the sound plays.
void OverlayWindow::PlayNoResultsSound(bool voicemail) {
  std::shared_ptr<SearchBoxPanel> box = m_ownerBox.lock();
  bool quiet = false;
  if (box) {
    std::string text = quilloutils::SecureStringUtils::getUnsecureString(box->GetSearchText());
    // Declared after the text, so it is destroyed first, while the string it refers to still
    // exists.
    ondra::SecureStringEraseGuard erase(text);
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const bool phoneNumber = quilloutils::isValidPhoneNumber(text);
    // A number typed into the standard box is about to be called, not searched for.
    quiet = voicemail ? phoneNumber : box->IsStandardBox() && ascii && phoneNumber;
  }
  if (!quiet) quilloutils::SystemUtils::playSystemSound(L"SystemHand");
}
