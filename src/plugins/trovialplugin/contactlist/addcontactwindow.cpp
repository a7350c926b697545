/*
 * Runs the add-contact dialog from the filling of its controls to its posted end. An opener
 * supplies the panel and the selection, OnInitDialog places the search box and fills the group
 * picker, and changes in the box arrive through OnSearchSelectionChanged, which replaces
 * m_selectionContext and decides whether Add is enabled. Add hands that selection and the chosen
 * group's full id to the panel. The picker's list, m_groupIds and m_shownTexts share one index and
 * must be filled in step. SetSelectionContext has to precede showing the dialog, because it
 * obtains the search area that CreateSearchBox needs.
 */
#include "contactlist/addcontactwindow.h"

#include <algorithm>

#include "contactlist/contactlistpanel.h"
#include "contactlist/rowcomparators.h"
#include "core/grouphelpers.h"
#include "core/serviceaccessors.h"
#include "core/textmeasure.h"
#include "core/uiactionrecord.h"
#include "host/selectioncontext.h"
#include "ondra/contactgroup.h"
#include "ondra/contactservice.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/windowsmessagequeuehelper.h"
#include "tuvi/types.h"
#include "win32/gdi.h"

namespace {
constexpr UINT kTitleMessage = 147;
constexpr UINT kSearchPromptMessage = 184;
constexpr int kSearchFrameId = 3589;
constexpr int kSearchHostId = 3413;
constexpr int kAddToLabelId = 3369;
constexpr int kMaxShownGroupWidth = 200;
constexpr LONG kPickingSearchBox = 1;

bool hasEntries(const std::shared_ptr<QuilloSelectionContextStruct>& selection) {
  return selection && selection->GetEntryCount() > 0;
}

// The group id as the picker shows it: whole when it fits 200 pixels with "..." appended, else
// cut until it does, then "..." appended.
std::wstring shownGroupText(const std::wstring& full, HWND picker, HFONT font) {
  if (measureTextWidthHFont(picker, full + L"...", font) <= kMaxShownGroupWidth) return full;
  std::wstring cut = full;
  while (!cut.empty() && measureTextWidthHFont(picker, cut + L"...", font) > kMaxShownGroupWidth) cut.pop_back();
  return cut + L"...";
}
}  // namespace

AddContactWindow::AddContactWindow(std::shared_ptr<ZTContext> context) : ZTDialog(std::move(context)) {}

AddContactWindow::~AddContactWindow() = default;

void AddContactWindow::SetSelectionContext(std::weak_ptr<IContactListPanel> panel,
                                           std::shared_ptr<QuilloSelectionContextStruct> selection) {
  m_contactListPanel = std::move(panel);
  m_selectionContext = std::move(selection);
  m_searchArea.Obtain(GetPluginRuntime());
  // When the dialog is already open, this brings the new opener's contacts into the box; before
  // that, OnInitDialog populates it once the box has been inserted.
  if (m_selectionContext) PopulateSearchBox();
}

void AddContactWindow::CloseWindow() {
  // Without a living window there is nothing to end, and the call leaves the create-group
  // reference as it is.
  if (!windowLives()) return;
  if (m_createGroupWindow) m_createGroupWindow->CloseWindow();
  m_createGroupWindow.reset();
  EndDialog(-1);
}

