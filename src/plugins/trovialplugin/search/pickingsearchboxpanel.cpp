// The picking boxes' shared part: window, message map, chip row, keys, Enter, Escape, prompt.
#include "search/pickingsearchboxpanel.h"

#include <algorithm>

#include "contactlist/contacttreepanel.h"
#include "core/tuvigraphics.h"
#include "core/uiactionrecord.h"
#include "host/selectioncontext.h"
#include "plexa/fontutils.h"
#include "plexa/log.h"
#include "quilloutils/securestringutils.h"
#include "quilloutils/stringutils.h"
#include "search/contactsubitem.h"
#include "search/overlaywindow.h"
#include "tuvi/localization.h"
#include "tuvi/messages.h"
#include "win32/gdi.h"
#include "win32/hooks.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace {

constexpr UINT kAutomationKeyboardMessage = 0x8BBC;
constexpr UINT kEnterRecordControlId = 13;

// The host's hub window's device context for measuring, given back when done.
class HubDc {
 public:
  // A null window is allowed: GetDC then gives the device context of the whole screen, so
  // FitChipLabel can measure without a plugin context.
  explicit HubDc(HWND window) : m_window(window), m_dc(GetDC(window)) {}
  // A copy would release the same device context a second time.
  HubDc(const HubDc&) = delete;
  HubDc& operator=(const HubDc&) = delete;
  ~HubDc() {
    if (m_dc) ReleaseDC(m_window, m_dc);
  }
  HDC get() const { return m_dc; }

 private:
  HWND m_window;
  HDC m_dc;
};

}  // namespace

// m_selection is made here, so the other methods use it without a null check.
PickingSearchBoxPanel::PickingSearchBoxPanel(std::shared_ptr<ZTContext> context, ULONG areaId, std::wstring areaName,
                                             int areaType, std::wstring promptText,
                                             std::shared_ptr<ResultFilter> filter, bool alternateSearch)
    : SearchBoxPanel(std::move(context), areaId, areaType, std::move(promptText), std::move(filter), alternateSearch),
      m_selection(std::make_shared<QuilloSelectionContextStruct>(false)),
      m_searchAreaName(std::move(areaName)) {}

PickingSearchBoxPanel::~PickingSearchBoxPanel() {
  // The chips went with the box class's own end (their removal reaches its overrides).
  if (m_hWnd) tuviDestroyWindow(m_hWnd);
}

// The tag is built anew and returned by value; a caller that needs it for several log lines keeps
// it in a local, as OnEnter does.
std::wstring PickingSearchBoxPanel::LogTag(const wchar_t* operation) const {
  return std::wstring(ClassName()) + L"::" + operation;
}

// Gives 0 on success and -1 when there is no parent or the window could not be created. The
// runtime and the parent are stored first, because WM_CREATE, and with it OnCreate, arrives while
// CreateByObjectID is still running.
int PickingSearchBoxPanel::Initialize(IPluginRuntime* runtime, HWND parent) {
  PLEXA_LOG_DETAIL(runtime, LogTag(L"Initialize").c_str(), ClassName() << L" - Initialize()");
  m_runtime = runtime;
  if (!parent) return -1;
  m_parentWindow = tuviFromHwnd(parent);
  HINSTANCE module = m_context ? m_context->getModuleInstance() : nullptr;
  CreateByObjectID(m_parentWindow, kBoxObjectId, module, GetWindowFactory());
  return m_hWnd ? 0 : -1;
}

// Called from OnCreate. shared_from_this() needs the box to be held by a shared_ptr already, so
// the window must not be created from the constructor.
void PickingSearchBoxPanel::InitializeOverlayWindow() {
  PLEXA_LOG_DETAIL(LogRuntime(), LogTag(L"InitializeOverlayWindow").c_str(),
                   ClassName() << L" - InitializeOverlayWindow()");
  if (m_overlay) return;
  PLEXA_LOG_DETAIL(LogRuntime(), LogTag(L"InitializeOverlayWindow").c_str(),
                   L"SearchBoxPanel - InitializeOverlayWindow(), create");
  // Without a built overlay the box runs on and skips every overlay step.
  m_overlay = OverlayWindow::CreateForBox(shared_from_this(), m_searchAreaName, m_context);
  HideOverlay();
}

HWND PickingSearchBoxPanel::GetHWND() const { return m_hWnd ? tuviGetHWND(m_hWnd) : nullptr; }

