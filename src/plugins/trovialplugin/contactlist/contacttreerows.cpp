/*
 * Builds, finds, updates, removes and sorts the rows of the contact tree, where groups and result
 * headers sit under the root and contacts under them or directly under the root. New rows pass
 * through AttachRow, which enters them in m_rowIndex, and lookups use that index or walk the
 * items. m_groupOrders records the groups that SortGroup has put in order, together with the one
 * row whose sort keys have changed since. UpdateContactItem reports such changes, and
 * RepositionItem uses the record to tell whether moving a single row restored the order.
 * OnRemoveItem keeps both stores free of removed items.
 */
#include <algorithm>

#include "contactlist/contacttree.h"
#include "contactlist/contacttreeeventhandler.h"
#include "contactlist/contacttreepictures.h"
#include "core/configreaders.h"
#include "core/rowhelpers.h"
#include "core/ztcontext.h"
#include "ondra/contact.h"
#include "ondra/contactgroup.h"
#include "ondra/voicemailcontact.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"
#include "tuvi/tuvi.h"

using quilloutils::toWideString;
using QX::CViewItem;
using QX::CViewSubItem;
using QX::ITVItem;

namespace {

constexpr int kGroupRowHeight = 44;

// Every number followed by ";", the last one included.
std::wstring phoneKeyText(const OndraUnified::SharedList<OndraUnified::PhoneNumber>& phones) {
  std::wstring text;
  if (!phones) return text;
  // Numbers 100 and 200 give "100;200;". A null entry adds nothing, not even a separator.
  for (const auto& phone : *phones) {
    if (!phone) continue;
    text += toWideString(phone->getNumber());
    text += L';';
  }
  return text;
}

// A neighbour to select when an item goes: the next sibling with the same item data, else the
// previous one, else the parent (none for a top-level item).
ITVItem* neighbourOf(ITVItem* item) {
  for (ITVItem* s = item->GetNextSibling(); s; s = s->GetNextSibling())
    if (s->GetItemData() == item->GetItemData()) return s;
  for (ITVItem* s = item->GetPrevSibling(); s; s = s->GetPrevSibling())
    if (s->GetItemData() == item->GetItemData()) return s;
  ITVItem* parent = item->GetParent();
  // A parent that has no parent itself is the root, which is no row to select.
  return parent && parent->GetParent() ? parent : nullptr;
}

// The unified-id key of a contact's rows; empty for a contact without an address, as an empty key
// would match rows without ids, such as voicemail rows.
std::wstring unifiedIdKeyOf(const OndraUnified::Contact& contact) {
  return contact.getId().empty() ? std::wstring() : toWideString(contact.getUnifiedId());
}

// The second argument is the mask, so the other state bits stay as they are. No expand notice is
// sent from here; SetGroupExpanded sends one itself.
void setExpandedSilently(ITVItem* item, bool expanded) {
  item->SetState(expanded ? QX::TVIS_TUVI_EXPANDED : 0, QX::TVIS_TUVI_EXPANDED);
}

}  // namespace

// ---- rows ------------------------------------------------------------------------------------

void ContactTree::GetRootItem(CTVItem& out) { out = CTVItem(QX::CTuviTreeView::GetRootItem()); }

void ContactTree::SetEventHandler(const std::weak_ptr<ContactTreeEventHandler>& handler) { m_handler = handler; }

// An empty id means the root here. A caller for which the root would be wrong has to check the id
// first, as SetGroupItemHeight does, or use TopLevelGroup.
ITVItem* ContactTree::GroupItemOf(const std::wstring& groupId) {
  ITVItem* root = QX::CTuviTreeView::GetRootItem();
  if (!root || groupId.empty()) return root;
  return GetGroupItemByGroupID(root, groupId);
}

ITVItem* ContactTree::TopLevelGroup(const std::wstring& groupId) {
  ITVItem* root = QX::CTuviTreeView::GetRootItem();
  return root ? GetGroupItemByGroupID(root, groupId) : nullptr;
}

ContactTreeWalk ContactTree::TopLevelRows() { return ContactTreeWalk(QX::CTuviTreeView::GetRootItem()); }

