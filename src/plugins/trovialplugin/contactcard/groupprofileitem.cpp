/*
 * Keeps a sorted list of contact groups and shows it in a drop-down, with the model calling back
 * into the row through its events. FillGroups reads the contact service and hands the entries to
 * the model, which then shows either the button or the drop-down; the row refills its list box
 * from the model's entries. List box positions and model indexes are the same numbers, so both
 * must be filled in the same order. SetContext must run before InitGroupItem, because without a
 * model nothing is filled.
 */
#include "contactcard/groupprofileitem.h"

#include <algorithm>

#include "contactcard/profileitemowner.h"
#include "contactlist/createnewgroupwindow.h"
#include "core/grouphelpers.h"
#include "core/serviceaccessors.h"
#include "core/textmeasure.h"
#include "core/ztcontext.h"
#include "ondra/contactgroup.h"
#include "ondra/contactservice.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/windowsmessagequeuehelper.h"
#include "tuvi/messages.h"
#include "win32/messages.h"

namespace {
constexpr int kMarkerId = 3692;
constexpr int kLabelId = 3663;
constexpr int kContainerId = 3670;
constexpr int kComboId = 3664;
constexpr int kNewGroupButtonId = 3677;
constexpr UINT kAddToMessage = 265;
constexpr UINT kNewGroupMessage = 266;
constexpr UINT kAddToAccTextMessage = 312;
constexpr int kNormalButtonPicture = 3325;
constexpr int kErrorButtonPicture = 3696;
constexpr int kIndent = 40;
constexpr int kLabelValueGap = 19;
constexpr wchar_t kEllipsis[] = L"...";
}  // namespace

// ---- model ----------------------------------------------------------------------------------

bool GroupProfileItemModel::lessCaseInsensitive(const std::string& a, const std::string& b) {
  // Equal texts must compare as not less, which the sort needs for a valid ordering.
  if (a == b) return false;
  return quilloutils::caseInsensitiveStringCompare(a, b) < 0;
}

void GroupProfileItemModel::SetGroups(std::vector<Entry> entries) {
  std::erase_if(entries, [](const Entry& e) { return e.text.empty(); });
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return lessCaseInsensitive(a.text, b.text); });
  // The entries are stored before the events go out, because the row reads them back through
  // GetEntries and GroupAt during those calls.
  m_entries = std::move(entries);
  if (!m_events) return;
  // An empty list does not raise OnGroupListChanged: that handler calls SelectIndex(0), and with a
  // count of 0 this would be the "New group" position and would request the dialog.
  if (m_entries.empty()) {
    m_events->ShowNewGroupButton(true);
    m_events->ShowGroupCombo(false);
  } else {
    m_events->ShowNewGroupButton(false);
    m_events->ShowGroupCombo(true);
    m_events->OnGroupListChanged();
  }
}

// With three groups, 0 to 2 are stored as the selection, 3 requests a new group, and -1 or 4
// stores nothing. In each case the row is then told the stored index, so a list box left on "New
// group" goes back to the group chosen before.
void GroupProfileItemModel::SelectIndex(int index) {
  if (!m_events) return;
  const int count = static_cast<int>(m_entries.size());
  if (index >= 0 && index < count) {
    m_selectedIndex = index;
  } else if (index == count) {
    m_events->OnNewGroupRequested();
  }
  m_events->OnGroupSelected(m_selectedIndex);
}

void GroupProfileItemModel::SelectGroup(const std::shared_ptr<OndraUnified::ContactGroup>& group) {
  if (!group) return;
  auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
    // Comparing ids as well as pointers finds the group even when the list holds another object
    // for it.
    return e.group == group || (e.group && e.group->getId() == group->getId());
  });
  if (it != m_entries.end()) SelectIndex(static_cast<int>(it - m_entries.begin()));
}

std::shared_ptr<OndraUnified::ContactGroup> GroupProfileItemModel::GroupAt(int index) const {
  if (index < 0 || index >= static_cast<int>(m_entries.size())) return nullptr;
  return m_entries[static_cast<std::size_t>(index)].group;
}

// ---- row ------------------------------------------------------------------------------------

GroupProfileItem::GroupProfileItem() = default;

// The connection's closure holds a plain pointer to this row, so it is cut first; the model then
// loses its event target, which is this same object.
GroupProfileItem::~GroupProfileItem() {
  m_groupsConnection.reset();
  if (m_model) m_model->DetachEvents();
}

void GroupProfileItem::SetContext(std::shared_ptr<ZTContext> context) {
  m_context = std::move(context);
  m_model = std::make_unique<GroupProfileItemModel>(m_context ? m_context->loadString(kNewGroupMessage) : "", this);
}

