// ContactTreePanel: building contact and voicemail rows from row records, and keeping their
// labels fitted.
#include <algorithm>

#include "contactlist/buddyiteminfo.h"
#include "contactlist/contacttreepanel.h"
#include "contactlist/icontacttree.h"
#include "contactlist/presencesubitem.h"
#include "core/configreaders.h"
#include "core/rowhelpers.h"
#include "core/serviceaccessors.h"
#include "core/textmeasure.h"
#include "core/ztcontext.h"
#include "ondra/contact.h"
#include "ondra/presenceservice.h"
#include "ondra/voicemailcontact.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"
#include "tuvi/gx.h"
#include "tuvi/skin.h"
#include "win32/gdi.h"

namespace {

constexpr int kAvatarSize = 36;
constexpr int kLargeStatusHeight = 68;
constexpr int kCompactRowHeight = 28;
constexpr int kAlertIconPicture = 4255;

// An empty result stands for no contact, no presence, no location or a location without data;
// callers test for empty and then leave out the " @ " part.
std::wstring locationTextOf(const std::shared_ptr<OndraUnified::Contact>& contact) {
  auto presence = contact ? contact->getPresence() : nullptr;
  auto location = presence ? presence->getLocation() : nullptr;
  if (!location || !location->hasLocation) return {};
  return quilloutils::toWideString(location->getText());
}

}  // namespace

// The contact is dereferenced as soon as a presence service exists, so callers must pass a
// non-null one; AddContactItem tests it first. Without a context or a service the answer is false.
bool ContactTreePanel::hasAlertOnAvailable(const std::shared_ptr<OndraUnified::Contact>& contact) const {
  auto presence = m_context ? ApiWrappers::getPresenceService(m_context) : nullptr;
  return presence && presence->isAlertOnAvailableSet(contact->getId());
}

bool ContactTreePanel::IsLargeRowLayout() const { return m_tree && m_tree->IsLargeRowLayout(); }

ContactViewItem* ContactTreePanel::GetSelectedItem() const { return m_tree ? m_tree->GetSelectedViewItem() : nullptr; }

// In the large layout the status starts at the same x as the name, 61 or 66. In the compact layout
// it follows the name on one line: the measured name width plus the name's own offset of 21, so an
// 80-pixel name puts it at 101. A row without a name sub-item gives 21.
int ContactTreePanel::StatusOffset(QX::CViewItem* row) const {
  if (IsLargeRowLayout()) return m_modeFlag ? 61 : 66;
  QX::CViewSubItem* name = row ? row->GetItemByCtrlID(kSubItemName) : nullptr;
  HWND window = m_tree ? reinterpret_cast<HWND>(m_tree->GetTreeWindow()) : nullptr;
  GXFont* font = m_tree && m_tree->GetNameFont() ? m_tree->GetNameFont().get() : nullptr;
  return (name ? measureTextWidth(window, name->m_text, font) : 0) + 21;
}

