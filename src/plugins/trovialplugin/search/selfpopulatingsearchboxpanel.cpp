/*
 * Turns typed text and given selections into contact chips and keeps their presence current.
 * OnChar may commit the typed text: CommitTypedAddress wraps it in a one-entry selection and
 * passes it to InsertContactSubItems, which builds the chips. There ListenToPresence ties a chip
 * to its contact, OnChipContactPresenceChanged updates it, and EndPresence undoes the tie on
 * removal. m_selection follows the chips, plus a temporary entry while the typed text is a valid
 * address. The service and presence callbacks need the box to be owned by a shared_ptr.
 */
#include "search/selfpopulatingsearchboxpanel.h"

#include "core/presencehelpers.h"
#include "core/serviceaccessors.h"
#include "core/stackpanelinsertitem.h"
#include "host/selectioncontext.h"
#include "ondra/contact.h"
#include "ondra/contactservice.h"
#include "ondra/presence.h"
#include "ondra/presenceservice.h"
#include "ondra/systemservice.h"
#include "plexa/contactservicehelper.h"
#include "plexa/log.h"
#include "quilloutils/addressutils.h"
#include "quilloutils/stringutils.h"
#include "search/contactsubitem.h"
#include "search/disconnectallconnections.h"

namespace {

constexpr UINT kMessageContactsAndRecentsHeader = 148;
constexpr UINT kMessageRecentsHeader = 180;
constexpr UINT kMessageDirectoryHeader = 149;
constexpr UINT kMessageAddressBookHeader = 221;
constexpr UINT kMessageNavigationHint = 301;
// The base searches as a picking area of type 1 whatever the host's type.
constexpr int kBaseAreaType = 1;

// Goes by the BSTR's stored length instead of a terminator; null gives an empty string.
std::wstring textOf(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

// Name, jid and address all get the typed text, as nothing else is known about the contact yet.
std::unique_ptr<QuilloSelectionContextEntry> typedAddressEntry(const std::wstring& text) {
  auto entry = std::make_unique<QuilloSelectionContextEntry>();
  selectioncontext_detail::replace(entry->name, text.c_str());
  selectioncontext_detail::replace(entry->jid, text.c_str());
  entry->SetAddress(text.c_str());
  return entry;
}

// Without a context or service factory the helper is built on a null factory.
plexa::ContactServiceHelper contactHelper(const std::shared_ptr<ZTContext>& context) {
  auto services = context ? context->getServiceFactory() : nullptr;
  return plexa::ContactServiceHelper(services ? services->getUnifiedServiceFactory() : nullptr);
}

}  // namespace

// The real area type is not passed to the base, so what depends on it has to be set here, through
// the flags in the switch.
SelfPopulatingSearchBoxPanel::SelfPopulatingSearchBoxPanel(std::shared_ptr<ZTContext> context, ULONG areaId,
                                                           std::wstring areaName, std::wstring promptText, int areaType,
                                                           std::shared_ptr<ResultFilter> filter, bool alternateSearch)
    : PickingSearchBoxPanel(std::move(context), areaId, std::move(areaName), kBaseAreaType, std::move(promptText),
                            std::move(filter), alternateSearch) {
  switch (areaType) {
    case 1:
      m_showContactsAndRecents = true;
      m_showDirectoryContacts = true;
      break;
    case 2:
      m_searchDirectoryGroups = true;
      break;
    // Same directory group search as type 2, but ";" or a space after an address makes no chip.
    // OnFocusLeftBox still commits a valid address.
    case 4:
      m_searchDirectoryGroups = true;
      m_commitTypedAddress = false;
      break;
    default:
      // Chips come from the host alone until it enables typing.
      m_typingEnabled = false;
      break;
  }
}

SelfPopulatingSearchBoxPanel::~SelfPopulatingSearchBoxPanel() {
  // Chips go first, while this class is still whole: once its destructor is done, virtual calls no
  // longer reach its OnRemovingChip, which ends the listening and the watch. The sweep below then
  // disconnects what is left.
  RemoveAllContactSubItems();
  disconnectAllConnections(m_presenceConnections.begin(), m_presenceConnections.end());
  m_presenceConnections.clear();
}

UINT SelfPopulatingSearchBoxPanel::NavigationHintMessage() const { return kMessageNavigationHint; }

void SelfPopulatingSearchBoxPanel::SetResultHeaders() {
  if (!m_context) return;
  m_contactsHeader =
      m_context->loadWString(m_searchDirectoryGroups ? kMessageContactsAndRecentsHeader : kMessageRecentsHeader);
  m_directoryHeader = m_context->loadWString(kMessageDirectoryHeader);
  m_addressBookHeader = m_context->loadWString(kMessageAddressBookHeader);
}

void SelfPopulatingSearchBoxPanel::DoRegisterForServiceEvents() {
  PLEXA_LOG_DETAIL(LogRuntime(), L"SelfPopulatingSearchBoxPanel::DoRegisterForServiceEvents",
                   L"SelfPopulatingSearchBoxPanel - RegisterForServiceEvents()");
  auto service = ApiWrappers::getContactService(m_context);
  if (!service) return;
  // One callback is registered, chosen by this flag. DoUnregisterForServiceEvents makes the same
  // choice, so the flag must not change between the two calls, or the registered callback would
  // stay behind.
  if (m_searchDirectoryGroups) {
    service->addDirectoryGroupSearchCompletionCallback(
        std::static_pointer_cast<OndraUnified::DirectoryGroupSearchCompletionCallback>(shared_from_this()));
  } else {
    service->addContactSearchCompletionCallback(
        std::static_pointer_cast<OndraUnified::ContactSearchCompletionCallback>(shared_from_this()));
  }
}

// shared_from_this needs a living shared_ptr owner, so this has to run before destruction begins
// and cannot be moved into the destructor.
void SelfPopulatingSearchBoxPanel::DoUnregisterForServiceEvents() {
  PLEXA_LOG_DETAIL(LogRuntime(), L"SelfPopulatingSearchBoxPanel::DoUnregisterForServiceEvents",
                   L"SelfPopulatingSearchBoxPanel - UnregisterForServiceEvents()");
  auto service = ApiWrappers::getContactService(m_context);
  if (!service) return;
  if (m_searchDirectoryGroups) {
    service->removeDirectoryGroupSearchCompletionCallback(
        std::static_pointer_cast<OndraUnified::DirectoryGroupSearchCompletionCallback>(shared_from_this()));
  } else {
    service->removeContactSearchCompletionCallback(
        std::static_pointer_cast<OndraUnified::ContactSearchCompletionCallback>(shared_from_this()));
  }
}

LRESULT SelfPopulatingSearchBoxPanel::OnFillBackground() {
  PLEXA_LOG_DETAIL(LogRuntime(), L"SelfPopulatingSearchBoxPanel::OnFillBackground",
                   L"SelfPopulatingSearchBoxPanel - OnFillBackground");
  return 0;
}

// The answer is kept in a local so that the narrow copy of the typed text can be wiped before
// returning.
bool SelfPopulatingSearchBoxPanel::TypedTextIsJid() const {
  std::string text = quilloutils::toString(SearchTextWide());
  const bool jid = quilloutils::isValidJid(text);
  quilloutils::secureEraseString(text);
  return jid;
}

void SelfPopulatingSearchBoxPanel::OnFocusLeftBox() {
  // A typed address is picked when the focus leaves, whatever the area commits on ";".
  if (TypedTextIsJid()) CommitTypedAddress();
}

// Setting `handled` keeps the character out of the edit box. With typing disabled that holds for
// every character. A ";" is swallowed even where it commits nothing, while a space is swallowed
// just after a valid address, so a name such as "ann lee" can still be typed.
LRESULT SelfPopulatingSearchBoxPanel::OnChar(WPARAM character, BOOL& handled) {
  handled = FALSE;
  if (!m_typingEnabled) {
    handled = TRUE;
  } else if (character == L';' || (character == L' ' && TypedTextIsJid())) {
    if (m_commitTypedAddress) CommitTypedAddress();
    handled = TRUE;
  }
  return 0;
}

void SelfPopulatingSearchBoxPanel::CommitTypedAddress() {
  std::wstring text = SearchTextWide();
  // Without this check a lone ";" would make a chip with an empty key.
  if (text.empty()) return;
  auto typed = std::make_shared<QuilloSelectionContextStruct>(false);
  typed->AddEntry(typedAddressEntry(text));
  quilloutils::secureEraseString(text);
  InsertContactSubItems(typed);
  ClearSearchBox();
}

void SelfPopulatingSearchBoxPanel::NotifySearchTextChanged() {
  // Removes the temporary entry of the previous keystroke first; otherwise typing on after a valid
  // address would leave one picked entry per keystroke.
  PurgeTemporaryEntries();
  std::wstring text = SearchTextWide();
  std::string narrow = quilloutils::toString(text);
  if (quilloutils::isValidJid(narrow)) {
    // The host sees the typed address as picked until the next purge.
    std::unique_ptr<QuilloSelectionContextEntry> entry = typedAddressEntry(text);
    // The mark tells this entry from a real pick, so that PurgeTemporaryEntries can drop it
    // without touching the entries of chips.
    entry->SetAttribute(kTemporaryAttribute, L"True");
    m_selection->AddEntry(std::move(entry));
  } else {
    m_selection->SetProperty(kTypedTextProperty, text.c_str());
  }
  quilloutils::secureEraseString(narrow);
  quilloutils::secureEraseString(text);
  // Both notifications come after m_selection is brought up to date, so a host that reads the
  // selection in its handler sees the current text.
  RaiseSelectionChanged();
  RaiseEvent([this](IQuilloSearchAreaEvents& events) { events.onSearchTextChanged(m_areaId, SharedSearchText()); });
}

void SelfPopulatingSearchBoxPanel::PopulateSearchBox(std::shared_ptr<QuilloSelectionContextStruct> selection) {
  if (selection) PickingSearchBoxPanel::PopulateSearchBox(std::move(selection));
}

// An empty handle means no listener and no watch. `category` is written on success alone, so the
// caller must preset it; InsertContactSubItems presets kNoPresenceCategory.
std::weak_ptr<OndraUnified::Connection> SelfPopulatingSearchBoxPanel::ListenToPresence(const std::string& jid,
                                                                                       int& category) {
  plexa::ContactServiceHelper helper = contactHelper(m_context);
  if (!helper.isValidJID(jid)) return {};
  auto system = ApiWrappers::getSystemService(m_context);
  if (system && system->getModeFlag()) return {};
  std::shared_ptr<OndraUnified::Contact> contact = helper.FindOrCreateContactByJID(jid);
  std::shared_ptr<OndraUnified::Presence> presence = contact ? contact->getPresence() : nullptr;
  std::shared_ptr<OndraUnified::PresenceNotifiers> notifiers = presence ? presence->getNotifiers() : nullptr;
  if (!notifiers) return {};
  // The contact's notifier holds the callback, so strong captures would keep box and contact alive
  // for as long as the connection. With weak ones, a late notification finds the box gone and does
  // nothing.
  std::weak_ptr<SearchBoxPanel> weakBox = weak_from_this();
  std::weak_ptr<OndraUnified::Contact> weakContact = contact;
  std::shared_ptr<OndraUnified::Connection> connection = notifiers->presence.connect([weakBox, weakContact] {
    auto box = std::static_pointer_cast<SelfPopulatingSearchBoxPanel>(weakBox.lock());
    if (auto shown = weakContact.lock(); box && shown) box->OnChipContactPresenceChanged(shown);
  });
  // Kept for the destructor's sweep. EndPresence does not take entries out, so handles of removed
  // chips stay here, as weak references, until then.
  m_presenceConnections.push_back(connection);
  // Must be matched by the unwatchContacts call in EndPresence, with the same second argument.
  if (auto service = ApiWrappers::getPresenceService(m_context)) service->watchContacts(contact, false);
  PLEXA_LOG_DETAIL(LogRuntime(), L"SelfPopulatingSearchBoxPanel::InsertContactSubItems",
                   L"Connected presence listener and started watching presence for:" << quilloutils::toWideString(jid)
                                                                                     << L" in searchbox");
  // Read after connecting, so that no change can fall between the first reading and the listening.
  category = getPresenceCategory(presence);
  return connection;
}

void SelfPopulatingSearchBoxPanel::InsertContactSubItems(
    const std::shared_ptr<QuilloSelectionContextStruct>& selection) {
  PurgeTemporaryEntries();
  // The limit is tested for the whole selection, so one that is too large adds no chip at all
  // instead of being cut off. Temporary entries are purged by then, even if nothing is inserted.
  if (!selection || WouldPassChipLimit(selection->GetEntryCount()) || !m_chipPanel) return;
  HINSTANCE module = m_context ? m_context->getModuleInstance() : nullptr;
  // Gathers just the entries that got a chip, so RaiseItemsInserted does not report those that
  // failed.
  auto inserted = std::make_shared<QuilloSelectionContextStruct>(false);
  for (const auto& entry : selection->entries) {
    // The unescaped address is the chip's key. EntryHasChipKey unescapes in the same way, and the
    // two must stay in step or a chip's entry would not be found again.
    const std::wstring key = quilloutils::unescapeJid(textOf(entry->address));
    const std::wstring name = textOf(entry->name);
    const std::string jid = quilloutils::toString(key);
    // An entry without a name is labelled with its address.
    FittedLabel fitted = FitChipLabel(name.empty() ? key : name);
    int category = kNoPresenceCategory;
    std::weak_ptr<OndraUnified::Connection> listener = ListenToPresence(jid, category);
    // `data` lives on the stack for this pass of the loop and travels as a plain pointer, so a
    // chip has to take what it needs during InsertItem and must not keep the pointer.
    ContactSubItemData data{fitted.label, ContactSubItem::kLabelId,        fitted.width, ContactSubItem::kContainerId,
                            category,     ContactSubItem::kPresenceIconId, module,       listener,
                            this};
    if (!m_chipPanel->InsertItem<ContactSubItem>(key, reinterpret_cast<ULONG_PTR>(&data), ContactSubItem::kObjectId,
                                                 module, -1, false)) {
      // The listener was connected before the chip existed, so a failed insertion has to undo it
      // here; no chip removal will ever do so.
      if (!listener.expired()) EndPresence(jid, listener);
      continue;  // no chip window: the entry is not picked
    }
    PLEXA_LOG_DETAIL(LogRuntime(), L"SelfPopulatingSearchBoxPanel::InsertContactSubItems",
                     L"Inserted item:" << key << L" into searchbox");
    LayoutChips(fitted.width);
    // Two clones, because m_selection and `inserted` each take an entry of their own while
    // `selection` keeps the original.
    m_selection->AddEntry(entry->Clone());
    inserted->AddEntry(entry->Clone());
    m_chipInserted = true;
  }
  HidePromptForChips();
  // Raised once after the loop, not per entry, so the host sees the finished selection. This also
  // happens when no entry got a chip.
  RaiseSelectionChanged();
  RaiseItemsInserted(inserted);
}

void SelfPopulatingSearchBoxPanel::OnChipContactPresenceChanged(const std::shared_ptr<OndraUnified::Contact>& contact) {
  if (!IsCreated() || !contact) return;
  const std::string jid = contact->getId();
  const int category = getPresenceCategory(contact->getPresence());
  // Goes through all chips without stopping at a match, so two chips for the same contact are both
  // updated.
  for (int i = 0; i < GetChipCount(); ++i) {
    // The unchecked cast relies on InsertContactSubItems creating nothing but ContactSubItem
    // chips; another chip class in this panel would break it.
    auto* chip = static_cast<ContactSubItem*>(GetChip(i));
    if (quilloutils::toString(chip->GetKey()) == jid) chip->SetPresence(category);
  }
}

// Needs the chip still intact, as its key and listener are read here.
void SelfPopulatingSearchBoxPanel::OnRemovingChip(PickingChip& chip) {
  EndPresence(quilloutils::toString(chip.GetKey()), static_cast<ContactSubItem&>(chip).GetPresenceListener());
}

void SelfPopulatingSearchBoxPanel::EndPresence(const std::string& jid,
                                               const std::weak_ptr<OndraUnified::Connection>& listener) {
  plexa::ContactServiceHelper helper = contactHelper(m_context);
  if (!helper.isValidJID(jid)) return;
  std::shared_ptr<OndraUnified::Contact> contact = helper.FindOrCreateContactByJID(jid);
  if (!contact) return;
  const std::wstring shown = quilloutils::toWideString(jid);
  // The listener may have expired or been disconnected already. The watch is ended either way,
  // since it is held by the presence service and not by the connection.
  if (auto connection = listener.lock(); connection && connection->isConnected()) {
    connection->disconnect();
    PLEXA_LOG_DETAIL(LogRuntime(), L"SelfPopulatingSearchBoxPanel::RemoveContactSubItem",
                     L"Disconnected presence listener for" << shown);
  }
  if (auto service = ApiWrappers::getPresenceService(m_context)) service->unwatchContacts(contact, false);
  PLEXA_LOG_DETAIL(LogRuntime(), L"SelfPopulatingSearchBoxPanel::RemoveContactSubItem",
                   L"Stopped watching for presence for" << shown);
}

void SelfPopulatingSearchBoxPanel::OnChipRemoved(const std::wstring& key) {
  PLEXA_LOG_DETAIL(LogRuntime(), L"SelfPopulatingSearchBoxPanel::RemoveContactSubItem",
                   L"Removed item:" << key << L" from searchbox");
}

bool SelfPopulatingSearchBoxPanel::EntryHasChipKey(const QuilloSelectionContextEntry& entry,
                                                   const std::wstring& key) const {
  // Chips are keyed by the unescaped address, so the entry's address is compared unescaped too.
  if (key.empty()) return entry.address == nullptr || SysStringLen(entry.address) == 0;
  return quilloutils::unescapeJid(textOf(entry.address)) == key;
}

void SelfPopulatingSearchBoxPanel::ScrollChipIntoView(PickingChip* chip) {
  if (!chip) return;
  float state[3] = {};
  ReadChipScrollState(state);
  if (state[1] <= state[0]) return;  // the row fits: nothing scrolls
  float left = 0, right = 0;
  ChipEdgesInView(chip, left, right);
  RECT box{};
  m_chipScrollBox.GetClientRect(&box);
  const float boxRight = static_cast<float>(box.right - box.left);
  // Shifts the offset in state[2] by as much as the chip sticks out. In a box 200 wide with offset
  // 50, a chip whose left edge is at -30 gives 20, and one whose right edge is at 230 gives 80.
  // The left edge is tested first, so a chip that overhangs on both sides is aligned to its start.
  if (left <= 0) {
    m_chipScrollBox.SetScrollContentWidth(state[2] + left);
  } else if (right >= boxRight) {
    m_chipScrollBox.SetScrollContentWidth(state[2] + (right - boxRight));
  }
}