bool PickingSearchBoxPanel::IsCreated() const { return m_hWnd && tuviIsWindow(m_hWnd); }

void PickingSearchBoxPanel::GetScreenRect(RECT* rect) const { BoxScreenRect(*this, rect); }

void PickingSearchBoxPanel::GetParentWindow(HTUVIWND* parent) const { BoxParent(*this, parent); }

void PickingSearchBoxPanel::SetBoxRect(const RECT& rect) { MoveBox(*this, rect); }

// ---- window ----------------------------------------------------------------------------------

BOOL PickingSearchBoxPanel::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                                 DWORD mapId) {
  if (mapId != 0) return FALSE;
  BOOL handled = FALSE;
  switch (msg) {
    case WM_CREATE:
      result = OnCreate();
      return TRUE;
    case WM_SIZE:
      OnSize();
      // Reported as not handled although OnSize has run, so that the normal processing of the size
      // change still takes place.
      return FALSE;
    case TUVIM_CHILDMESSAGE: {
      // For this message lParam points to the child's own MSG and wParam to the sender's BOOL,
      // which the key handlers below fill in directly. Messages from a child other than the edit
      // are left alone.
      auto* forwarded = reinterpret_cast<const MSG*>(lParam);
      auto* senderHandled = reinterpret_cast<BOOL*>(wParam);
      if (!forwarded || !senderHandled || !m_edit || tuviFromHwnd(forwarded->hwnd) != m_edit) return FALSE;
      if (forwarded->message == WM_KEYDOWN) {
        OnKeyDown(forwarded->message, forwarded->wParam, forwarded->lParam, *senderHandled);
      } else if (forwarded->message == WM_CHAR) {
        OnChar(forwarded->wParam, *senderHandled);
      } else {
        return FALSE;
      }
      // The same flag goes back both as the result and as the return value, so a key the box did
      // not take, such as Tab, is reported as unhandled either way.
      result = *senderHandled;
      return *senderHandled;
    }
    case WM_ERASEBKGND:
      result = OnFillBackground();
      return TRUE;
    case kAutomationKeyboardMessage:
      result = 0;
      return TRUE;
    case WM_COMMAND:
      break;
    default:
      return FALSE;
  }
  // Only WM_COMMAND gets this far; the other cases have returned. The command counts as handled
  // when it was routed and the handler it reached also set the flag.
  return RouteEditCommand(wParam, lParam, result, handled) ? handled : FALSE;
}

LRESULT PickingSearchBoxPanel::OnFillBackground() { return 0; }

// Collects the child windows by id before anything is done with them. The chip panel is made last;
// until then GetChipCount() answers 0 through its null check, so code called earlier sees a box
// without chips.
LRESULT PickingSearchBoxPanel::OnCreate() {
  PLEXA_LOG_DETAIL(LogRuntime(), LogTag(L"OnCreate").c_str(), ClassName() << L" - OnInitDialog()");
  m_promptFont = createDefaultGXFont();
  m_textFont = createDefaultGXFont();
  m_edit = CTuviWindow(tuviGetDlgItem(m_hWnd, kEditId));
  m_clearButton = CTuviWindow(tuviGetDlgItem(m_hWnd, kClearButtonId));
  m_container = CTuviWindow(tuviGetDlgItem(m_hWnd, kContainerId));
  m_frame = CTuviWindow(tuviGetDlgItem(m_hWnd, kFrameElement));
  InitializeOverlayWindow();
  SetResultHeaders();
  m_showPrompt = true;
  m_edit.SetHint(m_promptText.c_str());
  m_edit.SendMessage(EM_LIMITTEXT, kMaxSearchLength);
  HINSTANCE module = m_context ? m_context->getModuleInstance() : nullptr;
  // The visible hint is the prompt alone; the accessible text carries the navigation hint after
  // it.
  const std::wstring accessible =
      m_promptText + QX::TuviLocalizationHelper::GetLocalizedCString(module, NavigationHintMessage());
  m_edit.SetAccText(accessible.c_str());
  m_clearButton.ShowWindow(FALSE);
  m_chipContainer = CTuviWindow(tuviGetDlgItem(m_hWnd, kChipContainerId));
  m_chipScrollBox = CTuviWindow(tuviGetDlgItem(m_hWnd, kChipScrollBoxId));
  m_chipPanel = std::make_shared<QX::TuviStackPanel>(tuviGetDlgItem(m_hWnd, kChipPanelId), kChipPanelOrientation);
  return 0;
}

