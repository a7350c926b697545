// The search box base: the debounced search, its three completions turned into result rows for
// the overlay, the row for a typed address, and the partial updates of shown contacts.
#include <algorithm>

#include "contactlist/buddyiteminfo.h"
#include "contactlist/contactphotolistener.h"
#include "core/configreaders.h"
#include "core/presencehelpers.h"
#include "core/securestring.h"
#include "core/selectioncontextbuilders.h"
#include "core/serviceaccessors.h"
#include "host/resultfilter.h"
#include "host/selectioncontext.h"
#include "ondra/contactservice.h"
#include "ondra/systemservice.h"
#include "ondra/voicemailservice.h"
#include "plexa/contactservicehelper.h"
#include "plexa/log.h"
#include "quilloutils/addressutils.h"
#include "quilloutils/fileutils.h"
#include "quilloutils/securestringutils.h"
#include "quilloutils/stringutils.h"
#include "search/searchboxpanel.h"

namespace {

// Turns the typed text into service searches and their answers into overlay rows. OnSearchTimer
// empties the overlay, decrypts the text into a query and starts up to three searches, depending
// on the switches. The answers arrive separately through the completions, so each one checks the
// edit again before it adds rows and shows the overlay. Contact rows also leave connections and
// photo listeners behind; the change handlers send later changes to the overlay under the same
// header group and contact id. Those connections and listeners pile up across answers until
// ClearContactSubscriptions drops them.
std::wstring wide(const std::string& text) { return quilloutils::toWideString(text); }

// Serves as the section id of the typed-address row as it stands, whereas the other rows take a
// header from a member or a loaded string.
constexpr const wchar_t* kTypedAddressGroup = L"Federated";
constexpr UINT kDirectoryGroupHeader = 211;

// Takes no contact, so all rows built at one DPI ask for the same avatar identifier. Returns null
// without a context or a contact service, and the row is then listed with a null photo.
std::shared_ptr<OndraUnified::ContactPhoto> avatarPhoto(const std::shared_ptr<ZTContext>& context, UINT dpi) {
  auto service = context ? ApiWrappers::getContactService(context) : nullptr;
  if (!service) return nullptr;
  return service->getAvatarPhoto(
      quilloutils::FileUtils::getDpiAppropriateAvatarIdentifier(dpi, ContactPhotoListener::kAvatarSizeClass));
}

}  // namespace

// Virtual, so a box class can replace the ordinary contact search. Without a contact service
// nothing is started, and no completion follows from this call.
void SearchBoxPanel::PerformContactSearch(const std::string& query, int count) {
  if (auto service = ApiWrappers::getContactService(m_context)) {
    service->searchContacts(OndraUnified::ContactSearchKindEnum::Contacts, query, count);
  }
}

// Runs when the debounce ends. The switches are independent: with contacts, directory groups and
// voicemail all on, one run starts three searches with the same query and count.
void SearchBoxPanel::OnSearchTimer(int count) {
  // Cancelled before the destroyed test, so the timer is stopped even when the box has already
  // ended and no search follows.
  m_searchTimer.cancel();
  if (m_destroyed) return;
  PLEXA_LOG_DETAIL(LogRuntime(), L"SearchBoxPanel::OnSearchTimer", L"SearchBoxPanel - OnSearchTimer() - performSearch");
  // Rows kept for an earlier text must not merge with this search's answer.
  if (m_overlay) {
    m_overlay->ResetSearchState();
    m_overlay->ClearSearchResults();
  }
  std::string query = BuildSearchQuery();
  // One contact search serves both switches. The answer may therefore hold contacts of a kind that
  // is switched off, and HeaderGroupOf drops those when the rows are made.
  if (m_showContactsAndRecents || m_showDirectoryContacts) {
    // Both flags must be set for the alternate kind. This branch calls the service directly and so
    // bypasses any PerformContactSearch override of a box class.
    if (m_systemModeFlag && m_alternateSearchAllowed) {
      if (auto service = ApiWrappers::getContactService(m_context)) {
        service->searchContacts(OndraUnified::ContactSearchKindEnum::Alternate, query, count);
      }
    } else {
      PerformContactSearch(query, count);
    }
  }
  if (m_searchDirectoryGroups) {
    if (auto service = ApiWrappers::getContactService(m_context)) service->searchDirectoryGroups(query, count);
  }
  if (m_searchVoicemailContacts) {
    if (auto service = ApiWrappers::getVoicemailService(m_context)) service->searchVoicemailContacts(query, count);
  }
  // The query is a plain copy of text that is otherwise kept encrypted, so it is wiped once the
  // last search has been started.
  quilloutils::secureEraseString(query);
}