// Searches below one top-level row after another and stops at the first hit, so a contact that is
// in several groups is found in the first of them. The type of key, a text or a shared contact
// pointer, picks the GetItem overload.
template <class Key>
ITVItem* ContactTree::FirstUnderTopLevelRows(const Key& key) {
  for (ITVItem* top : TopLevelRows())
    if (ITVItem* found = GetItem(key, top)) return found;
  return nullptr;
}

QX::ITVItem* ContactTree::AddGroupItem(const std::wstring& groupId, const std::wstring& name, int, bool withExpander) {
  ITVItem* root = QX::CTuviTreeView::GetRootItem();
  if (!root) return nullptr;
  ITVItem* item = root->AddChild(groupId.c_str(), -1);
  auto* row = new ContactViewItem(QX::VIEWITEM_GROUP);
  AttachRow(item, row);
  row->SetGroup(groupId, name);
  row->m_rowId = kGroupRowId;
  item->SetHeight(kGroupRowHeight);
  // The arrow gets its size and offset later, in StyleGroupHeader.
  if (withExpander) {
    auto* arrow = new QX::CViewSubExpandItem();
    arrow->SetBKPic(kPicExpandArrow);
    arrow->m_alignH = QX::SUBITEM_ALIGN_LEFT;
    arrow->m_alignV = QX::SUBITEM_ALIGN_CENTER;
    arrow->m_ctrlId = kSubItemExpandArrow;
    arrow->m_rowId = kGroupRowId;
    row->AddSubItem(arrow);
  }
  // The header's own labels: its name, a sub-text and the count.
  AddLabelSubItem(row, name, 0, 0, QX::SUBITEM_ALIGN_LEFT, QX::SUBITEM_ALIGN_CENTER, 28, kSubItemGroupName, L"");
  AddLabelSubItem(row, L"", 0, 0, QX::SUBITEM_ALIGN_LEFT, QX::SUBITEM_ALIGN_BOTTOM, 28, kSubItemGroupSubText, L"");
  if (CViewSubItem* count = AddLabelSubItem(row, L"", 48, 0, QX::SUBITEM_ALIGN_RIGHT, QX::SUBITEM_ALIGN_CENTER, 16,
                                            kSubItemGroupCount, L"")) {
    count->SetAdditionalLabelFlags(2);
    if (m_smallFont) count->m_font = *m_smallFont;
  }
  row->m_bkPic = kPicGroupBackground;
  // Has to come after the sub-items are added, since it finds them by control id.
  StyleGroupHeader(row);
  return item;
}

// Sets fixed values on whatever sub-items the header has, so it can run again on an existing
// header. Without m_headerFont the name keeps its font, and a header without an arrow is fine.
void ContactTree::StyleGroupHeader(QX::CViewItem* row) {
  if (!row) return;
  if (CViewSubItem* name = row->GetItemByCtrlID(kSubItemGroupName)) {
    if (m_headerFont) name->m_font = *m_headerFont;
    name->m_offsetX = 28;
  }
  if (CViewSubItem* arrow = row->GetItemByCtrlID(kSubItemExpandArrow)) {
    arrow->m_width = 12;
    arrow->m_height = 12;
    arrow->m_offsetX = 8;
  }
}

// Joins a new row to its tree item and enters the item in the index. Callers that add contact or
// header rows set the address, ids or contact object first, so these are in place when Add runs.
void ContactTree::AttachRow(ITVItem* item, ContactViewItem* row) {
  row->m_treeWindow = GetTreeWindow();
  row->m_eventSink = this;
  row->m_modeFlag = m_modeFlag;
  item->SetViewItem(row);
  row->m_rowObserver = m_rowIndex;
  // Comes after SetViewItem, so the index is given an item that already has its row.
  m_rowIndex->Add(item);
}

// The items of the former window mean nothing in the new one, so the order records, which are
// keyed by item, are cleared and a new index is started. The base call goes first because
// IndexRowsOfWindow walks the root of the new window.
void ContactTree::SetTuviWindow(HTUVIWND wnd) {
  QX::CTuviTreeView::SetTuviWindow(wnd);
  m_groupOrders.clear();
  m_rowIndex = std::make_shared<ContactRowIndex>();
  IndexRowsOfWindow();
}

