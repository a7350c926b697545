// The search box base: construction and end, registration of the completions, text entry and
// the debounce.
#include "search/searchboxpanel.h"

#include "contactlist/contactphotolistener.h"
#include "core/configreaders.h"
#include "core/serviceaccessors.h"
#include "host/selectioncontext.h"
#include "ondra/systemservice.h"
#include "plexa/log.h"
#include "quilloutils/addressutils.h"
#include "quilloutils/securestringutils.h"
#include "quilloutils/stringutils.h"
#include "tuvi/messages.h"
#include "win32/messages.h"

// The focus flags are created here because the focus handlers dereference them without a null
// check. Without a context no system service is asked for, and m_systemModeFlag keeps its initial
// value.
SearchBoxPanel::SearchBoxPanel(std::shared_ptr<ZTContext> context, ULONG areaId, int areaType, std::wstring promptText,
                               std::shared_ptr<ResultFilter> filter, bool alternateSearch)
    : m_promptText(std::move(promptText)),
      m_areaType(areaType),
      m_resultFilter(filter),
      m_areaId(areaId),
      m_context(std::move(context)),
      m_alternateSearchAllowed(alternateSearch),
      m_overlayFocus(std::make_shared<SearchPanelOverlayFocused>()) {
  m_searchAreaEvents = win32::comCast<IQuilloSearchAreaEvents>(runtimeOf(m_context));
  if (auto system = m_context ? ApiWrappers::getSystemService(m_context) : nullptr) {
    m_systemModeFlag = system->getModeFlag();
  }
}

SearchBoxPanel::~SearchBoxPanel() {
  m_searchTimer.cancel();
  m_overlay.reset();
}

// The box's own runtime takes precedence; the context's is used while none has been set.
IPluginRuntime* SearchBoxPanel::LogRuntime() const { return m_runtime ? m_runtime : runtimeOf(m_context); }

// The flag makes registering and unregistering repeatable: a second call in the same direction
// does nothing, so the Do... hooks run in strict alternation.
void SearchBoxPanel::RegisterForServiceEvents() {
  if (m_isRegisteredForServiceEvents) return;
  DoRegisterForServiceEvents();
  m_isRegisteredForServiceEvents = true;
}

void SearchBoxPanel::UnregisterForServiceEvents() {
  if (!m_isRegisteredForServiceEvents) return;
  DoUnregisterForServiceEvents();
  m_isRegisteredForServiceEvents = false;
}

void SearchBoxPanel::Destroy() {
  PLEXA_LOG_DETAIL(LogRuntime(), L"SearchBoxPanel::Destroy", L"SearchBoxPanel - Destroy()");
  // Set first, so that calls arriving during the rest of the teardown are turned away by the
  // checks in ShowOverlay, SetFocusToBox and the timer callback. The object itself lives on until
  // its last owner lets go, and the overlay is released only in the destructor.
  m_destroyed = true;
  m_searchTimer.cancel();
  ClearContactSubscriptions();
  ResetOverlayContent();
}

// Needs a plain copy of the secured text, which is wiped before returning. After typing, the
// stored text is already trimmed, so an edit holding only blanks counts as empty.
bool SearchBoxPanel::IsSearchTextEmpty() const {
  std::string plain = quilloutils::SecureStringUtils::getUnsecureString(m_searchText);
  const bool empty = plain.empty();
  quilloutils::secureEraseString(plain);
  return empty;
}

// The order matches what PlaceOverlay reads: horizontal shift, vertical shift, added width. The
// fourth value goes straight to PositionWindow. An overlay already on screen does not move until
// ShowOverlay runs again.
void SearchBoxPanel::SetOverlayOffsets(LONG left, LONG top, LONG extraWidth, LONG fourth) {
  m_overlayOffsets[0] = left;
  m_overlayOffsets[1] = top;
  m_overlayOffsets[2] = extraWidth;
  m_overlayOffsets[3] = fourth;
}

void SearchBoxPanel::RedrawEdit() {
  if (!m_destroyed) m_edit.Invalidate();
}

// ---- text entry ------------------------------------------------------------------------------

std::wstring SearchBoxPanel::ReadEditText() const {
  if (!m_edit) return {};
  // Room for the edit's whole limit and the terminator: the get-text count includes it.
  wchar_t buffer[kMaxSearchLength + 1] = {};
  m_edit.SendMessage(WM_GETTEXT, kMaxSearchLength + 1, reinterpret_cast<LPARAM>(buffer));
  std::wstring text(buffer);
  // Wipes the stack copy of what was typed. The returned string is another copy, which the caller
  // has to erase, as UpdateSearchText does.
  ondra::secureWipe(buffer, sizeof(buffer));
  return text;
}