// "Doe, John 12345" has its comma at index 3 and its first later digit at index 10, so the result
// is "Doe, John " with the trailing space kept. Digits before the comma do not count: "12, 34"
// gives "12, ". Text without a comma, or with no digit after it, comes back whole.
std::string SearchBoxPanel::CutQueryAtDigitAfterComma(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return text;
  std::size_t end = comma + 1;
  // Bytes of multi-byte characters are 0x80 and above, never an ASCII digit.
  while (end < text.size() && !(text[end] >= '0' && text[end] <= '9')) ++end;
  return text.substr(0, end);
}

// Returns the query in plain form, so the caller has to erase it. The intermediate text can be
// wiped here because the cut returns a string of its own, even when nothing was cut off.
std::string SearchBoxPanel::BuildSearchQuery() const {
  ondra::SecureBuffer buffer;
  m_searchText.decrypt(buffer);
  std::string text = buffer.c_str();
  std::string query = CutQueryAtDigitAfterComma(text);
  quilloutils::secureEraseString(text);
  return query;
}

// An answer can arrive after the user has moved on, so the box's state is tested again here. False
// means the caller must return without touching the overlay. A true result also guarantees a
// non-null, logged-in m_context and an existing edit, which the contact completion relies on.
bool SearchBoxPanel::AcceptsContactAnswer(const wchar_t* completion, bool testDestroyed, bool hubException) {
  // Boxes of area type 7 or 8 may take an answer without holding the focus, but only when the
  // caller asks for that exception. Any other box needs the focus in its edit.
  const bool hubBox = hubException && (m_areaType == 7 || m_areaType == 8);
  const bool loggedIn = m_context && m_context->isLoggedIn();
  if ((testDestroyed && m_destroyed) || !loggedIn || !m_edit || (!hubBox && !m_edit.HasFocus())) {
    PLEXA_LOG_DETAIL(LogRuntime(), L"SearchBoxPanel::OnContactSearchResultsAdded",
                     L"SearchBoxPanel " << m_areaId << L" - " << completion << L"(), SearchBox Focus["
                                        << (m_edit.HasFocus() ? 1 : 0) << L"] SearchBox Visible ["
                                        << (m_edit.IsWindowVisible() ? 1 : 0) << L"]");
    return false;
  }
  // Once a row has been activated, a late answer must not add rows or show the overlay again.
  if (m_itemActivated) {
    PLEXA_LOG_DETAIL(
        LogRuntime(), L"SearchBoxPanel::OnContactSearchResultsAdded",
        L"SearchBoxPanel " << m_areaId << L" - " << completion << L"(), Contact Tree Action found - Returning");
    return false;
  }
  return true;
}

// The order of the tests decides. A contact that is both in the contact list and in the directory
// counts as a contact-list one, so with m_showContactsAndRecents off it is not listed, even if
// m_showDirectoryContacts is on. Address-book contacts have no switch of their own here.
std::wstring SearchBoxPanel::HeaderGroupOf(const OndraUnified::Contact& contact) const {
  if (contact.isInContactList() || contact.isRecentContact()) {
    return m_showContactsAndRecents ? m_contactsHeader : std::wstring();
  }
  if (contact.isAddressBookContact()) return m_addressBookHeader;
  if (contact.isDirectoryContact()) return m_showDirectoryContacts ? m_directoryHeader : std::wstring();
  return {};
}

// The filter is held weakly; once its owner has released it, every contact passes. The filter
// judges a selection context rather than a contact, so a temporary one is built around the contact
// for the question.
bool SearchBoxPanel::PassesResultFilter(const std::shared_ptr<OndraUnified::Contact>& contact) const {
  std::shared_ptr<ResultFilter> filter = m_resultFilter.lock();
  if (!filter) return true;
  auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
  addContactToSelectionContext(L"", false, contact, selection);
  return filter->isResultAllowed(selection);
}