// Takes in rows that are already in the window and so did not come through AttachRow here. The
// walk covers the items below the root but not the root itself.
void ContactTree::IndexRowsOfWindow() {
  ITVItem* root = QX::CTuviTreeView::GetRootItem();
  for (ITVItem* item = root ? root->GetNext(root) : nullptr; item; item = item->GetNext(root)) {
    if (ContactViewItem* row = contactViewItemOf(item)) row->m_rowObserver = m_rowIndex;
    m_rowIndex->Add(item);
  }
}

// The records are cleaned before the base class handles the removal, while the item can still be
// asked for its parent. The item may be a group with a record of its own or a row inside a
// recorded group, so both cases are handled.
void ContactTree::OnRemoveItem(ITVItem* item) {
  m_rowIndex->Remove(item);
  // The rest of a group in order stays in order without the row.
  m_groupOrders.erase(item);
  if (auto group = m_groupOrders.find(item->GetParent()); group != m_groupOrders.end()) {
    // With the one misplaced row gone the others are in order again. Leaving the pointer would
    // also let a later row at the same address be taken for it.
    if (group->second.changedRow == item) group->second.changedRow = nullptr;
  }
  QX::CTuviTreeView::OnRemoveItem(item);
}

// Shared last step of AddUser and AddVoicemailUser. The new row was not put in at its sorted
// place, so the group's order is reported lost. outHeight may be null; it receives the set row
// height, or the parent's height while m_rowHeight is 0.
void ContactTree::PlaceContactRow(ITVItem* parent, ITVItem* item, int* outHeight, bool expand) {
  GroupOrderLost(parent);
  int height = parent->GetHeight();
  if (m_rowHeight != 0) {
    item->SetHeight(m_rowHeight);
    height = m_rowHeight;
  }
  if (outHeight) *outHeight = height;
  // Only the root has no parent, and rows added directly under it have nothing to expand.
  if (expand && parent->GetParent()) setExpandedSilently(parent, true);
}

// Returns the new row, or null when its group does not exist. It neither looks for an existing row
// of the contact nor sorts: adding a contact twice gives two rows, and SortGroup or RepositionItem
// has to put them in order.
ContactViewItem* ContactTree::AddUser(const std::shared_ptr<OndraUnified::Contact>& contact,
                                      const std::wstring& groupId, const std::wstring& groupName,
                                      const std::wstring& address, const std::wstring& unifiedId,
                                      const std::wstring& displayName, const std::wstring& email,
                                      const std::shared_ptr<BuddyPhoneNumbers>& phoneNumbers, int* outHeight,
                                      bool expand) {
  IPluginRuntime* runtime = m_context ? m_context->getPluginRuntime() : nullptr;
  PLEXA_LOG_DETAIL(runtime, L"ContactTree::AddUser",
                   L"AddUser UI element : strGroupId="
                       << groupId << L"contact=" << (contact ? toWideString(contact->getId()) : std::wstring(L"NULL")));
  ITVItem* parent = QX::CTuviTreeView::GetRootItem();
  // An empty id and kFederatedGroupId both put the row directly under the root. With any other id
  // an unknown group leaves parent null, and nothing is added.
  if (parent && !groupId.empty() && groupId != kFederatedGroupId) parent = GetGroupItemByGroupID(parent, groupId);
  if (!parent) {
    PLEXA_LOG_ERROR(runtime, L"ContactTree::AddUser", L"Add contact fails due to groupItem is NULL.");
    return nullptr;
  }
  ITVItem* item = parent->AddChild(displayName.c_str(), -1);
  auto* row = new ContactViewItem(QX::VIEWITEM_CONTACT);
  // The values a row is looked up by are set before AttachRow hands it to the index; what follows
  // AttachRow is group and display data.
  row->SetJid(address);
  row->SetUnifiedContactId(unifiedId);
  if (contact) row->SetStrPhoneNumbers(phoneKeyText(contact->getPhoneNumbers()));
  row->SetContact(contact);
  AttachRow(item, row);
  row->SetGroup(groupId, groupName);
  row->m_displayName = displayName;
  row->m_email = email;
  row->m_phoneNumbers = phoneNumbers;
  PlaceContactRow(parent, item, outHeight, expand);
  return row;
}

