#include "contactlist/contacttree.h"

#include <algorithm>
#include <cwctype>
#include <utility>

#include "contactlist/contacttreeeventhandler.h"
#include "contactlist/presencesubitem.h"
#include "core/configreaders.h"
#include "core/presencehelpers.h"
#include "core/rowhelpers.h"
#include "core/selectioncontextbuilders.h"
#include "core/serviceaccessors.h"
#include "core/textmeasure.h"
#include "core/uiactionrecord.h"
#include "core/ztcontext.h"
#include "host/selectioncontext.h"
#include "ondra/configservice.h"
#include "ondra/contact.h"
#include "ondra/contactgroup.h"
#include "ondra/contactphoto.h"
#include "ondra/contactservice.h"
#include "ondra/presence.h"
#include "ondra/systemservice.h"
#include "ondra/voicemailcontact.h"
#include "plexa/log.h"
#include "quilloutils/addressutils.h"
#include "quilloutils/configutils.h"
#include "quilloutils/stringutils.h"
#include "tuvi/app.h"
#include "tuvi/gx.h"
#include "tuvi/tuvi.h"
#include "win32/messages.h"
#include "win32/window.h"

#if __has_include("contactlist/contacttreepanel.h")
#include "contactlist/contacttreepanel.h"
#define CONTACT_TREE_HAS_PANEL 1
#endif

using QX::CViewItem;
using QX::CViewSubItem;
using QX::ITVItem;
using namespace ApiWrappers;

namespace {

// Picture ids of the tree.
enum TreePicture : int {
  kPicDefaultAvatar = 4324,
  kPicOutOfOffice = 5005,
  kPicAvailableMode = 4322,
  kPicPresentingMode = 5004,
  kPicDoNotDisturbMode = 5000,
  kPicInMeeting = 4339,
  kPicOnCall = 4341,
  kPicInitialsBackground = 4343,
  kPicBotBadge = 9107,
  kPicAvailable = 3963,
  kPicAway = 3965,
  kPicBusy = 3967,
  kPicOffline = 3969,
  kPicGroupBackground = 4000,
  kPicHeaderBackground = 3329,
  kPicExpandArrow = 4253,
  kPicAlertIcon = 4255,
  kPicAlertIconSelected = 4256,
  kPicMobile = 3748,
  kPicMobileSelected = 3749,
};

constexpr int kGroupRowHeight = 44;
constexpr int kAlertIconWidth = 21;
constexpr int kAvatarClass = 32;
constexpr UINT kMessageSelectPrompt = 300;

// Stand-in for the host's screen-reader process check: no screen reader runs beside the sim.
bool isJawsRunning() { return false; }

// The host utilities' address check: an address of the form user@domain.
bool isValidAddress(const std::wstring& address) { return quilloutils::isValidEmail(quilloutils::toString(address)); }

std::wstring upperCase(const std::wstring& text) {
  std::wstring out = text;
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(c));
  return out;
}

std::wstring wide(const std::string& utf8) { return quilloutils::toWideString(utf8); }

// Every number followed by ";", the last one included.
std::wstring phoneKeyText(const OndraUnified::SharedList<OndraUnified::PhoneNumber>& phones) {
  std::wstring text;
  if (!phones) return text;
  for (const auto& phone : *phones) {
    if (!phone) continue;
    text += wide(phone->getNumber());
    text += L';';
  }
  return text;
}

std::size_t groupPropertyCount(const QuilloSelectionContextStruct& context) {
  std::size_t count = 0;
  for (const auto& [key, value] : context.properties) {
    BSTR text = value.get();
    if (!text) continue;
    std::wstring v(text, SysStringLen(text));
    if (v == L"GROUP" || v == L"ENTERPRISEGROUP") ++count;
  }
  return count;
}

// A neighbour to select when an item goes: the next sibling with the same item data, else the
// previous one, else the parent (none for a top-level item).
ITVItem* neighbourOf(ITVItem* item) {
  for (ITVItem* s = item->GetNextSibling(); s; s = s->GetNextSibling())
    if (s->GetItemData() == item->GetItemData()) return s;
  for (ITVItem* s = item->GetPrevSibling(); s; s = s->GetPrevSibling())
    if (s->GetItemData() == item->GetItemData()) return s;
  ITVItem* parent = item->GetParent();
  return parent && parent->GetParent() ? parent : nullptr;
}

void setExpandedSilently(ITVItem* item, bool expanded) {
  item->SetState(expanded ? QX::TVIS_TUVI_EXPANDED : 0, QX::TVIS_TUVI_EXPANDED);
}

bool keyDown(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

int idOf(const TuviPicPtr& picture) { return picture ? picture->GetId() : 0; }

// An avatar made from a cached bitmap: the bitmap stays with the sub-item that shows it.
class BitmapImageSubItem : public QX::CViewSubImageItem {
 public:
  std::shared_ptr<CWicBitmap> m_bitmap;
};

}  // namespace

struct ContactTree::Pictures {
  TuviPicPtr defaultAvatar, outOfOffice, available, second, third, fourth, inMeeting, onCall, initialsBackground,
      botBadge;
};

ContactTree::ContactTree(const std::shared_ptr<ZTContext>& context)
    : m_resolver(context ? context->getPluginRuntime() : nullptr),
      m_context(context),
      m_pictures(std::make_unique<Pictures>()),
      m_alive(std::make_shared<ContactTree*>(this)) {
  SetEventSink(this);
  SetTVEvent(this);
  if (!context) return;
  m_contactService = getContactService(context);
  if (auto system = getSystemService(context)) m_modeFlag = system->getModeFlag();
  if (auto config = getConfigService(context)) {
    auto value = config->getConfigValue(L"ThemeSchema");
    if (value && value->getNotifiers()) {
      m_themeListener = value->getNotifiers()->valueChanged.connect([alive = std::weak_ptr<ContactTree*>(m_alive)] {
        if (auto self = alive.lock()) (*self)->OnThemeChanged();
      });
    }
  }
  m_presenceEnabled = isPresenceEnabled(context);
}

ContactTree::~ContactTree() {
  disconnectListenerHandle(m_themeListener);
  m_resolver.stop();
  UnsubclassWindow();
}

// ---- appearance ------------------------------------------------------------------------------

int ContactTree::InitializeAppearance(DWORD styleBits) {
  if (HTUVIWND wnd = GetTreeWindow()) tuviSetStyle(wnd, tuviGetStyle(wnd) | styleBits);
  m_smallFont = std::make_shared<GXFont>(tuvi::makeFont(L"Segoe UI", 12));
  m_nameFont = std::make_shared<GXFont>(tuvi::makeFont(L"Segoe UI", 14));
  m_headerFont = std::make_shared<GXFont>(tuvi::makeFont(L"Segoe UI Semibold", 14));
  if (!m_pictures->defaultAvatar) LoadPictures();
  UpdateAvatarSize();
  return 0;
}

void ContactTree::LoadPictures() {
  HINSTANCE module = m_context ? m_context->getModuleInstance() : nullptr;
  UINT dpi = GetTreeWindow() ? tuviGetDPI(GetTreeWindow()) : 96;
  Pictures& p = *m_pictures;
  loadTuviPic(p.defaultAvatar, kPicDefaultAvatar, dpi, module);
  loadTuviPic(p.outOfOffice, kPicOutOfOffice, dpi, module);
  if (m_modeFlag) {
    loadTuviPic(p.available, kPicAvailableMode, dpi, module);
    loadTuviPic(p.second, kPicPresentingMode, dpi, module);
    loadTuviPic(p.third, kPicDoNotDisturbMode, dpi, module);
    p.fourth.Reset(nullptr);
    loadTuviPic(p.inMeeting, kPicInMeeting, dpi, module);
    loadTuviPic(p.onCall, kPicOnCall, dpi, module);
    loadTuviPic(p.initialsBackground, kPicInitialsBackground, dpi, module);
    loadTuviPic(p.botBadge, kPicBotBadge, dpi, module);
  } else {
    loadTuviPic(p.available, kPicAvailable, dpi, module);
    loadTuviPic(p.second, kPicAway, dpi, module);
    loadTuviPic(p.third, kPicBusy, dpi, module);
    loadTuviPic(p.fourth, kPicOffline, dpi, module);
  }
}