// Does no filtering: the caller has already checked the contact and its header, so a row comes
// back for any non-null contact. The jid is taken from getId, the same id the change handlers pass
// to UpdateBuddy, so the two must stay in step.
std::shared_ptr<tagBuddyItemInfo> SearchBoxPanel::MakeContactRecord(
    const std::shared_ptr<OndraUnified::Contact>& contact, const std::wstring& header) const {
  auto row = std::make_shared<tagBuddyItemInfo>();
  row->contact = contact;
  row->updateMask = kBuddyUpdateAll;
  row->displayName = wide(contact->getDisplayName());
  row->jid = wide(contact->getId());
  row->unifiedContactId = wide(contact->getUnifiedId());
  row->email = wide(contact->getEmail());
  fillBuddyPhoneNumbers(contact->getPhoneNumbers(), row->phoneNumbers);
  row->presenceState = getPresenceCategory(contact->getPresence());
  row->statusText = getContactPresenceText(contact);
  row->photo = avatarPhoto(m_context, m_avatarDpi);
  row->sectionId = header;
  return row;
}

// An accepted answer goes to the overlay even when no row came out of it, so the overlay still
// receives isSearchFinished and hasMoreResults.
void SearchBoxPanel::OnContactSearchResultsAdded(int searchKind,
                                                 const OndraUnified::SharedList<OndraUnified::Contact>& contacts,
                                                 bool isSearchFinished, bool hasMoreResults, int) {
  const std::size_t found = contacts ? contacts->size() : 0;
  PLEXA_LOG_DETAIL(LogRuntime(), L"SearchBoxPanel::OnContactSearchResultsAdded",
                   L"SearchBoxPanel " << m_areaId << L" - OnContactSearchResultsAdded(), [" << found
                                      << L"] search results returned");
  if (!AcceptsContactAnswer(L"OnContactSearchResultsAdded", true, true)) return;
  std::wstring text = ReadEditText();
  // The edit may have been emptied since the search started; rows for the old text would then
  // appear under an empty box.
  if (text.empty()) {
    PLEXA_LOG_DETAIL(LogRuntime(), L"SearchBoxPanel::OnContactSearchResultsAdded",
                     L"SearchBoxPanel " << m_areaId
                                        << L" - OnContactSearchResultsAdded(), Search string deleted - "
                                           L"Returning");
    return;
  }
  BuddyItemRecords rows;
  auto system = ApiWrappers::getSystemService(m_context);
  // A missing system service counts as the flag being off.
  const bool modeFlag = system && system->getModeFlag();
  std::string narrow = quilloutils::toString(text);
  // m_context is used without a test because AcceptsContactAnswer has already refused a null one.
  auto services = m_context->getServiceFactory();
  plexa::ContactServiceHelper helper(services ? services->getUnifiedServiceFactory() : nullptr);
  const bool typedAddress = quilloutils::isValidSipUri(narrow) || helper.isValidJID(narrow);
  quilloutils::secureEraseString(narrow);

  // The typed text is offered as a row of its own only when the service returned nothing at all.
  // If it returned one contact and the filter rejected it, no typed-address row is added. With the
  // mode flag on, the list stays empty in this case too.
  if (found == 0 && typedAddress) {
    if (!modeFlag) rows.push_back(MakeTypedAddressRecord(text));
  } else if (contacts) {
    rows.reserve(found);
    // False only when isProductModeTwo holds and productNameContainsMicrosoft does not. Rows then
    // still show the presence they had when built, but do not follow its changes; name, email and
    // phone numbers are watched either way.
    const bool watchPresence = !(isProductModeTwo(m_context) && !productNameContainsMicrosoft(m_context));
    for (const auto& contact : *contacts) {
      if (!contact || !PassesResultFilter(contact)) continue;
      std::wstring header = HeaderGroupOf(*contact);
      // An empty header means the box does not list this kind of contact. A contact without a name
      // is still listed if it has an id; only one lacking both is skipped.
      if (header.empty() || (contact->getDisplayName().empty() && contact->getId().empty())) continue;
      std::shared_ptr<tagBuddyItemInfo> row = MakeContactRecord(contact, header);
      // The narrow form of the header goes into the subscriptions and the photo listener. The
      // change handlers widen it again to name the group that holds the row.
      const std::string group = quilloutils::toString(header);
      SubscribeContactChanges(contact, group, watchPresence);
      // Bots and other contacts live in different panels, and the photo listener needs the panel
      // its row belongs to. A missing panel is logged, and the row is still added.
      std::shared_ptr<ContactTreePanel> target = contact->isBot() ? GetBotsOverlayPanel() : GetSearchOverlayPanel();
      if (!target)
        PLEXA_LOG_ERROR(LogRuntime(), L"SearchBoxPanel::OnContactSearchResultsAdded",
                        L"SearchBoxPanel: Failed to get searchOverlayPanel");
      auto listener = std::make_shared<ContactPhotoListener>(true, contact, target, group);
      listener->StartListening();
      listener->SetAvatarDpi(m_avatarDpi, false);
      // Kept so that ClearContactSubscriptions can stop the listener later.
      m_photoListeners.push_back(std::move(listener));
      rows.push_back(std::move(row));
    }
  }
  quilloutils::secureEraseString(text);
  if (m_overlay) m_overlay->AddBuddies(searchKind, rows, isSearchFinished, hasMoreResults);
  ShowOverlay();
}