// Takes the same path as AddUser, but sets no address or unified id on the row. Such a row is
// therefore looked up by its contact object, as GetVoicemailContactItemInGroup does.
ContactViewItem* ContactTree::AddVoicemailUser(const std::shared_ptr<OndraUnified::VoicemailContact>& contact,
                                               const std::wstring& groupId, const std::wstring&,
                                               const std::wstring& detail, const std::wstring& displayName,
                                               int* outHeight, bool expand) {
  ITVItem* parent = QX::CTuviTreeView::GetRootItem();
  if (parent && !groupId.empty() && groupId != kFederatedGroupId) parent = GetGroupItemByGroupID(parent, groupId);
  if (!parent) {
    PLEXA_LOG_ERROR(m_context ? m_context->getPluginRuntime() : nullptr, L"ContactTree::AddUser",
                    L"add VoicemailContact  fails due to groupItem is NULL.");
    return nullptr;
  }
  ITVItem* item = parent->AddChild(displayName.c_str(), -1);
  auto* row = new ContactViewItem(QX::VIEWITEM_CONTACT);
  row->SetVoicemailContact(contact);
  AttachRow(item, row);
  row->SetGroup(groupId, L"");
  row->m_voicemailDetail = detail;
  row->m_displayName = displayName;
  PlaceContactRow(parent, item, outHeight, expand);
  return row;
}

// The text doubles as the header's address, unified id, group id and group name, so two headers
// with the same text share all their keys.
QX::ITVItem* ContactTree::AddHeaderItem(const std::wstring& text) {
  ITVItem* root = QX::CTuviTreeView::GetRootItem();
  if (!root) return nullptr;
  ITVItem* item = root->AddChild(text.c_str(), -1);
  auto* row = new ContactViewItem(QX::VIEWITEM_HEADER);
  row->SetJid(text);
  row->SetUnifiedContactId(text);
  AttachRow(item, row);
  row->m_bkPic = kPicHeaderBackground;
  row->SetGroup(text, text);
  row->m_displayName = text;
  if (m_rowHeight != 0) item->SetHeight(m_rowHeight);
  // A result header has no expander: the rows under it always show, directory results included
  // (their rows do not expand what they are added to).
  setExpandedSilently(item, true);
  return item;
}

// The neighbour is chosen before the removal, while the item still has siblings and a parent to
// look at, and is selected only once the removal has succeeded. With no neighbour, nothing new is
// selected.
bool ContactTree::RemoveAndSelectNeighbour(ITVItem* item) {
  ITVItem* neighbour = neighbourOf(item);
  if (!QX::CTuviTreeView::RemoveItem(item)) return false;
  if (neighbour) {
    SelectItem(neighbour, QX::TVSEL_TUVI_SINGLE);
    neighbour->EnsureVisible();
  }
  return true;
}

// Removes at most one row and returns 0, or -1 when nothing was removed. An empty group id
// searches from the root, so the row may then come from any group.
int ContactTree::RemoveUser(const std::wstring& groupId, const std::shared_ptr<OndraUnified::Contact>& contact) {
  PLEXA_LOG_DETAIL(m_context ? m_context->getPluginRuntime() : nullptr, L"ContactTree::RemoveUser",
                   L"removeUser UI element : strGroupId="
                       << groupId << L"contact="
                       << (contact ? toWideString(contact->getId()) : std::wstring(L"NULL ")));
  ITVItem* group = GroupItemOf(groupId);
  if (!group || !contact) return -1;
  ITVItem* item = m_rowIndex->FirstByObject(contact.get(), group);
  // Catches a row that holds another object for the same contact.
  if (!item) item = m_rowIndex->FirstByText(toWideString(contact->getUnifiedId()), group);
  return item && RemoveAndSelectNeighbour(item) ? 0 : -1;
}

void ContactTree::RemoveGroupItem(const std::wstring& groupId) {
  if (ITVItem* item = TopLevelGroup(groupId)) RemoveAndSelectNeighbour(item);
}

