/*
 * Builds the profile window's rows in a list control and keeps three lookups beside it: bindings
 * by row, label groups by key and phone rows with their list indexes. A new row goes through
 * insertRow, is initialized and, if it shows contact data, bound. The list owns the rows, so the
 * maps hold plain pointers that must go when a row is deleted. refreshEditState decides which rows
 * show and layoutItems measures the shown ones, so layout comes second. Phone rows form one run
 * from m_phoneStart, and their stored indexes must keep matching the list as rows come and go.
 */
#include "contactcard/profileitempanel.h"

#include <algorithm>

#include "contactcard/groupprofileitem.h"
#include "contactcard/profileitemowner.h"
#include "contactcard/profilephoneitem.h"
#include "contactcard/profiletabitem.h"
#include "core/refwindow.h"
#include "core/ztcontext.h"
#include "ondra/contact.h"
#include "plexa/log.h"

namespace {
constexpr int kRowObject = 3639;
constexpr int kRowHeight = 32;
constexpr int kTabRowObject = 3853;
constexpr int kTabRowHeight = 31;
constexpr int kGroupRowObject = 3657;
// Rows of a label group: inner rows in view and edit state; the last one keeps the row height.
constexpr int kGroupRowHeight = 26;
constexpr int kEditableGroupRowHeight = 30;
constexpr wchar_t kFocusTag[] = L"ProfileItemPanel::setFirstItemFocus";
}  // namespace

ProfileItemPanel::ProfileItemPanel(std::shared_ptr<ZTContext> context)
    : m_list(std::make_shared<QX::CListCtrl>()), m_context(std::move(context)) {}

ProfileItemPanel::~ProfileItemPanel() {
  // The callbacks carry raw row pointers, so they are cut while the list still holds the rows.
  for (auto& [row, binding] : m_bindings) binding->Unbind();
}

void ProfileItemPanel::create(IPluginRuntime* runtime, std::weak_ptr<ProfileItemOwner> owner, HTUVIWND listWindow) {
  m_runtime = runtime;
  m_owner = std::move(owner);
  m_list->SubclassWindow(listWindow);
  m_list->Initialize(4, 1, 0);
  m_list->SetInnerClassName(L"window");
  m_list->SetOwnClickHandling(false);
}

template <class Row>
Row* ProfileItemPanel::insertRow(int objectId, int height, int index) {
  // The list owns the row once it is inserted; a refused row goes with its reference.
  RefWindowRef<Row> row(CRefWindow<Row>::CreateInstance());
  if (!row) return nullptr;
  row->SetContext(m_context);
  QX::tagTuviListItem record;
  record.objectId = objectId;
  record.words[1] = height;
  HINSTANCE module = m_context ? m_context->getModuleInstance() : nullptr;
  if (m_list->InsertItem(record, module, row.get(), index) < 0) return nullptr;
  // release gives up the reference without dropping the count, which passes it to the list. The
  // caller gets a plain pointer that it must not release.
  return row.release();
}

ProfileItem* ProfileItemPanel::addPropertyItem(std::weak_ptr<ProfileItemOwner> owner, const std::wstring& label,
                                               const std::wstring& hint,
                                               const std::shared_ptr<OndraUnified::Contact>& contact, int propertyType,
                                               OndraUnified::NotifierBase& notifier, ProfileItemBinding::Getter getter,
                                               ProfileItem::Setter setter, ProfileItem::LinkAction linkAction,
                                               std::shared_ptr<ProfileItemValidator> validator, int groupKey,
                                               bool createOnly, ProfileTabItem* tabRow, int tabIndex) {
  ProfileItem* row = nullptr;
  // Tab index 0 means a row outside the tabs. From 1 on the row is of the tab-controlled kind, and
  // both sides learn of each other: the row gets its tab, the tab row its content.
  if (tabRow && tabIndex != 0) {
    auto* tabbed = insertRow<ProfileTabControlledItem>(kRowObject, kRowHeight);
    if (tabbed) {
      tabbed->SetTab(tabRow, tabIndex);
      tabRow->AddTabContent(tabbed);
    }
    row = tabbed;
  } else {
    row = insertRow<ProfileItem>(kRowObject, kRowHeight);
  }
  if (!row) return nullptr;
  // Initialization comes before Bind, because Bind puts the contact's value and editability into
  // the row at once.
  row->InitItem(this, setter, createOnly, std::move(owner), label, hint, linkAction, std::move(validator));
  auto binding = std::make_shared<ProfileItemBinding>();
  binding->Bind(row, contact, notifier, getter, propertyType);
  m_bindings[row] = std::move(binding);
  if (groupKey > 0) m_groups[groupKey].push_back(row);
  return row;
}