// Returns the row only if a new one was built. Null covers a missing tree or record, a failed
// AddUser and also a contact already in the group, so it is not by itself an error. The name is
// added before the status because StatusOffset looks the name up on the row.
ContactViewItem* ContactTreePanel::AddContactItem(const std::wstring& groupName, const std::wstring& address,
                                                  const std::shared_ptr<tagBuddyItemInfo>& record, bool enterprise,
                                                  const std::wstring& groupId,
                                                  const std::shared_ptr<OndraUnified::Contact>& contact,
                                                  bool mayExist) {
  if (!m_tree) return nullptr;
  // The search is skipped when mayExist is false, so the caller then vouches that the group
  // doesn't hold the contact yet. A row that is found only has its contact object replaced; the
  // record is not applied to it.
  if (ContactViewItem* existing = mayExist ? m_tree->FindContactItemInGroup(contact, groupId) : nullptr) {
    if (existing->GetContact() != contact) existing->SetContact(contact);
    return nullptr;
  }
  if (!record) return nullptr;
  int rowHeight = 0;
  ContactViewItem* row =
      m_tree->AddUser(contact, groupId, groupName, address, record->unifiedContactId, record->displayName,
                      record->email, record->phoneNumbers, &rowHeight, !enterprise);
  if (!row) return nullptr;
  const bool large = IsLargeRowLayout();
  const bool productModeTwo = m_context && isProductModeTwo(m_context);
  row->SetType(enterprise ? QX::VIEWITEM_DIRECTORY_CONTACT : QX::VIEWITEM_CONTACT);
  row->m_presenceCategory = record->presenceState;
  row->m_spareValue = record->rowTag;
  row->m_spareValue2 = 0;
  const int picture = m_tree->GetPresencePictureId(record->presenceState, contact, false);

  QX::CViewSubImageItem* avatar = nullptr;
  // The bitmap wins over the photo when the record has both; with neither, the row gets no avatar
  // sub-item.
  if (record->avatarBitmap) {
    avatar = m_tree->CreateBitmapImageSubItem(0, record->avatarBitmap);
  } else if (record->photo) {
    avatar = m_tree->CreatePhotoImageSubItem(0, record->photo);
  }
  if (avatar) {
    const int offsetY = m_isOverlayLayout && !m_modeFlag ? 8 : 9;
    m_tree->AddSubItem(row, avatar, kSubItemAvatar, L"", kAvatarSize, kAvatarSize, 1, 1, TuviPicPtr(), 16, offsetY, 0,
                       L"");
    // The avatar is added in the compact layout too, but hidden there.
    if (QX::CViewSubItem* added = row->GetItemByCtrlID(kSubItemAvatar)) added->m_visible = large;
  }
  // This icon belongs to the compact layout. It also needs presence enabled and m_modeFlag clear,
  // and product mode two adds the product name check.
  if (!m_modeFlag && m_presenceEnabled && !large &&
      (!productModeTwo || (m_context && productNameContainsMicrosoft(m_context)))) {
    m_tree->AddButtonIconSubItem(row, 1, 1, 9, 10, picture, record->presenceState, kSubItemPresenceIcon, 1, 0, L"",
                                 L"");
  }

  // These offsets repeat the numbers in StatusOffset, and the two must change together or the
  // status will no longer line up with the name.
  const int nameOffset = large ? (m_modeFlag ? 61 : 66) : 21;
  const int nameHeight = large ? rowHeight - 1 : kCompactRowHeight;
  if (QX::CViewSubItem* name =
          m_tree->AddLabelSubItem(row, record->displayName, 500, nameHeight, 1, 4, nameOffset, kSubItemName, L"")) {
    if (m_tree->GetNameFont()) name->m_font = *m_tree->GetNameFont();
    if (!large) {
      // With a status text the name gives up most of its height, 34 or 36 instead of rowHeight -
      // 1, leaving the rest of the row to the status. SetSubItemInfo applies the same heights on
      // later updates.
      name->m_alignV = 1;
    } else if (!record->statusText.empty()) {
      name->m_height = m_isOverlayLayout ? 34 : 36;
      name->m_alignV = 1;
    }
  }
  if (!productModeTwo && m_presenceEnabled) {
    std::wstring text = record->statusText;
    std::wstring location = locationTextOf(contact);
    // A status "Busy" with location "Office" becomes "Busy @ Office ". This is the starting text;
    // the SetSubItemInfo call at the end rebuilds it through RefreshStatusText, cut to the label's
    // width.
    if (!location.empty()) text += L" @ " + location + L" ";
    const int height = large ? (m_isOverlayLayout ? 66 : kLargeStatusHeight) : kCompactRowHeight;
    const int offsetY = large ? 2 : (QX::SkinColorUtils::IsDistinctTheme() ? 0 : 1);
    if (PresenceSubItem* status =
            m_tree->AddPresenceSubItem(row, text, 0, height, record->badgeState, 1, 1, StatusOffset(row), offsetY)) {
      if (m_tree->GetSmallFont()) status->m_font = *m_tree->GetSmallFont();
    }
  }
  if (m_showAlertIcon) {
    m_tree->AddButtonIconSubItem(row, 2, 4, 6, 10, kAlertIconPicture, record->presenceState, kSubItemAlertIcon, 0, 0,
                                 L"", L"");
    // Shown only where the row's alert is set.
    m_tree->ShowAlertIcon(row, true);
  }
  // A new row starts without the alert; the walk over the contact's rows is needed only when
  // an alert is set.
  if (contact && hasAlertOnAvailable(contact)) m_tree->RefreshAlertIcon(contact);
  // Runs once all sub-items exist, since it looks them up by id. With refresh set it fills in the
  // location, the mobile icon and the fitted widths that the steps above left open.
  SetSubItemInfo(row, record->presenceState, record->statusText, record->badgeState, true, record->statusArgument);
  return row;
}