void ContactTree::ResetContent() {
  QX::CTuviTreeView::ResetContent();
  // The records are keyed by item pointers, which must not outlive the items.
  m_groupOrders.clear();
}

// The number comes from the group's own contact list, not from the rows in the tree. No list
// counts as 0.
void ContactTree::UpdateGroupCount(const std::shared_ptr<OndraUnified::ContactGroup>& group) {
  if (!group) return;
  ITVItem* item = TopLevelGroup(toWideString(group->getId()));
  CViewItem* row = item ? item->GetViewItem() : nullptr;
  CViewSubItem* label = row ? row->GetItemByCtrlID(kSubItemGroupCount) : nullptr;
  if (!label) return;
  auto contacts = group->getContacts();
  std::size_t count = contacts ? contacts->size() : 0;
  // 999 is still shown in full; 1000 becomes "999+".
  label->m_text = count > 999 ? std::wstring(L"999+") : std::to_wstring(count);
  row->Invalidate();
}

// Returns 0 when the row was hidden, else -1. The row is matched by the contact object alone,
// without the unified-id fallback that RemoveUser has; ShowItem finds it the same way.
int ContactTree::HideItem(const std::shared_ptr<OndraUnified::Contact>& contact, const std::wstring& groupId) {
  ITVItem* item = GetContactItemInGroup(contact, groupId);
  return item && QX::CTuviTreeView::HideItem(item) ? 0 : -1;
}

int ContactTree::ShowItem(const std::shared_ptr<OndraUnified::Contact>& contact, const std::wstring& groupId) {
  ITVItem* item = GetContactItemInGroup(contact, groupId);
  return item && QX::CTuviTreeView::ShowItem(item) ? 0 : -1;
}

// An empty accName or subText leaves the present text alone, while an empty name does clear the
// label. The result is -1 only if the group has no row; a header without a name label still gives
// 0.
int ContactTree::SetGroupTexts(const std::wstring& groupId, const std::wstring& name, const std::wstring& accName,
                               const std::wstring& subText) {
  ITVItem* item = TopLevelGroup(groupId);
  CViewItem* row = item ? item->GetViewItem() : nullptr;
  if (!row) return -1;
  if (CViewSubItem* label = row->GetItemByCtrlID(kSubItemGroupName)) {
    label->m_text = name;
    if (!accName.empty()) label->m_accText = accName;
    label->m_offsetX = 28;
  }
  if (!subText.empty()) SetSubItemText(item, kSubItemGroupSubText, subText.c_str(), nullptr);
  row->Invalidate();
  return 0;
}

int ContactTree::SetGroupItemHeight(const std::wstring& groupId, int height) {
  // GroupItemOf would take an empty id for the root, whose height must not be set here.
  ITVItem* item = groupId.empty() ? nullptr : GroupItemOf(groupId);
  if (!item) return -1;
  item->SetHeight(height);
  return 0;
}

// Returns 1 when the group was found and 0 otherwise, unlike the methods above, where 0 means
// success. The notice goes out before the state changes, and only for expanding.
int ContactTree::SetGroupExpanded(const std::wstring& groupId, bool expand) {
  if (!GetTreeWindow()) return 0;
  ITVItem* item = TopLevelGroup(groupId);
  if (!item) return 0;
  if (expand) SendExpandNotice(groupId);
  setExpandedSilently(item, expand);
  item->Redraw();
  return 1;
}

bool ContactTree::GroupExists(const std::wstring& groupId) { return GetTreeWindow() && TopLevelGroup(groupId); }

// Stores the layout for rows added later, then applies it to the rows inside the groups. The
// top-level rows themselves keep their height.
int ContactTree::SetRowLayout(bool largeRows, int rowHeight) {
  m_largeRows = largeRows;
  m_rowHeight = rowHeight;
  // Fetched once for the whole loop. Without a handler the rows still change their height.
  auto events = handler();
  for (ITVItem* group : TopLevelRows()) {
    for (ITVItem* child : ContactTreeWalk(group)) {
      child->SetHeight(rowHeight);
      if (events) events->SetSubItemInfo(child->GetViewItem(), -1, L"", -1, false, 0);
    }
  }
  if (GetTreeWindow()) tuviInvalidateRect(GetTreeWindow(), nullptr, TRUE);
  return 0;
}