ProfileTabControlledItem* ProfileItemPanel::addTabTextItem(const std::wstring& label, const std::wstring& value,
                                                           int groupKey, ProfileTabItem* tabRow, int tabIndex) {
  auto* row = insertRow<ProfileTabControlledItem>(kRowObject, kRowHeight);
  if (!row) return nullptr;
  row->SetTab(tabRow, tabIndex);
  row->InitTabTextItem(label, value);
  if (groupKey > 0) m_groups[groupKey].push_back(row);
  if (tabRow) tabRow->AddTabContent(row);
  return row;
}

ProfileTabItem* ProfileItemPanel::addTabItem(std::weak_ptr<ProfileItemOwner> owner, int tabCount) {
  auto* row = insertRow<ProfileTabItem>(kTabRowObject, kTabRowHeight);
  if (row) row->InitTabItem(std::move(owner), tabCount);
  return row;
}

GroupProfileItem* ProfileItemPanel::addGroupItem(std::weak_ptr<ProfileItemOwner> owner) {
  auto* row = insertRow<GroupProfileItem>(kGroupRowObject, kRowHeight);
  if (row) row->InitGroupItem(std::move(owner));
  return row;
}

void ProfileItemPanel::getSelectedGroup(std::shared_ptr<OndraUnified::ContactGroup>& group) const {
  group.reset();
  for (ProfileItemBase* row : rows()) {
    if (auto* groupRow = dynamic_cast<GroupProfileItem*>(row)) {
      group = groupRow->GetSelectedGroup();
      return;
    }
  }
}

void ProfileItemPanel::markMissingGroup() {
  for (ProfileItemBase* row : rows()) {
    if (auto* groupRow = dynamic_cast<GroupProfileItem*>(row)) {
      groupRow->ShowMissingGroup();
      return;
    }
  }
}

void ProfileItemPanel::markPhoneItemsStart() {
  // -1 stands for not marked yet, so a second call keeps the first mark. With five rows in the
  // list the start becomes 5.
  if (m_phoneStart == -1) m_phoneStart = m_list->GetItemCount();
}

ProfilePhoneItem* ProfileItemPanel::addPhoneItem(std::weak_ptr<ProfileItemOwner> owner,
                                                 const std::shared_ptr<OndraUnified::PhoneNumber>& phoneNumber,
                                                 ProfileItem::LinkAction linkAction,
                                                 std::shared_ptr<ProfileItemValidator> validator) {
  // Phone rows added without a start mark begin after the rows there are.
  markPhoneItemsStart();
  // The new row goes right behind the last phone row and ahead of whatever follows. With the start
  // at 5 and phone rows at 5 and 6, it is inserted at 7, and the stored indexes of the others stay
  // right.
  const int index = m_phoneStart + getPhoneItemCount();
  auto* row = insertRow<ProfilePhoneItem>(kRowObject, kRowHeight, index);
  if (!row) return nullptr;
  std::shared_ptr<OndraUnified::Contact> contact;
  // The contact is fetched before owner is moved into the row below.
  if (auto live = owner.lock()) contact = live->GetContact();
  row->InitPhoneItem(this, std::move(owner), contact, phoneNumber, linkAction, std::move(validator));
  auto binding = std::make_shared<ProfilePhoneItemBinding>();
  binding->Bind(row, phoneNumber);
  m_phoneItems[row] = index;
  m_bindings[row] = std::move(binding);
  return row;
}

// Bindings are cut before the rows are deleted, since their callbacks hold raw row pointers. The
// maps are emptied first as well, so a phone event that arrives later finds no entry for its row.
// Resetting the start lets the next set of rows mark its own.
void ProfileItemPanel::unbindAll() {
  for (auto& [row, binding] : m_bindings) binding->Unbind();
  m_bindings.clear();
  m_groups.clear();
  m_phoneItems.clear();
  m_phoneStart = -1;
  m_list->DeleteAllItems();
}