void PickingSearchBoxPanel::OnSize() {
  // Fits the prompt to the edit's width while it shows.
  if (m_showPrompt) SetPromptText(m_promptText, std::string());
  HideOverlay();
}

// ---- prompt and typed text -------------------------------------------------------------------

void PickingSearchBoxPanel::UpdateChipPrompt() {
  // While text is typed the prompt state stays as it is; with the text empty, the chip count
  // decides.
  if (!IsSearchTextEmpty()) return;
  m_showPrompt = GetChipCount() == 0;
  m_edit.SetHint(m_showPrompt ? m_promptText.c_str() : L"");
}

// Unconditional, unlike UpdateChipPrompt: PopulateSearchBox calls it before the new chips are in,
// when the count is still 0 and would bring the prompt back.
void PickingSearchBoxPanel::HidePromptForChips() {
  m_showPrompt = false;
  m_edit.SetHint(L"");
}

std::wstring PickingSearchBoxPanel::SearchTextWide() const {
  std::string plain = quilloutils::SecureStringUtils::getUnsecureString(m_searchText);
  std::wstring text = quilloutils::toWideString(plain);
  // The narrow plain copy is erased before returning; the wide one passes to the caller.
  quilloutils::secureEraseString(plain);
  return text;
}

void PickingSearchBoxPanel::PurgeTemporaryEntries() {
  auto& entries = m_selection->entries;
  std::erase_if(entries, [](const std::unique_ptr<QuilloSelectionContextEntry>& entry) {
    BSTR value = entry->GetAttribute(kTemporaryAttribute);
    // SysStringLen takes the length stored with the BSTR, so the whole value is compared. The
    // match is exact: an entry with "true", or without the attribute, stays.
    return value && std::wstring(value, SysStringLen(value)) == L"True";
  });
  // Emptied only where the property is already present, so the purge does not add it to a
  // selection that had none.
  if (m_selection->GetProperty(kTypedTextProperty)) m_selection->SetProperty(kTypedTextProperty, L"");
}

// The host gets a pointer to the box's own selection, not a snapshot, so the entries must be up to
// date before this is called.
void PickingSearchBoxPanel::RaiseSelectionChanged() {
  RaiseEvent([this](IQuilloSearchAreaEvents& events) { events.onSearchSelectionChanged(m_areaId, m_selection); });
}

void PickingSearchBoxPanel::RaiseItemsInserted(const std::shared_ptr<QuilloSelectionContextStruct>& inserted) {
  RaiseEvent([&](IQuilloSearchAreaEvents& events) { events.onSearchItemsInserted(m_areaId, inserted); });
}

// ---- chips -----------------------------------------------------------------------------------

int PickingSearchBoxPanel::GetChipCount() const { return m_chipPanel ? m_chipPanel->GetItemCount() : 0; }

// Keeps at most one chip marked as current, the one m_currentChip points to. The old chip is
// written to, so it must still be alive; call this before deleting it.
void PickingSearchBoxPanel::SetCurrentChip(PickingChip* chip) {
  if (m_currentChip) m_currentChip->m_current = false;
  m_currentChip = chip;
  if (chip) chip->m_current = true;
}

// Callers also pass -1 when there are no chips and the chip count when stepping past the last one,
// and take null to mean that there is no such chip.
PickingChip* PickingSearchBoxPanel::GetChip(int index) const {
  return m_chipPanel ? static_cast<PickingChip*>(m_chipPanel->GetItem(index)) : nullptr;
}

// Reaching the limit is still allowed: with a limit of 10 and 9 chips, one more is fine and two
// more are too many.
bool PickingSearchBoxPanel::WouldPassChipLimit(std::size_t count) const {
  return static_cast<std::size_t>(GetChipCount()) + count > static_cast<std::size_t>(ChipLimit());
}

float PickingSearchBoxPanel::ChipAreaLimit() const {
  RECT client{};
  m_container.GetClientRect(&client);
  return static_cast<float>(client.right - client.left - ChipAreaMargin());
}

float PickingSearchBoxPanel::ChipsWidth() const { return m_chipPanel ? m_chipPanel->GetAllItemWidth() : 0.0f; }