void ContactTree::UpdateAvatarSize() {
  UINT dpi = GetTreeWindow() ? tuviGetDPI(GetTreeWindow()) : 96;
  m_avatarSize = static_cast<UINT>(scaleByDpi(kAvatarClass, dpi));
}

void ContactTree::ReloadPictures() {
  LoadPictures();
  UpdateAvatarSize();
  ITVItem* root = QX::CTuviTreeView::GetRootItem();
  for (ITVItem* group = root ? root->GetChild() : nullptr; group; group = group->GetNextSibling()) {
    CViewItem* row = group->GetViewItem();
    if (CViewSubItem* arrow = row ? row->GetItemByCtrlID(kSubItemExpandArrow) : nullptr)
      arrow->SetBKPic(kPicExpandArrow);
  }
}

void ContactTree::OnThemeChanged() {
  // Only the small font follows the theme; the header keeps the size the row layout gave it.
  if (m_smallFont) m_smallFont->size = 12;
  if (auto config = m_context ? getConfigService(m_context) : nullptr) {
    auto value = config->getConfigValue(quilloutils::ConfigUtils::CHSUtils::getAccessiblePresenceKey());
    if (value && quilloutils::caseInsensitiveStringEquals(
                     value->getValue(), quilloutils::ConfigUtils::CHSUtils::getEnableAccessiblePresenceValue())) {
      if (QX::CTuviSession* session = QX::CTuviApp::GetCurrentSession())
        session->LoadResource(m_context->getModuleInstance(), nullptr, L"SKIN_ACCESSIBILITY_ENABLED");
    }
  }
  ReloadPictures();
}

int ContactTree::LoadedPictureId(int pictureId) const {
  const Pictures& p = *m_pictures;
  for (const TuviPicPtr* pic : {&p.defaultAvatar, &p.outOfOffice, &p.available, &p.second, &p.third, &p.fourth,
                                &p.inMeeting, &p.onCall, &p.initialsBackground, &p.botBadge}) {
    if (idOf(*pic) == pictureId) return pictureId;
  }
  return 0;
}

// ---- rows ------------------------------------------------------------------------------------

void ContactTree::GetRootItem(CTVItem& out) { out = CTVItem(QX::CTuviTreeView::GetRootItem()); }

void ContactTree::SetEventHandler(const std::weak_ptr<ContactTreeEventHandler>& handler) { m_handler = handler; }

ITVItem* ContactTree::GroupItemOf(const std::wstring& groupId) {
  ITVItem* root = QX::CTuviTreeView::GetRootItem();
  if (!root || groupId.empty()) return root;
  return GetGroupItemByGroupID(root, groupId);
}

ITVItem* ContactTree::TopLevelGroup(const std::wstring& groupId) {
  ITVItem* root = QX::CTuviTreeView::GetRootItem();
  return root ? GetGroupItemByGroupID(root, groupId) : nullptr;
}

QX::ITVItem* ContactTree::AddGroupItem(const std::wstring& groupId, const std::wstring& name, int, bool withExpander) {
  ITVItem* root = QX::CTuviTreeView::GetRootItem();
  if (!root) return nullptr;
  ITVItem* item = root->AddChild(groupId.c_str(), -1);
  auto* row = new ContactViewItem(QX::VIEWITEM_GROUP);
  item->SetViewItem(row);
  row->SetGroup(groupId, name);
  row->m_rowId = kGroupRowId;
  row->m_treeWindow = GetTreeWindow();
  row->m_eventSink = this;
  row->m_modeFlag = m_modeFlag;
  item->SetHeight(kGroupRowHeight);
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
  StyleGroupHeader(row);
  return item;
}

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

void ContactTree::AttachContactRow(ITVItem* item, ContactViewItem* row) {
  row->m_treeWindow = GetTreeWindow();
  row->m_eventSink = this;
  row->m_modeFlag = m_modeFlag;
  item->SetViewItem(row);
}

void ContactTree::PlaceContactRow(ITVItem* parent, ITVItem* item, int* outHeight, bool expand) {
  int height = parent->GetHeight();
  if (m_rowHeight != 0) {
    item->SetHeight(m_rowHeight);
    height = m_rowHeight;
  }
  if (outHeight) *outHeight = height;
  if (expand && parent->GetParent()) setExpandedSilently(parent, true);
}

ContactViewItem* ContactTree::AddUser(const std::shared_ptr<OndraUnified::Contact>& contact,
                                      const std::wstring& groupId, const std::wstring& groupName,
                                      const std::wstring& address, const std::wstring& unifiedId,
                                      const std::wstring& displayName, const std::wstring& email,
                                      const std::shared_ptr<BuddyPhoneNumbers>& phoneNumbers, int* outHeight,
                                      bool expand) {
  IPluginRuntime* runtime = m_context ? m_context->getPluginRuntime() : nullptr;
  PLEXA_LOG_DETAIL(runtime, L"ContactTree::AddUser",
                   L"AddUser UI element : strGroupId=" << groupId << L"contact="
                                                       << (contact ? wide(contact->getId()) : std::wstring(L"NULL")));
  ITVItem* parent = QX::CTuviTreeView::GetRootItem();
  if (parent && !groupId.empty() && groupId != kFederatedGroupId) parent = GetGroupItemByGroupID(parent, groupId);
  if (!parent) {
    PLEXA_LOG_ERROR(runtime, L"ContactTree::AddUser", L"Add contact fails due to groupItem is NULL.");
    return nullptr;
  }
  ITVItem* item = parent->AddChild(displayName.c_str(), -1);
  auto* row = new ContactViewItem(QX::VIEWITEM_CONTACT);
  row->SetJid(address);
  row->SetUnifiedContactId(unifiedId);
  if (contact) row->SetStrPhoneNumbers(phoneKeyText(contact->getPhoneNumbers()));
  row->SetContact(contact);
  AttachContactRow(item, row);
  row->SetGroup(groupId, groupName);
  row->m_displayName = displayName;
  row->m_email = email;
  row->m_phoneNumbers = phoneNumbers;
  PlaceContactRow(parent, item, outHeight, expand);
  return row;
}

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
  AttachContactRow(item, row);
  row->SetGroup(groupId, L"");
  row->m_voicemailDetail = detail;
  row->m_displayName = displayName;
  PlaceContactRow(parent, item, outHeight, expand);
  return row;
}

QX::ITVItem* ContactTree::AddHeaderItem(const std::wstring& text) {
  ITVItem* root = QX::CTuviTreeView::GetRootItem();
  if (!root) return nullptr;
  ITVItem* item = root->AddChild(text.c_str(), -1);
  auto* row = new ContactViewItem(QX::VIEWITEM_HEADER);
  row->SetJid(text);
  row->SetUnifiedContactId(text);
  row->m_treeWindow = GetTreeWindow();
  row->m_eventSink = this;
  row->m_modeFlag = m_modeFlag;
  item->SetViewItem(row);
  row->m_bkPic = kPicHeaderBackground;
  row->SetGroup(text, text);
  row->m_displayName = text;
  if (m_rowHeight != 0) item->SetHeight(m_rowHeight);
  return item;
}

void ContactTree::RemoveAndSelectNeighbour(ITVItem* item) {
  ITVItem* neighbour = neighbourOf(item);
  QX::CTuviTreeView::RemoveItem(item);
  if (neighbour) {
    SelectItem(neighbour, QX::TVSEL_TUVI_SINGLE);
    neighbour->EnsureVisible();
  }
}