std::vector<ProfileItemBase*> ProfileItemPanel::rows() const {
  std::vector<ProfileItemBase*> out;
  for (int i = 0; i < m_list->GetItemCount(); ++i) {
    // The cast skips null entries and foreign item types, so a position in the result need not
    // equal the list index. Use m_phoneItems for indexes to delete by.
    if (auto* row = dynamic_cast<ProfileItemBase*>(m_list->GetItem(i))) out.push_back(row);
  }
  return out;
}

std::shared_ptr<ProfileItemOwner> ProfileItemPanel::liveOwner() const {
  auto owner = m_owner.lock();
  return owner && tuviIsWindow(owner->GetOwnerWindow()) ? owner : nullptr;
}

void ProfileItemPanel::refreshEditState() {
  auto owner = m_owner.lock();
  if (!owner) return;
  for (ProfileItemBase* row : rows()) {
    row->ApplyEditState();
    bool filled = !row->GetValue().empty();
    // A filled row always shows. An empty create-only row shows in the edit state only, and any
    // other empty row shows as long as it takes input.
    bool show = row->IsCreateOnly() ? owner->IsEditState() || filled : filled || row->IsEditable();
    row->ShowItem(show);
  }
}

void ProfileItemPanel::layoutItems() {
  if (m_list->GetItemCount() == 0) return;
  std::vector<ProfileItemBase*> all = rows();
  m_labelWidth = 0;
  for (ProfileItemBase* row : all) {
    // Only shown rows count: with labels of 60 and 80 shown and one of 95 hidden, the column is 80
    // wide. The width is then given to hidden rows too, so all rows agree on the columns.
    if (row->IsItemShown()) m_labelWidth = std::max(m_labelWidth, row->GetLabelWidth());
  }
  m_valueWidth = kValueColumnWidth;
  for (ProfileItemBase* row : all) row->SetColumnWidths(m_labelWidth, m_valueWidth);
  layoutItemGroups();
  m_list->ChangeFrame();
}

void ProfileItemPanel::layoutItemGroups() {
  // The label goes to the first shown row of each group and is taken from the later ones. It is
  // worked out anew each time, as the first shown row can change. Three shown rows get heights 30,
  // 30 and 32 when editable, and 26, 26 and 32 when not; a single shown row gets 32.
  for (auto& [key, groupRows] : m_groups) {
    ProfileItem* lastShown = nullptr;
    for (ProfileItem* row : groupRows) {
      if (!row->GetRowWindow() || !row->IsItemShown()) continue;
      row->ShowLabel(lastShown == nullptr);
      row->m_height = row->IsEditable() ? kEditableGroupRowHeight : kGroupRowHeight;
      lastShown = row;
    }
    if (lastShown) lastShown->m_height = kRowHeight;
  }
}

// Adds up the heights that layoutItemGroups sets, so call it after layoutItems; before that,
// grouped rows still count with their earlier heights.
int ProfileItemPanel::getContentHeight() const {
  int height = 0;
  for (ProfileItemBase* row : rows()) {
    if (row->IsItemShown()) height += row->m_height;
  }
  return height;
}

void ProfileItemPanel::getErrorCodes(std::vector<int>& codes) const {
  for (ProfileItemBase* row : rows()) {
    // Codes are appended without clearing the vector or merging equal ones: two rows with code 2
    // add it twice.
    if (row->IsMarkerShown() && row->GetErrorCode() != 0) codes.push_back(row->GetErrorCode());
  }
}

void ProfileItemPanel::refreshValidation() {
  for (ProfileItemBase* row : rows()) row->UpdateValidationState();
}

bool ProfileItemPanel::areRequiredItemsFilled() const {
  for (ProfileItemBase* row : rows()) {
    // All three conditions must hold for a row to block: a required, empty row whose marker is
    // hidden does not make the answer false.
    if (row->IsMarkerShown() && row->GetValue().empty() && row->IsRequired()) return false;
  }
  return true;
}

void ProfileItemPanel::focusFirstEditableItem() {
  if (!m_list->GetWindow()) return;
  std::vector<ProfileItemBase*> all = rows();
  if (all.empty()) return;
  // When no row takes input, the focus goes to the first row instead.
  auto editable = std::find_if(all.begin(), all.end(), [](ProfileItemBase* row) { return row->IsEditable(); });
  (editable != all.end() ? *editable : all.front())->FocusValue();
}

void ProfileItemPanel::log(int level, const wchar_t* text) const { PLEXA_LOG(m_runtime, level, kFocusTag, text); }