// Does nothing if the group already holds the contact, and an existing row is not updated. The
// name goes in first, then the side label, and the name is refitted once the side label's space is
// known.
void ContactTreePanel::AddVoicemailContactItem(const std::shared_ptr<OndraUnified::VoicemailContact>& contact,
                                               const std::wstring& groupName, int,
                                               const std::shared_ptr<tagBuddyItemInfo>& record,
                                               const std::wstring& groupId) {
  if (!m_tree || !record || m_tree->FindVoicemailContactItemInGroup(contact, groupId)) return;
  int rowHeight = 0;
  ContactViewItem* row = m_tree->AddVoicemailUser(contact, groupId, groupName, record->voicemailDetail,
                                                  record->displayName, &rowHeight, true);
  if (!row) return;
  row->SetType(QX::VIEWITEM_VOICEMAIL);
  row->m_spareValue = record->rowTag;
  row->m_spareValue2 = 0;
  const bool large = IsLargeRowLayout();
  if (QX::CViewSubItem* name =
          m_tree->AddLabelSubItem(row, record->displayName, 300, rowHeight, 1, 4, 16, kSubItemVoicemailName, L"")) {
    if (m_tree->GetNameFont()) name->m_font = *m_tree->GetNameFont();
    // In the compact layout the fixed height of 28 replaces the row height reported by
    // AddVoicemailUser.
    if (!large) {
      name->m_alignV = 1;
      name->m_height = kCompactRowHeight;
    } else if (!record->statusText.empty()) {
      name->m_alignV = 1;
      name->m_height = m_isOverlayLayout ? 34 : 36;
    }
  }
  const std::wstring side = contact ? quilloutils::toWideString(contact->getDetail2()) : std::wstring();
  if (QX::CViewSubItem* label =
          m_tree->AddLabelSubItem(row, side, 200, rowHeight, 2, 4, 16, kSubItemVoicemailSide, L"")) {
    if (m_tree->GetNameFont()) label->m_font = *m_tree->GetNameFont();
    label->SetAdditionalLabelFlags(2);
    // Reserves about 8 pixels per character for the side text, at most the label's width. With a
    // width of 200, 12 characters reserve 96 and 30 characters reserve 200 rather than 240. It is
    // set before the name is refitted on the next line.
    row->m_reservedRightWidth = std::min(8 * static_cast<int>(side.size()), label->m_width);
    if (QX::CViewSubItem* name = row->GetItemByCtrlID(kSubItemVoicemailName)) m_tree->FitLabelWidth(name, 0);
  }
  // Looked up again because the name may be missing; the side text is set here even if its label
  // could not be added, and is empty without a contact.
  if (QX::CViewSubItem* name = row->GetItemByCtrlID(kSubItemVoicemailName)) name->m_accText = side;
  AdjustExtraLabel(row);
}

// Without a tree the result is -1; otherwise it is whatever the tree returns.
int ContactTreePanel::UpdateContactItem(const std::wstring& groupId, int unused,
                                        const std::shared_ptr<tagBuddyItemInfo>& record, bool redraw) {
  return m_tree ? m_tree->UpdateContactItem(groupId, unused, record, redraw) : -1;
}

// Turns the tree's answer into 0 for success and -1 for failure or no tree.
int ContactTreePanel::RefreshLayout() { return m_tree && m_tree->RecalcLayout(1) ? 0 : -1; }

// Puts the voicemail name back at 16, the offset it was created with, and refits it. The result is
// true even for a null row or one without that label, so it says nothing about whether work was
// done.
bool ContactTreePanel::AdjustExtraLabel(QX::CViewItem* row) {
  if (QX::CViewSubItem* label = row ? row->GetItemByCtrlID(kSubItemVoicemailName) : nullptr) {
    label->m_offsetX = 16;
    if (m_tree) m_tree->FitLabelWidth(label, 0);
  }
  return true;
}

// A known group limits the search to that group, so a contact that is only in another group gives
// null. The whole tree is searched only when the group id doesn't exist.
ContactViewItem* ContactTreePanel::FindContactItem(const std::wstring& groupId,
                                                   const std::shared_ptr<OndraUnified::Contact>& contact) const {
  if (!m_tree) return nullptr;
  return m_tree->GroupExists(groupId) ? m_tree->FindContactItemInGroup(contact, groupId)
                                      : m_tree->FindContactItem(contact);
}

// Follows the same rule as FindContactItem: the named group alone if it exists, otherwise the
// whole tree.
ContactViewItem* ContactTreePanel::FindVoicemailContactItem(
    const std::wstring& groupId, const std::shared_ptr<OndraUnified::VoicemailContact>& contact) const {
  if (!m_tree) return nullptr;
  return m_tree->GroupExists(groupId) ? m_tree->FindVoicemailContactItemInGroup(contact, groupId)
                                      : m_tree->FindVoicemailContactItem(contact);
}