// The row has no contact behind it, so nothing is subscribed and it gets no later updates. The
// address stands in for name, email and jid, and is also the row's single phone number.
std::shared_ptr<tagBuddyItemInfo> SearchBoxPanel::MakeTypedAddressRecord(const std::wstring& address) const {
  auto row = std::make_shared<tagBuddyItemInfo>();
  row->updateMask = kBuddyUpdateAll;
  row->displayName = address;
  row->email = address;
  row->jid = address;
  row->phoneNumbers = std::make_shared<BuddyPhoneNumbers>();
  row->phoneNumbers->push_back(BuddyPhoneNumber{0, quilloutils::toString(address)});
  row->photo = avatarPhoto(m_context, m_avatarDpi);
  row->sectionId = kTypedAddressGroup;
  return row;
}

void SearchBoxPanel::OnVoicemailContactSearchResultsAdded(
    const OndraUnified::SharedList<OndraUnified::VoicemailContact>& contacts) {
  const std::size_t found = contacts ? contacts->size() : 0;
  PLEXA_LOG_DETAIL(LogRuntime(), L"SearchBoxPanel::OnVoicemailContactSearchResultsAdded",
                   L"SearchBoxPanel " << m_areaId << L" - OnVoicemailContactSearchResultsAdded(), [" << found
                                      << L"] search results returned");
  // Asks for no area-type exception, so boxes of type 7 and 8 also need the focus for voicemail
  // answers.
  if (!AcceptsContactAnswer(L"OnVoicemailContactSearchResultsAdded", false, false)) return;
  if (ReadEditText().empty()) {
    PLEXA_LOG_DETAIL(LogRuntime(), L"SearchBoxPanel::OnVoicemailContactSearchResultsAdded",
                     L"SearchBoxPanel " << m_areaId
                                        << L" - OnVoicemailContactSearchResultsAdded(), Search string deleted - "
                                           L"Returning");
    return;
  }
  BuddyItemRecords rows;
  if (contacts) {
    for (const auto& voicemail : *contacts) {
      if (!voicemail) continue;
      auto row = std::make_shared<tagBuddyItemInfo>();
      // The row carries the voicemail contact and leaves the ordinary contact unset. No
      // subscription is made, so it stays as built until the list is replaced.
      row->voicemailContact = voicemail;
      row->updateMask = kBuddyUpdateAll;
      row->displayName = wide(voicemail->getName());
      row->voicemailDetail = wide(voicemail->getDetail1());
      row->voicemailExtra = wide(voicemail->getDetail2());
      row->sectionId = m_voicemailHeader;
      rows.push_back(std::move(row));
    }
  }
  if (m_overlay) m_overlay->AddVoicemailBuddies(rows);
  ShowOverlay();
}