int ContactTree::RemoveUser(const std::wstring& groupId, const std::shared_ptr<OndraUnified::Contact>& contact) {
  PLEXA_LOG_DETAIL(m_context ? m_context->getPluginRuntime() : nullptr, L"ContactTree::RemoveUser",
                   L"removeUser UI element : strGroupId="
                       << groupId << L"contact=" << (contact ? wide(contact->getId()) : std::wstring(L"NULL ")));
  ITVItem* group = GroupItemOf(groupId);
  if (!group || !contact) return -1;
  ITVItem* item = GetItemByObject(contact.get(), group);
  std::wstring unifiedId = wide(contact->getUnifiedId());
  if (!item && !unifiedId.empty()) item = GetItem(unifiedId, group);
  if (!item) return -1;
  ITVItem* neighbour = neighbourOf(item);
  if (!QX::CTuviTreeView::RemoveItem(item)) return -1;
  if (neighbour) {
    SelectItem(neighbour, QX::TVSEL_TUVI_SINGLE);
    neighbour->EnsureVisible();
  }
  return 0;
}

void ContactTree::RemoveGroupItem(const std::wstring& groupId) {
  if (ITVItem* item = TopLevelGroup(groupId)) RemoveAndSelectNeighbour(item);
}

void ContactTree::ResetContent() { QX::CTuviTreeView::ResetContent(); }

void ContactTree::UpdateGroupCount(const std::shared_ptr<OndraUnified::ContactGroup>& group) {
  if (!group) return;
  ITVItem* item = TopLevelGroup(wide(group->getId()));
  CViewItem* row = item ? item->GetViewItem() : nullptr;
  CViewSubItem* label = row ? row->GetItemByCtrlID(kSubItemGroupCount) : nullptr;
  if (!label) return;
  auto contacts = group->getContacts();
  std::size_t count = contacts ? contacts->size() : 0;
  label->m_text = count > 999 ? std::wstring(L"999+") : std::to_wstring(count);
  row->Invalidate();
}

int ContactTree::HideItem(const std::shared_ptr<OndraUnified::Contact>& contact, const std::wstring& groupId) {
  ITVItem* group = GroupItemOf(groupId);
  ITVItem* item = group && contact ? GetItemByObject(contact.get(), group) : nullptr;
  return item && QX::CTuviTreeView::HideItem(item) ? 0 : -1;
}

int ContactTree::ShowItem(const std::shared_ptr<OndraUnified::Contact>& contact, const std::wstring& groupId) {
  ITVItem* group = GroupItemOf(groupId);
  ITVItem* item = group && contact ? GetItemByObject(contact.get(), group) : nullptr;
  return item && QX::CTuviTreeView::ShowItem(item) ? 0 : -1;
}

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
  ITVItem* item = groupId.empty() ? nullptr : GroupItemOf(groupId);
  if (!item) return -1;
  item->SetHeight(height);
  return 0;
}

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

int ContactTree::SetRowLayout(bool largeRows, int rowHeight) {
  m_largeRows = largeRows;
  m_rowHeight = rowHeight;
  auto events = handler();
  ITVItem* root = QX::CTuviTreeView::GetRootItem();
  for (ITVItem* group = root ? root->GetChild() : nullptr; group; group = group->GetNextSibling()) {
    for (ITVItem* child = group->GetChild(); child; child = child->GetNextSibling()) {
      child->SetHeight(rowHeight);
      if (events) events->SetSubItemInfo(child->GetViewItem(), -1, L"", -1, false, 0);
    }
  }
  if (GetTreeWindow()) tuviInvalidateRect(GetTreeWindow(), nullptr, TRUE);
  return 0;
}

int ContactTree::UpdateContactItem(const std::wstring& groupId, int, const std::shared_ptr<tagBuddyItemInfo>& record,
                                   bool redraw) {
  if (!record) return -1;
  ContactViewItem* row = FindContactItemInGroup(record->contact, groupId);
  if (!row) row = FindContactItemInGroup(record->contact, L"");
  if (!row) return -1;
  BuddyItemUpdatePlan plan = planBuddyItemUpdate(record->updateMask);
  if (plan.name && record->displayName != row->m_displayName) {
    if (CViewSubItem* label = row->GetItemByCtrlID(kSubItemName)) {
      label->m_text = record->displayName;
      FitLabelWidth(label, 0);
    }
    row->m_displayName = record->displayName;
    if (ITVItem* item = row->GetTVItem()) item->SetText(record->displayName.c_str());
  }
  if (plan.email && record->email != row->m_email) row->m_email = record->email;
  if (plan.phoneNumbers) {
    row->m_phoneNumbers =
        std::make_shared<BuddyPhoneNumbers>(record->phoneNumbers ? *record->phoneNumbers : BuddyPhoneNumbers());
    row->SetStrPhoneNumbers(buddyPhoneNumbersText(row->m_phoneNumbers));
  }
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
  if (plan.storePresenceState) row->m_presenceCategory = record->presenceState;
  if (plan.statusRefreshes >= 1) refresh();
  if (redraw) row->Invalidate();
  return 1;
}

// ---- lookups ---------------------------------------------------------------------------------

QX::ITVItem* ContactTree::GetItemByJidInGroup(const std::wstring& key, const std::wstring& groupId) {
  ITVItem* group = GroupItemOf(groupId);
  return group ? GetItem(key, group) : nullptr;
}

QX::ITVItem* ContactTree::GetVoicemailContactItemInGroup(const std::shared_ptr<OndraUnified::VoicemailContact>& contact,
                                                         const std::wstring& groupId) {
  ITVItem* group = GroupItemOf(groupId);
  return group && contact ? GetItemByObject(contact.get(), group) : nullptr;
}

QX::ITVItem* ContactTree::GetContactItemInGroup(const std::shared_ptr<OndraUnified::Contact>& contact,
                                                const std::wstring& groupId) {
  ITVItem* group = GroupItemOf(groupId);
  return group && contact ? GetItemByObject(contact.get(), group) : nullptr;
}

QX::ITVItem* ContactTree::GetItemByJid(const std::wstring& key) {
  ITVItem* root = QX::CTuviTreeView::GetRootItem();
  for (ITVItem* top = root ? root->GetChild() : nullptr; top; top = top->GetNextSibling())
    if (ITVItem* found = GetItem(key, top)) return found;
  return nullptr;
}

QX::ITVItem* ContactTree::GetVoicemailContactItem(const std::shared_ptr<OndraUnified::VoicemailContact>& contact) {
  if (!contact) return nullptr;
  ITVItem* root = QX::CTuviTreeView::GetRootItem();
  for (ITVItem* top = root ? root->GetChild() : nullptr; top; top = top->GetNextSibling())
    if (ITVItem* found = GetItemByObject(contact.get(), top)) return found;
  return nullptr;
}

QX::ITVItem* ContactTree::GetContactItem(const std::shared_ptr<OndraUnified::Contact>& contact) {
  if (!contact) return nullptr;
  ITVItem* root = QX::CTuviTreeView::GetRootItem();
  for (ITVItem* top = root ? root->GetChild() : nullptr; top; top = top->GetNextSibling())
    if (ITVItem* found = GetItemByObject(contact.get(), top)) return found;
  return nullptr;
}

std::vector<QX::ITVItem*> ContactTree::GetItemsByJidInGroup(const std::wstring& key, const std::wstring& groupId) {
  ITVItem* group = GroupItemOf(groupId);
  return group ? GetItems(key, group) : std::vector<ITVItem*>();
}