// Applies a presence change to an existing row, and finishes a new one for AddContactItem. The
// result is true on each path, so it can't be used to detect a missing row or label. Without
// refresh, the status keeps its text, badge and offset.
bool ContactTreePanel::SetSubItemInfo(QX::CViewItem* row, int presenceState, const std::wstring& statusText,
                                      int badgeState, bool refresh, int) {
  if (!row || !m_tree) return true;
  // Done before the name is looked up, so a row without a name sub-item still gets its presence
  // icon updated.
  m_tree->UpdatePresenceIcon(row, presenceState, false);
  QX::CViewSubItem* name = row->GetItemByCtrlID(kSubItemName);
  if (!name) return true;
  const bool productModeTwo = m_context && isProductModeTwo(m_context);
  if (IsLargeRowLayout()) {
    if (!productModeTwo && !statusText.empty()) {
      name->m_alignV = 1;
      name->m_height = m_isOverlayLayout ? 34 : 36;
    } else {
      name->m_alignV = 4;
    }
  }
  m_tree->FitLabelWidth(name, 0);
  const int offset = StatusOffset(row);
  // The cast gives null both when the sub-item is missing and when it has another type, so the
  // test below covers both.
  auto* status = dynamic_cast<PresenceSubItem*>(row->GetItemByCtrlID(kSubItemStatus));
  if (productModeTwo || !status) return true;
  status->m_visible = true;
  // Reset first, because only a row with a contact whose presence is mobile turns it on again
  // below.
  status->m_showMobileIcon = false;
  if (!refresh) return true;
  status->m_statusText = statusText;
  ContactViewItem* contactRow = contactViewItemOf(row);
  // For a row without a contact this block is skipped, and the location text and low position keep
  // their earlier values.
  if (auto contact = contactRow ? contactRow->GetContact() : nullptr) {
    status->m_locationText = locationTextOf(contact);
    auto presence = contact->getPresence();
    const bool mobile = presence && presence->isMobile();
    status->m_showMobileIcon = mobile;
    PLEXA_LOG_DETAIL(m_runtime, L"ContactTreePanel::SetSubItemInfo", L" - Mobile icon value is " << (mobile ? 1 : 0));
    status->m_lowPosition = IsLargeRowLayout();
  }
  status->m_presenceState = badgeState;
  // The order matters from here: the widths are fitted before RefreshStatusText, which reads the
  // label's width to cut the status, and the row is invalidated last so that it is painted with
  // the finished text.
  status->m_offsetX = offset;
  FitLabelWidths(row);
  RefreshStatusText(status);
  row->Invalidate();
  return true;
}

// Handles contact and group rows alike: without a contact name it falls back to the group name.
// Sub-items the row doesn't have are skipped.
void ContactTreePanel::FitLabelWidths(QX::CViewItem* row) {
  if (!row || !m_tree) return;
  QX::CViewSubItem* name = row->GetItemByCtrlID(kSubItemName);
  if (!name) name = row->GetItemByCtrlID(kSubItemGroupName);
  if (name) m_tree->FitLabelWidth(name, 0);
  if (QX::CViewSubItem* status = row->GetItemByCtrlID(kSubItemStatus)) m_tree->FitLabelWidth(status, 0);
}

// Builds the shown text from m_statusText and m_locationText, never from the old m_text, so
// calling it again neither repeats the location nor cuts an already shortened status further.
void ContactTreePanel::RefreshStatusText(PresenceSubItem* label) {
  if (!label) return;
  label->m_text.clear();
  if (label->m_locationText.empty()) {
    label->m_text = label->m_statusText;
    return;
  }
  // The status gives way to the location: it is cut to half the label less 15 pixels.
  GXFont font = m_tree && m_tree->GetSmallFont() ? *m_tree->GetSmallFont() : label->m_font;
  HWND window = m_context ? m_context->getHubWindow() : nullptr;
  HDC dc = GetDC(window);
  // The third field is the right edge, the width left to the status: a label 200 wide gives 200 /
  // 2 - 15 = 85. The location is appended afterwards without being cut here.
  const RECT rect{0, 200, label->m_width / 2 - 15, 0};
  label->m_text =
      QX::getTUVIControlTextWithElipsis(label->m_statusText, dc, font, rect, 0) + L" @ " + label->m_locationText;
  // Released with the same window it was obtained from, which may be null; GetDC then gives the
  // screen's device context.
  if (dc) ReleaseDC(window, dc);
}

// Refits the widths first and then the status text, which depends on them. Only the direct
// children of the root are visited, and those that aren't contact rows are passed over.
void ContactTreePanel::RefitContactRows() {
  if (!m_tree) return;
  CTVItem root;
  m_tree->GetRootItem(root);
  for (CTVItem item = root.GetChild(); item; item = item.GetNext()) {
    QX::CViewItem* row = item.GetViewItem();
    if (!isContactItem(row)) continue;
    FitLabelWidths(row);
    // A row without a status gives a null here, which RefreshStatusText accepts.
    RefreshStatusText(dynamic_cast<PresenceSubItem*>(row->GetItemByCtrlID(kSubItemStatus)));
  }
}

int ContactTreePanel::ResetContent() {
  PLEXA_LOG_DETAIL(m_runtime, L"ContactTreePanel::ResetContent",
                   quilloutils::toWideString(GetPanelName()) << L" - ResetContent()");
  // Must come before the tree is emptied: m_hoveredItem is a plain pointer to one of its rows and
  // would otherwise outlive the reset.
  ClearHoverState();
  if (m_tree) m_tree->ResetContent();
  return 0;
}