void SearchBoxPanel::OnDirectoryGroupSearchResultsAdded(
    const OndraUnified::SharedList<OndraUnified::DirectoryGroup>& groups) {
  // Uses its own test instead of AcceptsContactAnswer: the edit must have the focus and be
  // visible, whatever the area type.
  if (!m_edit || !m_edit.HasFocus() || !m_edit.IsWindowVisible()) {
    PLEXA_LOG_DETAIL(LogRuntime(), L"SearchBoxPanel::OnDirectoryGroupSearchResultsAdded",
                     L"SearchBoxPanel " << m_areaId << L" - OnDirectoryGroupSearchResultsAdded(), SearchBox Focus["
                                        << (m_edit.HasFocus() ? 1 : 0) << L"] SearchBox Visible ["
                                        << (m_edit.IsWindowVisible() ? 1 : 0) << L"]");
    return;
  }
  if (ReadEditText().empty()) {
    PLEXA_LOG_DETAIL(
        LogRuntime(), L"SearchBoxPanel::OnDirectoryGroupSearchResultsAdded",
        L"SearchBoxPanel " << m_areaId
                           << L" - OnDirectoryGroupSearchResultsAdded(), Search string deleted - Returning");
    return;
  }
  const std::wstring header = m_context ? m_context->loadWString(kDirectoryGroupHeader) : std::wstring();
  BuddyItemRecords rows;
  if (groups) {
    for (const auto& group : *groups) {
      if (!group) continue;
      auto row = std::make_shared<tagBuddyItemInfo>();
      row->updateMask = kBuddyUpdateAll;
      row->displayName = wide(group->getName());
      row->jid = wide(group->getId());
      row->unifiedContactId = wide(group->getUnifiedId());
      row->sectionId = header;
      rows.push_back(std::move(row));
    }
  }
  PLEXA_LOG_DETAIL(LogRuntime(), L"SearchBoxPanel::OnDirectoryGroupSearchResultsAdded",
                   L"SearchBoxPanel - OnDirectoryGroupSearchResultsAdded(), Adding items to overlay");
  if (m_overlay) m_overlay->AddDirectoryGroupItems(rows);
  ShowOverlay();
}

// ---- changes of shown contacts ---------------------------------------------------------------

void SearchBoxPanel::SubscribeContactChanges(const std::shared_ptr<OndraUnified::Contact>& contact,
                                             const std::string& group, bool watchPresence) {
  // Works only while a shared_ptr owns the box. Otherwise the weak pointer is empty, lock fails on
  // each notification and the rows silently stop updating.
  std::weak_ptr<SearchBoxPanel> weakBox = weak_from_this();
  std::weak_ptr<OndraUnified::Contact> weakContact = contact;
  using Handler = void (SearchBoxPanel::*)(const std::shared_ptr<OndraUnified::Contact>&, const std::string&);
  // Holds the box and the contact weakly: a notification after the box's end does nothing.
  auto bind = [&](Handler handler) {
    // Everything is captured by value, the group string included, because the handler outlives
    // this call. Both locks are held during the call, so neither the box nor the contact can go
    // away in the middle of it.
    return [weakBox, weakContact, group, handler] {
      auto box = weakBox.lock();
      auto shown = weakContact.lock();
      if (box && shown) ((*box).*handler)(shown, group);
    };
  };
  // Moves each connection into the box's list, which keeps the subscription alive; a connection
  // not stored there would not be under the control of ClearContactSubscriptions.
  auto keep = [this](std::shared_ptr<OndraUnified::Connection> connection) {
    m_contactConnections.emplace_back(connection);
  };
  auto notifiers = contact->getNotifiers();
  auto presence = contact->getPresence();
  // A contact may have no presence object, and either object may lack notifiers, so each source is
  // tested before connecting.
  auto presenceNotifiers = presence ? presence->getNotifiers() : nullptr;
  if (watchPresence) {
    // Presence changes are taken from the contact and from its presence object. Both lead to the
    // same handler, which reads the current values anew, so being called twice for one change does
    // no harm.
    if (notifiers) keep(notifiers->presence.connect(bind(&SearchBoxPanel::OnContactPresenceChanged)));
    if (presenceNotifiers) {
      keep(presenceNotifiers->presence.connect(bind(&SearchBoxPanel::OnContactPresenceChanged)));
      keep(presenceNotifiers->status.connect(bind(&SearchBoxPanel::OnContactStatusTextChanged)));
      keep(presenceNotifiers->secondStatus.connect(bind(&SearchBoxPanel::OnContactStatusTextChanged)));
    }
  }
  if (notifiers) {
    keep(notifiers->displayName.connect(bind(&SearchBoxPanel::OnContactNameChanged)));
    keep(notifiers->email.connect(bind(&SearchBoxPanel::OnContactEmailChanged)));
    keep(notifiers->phoneNumbers.connect(bind(&SearchBoxPanel::OnContactPhoneNumbersChanged)));
  }
}