// Cuts a label until it fits the chip area and returns it with the width its chip needs. All
// widths are measured in the prompt font and include the ";" that follows the name, except while
// cutting, where the dots take its place.
PickingSearchBoxPanel::FittedLabel PickingSearchBoxPanel::FitChipLabel(std::wstring label) const {
  const float limit = ChipAreaLimit();
  HubDc dc(m_context ? m_context->getHubWindow() : nullptr);
  auto width = [&](const std::wstring& text) {
    return static_cast<float>(plexa::FontUtils::GetTextSize(dc.get(), text, m_promptFont).cx);
  };
  // A text exactly as wide as the limit already counts as too long. With a limit of 100, a label
  // measuring 100 loses characters from its end until it measures under 100 with the dots. The
  // loop also ends on an empty label, which leaves just the dots.
  if (width(label + L";") >= limit) {
    while (!label.empty() && width(label + L"...") >= limit) label.pop_back();
    label += L"...";
  }
  // Measured again, because the label may have been shortened above; the padding is added to the
  // whole-pixel width.
  const float shown = width(label + L";");
  return {label, static_cast<UINT>(shown) + static_cast<UINT>(ChipPadding())};
}

// Grows the chip row by chipWidth until the chips reach the area's limit, then holds it there and
// lets the content scroll; a chipWidth of 0 leaves a row that is not full as wide as it was. With
// a limit of 300, a row of 100 and a chip of 60, the row becomes 160 while the chips total less
// than 300. At a total of 320 it becomes 300, with 320 as content.
void PickingSearchBoxPanel::LayoutChips(UINT chipWidth) {
  const float limit = ChipAreaLimit();
  const float total = ChipsWidth();
  RECT row{};
  m_chipContainer.GetClientRect(&row);
  const bool full = total >= limit;
  float width = static_cast<float>(row.right - row.left);
  if (full) {
    width = limit;
  } else if (chipWidth > 0) {
    width += static_cast<float>(chipWidth);
  }
  m_chipContainer.SetWindowPos(nullptr, 0, 0, width, static_cast<float>(row.bottom - row.top),
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  float state[3] = {};
  ReadChipScrollState(state);
  RECT box{};
  m_chipScrollBox.GetClientRect(&box);
  float content[2] = {full ? total : width, static_cast<float>(box.bottom - box.top)};
  m_chipScrollBox.SendMessage(TUVIM_GETCONTENTSIZE, TUVI_CONTENTSIZE_SET, reinterpret_cast<LPARAM>(content));
  m_chipScrollBox.SetScrollContentWidth(total);
  // The old current chip is deselected before the last one is selected, so the highlight moves to
  // the end of the row.
  if (m_currentChip) m_currentChip->Deselect();
  if (PickingChip* last = GetChip(GetChipCount() - 1)) last->Select();
}

// Narrows the row but does not widen it: a row of 300 with 240 left in chips shrinks to 240. While
// the chips still total 320, the row keeps its 300 and just the scroll width changes.
void PickingSearchBoxPanel::RelayoutAfterRemoval() {
  const float total = ChipsWidth();
  RECT row{};
  m_chipContainer.GetClientRect(&row);
  if (static_cast<float>(row.right - row.left) >= total) {
    m_chipContainer.SetWindowPos(nullptr, 0, 0, total, static_cast<float>(row.bottom - row.top),
                                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  m_chipScrollBox.SetScrollContentWidth(total);
}

void PickingSearchBoxPanel::ReadChipScrollState(float state[3]) const {
  m_chipScrollBox.SendMessage(TUVIM_GETSCROLLSTATE, 0, reinterpret_cast<LPARAM>(state));
}

void PickingSearchBoxPanel::ChipEdgesInView(PickingChip* chip, float& left, float& right) const {
  // The chips keep their places in the row; the scroll position says which part of it shows.
  QXRectF rect{}, box{};
  tuviGetWindowRect(chip->GetTuviWindow(), &rect);
  tuviGetWindowRect(m_chipScrollBox, &box);
  float state[3] = {};
  ReadChipScrollState(state);
  // Both edges are relative to the left side of the scroll box, with the scrolled distance taken
  // off: a chip 250 from that side, with the row scrolled by 200, shows at 50. A negative left
  // edge means the chip begins outside the view.
  left = rect.left - box.left - state[2];
  right = rect.right - box.left - state[2];
}

void PickingSearchBoxPanel::RemoveContactSubItem(PickingChip* chip) {
  // An index of -1 stands for a null chip, a missing panel or a chip that is not in the row;
  // nothing is removed then, but the focus still goes to the box.
  const int index = chip && m_chipPanel ? m_chipPanel->IndexOf(chip->GetTuviWindow()) : -1;
  if (GetChipCount() > 0 && index >= 0) {
    // Copied, because the chip is gone after DeleteItem while its key is still needed to find the
    // selection entry.
    const std::wstring key = chip->GetKey();
    OnRemovingChip(*chip);
    // Has to come before DeleteItem, since SetCurrentChip writes to the chip that was current.
    if (m_currentChip == chip) SetCurrentChip(nullptr);
    m_chipPanel->DeleteItem(index);  // releases the chip
    OnChipRemoved(key);
    auto& entries = m_selection->entries;
    // At most one entry goes with the chip, the first that has its key.
    auto entry = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return EntryHasChipKey(*e, key); });
    if (entry != entries.end()) entries.erase(entry);
    // Raised once chip and entry are both gone, so the host sees a selection that matches the row.
    RaiseSelectionChanged();
    RelayoutAfterRemoval();
  }
  SetFocusToBox(true);
}

void PickingSearchBoxPanel::RemoveAllContactSubItems() {
  // Going backwards keeps the indexes of the chips still to be removed valid. Each removal tells
  // the host of its own change.
  for (int i = GetChipCount() - 1; i >= 0; --i) RemoveContactSubItem(GetChip(i));
}

// Looks at the start of the edit's selection, so text marked from its first character counts as
// well, wherever the marking ends.
bool PickingSearchBoxPanel::CaretAtStart() const {
  DWORD start = 0;
  m_edit.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  return start == 0;
}

void PickingSearchBoxPanel::RemoveSelectedOrLastChip() {
  // With the caret further on, the key belongs to the typed text and the chips stay.
  if (!CaretAtStart()) return;
  // Gathered before anything is removed, because removing shifts the indexes. The pointers stay
  // usable, as each removal releases its own chip alone.
  std::vector<PickingChip*> selected;  // from the last chip to the first
  for (int i = GetChipCount() - 1; i >= 0; --i) {
    if (GetChip(i)->IsSelected()) selected.push_back(GetChip(i));
  }
  if (selected.empty()) {
    if (PickingChip* last = GetChip(GetChipCount() - 1)) RemoveContactSubItem(last);
  } else {
    // The list runs from last to first and is walked in reverse, so the chips go in row order.
    std::for_each(selected.rbegin(), selected.rend(), [this](PickingChip* chip) { RemoveContactSubItem(chip); });
  }
  SetCurrentChip(nullptr);
}

// ---- host operations -------------------------------------------------------------------------

void PickingSearchBoxPanel::ActivateSelection(std::shared_ptr<QuilloSelectionContextStruct> selection) {
  ClearSearchBox();
  // Adds to the chips already there, whereas PopulateSearchBox replaces them.
  InsertContactSubItems(selection);
}

// A null selection is a request to remove, handled as Backspace is. A selection without entries
// clears the text and the chips and puts nothing in their place.
void PickingSearchBoxPanel::PopulateSearchBox(std::shared_ptr<QuilloSelectionContextStruct> selection) {
  if (!selection) {
    RemoveSelectedOrLastChip();
    return;
  }
  ClearSearchBox();
  if (GetChipCount() > 0) RemoveAllContactSubItems();
  if (selection->GetEntryCount() > 0) HidePromptForChips();
  SetCurrentChip(nullptr);
  InsertContactSubItems(selection);
  SetFocusToBox(true);
}

void PickingSearchBoxPanel::OnEscape() {
  // The host hears of Escape while the text and the chips are still in place.
  RaiseEvent([this](IQuilloSearchAreaEvents& events) { events.onSearchBoxEscape(m_areaId); });
  const bool typed = !IsSearchTextEmpty();
  // Worked out before the clearing below wipes what it depends on. It stays true when there were
  // no chips and no visible overlay with typed text: text alone with the overlay hidden gives
  // true, a single chip gives false.
  bool flag = true;
  if (m_overlay && m_overlay->IsVisible() && typed) flag = false;
  if (GetChipCount() > 0) flag = false;
  ClearSearchBox();
  RemoveAllContactSubItems();
  RaiseEvent([&](IQuilloSearchAreaEvents& events) { events.onSearchBoxStateChanged(m_areaId, flag); });
}

// ---- keys ------------------------------------------------------------------------------------

LRESULT PickingSearchBoxPanel::OnKeyDown(UINT message, WPARAM key, LPARAM flags, BOOL& handled) {
  handled = FALSE;
  m_itemActivated = false;
  const bool overlayVisible = m_overlay && m_overlay->IsVisible();
  switch (key) {
    case VK_ESCAPE:
      handled = TRUE;
      OnEscape();
      break;
    case VK_RETURN:
      // Set before the call, because OnEnter passes the flag on by reference and the overlay may
      // still change it.
      handled = TRUE;
      OnEnter(message, flags, handled);
      break;
    case VK_TAB:
      // The key stays unhandled, so Tab also keeps its usual effect.
      if (overlayVisible && !IsSearchTextEmpty()) HideOverlay();
      break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_APPS:
      // With the overlay hidden these keys are left to the edit.
      if (overlayVisible) MoveIntoList(message, key, flags, handled);
      break;
    case VK_LEFT:
      OnLeft();
      break;
    case VK_RIGHT:
      OnRight();
      break;
    case VK_BACK:
      // Left unhandled, so the edit still deletes its own character; chips are touched only with
      // the caret at the start.
      RemoveSelectedOrLastChip();
      break;
    case VK_DELETE:
      // Unlike Backspace, Delete acts on text after the caret, so chips go only when the box holds
      // no text at all.
      if (IsSearchTextEmpty() && GetChipCount() > 0) RemoveSelectedOrLastChip();
      break;
    default:
      break;
  }
  return handled;
}

void PickingSearchBoxPanel::SelectAndReveal(PickingChip* chip) {
  chip->Select();
  ScrollChipIntoView(chip);
}

void PickingSearchBoxPanel::OnLeft() {
  if (!CaretAtStart() || GetChipCount() == 0) return;
  // The first press enters the row at its last chip; further presses move towards the first.
  if (!m_currentChip) {
    SelectAndReveal(GetChip(GetChipCount() - 1));
    return;
  }
  const int index = m_chipPanel->IndexOf(m_currentChip->GetTuviWindow());
  // The first chip is the end of the way: it stays selected.
  if (index <= 0) return;
  m_currentChip->Deselect();
  SelectAndReveal(GetChip(index - 1));
}

void PickingSearchBoxPanel::OnRight() {
  // Without a current chip the caret is in the edit, and the key just moves it there.
  if (!CaretAtStart() || GetChipCount() == 0 || !m_currentChip) return;
  const int index = m_chipPanel->IndexOf(m_currentChip->GetTuviWindow());
  m_currentChip->Deselect();
  // Null past the last chip, which hands the focus back to the edit.
  if (PickingChip* next = GetChip(index + 1)) {
    SelectAndReveal(next);
  } else {
    SetFocusToBox(true);
  }
}

// Takes one of three ways: with text and a visible overlay the list gets the key, with chips alone
// and a hidden overlay the host is asked to act on the selection, and with text but no visible
// overlay the host is handed the text to deal with. Enter in an empty box raises nothing.
void PickingSearchBoxPanel::OnEnter(UINT message, LPARAM flags, BOOL& handled) {
  const bool typed = !IsSearchTextEmpty();
  const std::wstring tag = LogTag(L"OnKeyDown");
  if (m_overlay && m_overlay->IsVisible() && typed) {
    RecordEnter();
    m_overlay->HandleKeyDown(message, VK_RETURN, flags, handled);
    // Checked after the overlay has had the key: if no chip came of it, the host gets its chance
    // to add an entry for the typed text.
    if (!m_chipInserted) {
      PLEXA_LOG_DETAIL(LogRuntime(), tag.c_str(),
                       L"Contact sub item is not inserted, fire onPreActionEnter callback so (not found) jid can be "
                       L"inserted.");
      RaiseEvent([this](IQuilloSearchAreaEvents& events) { events.onPreActionEnter(m_areaId, m_selection); });
    }
  } else if (m_overlay && !m_overlay->IsVisible() && !typed && GetChipCount() > 0) {
    RaiseEvent([this](IQuilloSearchAreaEvents& events) { events.onSearchItemActivated(m_areaId, m_selection); });
  } else if (typed) {
    PLEXA_LOG_DETAIL(LogRuntime(), tag.c_str(),
                     L"No overlay shown but user pressed enter, so onPreActionEnter callback will be fired.");
    // Covers both a hidden overlay and one that was not built.
    RaiseEvent([this](IQuilloSearchAreaEvents& events) { events.onPreActionEnter(m_areaId, m_selection); });
  }
}