void GroupProfileItem::InitGroupItem(std::weak_ptr<ProfileItemOwner> owner) {
  m_owner = std::move(owner);
  CTuviWindow row(m_rowWnd);
  m_marker = row.GetDlgItem(kMarkerId);
  m_label = row.GetDlgItem(kLabelId);
  m_container = row.GetDlgItem(kContainerId);
  m_combo = CTuviComboButtonExt(row.GetDlgItem(kComboId));
  m_newGroupButton = row.GetDlgItem(kNewGroupButtonId);
  m_marker.SetWindowText(L"*");
  m_marker.ShowWindow(FALSE);
  if (m_context) {
    m_label.SetWindowText(m_context->loadWString(kAddToMessage).c_str());
    m_combo.SetAccText(m_context->loadWString(kAddToAccTextMessage).c_str());
    m_newGroupButton.SetWindowText(m_context->loadWString(kNewGroupMessage).c_str());
  }
  // The controls are looked up before this call because filling calls back at once to show, hide
  // and fill them.
  FillGroups();
  if (auto service = m_context ? ApiWrappers::getContactService(m_context) : nullptr) {
    // Disconnected by the destructor, before the row ends.
    m_groupsConnection.reset(service->getNotifiers()->contactGroups.connect(
        [this](bool flag, OndraUnified::SharedList<OndraUnified::ContactGroup> added,
               OndraUnified::SharedList<OndraUnified::ContactGroup> removed) {
          OnContactGroupsChanged(flag, std::move(added), std::move(removed));
        }));
  }
}

void GroupProfileItem::FillGroups() {
  if (!m_model) return;
  std::vector<GroupProfileItemModel::Entry> entries;
  if (auto service = m_context ? ApiWrappers::getContactService(m_context) : nullptr) {
    if (auto groups = service->getContactGroups()) {
      for (const auto& group : *groups) {
        if (isSelectableGroup(group)) entries.push_back({group->getListText(), group});
      }
    }
  }
  m_model->SetGroups(std::move(entries));
}