namespace {

// The mask names what changed, and the caller must fill the matching fields. The others keep their
// defaults and carry no information about the contact.
std::shared_ptr<tagBuddyItemInfo> partialRow(const std::shared_ptr<OndraUnified::Contact>& contact,
                                             std::uint32_t mask) {
  auto row = std::make_shared<tagBuddyItemInfo>();
  row->contact = contact;
  row->updateMask = mask;
  return row;
}

}  // namespace

// Group and contact id together name the row, because the same id alone does not say under which
// header it is listed. Like the other change handlers, it does nothing without an overlay.
void SearchBoxPanel::OnContactNameChanged(const std::shared_ptr<OndraUnified::Contact>& contact,
                                          const std::string& group) {
  if (!m_overlay) return;
  auto row = partialRow(contact, kBuddyUpdateName);
  row->displayName = wide(contact->getDisplayName());
  m_overlay->UpdateBuddy(wide(group), wide(contact->getId()), row);
}

void SearchBoxPanel::OnContactStatusTextChanged(const std::shared_ptr<OndraUnified::Contact>& contact,
                                                const std::string& group) {
  if (!m_overlay) return;
  auto row = partialRow(contact, kBuddyUpdateStatus);
  row->statusText = getContactPresenceText(contact);
  m_overlay->UpdateBuddy(wide(group), wide(contact->getId()), row);
}

// Fills the status text as well as the category, since both are derived from the contact's
// presence and could otherwise disagree in the row.
void SearchBoxPanel::OnContactPresenceChanged(const std::shared_ptr<OndraUnified::Contact>& contact,
                                              const std::string& group) {
  if (!m_overlay) return;
  auto row = partialRow(contact, kBuddyUpdatePresence);
  row->statusText = getContactPresenceText(contact);
  row->presenceState = getPresenceCategory(contact->getPresence());
  m_overlay->UpdateBuddy(wide(group), wide(contact->getId()), row);
}

void SearchBoxPanel::OnContactEmailChanged(const std::shared_ptr<OndraUnified::Contact>& contact,
                                           const std::string& group) {
  if (!m_overlay) return;
  auto row = partialRow(contact, kBuddyUpdateEmail);
  row->email = wide(contact->getEmail());
  m_overlay->UpdateBuddy(wide(group), wide(contact->getId()), row);
  // Email and phone number changes also refresh the list after the row update; name, status and
  // presence changes do not.
  m_overlay->RefreshList();
}

void SearchBoxPanel::OnContactPhoneNumbersChanged(const std::shared_ptr<OndraUnified::Contact>& contact,
                                                  const std::string& group) {
  if (!m_overlay) return;
  auto row = partialRow(contact, kBuddyUpdatePhoneNumbers);
  // The numbers are read again as a whole, so a removed number disappears from the new set too.
  fillBuddyPhoneNumbers(contact->getPhoneNumbers(), row->phoneNumbers);
  m_overlay->UpdateBuddy(wide(group), wide(contact->getId()), row);
  m_overlay->RefreshList();
}

void SearchBoxPanel::ClearContactSubscriptions() {
  // Each connection disconnects as it goes.
  m_contactConnections.clear();
  // Listeners are stopped explicitly because they are shared: dropping the box's reference would
  // not end one that is still held elsewhere.
  for (const auto& listener : m_photoListeners) {
    if (listener) listener->StopListening();
  }
  m_photoListeners.clear();
}