// Applies the parts of the record that its update mask selects. Returns 1 once a row is found,
// even if no value differed, and -1 without a record or row.
int ContactTree::UpdateContactItem(const std::wstring& groupId, int, const std::shared_ptr<tagBuddyItemInfo>& record,
                                   bool redraw) {
  if (!record) return -1;
  // The empty id means the rows under the root, as the fallback does: a search from the root
  // would also reach every group's rows and update a row of another group.
  ContactViewItem* row = groupId.empty() ? nullptr : FindContactItemInGroup(record->contact, groupId);
  // A group id under which the contact has no row ends up here too.
  if (!row) row = FindContactRowUnderRoot(record->contact);
  if (!row) return -1;
  BuddyItemUpdatePlan plan = planBuddyItemUpdate(record->updateMask);
  // The name is a sort key, so a real change is reported to RowSortKeysChanged. An equal name must
  // not be, or the row would count as out of place for nothing.
  if (plan.name && record->displayName != row->m_displayName) {
    RowSortKeysChanged(row->GetTVItem());
    if (CViewSubItem* label = row->GetItemByCtrlID(kSubItemName)) {
      label->m_text = record->displayName;
      FitLabelWidth(label, 0);
    }
    row->m_displayName = record->displayName;
    if (ITVItem* item = row->GetTVItem()) item->SetText(record->displayName.c_str());
  }
  if (plan.email && record->email != row->m_email) row->m_email = record->email;
  if (plan.phoneNumbers) {
    // The row gets its own copy of the numbers, so later changes to the record do not reach it. A
    // record without numbers gives an empty set, which clears those of the row.
    row->m_phoneNumbers =
        std::make_shared<BuddyPhoneNumbers>(record->phoneNumbers ? *record->phoneNumbers : BuddyPhoneNumbers());
    row->SetStrPhoneNumbers(buddyPhoneNumbersText(row->m_phoneNumbers));
  }
  // Compact rows take no avatar from the record. A bitmap wins over a photo, and with neither the
  // present avatar stays.
  if (plan.avatar && m_largeRows) {
    if (record->avatarBitmap) {
      SetAvatarBitmap(row, record->avatarBitmap);
    } else if (record->photo) {
      SetAvatarPhoto(row, record->photo);
    }
  }
  auto refresh = [&] {
    if (auto events = handler())
      events->SetSubItemInfo(row, record->presenceState, record->statusText, record->badgeState, true, record->rowTag);
  };
  // The location refresh comes before the presence state is stored, the status refresh after.
  if (plan.statusRefreshes == 2) refresh();
  // Presence can be a sort key as well, hence the same report as for the name, again only when the
  // value differs.
  if (plan.storePresenceState && row->m_presenceCategory != record->presenceState) {
    RowSortKeysChanged(row->GetTVItem());
    row->m_presenceCategory = record->presenceState;
  }
  // A count of 2 has already refreshed once above and does so again here; a count of 1 refreshes
  // only here, with the new state stored.
  if (plan.statusRefreshes >= 1) refresh();
  if (redraw) row->Invalidate();
  return 1;
}

// ---- lookups ---------------------------------------------------------------------------------

QX::ITVItem* ContactTree::GetItemByJidInGroup(const std::wstring& key, const std::wstring& groupId) {
  ITVItem* group = GroupItemOf(groupId);
  return group ? m_rowIndex->FirstByText(key, group) : nullptr;
}

QX::ITVItem* ContactTree::GetVoicemailContactItemInGroup(const std::shared_ptr<OndraUnified::VoicemailContact>& contact,
                                                         const std::wstring& groupId) {
  ITVItem* group = GroupItemOf(groupId);
  return group && contact ? m_rowIndex->FirstByObject(contact.get(), group) : nullptr;
}

// Finds only a row that holds this very object. FindContactItemInGroup also tries the unified id.
QX::ITVItem* ContactTree::GetContactItemInGroup(const std::shared_ptr<OndraUnified::Contact>& contact,
                                                const std::wstring& groupId) {
  ITVItem* group = GroupItemOf(groupId);
  return group && contact ? m_rowIndex->FirstByObject(contact.get(), group) : nullptr;
}