BOOL AddContactWindow::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                            DWORD mapId) {
  if (mapId != 0) return FALSE;
  switch (msg) {
    case WM_INITDIALOG:
      result = OnInitDialog();
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      return FALSE;
    case WM_KEYUP:
      // Tabbing onto the frame control passes the focus on to the search box, which the host
      // placed inside the dialog.
      if (wParam == VK_TAB && m_searchContainer.HasFocus()) m_searchArea.Focus();
      return FALSE;
    case WM_KEYDOWN:
      if (wParam != VK_ESCAPE) return FALSE;
      result = OnEscapeKey();
      return TRUE;
    case WM_COMMAND: {
      WORD id = LOWORD(wParam);
      if (id == kAddButtonId || id == IDOK) {
        result = OnAddContact();
        return TRUE;
      }
      if (id == kCancelButtonId || id == IDCANCEL) {
        OnSearchEscape();
        result = 0;
        return TRUE;
      }
      if (id == kNewGroupButtonId) {
        OnNewGroup();
        result = 0;
        return TRUE;
      }
      // The closed picker does not take its text from the list here; SetButtonTextByCurSel copies
      // it after the user confirms a choice. Returning FALSE leaves the message open to further
      // handling.
      if (id == kGroupComboId && HIWORD(wParam) == CBN_SELENDOK) {
        if (m_groupCombo && m_groupList.GetCurSel() != -1) SetButtonTextByCurSel();
        return FALSE;
      }
      if (id == plexa::kAutomationCommandId) {
        BOOL handled = TRUE;
        result = HandleAutomationCommand(HIWORD(wParam), id, lParam, handled);
        return handled;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

LRESULT AddContactWindow::OnInitDialog() {
  BeginInitDialog(kTitleMessage, 0, L"AddContactWindow::OnInitDialog",
                  L"AddContactWindow - OnInitDialog(), Dialog Created");
  CTuviWindow dialog(m_tuviWnd);
  m_searchContainer = dialog.GetDlgItem(kSearchFrameId);
  m_groupCombo = dialog.GetDlgItem(kGroupComboId);
  m_groupList = m_groupCombo.GetComboListWindow();
  m_addButton = dialog.GetDlgItem(kAddButtonId);
  m_cancelButton = dialog.GetDlgItem(kCancelButtonId);
  m_newGroupButton = dialog.GetDlgItem(kNewGroupButtonId);
  m_addToLabel = dialog.GetDlgItem(kAddToLabelId);
  // Add starts disabled; OnSearchSelectionChanged or RefreshGroups enables it once contacts are
  // picked.
  m_addButton.EnableWindow(FALSE);
  // The box has to be inserted before PopulateSearchBox, so that the selection given by the opener
  // has a box to appear in.
  CreateSearchBox(tuviGetHWND(dialog.GetDlgItem(kSearchHostId)));
  PopulateSearchBox();
  FillGroupCombo(L"");
  return 0;
}

void AddContactWindow::OnDestroy() {
  m_searchArea.RemoveBox();
  m_groupList = nullptr;
  m_groupCombo = nullptr;
}

LRESULT AddContactWindow::OnAddContact() {
  // The check matters because IDOK also leads here, so the Enter key could otherwise add while the
  // button is disabled.
  if (!m_addButton.IsWindowEnabled()) return 1;
  writeUiActionRecord(GetPluginRuntime(), L"AddContactWindow::OnAddContact", L"COMMAND", m_hWnd, kAddButtonId,
                      L"add new contact. ");
  return AddSelectedContacts();
}

LRESULT AddContactWindow::OnEscapeKey() {
  // Escape works in two stages: the first press closes an open drop-down and keeps the dialog, and
  // the next one ends it.
  if (m_groupCombo && m_groupCombo.IsDroppedDown()) {
    m_groupCombo.ShowDropDown(false);
  } else {
    EndDialog(IDCANCEL);
  }
  return 0;
}

void AddContactWindow::OnNewGroup() {
  if (!m_context) return;
  m_createGroupWindow = ApiWrappers::getOrCreateCreateNewGroupWindow(m_context);
  // The modal child runs from the message queue rather than inside the button's handler. The weak
  // pointer turns the posted call into a no-op if this dialog is gone by then.
  std::weak_ptr<AddContactWindow> self = weak_from_this();
  quilloutils::WindowsMessageQueueHelper::dispatchForExecution([self] {
    if (auto dialog = self.lock()) dialog->ShowNewGroupWindow();
  });
}

void AddContactWindow::ShowNewGroupWindow() {
  if (!m_createGroupWindow) return;
  PLEXA_LOG_DETAIL(GetPluginRuntime(), L"AddContactWindow::ShowNewGroupWindow",
                   L"Show CreateGroupWindow blocking modal dialog");
  // Held for the run: the dialog may drop its reference meanwhile.
  std::shared_ptr<CreateNewGroupWindow> child = m_createGroupWindow;
  child->DoModal(m_hWnd, m_context ? m_context->getModuleInstance() : nullptr);
}

void AddContactWindow::CreateSearchBox(HWND host) {
  if (!m_searchArea || !m_context) return;
  m_searchArea.InsertBox(host, L"AddContactSearch", m_context->loadWString(kSearchPromptMessage), kPickingSearchBox);
}

void AddContactWindow::PopulateSearchBox() {
  if (hasEntries(m_selectionContext)) m_searchArea.Populate(m_selectionContext);
}

// Lists the selectable groups by name and selects the one asked for. It appends to the list
// control without emptying it, so a refill needs ResetContent first, as RefreshGroups does.
void AddContactWindow::FillGroupCombo(const std::wstring& groupIdToSelect) {
  auto service = ApiWrappers::getContactService(m_context);
  auto groups = service ? service->getContactGroups() : nullptr;
  if (!groups || groups->empty()) {
    m_addButton.EnableWindow(FALSE);
    return;
  }
  // Sorting works on a copy, which leaves the order of the service's own list unchanged.
  std::vector<std::shared_ptr<OndraUnified::ContactGroup>> sorted(groups->begin(), groups->end());
  std::stable_sort(sorted.begin(), sorted.end(), compareGroupsByName);
  m_groupIds.clear();
  m_shownTexts.clear();
  GXFont font{};
  m_groupCombo.SendMessage(TUVIM_GETFONT, 0, reinterpret_cast<LPARAM>(&font));
  // The widths are measured with a GDI copy of the picker's font. This method owns that handle and
  // deletes it after the loop.
  HFONT measuring = createHFontFromGXFont(font);
  HWND picker = tuviGetHWND(m_groupCombo);
  for (const auto& group : sorted) {
    // A skipped group gets no entry in any of the three lists, so position 2 in the picker is
    // still position 2 in m_groupIds.
    if (!isSelectableGroup(group)) continue;
    std::wstring full = quilloutils::toWideString(group->getId());
    std::wstring shown = shownGroupText(full, picker, measuring);
    m_groupIds.push_back(full);
    m_shownTexts.push_back(shown);
    m_groupList.AddString(shown.c_str());
  }
  if (measuring) DeleteObject(measuring);
  auto found = std::find(m_groupIds.begin(), m_groupIds.end(), groupIdToSelect);
  // With ids A, B and C, a request for C gives index 2; an id that is not listed falls back to
  // index 0, the first group.
  int index = found == m_groupIds.end() ? 0 : static_cast<int>(found - m_groupIds.begin());
  m_groupList.SetCurSel(index);
  SetButtonTextByCurSel();
}

void AddContactWindow::SetButtonTextByCurSel() {
  int index = m_groupList.GetCurSel();
  // An empty list reports a negative index, and then the picker keeps its present text.
  if (index < 0 || index >= static_cast<int>(m_shownTexts.size())) return;
  m_groupCombo.SetWindowText(m_shownTexts[static_cast<std::size_t>(index)].c_str());
}

void AddContactWindow::RefreshGroups(const std::string& groupId) {
  m_groupList.ResetContent();
  FillGroupCombo(quilloutils::toWideString(groupId));
  if (m_addButton && !m_addButton.IsWindowEnabled() && hasEntries(m_selectionContext)) m_addButton.EnableWindow(TRUE);
  m_searchArea.Focus();
}

// Passes the panel the full id from m_groupIds, not the possibly shortened text on screen. If the
// panel is gone or refuses the add, the result is still 0, but the dialog stays open with its
// selection.
int AddContactWindow::AddSelectedContacts() {
  int index = m_groupList.GetCurSel();
  if (index < 0 || index >= static_cast<int>(m_groupIds.size())) return 1;
  if (!hasEntries(m_selectionContext)) return 1;
  const std::wstring group = m_groupIds[static_cast<std::size_t>(index)];
  std::shared_ptr<IContactListPanel> panel = m_contactListPanel.lock();
  if (panel && panel->AddContacts(m_selectionContext, group)) {
    m_searchArea.RemoveBox();
    PostEndDialog(kAddButtonId);
  }
  return 0;
}

void AddContactWindow::OnSearchSelectionChanged(std::shared_ptr<QuilloSelectionContextStruct> selection) {
  m_selectionContext = std::move(selection);
  // The box can report a change before OnInitDialog has bound the controls; the selection is
  // stored by then, and just the button update is skipped.
  if (!m_addButton) return;
  if (!m_groupCombo) {
    m_addButton.EnableWindow(FALSE);
    return;
  }
  // Both halves of an add must be present: at least one picked contact and a group name showing in
  // the picker.
  m_addButton.EnableWindow(hasEntries(m_selectionContext) && !m_groupCombo.GetWindowText().empty());
}

void AddContactWindow::OnSearchEscape() {
  m_searchArea.RemoveBox();
  PostEndDialog(0);
}

void AddContactWindow::EndDialogWithResult(int result) {
  // This runs from a posted call, and the window may have been closed in the meantime. The modal
  // child is ended before its owner.
  if (!windowLives()) return;
  if (m_createGroupWindow && m_createGroupWindow->GetHWND() && IsWindow(m_createGroupWindow->GetHWND())) {
    m_createGroupWindow->EndDialog(IDCANCEL);
  }
  m_createGroupWindow.reset();
  EndDialog(result);
}

void AddContactWindow::PostEndDialog(int result) {
  // Posting lets the handler that asked for the end, such as the search box's Escape, return
  // before the dialog is torn down.
  std::weak_ptr<AddContactWindow> self = weak_from_this();
  quilloutils::WindowsMessageQueueHelper::dispatchForExecution([self, result] {
    if (auto dialog = self.lock()) dialog->EndDialogWithResult(result);
  });
}