// Strips white space at both ends and keeps it inside: for "  ann lee " first is 2 and last is 9,
// leaving "ann lee". Text of blanks alone gives an empty string.
std::string SearchBoxPanel::TrimSearchText(const std::wstring& text) {
  std::size_t first = 0;
  while (first < text.size() && quilloutils::isWhiteSpace(text[first])) ++first;
  if (first == text.size()) return {};
  std::size_t last = text.size();
  while (last > first && quilloutils::isWhiteSpace(text[last - 1])) --last;
  std::wstring inner = text.substr(first, last - first);
  std::string narrow = quilloutils::toString(inner);
  quilloutils::secureEraseString(inner);
  return narrow;
}

void SearchBoxPanel::UpdateSearchText() {
  std::wstring text = ReadEditText();
  // Decided by the untrimmed text, so the button also appears for blanks, which can be cleared
  // although they start no search.
  m_clearButton.ShowWindow(!text.empty());
  std::string trimmed = TrimSearchText(text);
  m_searchText = ondra::SecureString(trimmed);
  if (m_overlay) m_overlay->SetSearchText(text);
  quilloutils::secureEraseString(trimmed);
  quilloutils::secureEraseString(text);
}

// Tells whether the edit still holds a call target put there by PopulateForCallWithEdit. Text
// starting with a digit or "(", such as "(425", or a valid SIP URI qualifies; empty or other text
// ends the state. The scheme flag lets one call through whatever the text is and is then used up,
// so the next call judges the text itself.
bool SearchBoxPanel::CallWithEditKeepsText(const std::wstring& text, const wchar_t* tag, const wchar_t* message) {
  if (!m_stringFromCallWithEdit) return false;
  if (text.empty()) {
    m_stringFromCallWithEdit = false;
    return false;
  }
  std::string narrow = quilloutils::toString(text);
  const bool number = quilloutils::isValidDigit(text[0]) || text[0] == L'(' || quilloutils::isValidSipUri(narrow);
  quilloutils::secureEraseString(narrow);
  if (number || m_isCallWithEditScheme) {
    m_isCallWithEditScheme = false;
    PLEXA_LOG_DETAIL(LogRuntime(), tag, message);
    return true;
  }
  m_stringFromCallWithEdit = false;
  return false;
}

void SearchBoxPanel::PopulateForCallWithEdit(const std::shared_ptr<QuilloSelectionContextStruct>& selection) {
  if (!selection) return;
  BSTR value = selection->GetProperty(L"PopulateString");
  if (!value || SysStringLen(value) == 0) return;
  std::wstring text(value, SysStringLen(value));
  ClearSearchBox();
  // Set after the box is cleared and before the new text goes in. Clearing can raise a change
  // event, and CallWithEditKeepsText resets this flag when it sees empty text.
  m_stringFromCallWithEdit = true;
  BSTR scheme = selection->GetProperty(L"URISchemeName");
  if (scheme && std::wstring(scheme, SysStringLen(scheme)) == L"clicktocallwithedit") m_isCallWithEditScheme = true;
  m_edit.SetWindowText(text.c_str());
  SetFocusToBox(true);
  // A start of -1 removes the selection, so the next key adds to the inserted text instead of
  // replacing it.
  m_edit.SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), 0);
  quilloutils::secureEraseString(text);
}

LRESULT SearchBoxPanel::OnTextChanged(WORD, WORD, HWND, BOOL&) {
  // Has to come first, because StartSearch decides from the stored text whether there is anything
  // to search for.
  UpdateSearchText();
  NotifySearchTextChanged();
  StartSearch(kSearchResultCount, true);
  return 0;
}

LRESULT SearchBoxPanel::OnKeyDown(UINT, WPARAM, LPARAM, BOOL&) { return 0; }

// Each call drops the pending search and the old results at once, then waits anew. With a 350 ms
// delay, keys at 0, 100 and 200 ms lead to one search at 550 ms. Empty text closes the overlay and
// keeps focus in the edit.
void SearchBoxPanel::StartSearch(int count, bool delayed) {
  m_searchTimer.cancel();
  if (m_overlay) {
    m_overlay->ResetSearchState();
    m_overlay->ClearSearchResults();
  }
  if (IsSearchTextEmpty()) {
    HideOverlay();
    SetFocusToBox(true);
    return;
  }
  if (!delayed) {
    OnSearchTimer(count);
    return;
  }
  // Read on every call: the server type and the mode may change while the box lives.
  const UINT delayMs = isPresenceServerTypeZero(m_context) == 1 ? 200 : 350;
  // A waiting search does not keep the box alive. The callback also checks m_destroyed, since
  // another owner may still hold a box after Destroy.
  std::weak_ptr<SearchBoxPanel> weak = weak_from_this();
  m_searchTimer.start(delayMs, [weak, count] {
    if (auto box = weak.lock(); box && !box->m_destroyed) box->OnSearchTimer(count);
  });
}