void ProfileItemPanel::setFirstItemFocus() {
  if (!liveOwner()) return log(plexa::kLogDetail, L"The widnow has been destroyed.");
  if (!m_list) return log(plexa::kLogDetail, L"The list ptr is null.");
  if (m_list->GetItemCount() == 0) return log(plexa::kLogDetail, L"The list is empty.");
  auto* first = dynamic_cast<ProfileItemBase*>(m_list->GetItem(0));
  if (!first) return log(plexa::kLogDetail, L"The profile item is null.");
  first->FocusValue();
}

ProfilePhoneItem* ProfileItemPanel::lastPhoneItem() const {
  ProfilePhoneItem* last = nullptr;
  int highest = -1;
  // The map is ordered by row address, not by position, so the last row has to be searched by its
  // highest index.
  for (const auto& [row, index] : m_phoneItems) {
    if (index > highest) {
      highest = index;
      last = row;
    }
  }
  return last;
}

bool ProfileItemPanel::isLastPhoneItemEmpty() const {
  ProfilePhoneItem* last = lastPhoneItem();
  // Without phone rows the answer is false, which lets removePhoneItem add a fresh empty row after
  // the last one went.
  return last && last->GetValue().empty();
}

void ProfileItemPanel::onPhoneItemFilled(ProfilePhoneItem* row) {
  auto owner = liveOwner();
  if (!owner || isPhoneEditingOff(m_context)) return;
  // Adds a row only if there is room and the last one has text: three filled rows grow to four,
  // while six rows, or a run that already ends in an empty row, stay as they are.
  if (getPhoneItemCount() >= kMaxPhoneItems || isLastPhoneItemEmpty()) return;
  owner->AddEmptyPhoneItem();
  refreshEditState();
  owner->UpdateWindowLayout();
  // The row may have gone while the call waited.
  if (m_phoneItems.count(row)) row->FocusValue();
}

void ProfileItemPanel::removePhoneItem(ProfilePhoneItem* row) {
  auto owner = liveOwner();
  // The call was posted, so the row may be gone by now. The pointer is only looked up in
  // m_phoneItems until that proves it is still there.
  if (!owner || isPhoneEditingOff(m_context) || !m_phoneItems.count(row)) return;
  row->RemovePhoneNumber();
  bool removed = false;
  // A phone row has an entry in both maps, so an empty m_bindings here means the rows were cleared
  // while RemovePhoneNumber ran. The row is then left alone.
  if (!m_bindings.empty()) {
    const int index = m_phoneItems[row];
    if (auto it = m_bindings.find(row); it != m_bindings.end()) {
      it->second->Unbind();
      m_bindings.erase(it);
    }
    m_phoneItems.erase(row);
    m_list->DeleteItem(index);
    // Deleting an item moves the later ones up by one. With phone rows at 5, 6 and 7, removing 6
    // turns the stored 7 into 6.
    for (auto& [other, otherIndex] : m_phoneItems) {
      if (otherIndex > index) --otherIndex;
    }
    removed = true;
  }
  // Keeps an empty row at the end for the next number. If the last remaining row is empty already,
  // nothing is added.
  if (!isLastPhoneItemEmpty() && getPhoneItemCount() < kMaxPhoneItems) {
    owner->AddEmptyPhoneItem();
    refreshEditState();
  }
  if (removed) owner->UpdateWindowLayout();
}

void ProfileItemPanel::dropEmptyPhoneNumbers() {
  if (isPhoneEditingOff(m_context)) return;
  // The loop walks the live map, so RemovePhoneNumber must not add or erase phone rows.
  for (const auto& [row, index] : m_phoneItems) {
    if (row->GetValue().empty()) row->RemovePhoneNumber();
  }
}

void ProfileItemPanel::removeAllPhoneItems() {
  std::vector<std::pair<int, ProfilePhoneItem*>> byIndex;
  for (const auto& [row, index] : m_phoneItems) byIndex.emplace_back(index, row);
  // Deletes from the highest index down, so the indexes still to come stay valid. For rows at 5, 6
  // and 7, deleting 5 first would move the others to 5 and 6, and the next delete at 6 would hit
  // the wrong row.
  std::sort(byIndex.begin(), byIndex.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [index, row] : byIndex) {
    if (auto it = m_bindings.find(row); it != m_bindings.end()) {
      it->second->Unbind();
      m_bindings.erase(it);
    }
    m_list->DeleteItem(index);
  }
  // m_phoneStart is kept, so phone rows added later go in at the same place.
  m_phoneItems.clear();
}