QX::ITVItem* ContactTree::GetItemByJid(const std::wstring& key) { return FirstUnderTopLevelRows(key); }

QX::ITVItem* ContactTree::GetVoicemailContactItem(const std::shared_ptr<OndraUnified::VoicemailContact>& contact) {
  return contact ? FirstUnderTopLevelRows(contact) : nullptr;
}

QX::ITVItem* ContactTree::GetContactItem(const std::shared_ptr<OndraUnified::Contact>& contact) {
  return contact ? FirstUnderTopLevelRows(contact) : nullptr;
}

std::vector<QX::ITVItem*> ContactTree::GetItemsByJidInGroup(const std::wstring& key, const std::wstring& groupId) {
  ITVItem* group = GroupItemOf(groupId);
  return group ? GetItems(key, group) : std::vector<ITVItem*>();
}

// Gathers the hits under every top-level row instead of stopping at the first, so a contact that
// is in three groups gives three items, in the order of the groups.
std::vector<QX::ITVItem*> ContactTree::GetItemsByJid(const std::wstring& key) {
  std::vector<ITVItem*> out;
  for (ITVItem* top : TopLevelRows()) {
    std::vector<ITVItem*> found = GetItems(key, top);
    out.insert(out.end(), found.begin(), found.end());
  }
  return out;
}

ContactViewItem* ContactTree::FindItemByJid(const std::wstring& key) { return contactViewItemOf(GetItemByJid(key)); }

ContactViewItem* ContactTree::FindVoicemailContactItemInGroup(
    const std::shared_ptr<OndraUnified::VoicemailContact>& contact, const std::wstring& groupId) {
  return contactViewItemOf(GetVoicemailContactItemInGroup(contact, groupId));
}

ContactViewItem* ContactTree::FindVoicemailContactItem(const std::shared_ptr<OndraUnified::VoicemailContact>& contact) {
  return contactViewItemOf(GetVoicemailContactItem(contact));
}

ContactViewItem* ContactTree::FindContactItem(const std::shared_ptr<OndraUnified::Contact>& contact) {
  return contactViewItemOf(GetContactItem(contact));
}

// Tries the object first, then the unified id, so a row that was built with another object for the
// same contact is found as well.
ContactViewItem* ContactTree::FindContactItemInGroup(const std::shared_ptr<OndraUnified::Contact>& contact,
                                                     const std::wstring& groupId) {
  ITVItem* group = GroupItemOf(groupId);
  if (!group || !contact) return nullptr;
  ITVItem* item = m_rowIndex->FirstByObject(contact.get(), group);
  if (!item) item = m_rowIndex->FirstByText(unifiedIdKeyOf(*contact), group);
  return contactViewItemOf(item);
}

// Covers contacts that sit directly under the root, outside any group. Again the object is tried
// before the unified id.
ContactViewItem* ContactTree::FindContactRowUnderRoot(const std::shared_ptr<OndraUnified::Contact>& contact) {
  ITVItem* root = QX::CTuviTreeView::GetRootItem();
  if (!root || !contact) return nullptr;
  ContactTreeWalk rows = TopLevelRows();
  auto byObject = std::find_if(rows.begin(), rows.end(), [&](ITVItem* item) {
    CViewItem* row = item->GetViewItem();
    return row && row->GetObject() == contact.get();
  });
  if (byObject != rows.end()) return contactViewItemOf(*byObject);
  // GetItems from the root also returns rows inside groups, so the parent of each hit has to be
  // checked.
  for (ITVItem* item : GetItems(unifiedIdKeyOf(*contact), root))
    if (item->GetParent() == root) return contactViewItemOf(item);
  return nullptr;
}

std::vector<ContactViewItem*> ContactTree::FindItemsByJid(const std::wstring& key) {
  std::vector<ContactViewItem*> rows;
  for (ITVItem* item : GetItemsByJid(key))
    if (ContactViewItem* row = contactViewItemOf(item)) rows.push_back(row);
  return rows;
}

