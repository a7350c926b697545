/*
 * Lets the user search voicemail contacts and turns picked results into chips, keeping the
 * selection in step with them. Typed text goes into a property of the selection and then out as
 * events. Picked results come in through InsertContactSubItems, which adds a chip, a selection
 * entry and two notifications for each one. Chip and entry are tied together by the entry's
 * voicemailDetail1, which EntryHasChipKey compares. Search completions are subscribed to with
 * shared_from_this(), so a shared_ptr must already own the panel when events are registered or
 * unregistered.
 */
#include "search/voicemailsearchboxpanel.h"

#include "core/serviceaccessors.h"
#include "core/stackpanelinsertitem.h"
#include "core/uiactionrecord.h"
#include "host/selectioncontext.h"
#include "ondra/voicemailservice.h"
#include "plexa/log.h"
#include "quilloutils/addressutils.h"
#include "quilloutils/stringutils.h"
#include "search/contactsubitem.h"
#include "tuvi/types.h"

namespace {

constexpr UINT kMessageContactsHeader = 287;
constexpr UINT kMessageNavigationHint = 314;
constexpr long kEnterRecordControlId = 13;

// Takes the length from the BSTR itself, so embedded nulls survive, and a null BSTR becomes an
// empty string.
std::wstring textOf(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

}  // namespace

VoicemailSearchBoxPanel::VoicemailSearchBoxPanel(std::shared_ptr<ZTContext> context, ULONG areaId,
                                                 std::wstring areaName, std::wstring promptText,
                                                 std::shared_ptr<ResultFilter> filter)
    : PickingSearchBoxPanel(std::move(context), areaId, std::move(areaName), kAreaType, std::move(promptText),
                            std::move(filter), false) {
  // An inherited member can't be set in the initializer list, so it is assigned once the base is
  // built.
  m_searchVoicemailContacts = true;
}

// Each chip was handed a pointer to this panel, so the chips go while this class's overrides can
// still be reached; in a base destructor they no longer could.
VoicemailSearchBoxPanel::~VoicemailSearchBoxPanel() { RemoveAllContactSubItems(); }

UINT VoicemailSearchBoxPanel::NavigationHintMessage() const { return kMessageNavigationHint; }

void VoicemailSearchBoxPanel::SetResultHeaders() {
  // Voicemail results are listed under "Contacts".
  if (m_context) m_voicemailHeader = m_context->loadWString(kMessageContactsHeader);
}

void VoicemailSearchBoxPanel::DoRegisterForServiceEvents() {
  PLEXA_LOG_DETAIL(LogRuntime(), L"VoicemailSearchBoxPanel::DoRegisterForServiceEvents",
                   L"VoicemailSearchBoxPanel - RegisterForServiceEvents()");
  if (auto service = ApiWrappers::getVoicemailService(m_context)) {
    service->addVoicemailContactSearchCompletionCallback(
        std::static_pointer_cast<OndraUnified::VoicemailContactSearchCompletionCallback>(shared_from_this()));
  }
}

void VoicemailSearchBoxPanel::DoUnregisterForServiceEvents() {
  PLEXA_LOG_DETAIL(LogRuntime(), L"VoicemailSearchBoxPanel::DoUnregisterForServiceEvents",
                   L"VoicemailSearchBoxPanel - UnregisterForServiceEvents()");
  if (auto service = ApiWrappers::getVoicemailService(m_context)) {
    // Must run before destruction starts, because shared_from_this() throws once the last owner is
    // gone.
    service->removeVoicemailContactSearchCompletionCallback(
        std::static_pointer_cast<OndraUnified::VoicemailContactSearchCompletionCallback>(shared_from_this()));
  }
}

// Setting handled to TRUE swallows the character. That happens to everything while typing is off,
// to a semicolon, and to a space once the text so far is a valid JID.
LRESULT VoicemailSearchBoxPanel::OnChar(WPARAM character, BOOL& handled) {
  handled = FALSE;
  if (!m_typingEnabled || character == L';') {
    handled = TRUE;
  } else if (character == L' ') {
    std::string text = quilloutils::toString(SearchTextWide());
    handled = quilloutils::isValidJid(text) ? TRUE : FALSE;
    quilloutils::secureEraseString(text);
  }
  return 0;
}

void VoicemailSearchBoxPanel::NotifySearchTextChanged() {
  PurgeTemporaryEntries();
  std::wstring text = SearchTextWide();
  // The property is written before the events go out, so listeners that read the selection see the
  // new text.
  m_selection->SetProperty(kTypedTextProperty, text.c_str());
  quilloutils::secureEraseString(text);
  RaiseSelectionChanged();
  RaiseEvent([this](IQuilloSearchAreaEvents& events) { events.onSearchTextChanged(m_areaId, SharedSearchText()); });
}

void VoicemailSearchBoxPanel::InsertContactSubItems(const std::shared_ptr<QuilloSelectionContextStruct>& selection) {
  PurgeTemporaryEntries();
  // The limit is tested once against the size of the whole selection, so a refused batch adds no
  // chips. Temporary entries have been purged by then either way.
  if (!selection || WouldPassChipLimit(selection->GetEntryCount()) || !m_chipPanel) return;
  HINSTANCE module = m_context ? m_context->getModuleInstance() : nullptr;
  for (const auto& entry : selection->entries) {
    const std::wstring key = textOf(entry->voicemailDetail1);
    std::wstring name = textOf(entry->name);
    FittedLabel fitted = FitChipLabel(name.empty() ? key : name);
    // Lives on the stack for one pass of the loop, so the pointer passed to InsertItem is good
    // only during that iteration.
    VoicemailContactSubItemData data{fitted.label, VoicemailContactSubItem::kLabelId,
                                     fitted.width, VoicemailContactSubItem::kContainerId,
                                     module,       this};
    if (!m_chipPanel->InsertItem<VoicemailContactSubItem>(key, reinterpret_cast<ULONG_PTR>(&data),
                                                          VoicemailContactSubItem::kObjectId, module, -1, false)) {
      continue;  // no chip window: the entry is not picked
    }
    PLEXA_LOG_DETAIL(LogRuntime(), L"VoicemailSearchBoxPanel::InsertContactSubItems",
                     L"Inserted item:" << key << L" into searchbox");
    LayoutChips(fitted.width);
    m_selection->AddEntry(entry->Clone());
    HidePromptForChips();
    RaiseSelectionChanged();
    // The selection and the event get separate clones, and listeners hear of one entry at a time.
    auto inserted = std::make_shared<QuilloSelectionContextStruct>(false);
    inserted->AddEntry(entry->Clone());
    RaiseItemsInserted(inserted);
    m_chipInserted = true;
  }
}

void VoicemailSearchBoxPanel::RecordEnter() {
  if (!m_runtime) return;
  writeUiActionRecord(m_runtime, L"VoicemailSearchBoxPanel::OnKeyDown", L"KEYBOARD", GetHWND(), kEnterRecordControlId,
                      L"VoicemailSearchBoxPanel::VK_RETURN");
}

void VoicemailSearchBoxPanel::ScrollChipIntoView(PickingChip* chip) {
  if (!chip) return;
  float state[3] = {};
  ReadChipScrollState(state);
  float left = 0, right = 0;
  ChipEdgesInView(chip, left, right);
  const float width = right - left;
  // Moves by one chip width, backwards when the chip starts left of the view. With state[2] at
  // 200, edges -30 and 50 give 120, while edges 300 and 380 give 280.
  m_chipScrollBox.SetScrollContentWidth(left < 0 ? state[2] - width : state[2] + width);
}

bool VoicemailSearchBoxPanel::EntryHasChipKey(const QuilloSelectionContextEntry& entry, const std::wstring& key) const {
  // An empty key matches null and zero-length details alike, since insertion gives both an empty
  // key.
  if (key.empty()) return entry.voicemailDetail1 == nullptr || SysStringLen(entry.voicemailDetail1) == 0;
  return textOf(entry.voicemailDetail1) == key;
}