// The width is tested with the dots included even for the whole entry, so a text that fits only
// without them is shortened too. If not even the dots fit, they are returned alone.
std::wstring GroupProfileItem::FitEntry(const std::wstring& entry, HWND window, const GXFont* font, int width) {
  auto fits = [&](std::size_t length) {
    return measureTextWidth(window, entry.substr(0, length) + kEllipsis, font) <= width;
  };
  if (fits(entry.size())) return entry;
  // Longer starts are never narrower: find the longest that fits between 0 and the whole.
  std::size_t low = 0, high = entry.size();
  while (low < high) {
    // Rounding up keeps the loop moving: with low 3 and high 4, rounding down would test 3
    // forever. For ten characters of which four fit, it tests 5, 2, 3 and 4 and ends with low at
    // 4.
    std::size_t middle = (low + high + 1) / 2;
    if (fits(middle)) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return entry.substr(0, low) + kEllipsis;
}

void GroupProfileItem::OnGroupListChanged() {
  if (!m_model) return;
  CTuviListBoxT<> list(m_combo.GetComboListWindow());
  list.ResetContent();
  RECT container{};
  m_container.GetClientRect(&container);
  const int width = container.right - container.left;
  GXFont font{};
  bool hasFont = m_container.SendMessage(TUVIM_GETFONT, 0, reinterpret_cast<LPARAM>(&font)) != 0;
  HWND window = tuviGetHWND(m_container);
  // Added in model order with "New group" last, so its position equals the number of groups, as
  // SelectIndex expects.
  for (const auto& entry : m_model->GetEntries())
    list.AddString(FitEntry(quilloutils::toWideString(entry.text), window, hasFont ? &font : nullptr, width).c_str());
  list.AddString(
      FitEntry(quilloutils::toWideString(m_model->GetNewGroupText()), window, hasFont ? &font : nullptr, width)
          .c_str());
  m_model->SelectIndex(0);
  ShowComboSelection(m_combo);
}

void GroupProfileItem::OnGroupSelected(int index) {
  CTuviListBoxT<>(m_combo.GetComboListWindow()).SetCurSel(index);
  m_container.SetWindowText(L"");
  // Only a real group clears the marker; the owner then refreshes its error bars, since the row's
  // error code follows the marker.
  if (m_model && m_model->GroupAt(index) && IsShown(m_marker)) {
    ShowMarker(false);
    if (auto owner = m_owner.lock()) owner->RefreshErrorBars();
  }
}

void GroupProfileItem::ShowMarker(bool show) {
  m_marker.ShowWindow(show ? TRUE : FALSE);
  m_marker.EnableWindow(show ? TRUE : FALSE);
}

void GroupProfileItem::ShowMissingGroup() {
  ShowMarker(true);
  if (m_combo.IsWindowVisible())
    m_combo.SetFocus();
  else
    m_newGroupButton.SetFocus();
}

void GroupProfileItem::OnNewGroupRequested() {
  // Opened on a later turn, outside the drop-down's notification.
  quilloutils::WindowsMessageQueueHelper::dispatchForExecution(
      safe_bind([](GroupProfileItem* row) { row->ShowCreateGroupDialog(); }));
}

// This runs on a later turn, so the owner and its window are checked again here. The dialog's
// result is not read: a created group reaches the row through OnContactGroupsChanged.
void GroupProfileItem::ShowCreateGroupDialog() {
  auto owner = m_owner.lock();
  if (!owner || !tuviIsWindow(owner->GetOwnerWindow()) || !m_context) return;
  if (auto dialog = ApiWrappers::getOrCreateCreateNewGroupWindow(m_context))
    dialog->DoModal(tuviGetHWND(owner->GetOwnerWindow()), m_context->getModuleInstance());
}

void GroupProfileItem::OnContactGroupsChanged(bool, OndraUnified::SharedList<OndraUnified::ContactGroup> added,
                                              OndraUnified::SharedList<OndraUnified::ContactGroup>) {
  // Must be read before the refill, which replaces the entries that the list box position refers
  // to.
  std::shared_ptr<OndraUnified::ContactGroup> previous = GetSelectedGroup();
  FillGroups();
  // The refill selected the first entry: the group chosen before stays chosen.
  if (previous && m_model) m_model->SelectGroup(previous);
  if (added && !added->empty()) {
    const auto& first = added->front();
    // Only the first added group is considered, and a read-only one does not take over the
    // selection. If it is not among the listed entries, SelectGroup leaves the selection alone.
    if (first && !first->isReadOnly()) {
      UpdateValidationState();
      if (m_model) m_model->SelectGroup(first);
    }
  }
  ShowComboSelection(m_combo);
}

// Reads the list box's position rather than the model's stored index; no selection gives a
// negative position, for which GroupAt returns null.
std::shared_ptr<OndraUnified::ContactGroup> GroupProfileItem::GetSelectedGroup() const {
  if (!m_model) return nullptr;
  return m_model->GroupAt(CTuviListBoxT<>(m_combo.GetComboListWindow()).GetCurSel());
}

// The marker and the button's picture depend on whether any groups are listed, not on which one is
// selected.
void GroupProfileItem::UpdateValidationState() {
  if (!m_owner.lock() || !m_model) return;
  const bool noGroups = m_model->GetEntries().empty();
  ShowMarker(noGroups);
  m_newGroupButton.SendMessage(TUVIM_SETPICTURE, noGroups ? kErrorButtonPicture : kNormalButtonPicture,
                               reinterpret_cast<LPARAM>(m_context ? m_context->getModuleInstance() : nullptr));
}

int GroupProfileItem::GetLabelWidth() {
  return measureTextWidth(tuviGetHWND(m_label), m_label.GetWindowText(), m_labelFont.get());
}

// The value area ends up valueWidth minus the scaled indent wide. At 96 DPI, with the marker's
// right edge at 10, a label width of 80 and a value width of 200, the label spans 10 to 90 and the
// container 109 to 269.
void GroupProfileItem::SetColumnWidths(int labelWidth, int valueWidth) {
  const int indent = MulDiv(kIndent, static_cast<int>(tuviGetDPI(m_rowWnd)), 96);
  const float labelLeft = RectInParent(m_marker).right;
  const float labelRight = labelLeft + static_cast<float>(labelWidth);
  SetHorizontalSpan(m_label, labelLeft, labelRight);
  SetHorizontalSpan(m_container, labelRight + kLabelValueGap,
                    labelRight + kLabelValueGap - static_cast<float>(indent) + static_cast<float>(valueWidth));
}

// Returns FALSE even for the commands it acts on, so they are never reported as handled.
BOOL GroupProfileItem::ProcessWindowMessage(HTUVIWND, UINT msg, WPARAM wParam, LPARAM, LRESULT&, DWORD msgMapId) {
  if (msgMapId != 0 || msg != WM_COMMAND || !m_model) return FALSE;
  const WORD id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (id == kComboId && code == CBN_SELENDOK) {
    m_model->SelectIndex(CTuviListBoxT<>(m_combo.GetComboListWindow()).GetCurSel());
    ShowComboSelection(m_combo);
  } else if (id == kNewGroupButtonId && code == BN_CLICKED) {
    OnNewGroupRequested();
  }
  return FALSE;
}