std::vector<QX::ITVItem*> ContactTree::GetItemsByJid(const std::wstring& key) {
  std::vector<ITVItem*> out;
  ITVItem* root = QX::CTuviTreeView::GetRootItem();
  for (ITVItem* top = root ? root->GetChild() : nullptr; top; top = top->GetNextSibling()) {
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

ContactViewItem* ContactTree::FindContactItemInGroup(const std::shared_ptr<OndraUnified::Contact>& contact,
                                                     const std::wstring& groupId) {
  ITVItem* group = GroupItemOf(groupId);
  if (!group || !contact) return nullptr;
  ITVItem* item = GetItemByObject(contact.get(), group);
  // The unified-id key only for a contact that has one: an empty key would match rows without
  // ids, such as voicemail rows.
  if (!item && !contact->getId().empty()) {
    std::wstring unifiedId = wide(contact->getUnifiedId());
    if (!unifiedId.empty()) item = GetItem(unifiedId, group);
  }
  return contactViewItemOf(item);
}

std::vector<ContactViewItem*> ContactTree::FindItemsByJid(const std::wstring& key) {
  std::vector<ContactViewItem*> rows;
  for (ITVItem* item : GetItemsByJid(key))
    if (ContactViewItem* row = contactViewItemOf(item)) rows.push_back(row);
  return rows;
}

ContactViewItem* ContactTree::GetSelectedViewItem() { return contactViewItemOf(GetSelectedItem()); }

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
  group->SortChildren(isSortByPresence(m_context) ? compareRowsByPresence : compareRowsByName);
}

void ContactTree::RepositionItem(QX::ITVItem* groupItem, const std::wstring& address, TreeItemLess less) {
  if (!groupItem || !less) return;
  ITVItem* item = nullptr;
  for (ITVItem* child = groupItem->GetChild(); child && !item; child = child->GetNextSibling()) {
    CViewItem* row = child->GetViewItem();
    if (row && row->GetJid() == address) item = child;
  }
  if (!item) return;
  ITVItem* last = nullptr;
  for (ITVItem* child = groupItem->GetChild(); child; child = child->GetNextSibling()) {
    if (child != item && less(item, child)) {
      item->Move(child, QX::TVMOVE_TUVI_BEFORE);
      return;
    }
    last = child;
  }
  if (last && last != item) item->Move(last, QX::TVMOVE_TUVI_AFTER);
}

// ---- sub-items -------------------------------------------------------------------------------

int ContactTree::GetPresencePictureId(int presenceCategory, const std::shared_ptr<OndraUnified::Contact>& contact,
                                      bool selected) {
  if (!contact || contact->getId().empty()) return 0;
  switch (presenceCategory) {
    case 0:
      return selected ? 3964 : 3963;
    case 1:
      return selected ? 3966 : 3965;
    case 2:
      return selected ? 3968 : 3967;
    case 3:
      return selected ? 3970 : 3969;
    default:
      return 0;
  }
}

void ContactTree::UpdatePresenceIcon(QX::CViewItem* row, int presenceCategory, bool selected) {
  if (!row) return;
  CViewSubItem* avatar = row->GetItemByCtrlID(kSubItemAvatar);
  if (avatar) avatar->m_value = m_largeRows ? 1 : 0;
  if (presenceCategory == -1) return;
  if (auto* image = dynamic_cast<QX::CViewSubImageItem*>(avatar)) image->SetAlpha(255);
  if (!m_presenceEnabled) return;
  if (CViewSubItem* icon = row->GetItemByCtrlID(kSubItemPresenceIcon)) {
    ContactViewItem* contactRow = contactViewItemOf(row);
    icon->SetBKPic(GetPresencePictureId(presenceCategory, contactRow ? contactRow->GetContact() : nullptr, selected));
  }
}

int ContactTree::AddSubItem(QX::CViewItem* row, QX::CViewSubItem* subItem, int ctrlId, const std::wstring& text,
                            int width, int height, int alignH, int alignV, TuviPicPtr, int offsetX, int offsetY,
                            LONG_PTR value, const std::wstring& accText) {
  if (!row || !subItem) {
    delete subItem;
    return 0;
  }
  subItem->m_ctrlId = ctrlId;
  subItem->m_text = text;
  subItem->m_width = width;
  subItem->m_height = height;
  subItem->m_alignH = alignH;
  subItem->m_alignV = alignV;
  subItem->m_offsetX = offsetX;
  subItem->m_offsetY = offsetY;
  subItem->m_value = value;
  subItem->m_accText = accText;
  if (ContactViewItem* contactRow = contactViewItemOf(row)) subItem->m_rowId = contactRow->m_rowId;
  row->AddSubItem(subItem);
  return 1;
}

QX::CViewSubItem* ContactTree::AddLabelSubItem(QX::CViewItem* row, const std::wstring& text, int width, int height,
                                               int alignH, int alignV, int offsetX, int ctrlId,
                                               const std::wstring& accText) {
  if (!row) return nullptr;
  auto* label = new CViewSubItem();
  AddSubItem(row, label, ctrlId, text, width, height, alignH, alignV, TuviPicPtr(), offsetX, 0, 0, accText);
  return label;
}

QX::CViewSubItemButtonIcon* ContactTree::AddButtonIconSubItem(QX::CViewItem* row, int alignH, int alignV, int offsetX,
                                                              int offsetY, int pictureId, int rowIdValue, int ctrlId,
                                                              LONG_PTR value, int, const std::wstring& accText,
                                                              const std::wstring& text) {
  if (!row) return nullptr;
  auto* icon = new QX::CViewSubItemButtonIcon();
  icon->m_ctrlId = ctrlId;
  icon->m_alignH = alignH;
  icon->m_alignV = alignV;
  icon->m_offsetX = offsetX;
  icon->m_offsetY = offsetY;
  icon->SetBKPic(pictureId);
  icon->m_rowId = rowIdValue;
  icon->m_value = value;
  icon->m_visible = value != 0;
  icon->m_accText = accText;
  icon->m_text = text;
  row->AddSubItem(icon);
  return icon;
}

QX::CViewSubImageItem* ContactTree::CreateBitmapImageSubItem(int, const std::shared_ptr<CWicBitmap>& bitmap) {
  auto* image = new BitmapImageSubItem();
  image->m_bitmap = bitmap;
  image->SetAlpha(255);
  return image;
}

QX::CViewSubImageItem* ContactTree::CreatePhotoImageSubItem(int,
                                                            const std::shared_ptr<OndraUnified::ContactPhoto>& photo) {
  auto* image = new QX::CViewSubImageItem();
  if (photo && !photo->getData().empty()) {
    image->SetImage(photo->getData().data(), photo->getDataSize(), photo->getFileType(),
                    static_cast<int>(m_avatarSize));
    image->SetAlpha(255);
  }
  return image;
}

QX::CViewSubItemButtonIcon* ContactTree::AddIconSubItem(QX::CViewItem* row, int alignH, int alignV, int offsetX,
                                                        LONG_PTR value, int pictureId, int offsetY) {
  if (!row) return nullptr;
  auto* icon = new QX::CViewSubItemButtonIcon();
  icon->m_alignH = alignH;
  icon->m_alignV = alignV;
  icon->m_offsetX = offsetX;
  icon->m_offsetY = offsetY;
  icon->m_value = value;
  icon->SetBKPic(pictureId);
  row->AddSubItem(icon);
  return icon;
}

QX::CViewSubItemToolbarButton* ContactTree::AddToolbarButtonSubItem(QX::CViewItem* row, int alignH, int alignV,
                                                                    int offsetX, int pictureId, HINSTANCE, int ctrlId,
                                                                    LONG_PTR value, bool enabled,
                                                                    const std::wstring& accText) {
  if (!row) return nullptr;
  auto* button = new QX::CViewSubItemToolbarButton();
  button->m_alignH = alignH;
  button->m_alignV = alignV;
  button->m_offsetX = offsetX;
  button->m_ctrlId = ctrlId;
  button->m_value = value;
  button->m_accText = accText;
  button->SetBKPic(pictureId);
  button->SetButtonEnable(enabled);
  row->AddSubItem(button);
  return button;
}

PresenceSubItem* ContactTree::AddPresenceSubItem(QX::CViewItem* row, const std::wstring& text, int width, int height,
                                                 int presenceState, int alignH, int alignV, int offsetX, int offsetY) {
  if (!row) return nullptr;
  auto* status = new PresenceSubItem();
  status->m_presenceState = presenceState;
  HINSTANCE module = m_context ? m_context->getModuleInstance() : nullptr;
  UINT dpi = GetTreeWindow() ? tuviGetDPI(GetTreeWindow()) : 96;
  loadTuviPic(status->m_mobilePicture, kPicMobile, dpi, module);
  loadTuviPic(status->m_selectedMobilePicture, kPicMobileSelected, dpi, module);
  AddSubItem(row, status, kSubItemStatus, text, width, height, alignH, alignV, TuviPicPtr(), offsetX, offsetY, 0, text);
  return status;
}

int ContactTree::FitLabelWidth(QX::CViewSubItem* label, int) {
  if (!label) return 0;
  ContactViewItem* row = contactViewItemOf(label->GetOwner());
  if (!row) {
    label->m_width = 0;
    return 1;
  }
  QXRectF client{};
  if (GetTreeWindow()) tuviGetClientRect(GetTreeWindow(), &client);
  label->m_width =
      static_cast<int>(client.right) - row->m_reservedRightWidth - label->m_offsetX - static_cast<int>(client.left);
  return 1;
}

int ContactTree::SplitLabelWidths(QX::CViewSubItem* first, QX::CViewSubItem* second, int) {
  if (!first || !second || !m_context || !m_context->getHubWindow()) return 0;
  ContactViewItem* row = contactViewItemOf(first->GetOwner());
  int reserved = row && row->m_reservedRightWidth > 0 ? row->m_reservedRightWidth : 10;
  QXRectF client{};
  if (GetTreeWindow()) tuviGetClientRect(GetTreeWindow(), &client);
  int available = static_cast<int>(client.right) - first->m_offsetX - static_cast<int>(client.left) - reserved;
  GXFont font = m_smallFont ? *m_smallFont : tuvi::makeFont(L"Segoe UI", 12);
  int firstWidth = measureTextWidth(m_context->getHubWindow(), first->m_text, &font);
  int secondWidth = measureTextWidth(m_context->getHubWindow(), second->m_text, &font);
  int half = available / 2;
  if (firstWidth < half) {
    first->m_width = firstWidth;
    second->m_offsetX = first->m_offsetX + firstWidth;
    second->m_width = available - firstWidth;
  } else if (secondWidth < half) {
    first->m_width = std::min(firstWidth, available - secondWidth);
    second->m_offsetX = first->m_offsetX + first->m_width;
    second->m_width = secondWidth;
  } else {
    first->m_width = half;
    second->m_width = half;
    second->m_offsetX = first->m_offsetX + half;
  }
  return 1;
}

int ContactTree::SetAvatarBitmap(QX::CViewItem* row, const std::shared_ptr<CWicBitmap>& bitmap) {
  CViewSubItem* sub = row ? row->GetItemByCtrlID(kSubItemAvatar) : nullptr;
  auto* image = dynamic_cast<BitmapImageSubItem*>(sub);
  if (image && bitmap) {
    image->m_bitmap = bitmap;
    image->SetAlpha(255);
    row->Invalidate();
    return 0;
  }
  if (!bitmap || !sub) {
    if (auto events = handler()) events->OnReleaseItemImage(dynamic_cast<QX::CViewSubImageItem*>(sub));
    return 0;
  }
  // An avatar that showed a photo takes the bitmap in a new sub-item in its place.
  auto* replacement = static_cast<BitmapImageSubItem*>(CreateBitmapImageSubItem(0, bitmap));
  AddSubItem(row, replacement, kSubItemAvatar, sub->m_text, sub->m_width, sub->m_height, sub->m_alignH, sub->m_alignV,
             TuviPicPtr(), sub->m_offsetX, sub->m_offsetY, sub->m_value, sub->m_accText);
  replacement->m_visible = sub->m_visible;
  row->RemoveSubItem(kSubItemAvatar);  // the first of the id: the old avatar
  row->Invalidate();
  return 0;
}

int ContactTree::SetAvatarPhoto(QX::CViewItem* row, const std::shared_ptr<OndraUnified::ContactPhoto>& photo) {
  auto* image = row ? dynamic_cast<QX::CViewSubImageItem*>(row->GetItemByCtrlID(kSubItemAvatar)) : nullptr;
  if (!image || !photo || photo->getData().empty()) {
    if (auto events = handler()) events->OnReleaseItemImage(image);
    return 0;
  }
  image->SetImage(photo->getData().data(), photo->getDataSize(), photo->getFileType(), static_cast<int>(m_avatarSize));
  image->SetAlpha(255);
  row->Invalidate();
  return 1;
}

// ---- alert-on-available icon -----------------------------------------------------------------

void ContactTree::RefreshAlertIconOfRow(ContactViewItem* row, bool show) {
  if (!isContactItem(row)) return;
  CViewSubItem* icon = row->GetItemByCtrlID(kSubItemAlertIcon);
  if (!icon) return;
  icon->SetBKPic(0);
  row->m_reservedRightWidth = 0;
  if (show) {
    row->m_reservedRightWidth = kAlertIconWidth;
    bool selected = row->GetTVItem() && (row->GetTVItem()->GetState() & QX::TVIS_TUVI_SELECTED);
    icon->SetBKPic(selected ? kPicAlertIconSelected : kPicAlertIcon);
  }
  icon->m_value = show ? 1 : 0;
  icon->m_visible = show;
  row->Invalidate();
  if (CViewSubItem* name = row->GetItemByCtrlID(kSubItemName)) FitLabelWidth(name, 0);
}

void ContactTree::RefreshAlertIcon(const std::shared_ptr<OndraUnified::Contact>& contact) {
  if (!contact) return;
  std::wstring key = wide(contact->getUnifiedId());
  auto presence = contact->getPresence();
  auto presenceService = m_context ? getPresenceService(m_context) : nullptr;
  bool show = presence && presence->allowsAlertOnAvailable() && presenceService &&
              presenceService->isAlertOnAvailableSet(contact->getId());
  for (ContactViewItem* row : FindItemsByJid(key)) {
    row->m_alertFlag = show;
    RefreshAlertIconOfRow(row, show);
  }
}

void ContactTree::ShowAlertIcon(QX::CViewItem* row, bool show) {
  ContactViewItem* contactRow = contactViewItemOf(row);
  if (contactRow && contactRow->m_alertFlag) RefreshAlertIconOfRow(contactRow, show);
}

void ContactTree::FollowSelectionWithAlertIcons() {
  for (ContactViewItem* row : GetAllContactRows()) {
    CViewSubItem* icon = row->GetItemByCtrlID(kSubItemAlertIcon);
    if (!icon || !icon->m_value) continue;
    bool selected = row->GetTVItem() && (row->GetTVItem()->GetState() & QX::TVIS_TUVI_SELECTED);
    icon->SetBKPic(selected ? kPicAlertIconSelected : kPicAlertIcon);
  }
}

// ---- drawing questions -----------------------------------------------------------------------

int ContactTree::GetPresencePicture(QX::CViewItem* row) {
  ContactViewItem* contactRow = contactViewItemOf(row);
  if (!contactRow || !contactRow->GetContact()) return idOf(m_pictures->defaultAvatar);
  if (!m_presenceEnabled) return 0;
  auto presence = contactRow->GetContact()->getPresence();
  int state = presence ? presence->getState() : 0;
  bool selected = row->GetTVItem() && (row->GetTVItem()->GetState() & QX::TVIS_TUVI_SELECTED);
  const Pictures& p = *m_pictures;
  switch (state) {
    case 0:
      if (m_modeFlag) return selected ? idOf(p.available) : idOf(p.initialsBackground);
      return idOf(p.available);
    case 1:
      if (!m_modeFlag) return idOf(p.second);
      if (presence->isMeetingIndicatorSet() || presence->isSecondMeetingIndicatorSet()) return idOf(p.inMeeting);
      if (presence->isCallIndicatorSet()) return idOf(p.onCall);
      return idOf(p.second);
    case 2:
      if (!m_modeFlag) return idOf(p.third);
      return presence->isPresentingIndicatorSet() ? idOf(p.second) : idOf(p.third);
    case 3:
      return m_modeFlag ? 0 : idOf(p.fourth);
    case 4:
      return m_modeFlag ? 0 : idOf(p.second);
    case 5:
      return idOf(p.outOfOffice);
    case 6:
      return 0;
    default:
      return idOf(p.defaultAvatar);
  }
}

int ContactTree::GetOutOfOfficePicture(QX::CViewItem* row) {
  ContactViewItem* contactRow = contactViewItemOf(row);
  if (!m_presenceEnabled || !contactRow || !contactRow->GetContact()) return 0;
  auto presence = contactRow->GetContact()->getPresence();
  return presence && !presence->getOutOfOfficeText().empty() ? idOf(m_pictures->outOfOffice) : 0;
}

bool ContactTree::GetAvatarInitials(QX::CViewItem* row, std::wstring& text, DWORD& color) {
  ContactViewItem* contactRow = contactViewItemOf(row);
  if (!contactRow || !m_contactService) return false;
  if (const auto& contact = contactRow->GetContact()) {
    std::string name = contact->getDisplayName();
    if (std::string own = contact->getInitials(); !own.empty()) {
      text = upperCase(wide(own));
      color = m_contactService->getInitialsColor(name);
    } else if (!name.empty()) {
      text = upperCase(wide(m_contactService->getInitials(name)));
      color = m_contactService->getInitialsColor(name);
    } else {
      std::string address = quilloutils::toString(upperCase(wide(contact->getId())));
      text = wide(m_contactService->getInitials(address));
      color = m_contactService->getInitialsColor(address);
    }
    return true;
  }
  if (const auto& voicemail = contactRow->GetVoicemailContact()) {
    text = wide(voicemail->getName());
    color = m_contactService->getInitialsColor(voicemail->getName());
    return true;
  }
  return false;
}

std::wstring ContactTree::GetAvatarInitials(QX::CViewItem* row) {
  std::wstring text;
  DWORD color = 0;
  return GetAvatarInitials(row, text, color) ? text : std::wstring();
}

std::wstring ContactTree::GetHighlightText(QX::CViewItem*) { return m_searchText; }

int ContactTree::GetBotBadgePicture(QX::CViewItem* row) {
  ContactViewItem* contactRow = contactViewItemOf(row);
  return contactRow && contactRow->GetContact() && contactRow->GetContact()->isBot() ? idOf(m_pictures->botBadge) : 0;
}

// ---- notices and events ----------------------------------------------------------------------

void ContactTree::SendExpandNotice(const std::wstring& groupId) {
  if (auto events = handler()) events->OnGroupExpanded(groupId);
}

void ContactTree::SendCollapseNotice(const std::wstring& groupId) {
  if (HTUVIWND wnd = GetTreeWindow()) {
    float one = 1.0f;
    tuviSendMessage(wnd, TUVIM_COLLAPSED, 0, reinterpret_cast<LPARAM>(&one));
  }
  if (auto events = handler()) events->OnGroupCollapsed(groupId);
}

void ContactTree::OnItemExpanded(QX::ITVItem* item) {
  CViewItem* row = item ? item->GetViewItem() : nullptr;
  if (isGroupItem(row)) SendExpandNotice(row->GetGroupID());
}

void ContactTree::OnItemCollapsed(QX::ITVItem* item) {
  CViewItem* row = item ? item->GetViewItem() : nullptr;
  if (isGroupItem(row)) SendCollapseNotice(row->GetGroupID());
}

void ContactTree::OnEvent(int code, int subItemId, POINT pt, QX::CViewItem* row) {
  // The toolkit's row events and the kinds the panel's handler knows them by.
  static constexpr std::pair<int, int> kKinds[] = {
      {QX::TVN_TUVI_HOVER, kTreeMouseHover},       {QX::TVN_TUVI_LDOWN, kTreeMouseButtonDown},
      {QX::TVN_TUVI_CLICK, kTreeMouseClick},       {QX::TVN_TUVI_DBLCLK, kTreeMouseDoubleClick},
      {QX::TVN_TUVI_RCLICK, kTreeMouseRightClick}, {QX::TVN_TUVI_KILLFOCUS, kTreeMouseFocusLost},
  };
  int kind = kTreeMouseOther;
  for (const auto& [event, mapped] : kKinds)
    if (event == code) kind = mapped;
  if (kind == kTreeMouseDoubleClick && m_context && m_context->getPluginRuntime()) {
    writeUiActionRecord(m_context->getPluginRuntime(), L"ContactTree::OnEvent", L"COMMAND",
                        GetTreeWindow() ? tuviToHwnd(GetTreeWindow()) : nullptr, kTreeDoubleClickCommandId,
                        L"Double click contact item");
  }
  auto events = handler();
  if (!row || !events) return;
  int codeArgument = subItemId;
  if (isGroupItem(row)) {
    codeArgument = kind == kTreeMouseClick ? subItemId : 1;
  } else if (row->GetType() == QX::VIEWITEM_HEADER) {
    codeArgument = 1;
  } else if (row->GetType() == QX::VIEWITEM_DIRECTORY_GROUP_RESULT) {
    codeArgument = 3;
  }
  events->OnMouseEvent(kind, pt.x, pt.y, codeArgument, row);
}

void ContactTree::OnSelChanged(QX::ITVItem*, QX::ITVItem* newItem, UINT key) {
  // The rows were told of their selected state by the toolkit as the state bits changed.
  if (key == 0) key = m_selectingKey;
  auto events = handler();
  if (key != 0 && newItem && events) {
    int kind = key == VK_UP ? kTreeMouseKeyUp : (key == VK_DOWN ? kTreeMouseKeyDown : kTreeMouseOther);
    events->OnMouseEvent(kind, 0, 0, 0, newItem->GetViewItem());
  }
  if (events) {
    RefreshPhotoOfSelection();
    events->OnSelectionChanged();
  }
  FollowSelectionWithAlertIcons();
}

void ContactTree::RefreshPhotoOfSelection() {
  auto context = std::make_shared<QuilloSelectionContextStruct>(false);
  if (!isGroupItem(GetSelectedViewItem())) FillSelectionContext(context, false);
  if (context->GetEntryCount() == 0) return;
  QuilloSelectionContextEntry* entry = context->GetEntry(0);
  const auto& contact = entry->contact;
  if (!contact || contact->getType() != 0 || !entry->address) return;
  std::wstring address(entry->address, SysStringLen(entry->address));
  if (!isValidAddress(address)) return;
  m_resolver.resolve(m_contactService, address, kPhotoRefreshDelayMs);
}

// ---- selection contexts ----------------------------------------------------------------------

void ContactTree::FillSelectionContext(const std::shared_ptr<QuilloSelectionContextStruct>& context, bool groups) {
  if (!context) return;
  for (CViewItem* selected : GetSelectedItems(groups)) {
    ContactViewItem* row = contactViewItemOf(selected);
    if (!row) continue;
    if (groups) {
      // The group form lists the members of each selected group row.
      if (!isGroupItem(row)) continue;
      bool directory = row->GetType() == QX::VIEWITEM_DIRECTORY_GROUP;
      const std::wstring& groupId = row->GetGroupID();
      auto group = m_contactService ? m_contactService->findContactGroup(quilloutils::toString(groupId)) : nullptr;
      auto members = group ? group->getContacts() : nullptr;
      if (members) {
        for (const auto& contact : *members) addContactToSelectionContext(groupId, directory, contact, context);
      }
      context->SetProperty(groupId.c_str(), directory ? L"ENTERPRISEGROUP" : L"GROUP");
      continue;
    }
    if (isGroupItem(row)) continue;
    if (const auto& contact = row->GetContact()) {
      if (m_modeFlag && contact->getChatAddress().empty()) {
        context->SetProperty(L"NoChatToast", L"NoChatToast");
        QXRectF rect{};
        if (row->GetRect(&rect) && GetTreeWindow()) {
          POINT topLeft{static_cast<LONG>(rect.left), static_cast<LONG>(rect.top)};
          POINT bottomRight{static_cast<LONG>(rect.right), static_cast<LONG>(rect.bottom)};
          tuviClientToScreenI(GetTreeWindow(), &topLeft);
          tuviClientToScreenI(GetTreeWindow(), &bottomRight);
          context->SetProperty(L"ContactRect.left", std::to_wstring(topLeft.x).c_str());
          context->SetProperty(L"ContactRect.top", std::to_wstring(topLeft.y).c_str());
          context->SetProperty(L"ContactRect.right", std::to_wstring(bottomRight.x).c_str());
          context->SetProperty(L"ContactRect.bottom", std::to_wstring(bottomRight.y).c_str());
        }
      }
      addContactToSelectionContext(row->GetGroupID(), row->GetType() == QX::VIEWITEM_DIRECTORY_CONTACT, contact,
                                   context);
    } else if (const auto& voicemail = row->GetVoicemailContact()) {
      addVoicemailContactToSelectionContext(voicemail, context);
    } else {
      addItemToSelectionContext(row, context);
    }
  }
  context->SetProperty(L"SourcePlugin", L"ContactSearch");
}

bool ContactTree::IsSelectedContactItem() {
  ITVItem* item = GetSelectedItem();
  if (!item) return false;
#ifdef CONTACT_TREE_HAS_PANEL
  auto panel = m_ownerPanel.lock();
  if (!panel || panel->GetPanelName() == "ContactListPanel") return false;
  return item->GetItemData() == 1;
#else
  // Without the panel class no owner can say it is not the contact list.
  return false;
#endif
}

// ---- accessible names ------------------------------------------------------------------------

std::wstring ContactTree::AccessibleNameOf(QX::ITVItem* item) {
  ContactViewItem* row = contactViewItemOf(item);
  if (!row) return {};
  if (isGroupItem(row)) return row->GetGroupName();
  if (row->GetVoicemailContact()) {
    if (row->m_displayName.empty() || row->m_voicemailDetail.empty()) return {};
    return row->m_displayName + L", " + row->m_voicemailDetail;
  }
  if (const auto& contact = row->GetContact()) {
    std::wstring text = row->m_displayName;
    if (isJawsRunning()) text += L" " + getContactPresenceText(contact);
    text += L", ";
    if (m_context) text += m_context->loadWString(kMessageSelectPrompt);
    return text;
  }
  return {};
}

// ---- input -----------------------------------------------------------------------------------

bool ContactTree::ModifierDown() const { return keyDown(VK_CONTROL) || keyDown(VK_SHIFT); }

int ContactTree::SelectItemByMouse(QX::ITVItem* item, UINT, POINT) {
  ContactViewItem* row = contactViewItemOf(item);
  if (!row) return -1;
  // The row's sub-items get the press from the toolkit's own handling of the button.
  row->m_stateCopy = item->GetState();
  if (!(row->m_stateCopy & QX::TVIS_TUVI_SELECT) || (item->GetState() & QX::TVIS_TUVI_SELECTED)) {
    SelectItem(item, QX::TVSEL_TUVI_SINGLE);
    return 0;
  }
  return -1;
}

LRESULT ContactTree::OnLButtonDown(UINT msg, WPARAM, LPARAM lParam, BOOL& handled) {
  HTUVIWND wnd = GetTreeWindow();
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ITVItem* item = GetTVItemByMousePt(pt);
  if (!ModifierDown()) {
    if (wnd) SetFocus(tuviToHwnd(wnd));
    if (SelectItemByMouse(item, msg, pt) == 0) {
      if (m_interactive) SetDragEvent();
      // The toolkit's own handling reports the press and follows it to a click.
      handled = FALSE;
      return 0;
    }
    if (item) item->SetState(QX::TVIS_TUVI_SELECT, QX::TVIS_TUVI_SELECT);
    handled = TRUE;
    return 1;
  }
  ContactViewItem* clicked = contactViewItemOf(item);
  ContactViewItem* selected = GetSelectedViewItem();
  bool mixed = clicked && selected &&
               ((isGroupItem(selected) && isContactItem(clicked)) || (isContactItem(selected) && isGroupItem(clicked)));
  handled = TRUE;
  if (!mixed && m_interactive) handled = FALSE;  // the toolkit extends the selection
  if (m_interactive) SetDragEvent();
  return 0;
}

void ContactTree::OnLButtonDblClk() {
  ContactViewItem* row = GetSelectedViewItem();
  ITVItem* item = row ? row->GetTVItem() : nullptr;
  if (!item || !row->GetItemByCtrlID(kSubItemExpandArrow)) return;
  // The toolkit announces the change (the expand or collapse notice).
  if (item->GetState() & QX::TVIS_TUVI_EXPANDED) {
    item->Expand(0, QX::TVIS_TUVI_EXPANDED);
  } else {
    item->Expand(QX::TVIS_TUVI_EXPANDED, QX::TVIS_TUVI_EXPANDED);
  }
}

void ContactTree::OnRButtonDown(LPARAM lParam) {
  if (!m_interactive && ModifierDown()) return;
  if (HTUVIWND wnd = GetTreeWindow()) SetFocus(tuviToHwnd(wnd));
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ITVItem* item = GetTVItemByMousePt(pt);
  // A right click inside a multiple selection keeps it.
  if (item && !(item->GetState() & QX::TVIS_TUVI_SELECTED)) SelectItemByMouse(item, WM_RBUTTONDOWN, pt);
}

void ContactTree::OnContextMenu(LPARAM lParam, bool fromKeyboard) {
  HTUVIWND wnd = GetTreeWindow();
  if (wnd) SetFocus(tuviToHwnd(wnd));
  int x = GET_X_LPARAM(lParam);
  int y = GET_Y_LPARAM(lParam);
  ITVItem* item = GetSelectedItem();
  if (!item) return;
  item->EnsureVisible();
  if (fromKeyboard || keyDown(VK_APPS) || (keyDown(VK_F10) && keyDown(VK_SHIFT))) {
    QXRectF rect{};
    if (item->GetRect(&rect) && wnd) {
      POINT centre{static_cast<LONG>((rect.left + rect.right) / 2), static_cast<LONG>((rect.top + rect.bottom) / 2)};
      tuviClientToScreenI(wnd, &centre);
      x = centre.x;
      y = centre.y;
    }
  }
  ContactViewItem* row = contactViewItemOf(item);
  if (!row || row->GetType() == QX::VIEWITEM_HEADER || row->GetType() == QX::VIEWITEM_DIRECTORY_GROUP_RESULT) return;
  auto context = std::make_shared<QuilloSelectionContextStruct>(false);
  FillSelectionContext(context, isGroupItem(row));
  if (context->GetEntryCount() == 0 && groupPropertyCount(*context) == 0) return;
  if (auto events = handler()) events->OnRightClick(context, x, y);
}

void ContactTree::OnSetFocus(UINT msg, WPARAM wParam, LPARAM lParam) {
  ITVItem* root = QX::CTuviTreeView::GetRootItem();
  if (root && !GetSelectedItem()) {
    if (ITVItem* first = root->GetChild()) SelectItem(first, QX::TVSEL_TUVI_SINGLE);
  }
  if (auto events = handler()) events->OnEnsureSelection(msg, wParam, lParam);
}

void ContactTree::OnItemNotify(WPARAM wParam, LPARAM lParam) {
  auto* item = reinterpret_cast<ITVItem*>(wParam);
  const auto* record = reinterpret_cast<const TuviOwnerDraw*>(lParam);
  if (!item || !record || record->kind != TUVI_OWNERDRAW_KIND) return;
  ContactViewItem* row = contactViewItemOf(item);
  if (!row || !row->GetContact()) return;
  UpdatePresenceIcon(row, getPresenceCategory(row->GetContact()->getPresence()),
                     (item->GetState() & QX::TVIS_TUVI_SELECTED) != 0);
}

LRESULT ContactTree::HandleKeyDown(UINT msg, WPARAM key, LPARAM lParam, BOOL& handled) {
  handled = FALSE;
  ITVItem* item = GetSelectedItem();
  ContactViewItem* row = contactViewItemOf(item);
  auto events = handler();
  switch (key) {
    case VK_TAB:
      if (row) handled = row->OnKeyDown(VK_TAB);
      return 0;
    case VK_RETURN: {
      if (!item) {
        handled = TRUE;
        return 0;
      }
      if (IsSelectedContactItem()) return 1;
      CViewSubItem* focused = row ? row->GetFocusedSubItem() : nullptr;
      if (row && row->OnKeyDown(VK_RETURN)) {
        // The row clicked its focused sub-item; the click is reported as the toolkit would.
        if (focused) OnEvent(QX::TVN_TUVI_CLICK, focused->m_ctrlId, POINT{0, 0}, row);
      } else if (events) {
        events->OnMouseEvent(kTreeMouseEnter, 0, 0, 0, item->GetViewItem());
      }
      handled = TRUE;
      return 0;
    }
    case VK_PRIOR:
    case VK_NEXT:
      handled = ModifierDown() && !m_interactive;
      return 0;
    case VK_UP:
    case VK_DOWN: {
      if ((!m_interactive && ModifierDown()) || !item) return 0;
      ITVItem* target = key == VK_UP ? item->GetPrevVisible() : item->GetNextVisible();
      if (key == VK_UP && target && target->GetItemData() == 0) return 0;
      if (target && !(target->GetState() & QX::TVIS_TUVI_NOTSELECTABLE)) {
        m_selectingKey = static_cast<UINT>(key);
        SelectItem(target, QX::TVSEL_TUVI_SINGLE);
        m_selectingKey = 0;
      }
      if (HTUVIWND wnd = GetTreeWindow()) SetFocus(tuviToHwnd(wnd));
      if (events) events->OnKeyDown(msg, key, lParam);
      handled = TRUE;
      return 0;
    }
    case VK_LEFT:
    case VK_RIGHT: {
      if (!row || isContactItem(row)) return 0;
      if (!isGroupItem(row)) {
        handled = TRUE;
        return 0;
      }
      const std::wstring& groupId = row->GetGroupID();
      bool expanded = (item->GetState() & QX::TVIS_TUVI_EXPANDED) != 0;
      if (key == VK_RIGHT) {
        if (events && events->OnGroupExpandedByKey(groupId)) return 0;
        // What the toolkit's own Right does; the toolkit announces the expansion.
        if (!expanded) item->Expand(QX::TVIS_TUVI_EXPANDED, QX::TVIS_TUVI_EXPANDED);
        handled = TRUE;
        return 0;
      }
      if (!events || !events->OnGroupCollapsedByKey(groupId)) {
        if (expanded) item->Expand(0, QX::TVIS_TUVI_EXPANDED);
        handled = TRUE;
        return 0;
      }
      auto groups = m_contactService ? m_contactService->getContactGroups() : nullptr;
      if (groups && !groups->empty() && groups->front() && wide(groups->front()->getName()) == row->GetGroupName()) {
        for (const auto& group : *groups) {
          if (!group) continue;
          std::wstring name = wide(group->getName());
          if (events->OnGroupCollapsedByKey(name)) continue;
          SendCollapseNotice(name);
          SetGroupExpanded(name, false);
        }
      }
      return 0;
    }
    case VK_DELETE:
      if (events) events->OnKeyDown(msg, VK_DELETE, lParam);
      return 0;
    case VK_APPS:
      OnContextMenu(MAKELPARAM(-1, -1), true);
      handled = TRUE;
      return 0;
    default:
      return 0;
  }
}

// ---- message map -----------------------------------------------------------------------------

BOOL ContactTree::ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                       DWORD msgMapId) {
  if (msgMapId != 0) return FALSE;
  switch (msg) {
    case WM_KEYDOWN: {
      BOOL handled = FALSE;
      result = HandleKeyDown(msg, wParam, lParam, handled);
      if (handled) return TRUE;
      if (auto events = handler()) events->OnKeyPressed(msg, wParam, lParam);
      break;
    }
    case WM_CHAR:
      if (auto events = handler()) events->OnChar(static_cast<UINT>(wParam));
      result = 0;
      return TRUE;
    case WM_LBUTTONDOWN: {
      BOOL handled = TRUE;
      result = OnLButtonDown(msg, wParam, lParam, handled);
      if (handled) return TRUE;
      break;
    }
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk();
      break;
    case WM_RBUTTONDOWN:
      OnRButtonDown(lParam);
      result = 0;
      return TRUE;
    case WM_MOUSELEAVE:
      if (auto events = handler()) events->OnMouseLeave(msg, wParam, lParam);
      break;
    case WM_SETFOCUS:
      OnSetFocus(msg, wParam, lParam);
      break;
    case WM_CONTEXTMENU:
      OnContextMenu(lParam, false);
      result = 0;
      return TRUE;
    case WM_CREATE:
    case TUVIM_DPICHANGED:
      ReloadPictures();
      break;
    case kTreeMsgItemNotify:
      OnItemNotify(wParam, lParam);
      break;
    case TUVIM_SETSCROLLPOS:
      if (auto events = handler()) events->OnScroll(msg, wParam, lParam);
      break;
    case kTreeMsgGetAccessibleName: {
      std::wstring text = AccessibleNameOf(reinterpret_cast<ITVItem*>(wParam));
      if (text.empty()) break;
      if (auto* out = reinterpret_cast<std::wstring*>(lParam)) *out = text;
      result = 1;
      return TRUE;
    }
    case kTreeMsgPendingExpand:
    case kTreeMsgPendingExpand2:
    case kTreeMsgConsumed:
    case kTreeMsgConsumed2:
    case kTreeMsgConsumed3:
      result = 0;
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == kTreeDoubleClickCommandId) {
        result = 0;
        return TRUE;
      }
      if (LOWORD(wParam) == plexa::kAutomationCommandId) {
        BOOL handled = TRUE;
        result = HandleAutomationCommand(HIWORD(wParam), LOWORD(wParam), lParam, handled);
        return handled;
      }
      break;
    default:
      break;
  }
  return QX::CTuviTreeView::ProcessWindowMessage(wnd, msg, wParam, lParam, result, msgMapId);
}

// ---- automation ------------------------------------------------------------------------------

IPluginRuntime* ContactTree::GetAutomationRuntime() { return m_context ? m_context->getPluginRuntime() : nullptr; }

HWND ContactTree::GetAutomationStartWindow() {
  HWND top = GetTreeWindow() ? tuviToHwnd(GetTreeWindow()) : nullptr;
  while (top && GetParent(top)) top = GetParent(top);
  return top;
}

void ContactTree::PostAutomationClick(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (HTUVIWND wnd = GetTreeWindow()) plexa::postAutomationClickWhileWindowExists(tuviToHwnd(wnd), msg, wParam, lParam);
}