ContactViewItem* ContactTree::GetSelectedViewItem() { return contactViewItemOf(GetSelectedItem()); }

// Visits every item below the root, at any depth. Rows marked as not selectable are left out, and
// so are group and header rows, whose types are not among the three accepted.
std::vector<ContactViewItem*> ContactTree::GetAllContactRows() {
  std::vector<ContactViewItem*> rows;
  ITVItem* root = QX::CTuviTreeView::GetRootItem();
  for (ITVItem* item = root ? root->GetNext(root) : nullptr; item; item = item->GetNext(root)) {
    ContactViewItem* row = contactViewItemOf(item);
    if (!row || (item->GetState() & QX::TVIS_TUVI_NOTSELECTABLE)) continue;
    int type = row->GetType();
    if (type == QX::VIEWITEM_CONTACT || type == QX::VIEWITEM_DIRECTORY_CONTACT ||
        type == QX::VIEWITEM_DIRECTORY_GROUP_RESULT)
      rows.push_back(row);
  }
  return rows;
}

int ContactTree::RecalcLayout(int) {
  HTUVIWND wnd = GetTreeWindow();
  if (!wnd) return 0;
  tuviChangeFrame(wnd, 0);
  return 0;
}

// ---- sorting ---------------------------------------------------------------------------------

void ContactTree::SortGroup(const std::wstring& groupId) {
  ITVItem* group = TopLevelGroup(groupId);
  if (!group) return;
  // Chosen from the setting at the time of the call and stored with the group. RepositionItem
  // compares it with its own less, so a group sorted by name is not taken to be in order by
  // presence.
  const TreeItemLess less = isSortByPresence(m_context) ? compareRowsByPresence : compareRowsByName;
  group->SortChildren(less);
  // Replaces any older record. A null changedRow means that every row is in its place.
  m_groupOrders[group] = GroupOrder{less, nullptr};
}

// To be called when the name or presence of a row changes. A group without a record is not known
// to be in order, so there is nothing to note, and a null item is ignored. The same row may change
// several times and still counts as one.
void ContactTree::RowSortKeysChanged(QX::ITVItem* item) {
  auto group = item ? m_groupOrders.find(item->GetParent()) : m_groupOrders.end();
  if (group == m_groupOrders.end()) return;
  // A second row out of place: one move no longer puts the group in order.
  if (group->second.changedRow && group->second.changedRow != item) {
    m_groupOrders.erase(group);
  } else {
    group->second.changedRow = item;
  }
}

// Moves one row and returns true only when the whole group is known to be in order afterwards;
// false can also follow a move and leaves a SortGroup to the caller. With Ann, Bob, Cid in order
// and Bob renamed to Zoe, moving that row gives Ann, Cid, Zoe and true. Had Ann been renamed as
// well, RowSortKeysChanged would have dropped the record and the result would be false.
bool ContactTree::RepositionItem(QX::ITVItem* groupItem, const std::wstring& address, TreeItemLess less) {
  if (!groupItem || !less) return false;
  ITVItem* item = m_rowIndex->FirstChildByAddress(address, groupItem);
  if (!item && address.empty()) {
    // Rows without an address are not indexed; the first of them is the one to move.
    ContactTreeWalk rows(groupItem);
    auto found = std::find_if(rows.begin(), rows.end(), [](ITVItem* child) {
      CViewItem* row = child->GetViewItem();
      return row && row->GetJid().empty();
    });
    item = found == rows.end() ? nullptr : *found;
  }
  if (!item) return false;
  // The other rows are in order: the row goes before the first of them that sorts after it.
  item->MoveToSortedPlace(less);
  auto order = m_groupOrders.find(groupItem);
  // No record: the group was never sorted or has lost its order since, so one move proves nothing.
  if (order == m_groupOrders.end()) return false;
  // The record holds only for the same comparison and only if no row other than the moved one had
  // changed. Otherwise it is dropped, and later calls return false until SortGroup runs again.
  if (order->second.less != less || (order->second.changedRow && order->second.changedRow != item)) {
    m_groupOrders.erase(order);
    return false;
  }
  // The one row out of place has been moved, so the record stands for a fully ordered group again.
  order->second.changedRow = nullptr;
  return true;
}
