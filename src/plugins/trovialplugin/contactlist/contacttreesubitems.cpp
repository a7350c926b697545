/*
 * Builds and updates the parts of a contact row (avatar, presence and alert icons, labels,
 * buttons) and picks the pictures, initials and colours they are drawn with. The creating methods
 * fill in a sub-item and hand it to a row; later updates find it again by its control id, so that
 * id ties creation and update together. The alert icon and the labels share the row's
 * m_reservedRightWidth: the icon claims room there and the label widths subtract it, so a label
 * has to be fitted again after the claim changes. Photo sizes and loaded pictures follow the DPI
 * of the tree window.
 */
#include <algorithm>
#include <cwctype>

#include "contactlist/contacttree.h"
#include "contactlist/contacttreeeventhandler.h"
#include "contactlist/contacttreepictures.h"
#include "contactlist/presencesubitem.h"
#include "core/rowhelpers.h"
#include "core/serviceaccessors.h"
#include "core/textmeasure.h"
#include "core/ztcontext.h"
#include "ondra/contact.h"
#include "ondra/contactphoto.h"
#include "ondra/contactservice.h"
#include "ondra/presence.h"
#include "ondra/voicemailcontact.h"
#include "quilloutils/stringutils.h"
#include "tuvi/gx.h"
#include "tuvi/tuvi.h"
#include "win32/imaging.h"

using quilloutils::toWideString;
using namespace ApiWrappers;
using QX::CViewItem;
using QX::CViewSubItem;
using QX::ITVItem;

namespace {

// Besides being the room claimed for the alert icon, this exact value marks a claim as the icon's
// own: RefreshAlertIconOfRow gives back the reserved width only when it equals this number.
constexpr int kAlertIconWidth = 21;
// The avatar's edge before DPI scaling; UpdateAvatarSize turns it into m_avatarSize.
constexpr int kAvatarClass = 32;

// Converts one wide character at a time, so the result is as long as the input; a letter whose
// capital form needs two characters is not expanded. The mapping follows the current C locale.
std::wstring upperCase(const std::wstring& text) {
  std::wstring out = text;
  for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(c));
  return out;
}

// An avatar made from a cached bitmap: the bitmap stays with the sub-item that shows it.
class BitmapImageSubItem : public QX::CViewSubImageItem {
 public:
  // Shared ownership keeps the bitmap alive while this sub-item refers to it, even if the cache
  // lets go of it.
  std::shared_ptr<CWicBitmap> m_bitmap;

  // Adds a picture call to the DC's list instead of painting at once. Without a loaded bitmap the
  // base class draws, so a sub-item with a null bitmap still goes through the ordinary image path.
  void DrawImage(QX::CTuviDC& dc, const QXRectF& r) override {
    if (!m_bitmap || !m_bitmap->isLoaded()) return QX::CViewSubImageItem::DrawImage(dc, r);
    tuvi::DrawCall c;
    c.kind = tuvi::DrawCall::Kind::Picture;
    c.rect = r;
    c.mode = 4;
    c.opacity = GetAlpha();
    // The text carries the bitmap's own size, not that of the target rectangle: a 64 by 48 bitmap
    // gives "avatar 64x48".
    c.text = L"avatar " + std::to_wstring(m_bitmap->getWidth()) + L"x" + std::to_wstring(m_bitmap->getHeight());
    dc.list().push_back(c);
  }
};

// A new icon or button sub-item with the placement, value and picture that every such sub-item
// takes; the caller adds it to its row.
template <class SubItem>
SubItem* newPlacedSubItem(int alignH, int alignV, int offsetX, int offsetY, LONG_PTR value, int pictureId) {
  // Nothing owns the new object until the caller passes it to a row, which is why the callers
  // check the row for null before they come here.
  auto* sub = new SubItem();
  sub->m_alignH = alignH;
  sub->m_alignV = alignV;
  sub->m_offsetX = offsetX;
  sub->m_offsetY = offsetY;
  sub->m_value = value;
  sub->SetBKPic(pictureId);
  return sub;
}

}  // namespace

// ---- pictures --------------------------------------------------------------------------------

UINT ContactTree::WindowDpi() { return GetTreeWindow() ? tuviGetDPI(GetTreeWindow()) : 96; }

// Loads for the window's DPI, or for 96 while there is no tree window; without a context the
// module handle is null.
void ContactTree::LoadPictures() {
  m_pictures->Load(WindowDpi(), m_context ? m_context->getModuleInstance() : nullptr, m_modeFlag);
}

// The size set here is handed to SetImage when a photo is put on an avatar, so it has to be
// current before photos are set.
void ContactTree::UpdateAvatarSize() { m_avatarSize = static_cast<UINT>(scaleByDpi(kAvatarClass, WindowDpi())); }

// Reloads the pictures and the avatar size, then sets the arrow picture again on the top-level
// rows. Rows without a view item or an arrow are passed over, and photos already on avatars are
// not set again here.
void ContactTree::ReloadPictures() {
  LoadPictures();
  UpdateAvatarSize();
  for (ITVItem* group : TopLevelRows()) {
    CViewItem* row = group->GetViewItem();
    if (CViewSubItem* arrow = row ? row->GetItemByCtrlID(kSubItemExpandArrow) : nullptr)
      arrow->SetBKPic(kPicExpandArrow);
  }
}

// ---- sub-items -------------------------------------------------------------------------------

int ContactTree::GetPresencePictureId(int presenceCategory, const std::shared_ptr<OndraUnified::Contact>& contact,
                                      bool selected) {
  // A picture id of 0 stands for no picture; a contact without an id gets none, whatever its
  // category.
  if (!contact || contact->getId().empty()) return 0;
  // Each category has a pair of neighbouring ids, the selected one being one higher: category 2
  // gives 3967, or 3968 when selected. Categories outside 0 to 3 have no icon.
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

// Brings the avatar and presence icon of a row in line with a category. The steps run from the
// least to the most demanding, so an early return still leaves the earlier ones done.
void ContactTree::UpdatePresenceIcon(QX::CViewItem* row, int presenceCategory, bool selected) {
  if (!row) return;
  CViewSubItem* avatar = row->GetItemByCtrlID(kSubItemAvatar);
  // Done before the category check, so the avatar's value follows the row size even when no
  // presence is known yet.
  if (avatar) avatar->m_value = m_largeRows ? 1 : 0;
  // -1 means the row has no category yet; its opacity and icon stay as they are.
  if (presenceCategory == -1) return;
  if (auto* image = dynamic_cast<QX::CViewSubImageItem*>(avatar)) image->SetAlpha(255);
  if (!m_presenceEnabled) return;
  if (CViewSubItem* icon = row->GetItemByCtrlID(kSubItemPresenceIcon)) {
    ContactViewItem* contactRow = contactViewItemOf(row);
    // A row that is not a ContactViewItem passes a null contact, for which GetPresencePictureId
    // answers 0, and so loses its icon.
    icon->SetBKPic(GetPresencePictureId(presenceCategory, contactRow ? contactRow->GetContact() : nullptr, selected));
  }
}

// Fills in the common fields and adds the sub-item to the row. It takes over the pointer in either
// case: on failure the sub-item is deleted, so a caller must not touch it after a return of 0. The
// picture argument is ignored; a picture has to be set on the sub-item itself.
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
  // The sub-item carries its row's id. The id is copied once, so a later change of the row's
  // m_rowId does not reach it.
  if (ContactViewItem* contactRow = contactViewItemOf(row)) subItem->m_rowId = contactRow->m_rowId;
  row->AddSubItem(subItem);
  return 1;
}

// The null check comes before the label is made because AddSubItem would delete it and the pointer
// returned here would dangle. The vertical offset and the value are always 0.
QX::CViewSubItem* ContactTree::AddLabelSubItem(QX::CViewItem* row, const std::wstring& text, int width, int height,
                                               int alignH, int alignV, int offsetX, int ctrlId,
                                               const std::wstring& accText) {
  if (!row) return nullptr;
  auto* label = new CViewSubItem();
  AddSubItem(row, label, ctrlId, text, width, height, alignH, alignV, TuviPicPtr(), offsetX, 0, 0, accText);
  return label;
}

// Unlike AddSubItem, takes the row id from the caller instead of reading it from the row.
QX::CViewSubItemButtonIcon* ContactTree::AddButtonIconSubItem(QX::CViewItem* row, int alignH, int alignV, int offsetX,
                                                              int offsetY, int pictureId, int rowIdValue, int ctrlId,
                                                              LONG_PTR value, int, const std::wstring& accText,
                                                              const std::wstring& text) {
  if (!row) return nullptr;
  auto* icon = newPlacedSubItem<QX::CViewSubItemButtonIcon>(alignH, alignV, offsetX, offsetY, value, pictureId);
  icon->m_ctrlId = ctrlId;
  icon->m_rowId = rowIdValue;
  // The value doubles as the visibility switch: an icon added with 0 is present and can be found
  // by its id, but stays hidden until its m_visible is set.
  icon->m_visible = value != 0;
  icon->m_accText = accText;
  icon->m_text = text;
  row->AddSubItem(icon);
  return icon;
}

// The caller receives a sub-item that belongs to no row yet and has to add it to one.
// SetAvatarBitmap relies on the result being a BitmapImageSubItem and casts it without a check.
QX::CViewSubImageItem* ContactTree::CreateBitmapImageSubItem(int, const std::shared_ptr<CWicBitmap>& bitmap) {
  auto* image = new BitmapImageSubItem();
  image->m_bitmap = bitmap;
  image->SetAlpha(255);
  return image;
}

// Returns a sub-item even when the photo is null or empty; it then has no image and keeps its
// initial opacity. Only a photo with data is set, at m_avatarSize, and made fully opaque.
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

// Sets no control id, so a caller that wants to find the icon by id later has to set one on the
// returned pointer.
QX::CViewSubItemButtonIcon* ContactTree::AddIconSubItem(QX::CViewItem* row, int alignH, int alignV, int offsetX,
                                                        LONG_PTR value, int pictureId, int offsetY) {
  if (!row) return nullptr;
  auto* icon = newPlacedSubItem<QX::CViewSubItemButtonIcon>(alignH, alignV, offsetX, offsetY, value, pictureId);
  row->AddSubItem(icon);
  return icon;
}

// The module handle is ignored and the vertical offset is fixed at 0. The button is filled in
// completely before the row receives it.
QX::CViewSubItemToolbarButton* ContactTree::AddToolbarButtonSubItem(QX::CViewItem* row, int alignH, int alignV,
                                                                    int offsetX, int pictureId, HINSTANCE, int ctrlId,
                                                                    LONG_PTR value, bool enabled,
                                                                    const std::wstring& hint) {
  if (!row) return nullptr;
  auto* button = newPlacedSubItem<QX::CViewSubItemToolbarButton>(alignH, alignV, offsetX, 0, value, pictureId);
  button->m_ctrlId = ctrlId;
  button->m_hint = hint;
  button->SetButtonEnable(enabled);
  row->AddSubItem(button);
  return button;
}

// The status line holds its own two mobile pictures, one for a selected row, loaded for the DPI at
// the time of the call. The text serves as the accessible text as well.
PresenceSubItem* ContactTree::AddPresenceSubItem(QX::CViewItem* row, const std::wstring& text, int width, int height,
                                                 int presenceState, int alignH, int alignV, int offsetX, int offsetY) {
  if (!row) return nullptr;
  auto* status = new PresenceSubItem();
  status->m_presenceState = presenceState;
  HINSTANCE module = m_context ? m_context->getModuleInstance() : nullptr;
  UINT dpi = WindowDpi();
  loadTuviPic(status->m_mobilePicture, kPicMobile, dpi, module);
  loadTuviPic(status->m_selectedMobilePicture, kPicMobileSelected, dpi, module);
  AddSubItem(row, status, kSubItemStatus, text, width, height, alignH, alignV, TuviPicPtr(), offsetX, offsetY, 0, text);
  return status;
}

// Stretches a label from its own offset to the reserved room at the row's right end. In a client
// area from 0 to 300, an offset of 50 and 21 reserved pixels leave 300 - 21 - 50 = 229. A label
// whose owner is not a contact row gets width 0, which still counts as done.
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

// Places two labels side by side in the room between the first label's offset and the reserved
// right end. A label that needs less than half gives the rest to the other; if both need half or
// more, they share equally. Returns 0 and changes nothing without both labels and a hub window to
// measure with.
int ContactTree::SplitLabelWidths(QX::CViewSubItem* first, QX::CViewSubItem* second, int) {
  if (!first || !second || !m_context || !m_context->getHubWindow()) return 0;
  ContactViewItem* row = contactViewItemOf(first->GetOwner());
  // A row that reserves nothing still keeps 10 pixels free at the right.
  int reserved = row && row->m_reservedRightWidth > 0 ? row->m_reservedRightWidth : 10;
  QXRectF client{};
  if (GetTreeWindow()) tuviGetClientRect(GetTreeWindow(), &client);
  int available = static_cast<int>(client.right) - first->m_offsetX - static_cast<int>(client.left) - reserved;
  GXFont font = m_smallFont ? *m_smallFont : tuvi::makeFont(L"Segoe UI", 12);
  int firstWidth = measureTextWidth(m_context->getHubWindow(), first->m_text, &font);
  int secondWidth = measureTextWidth(m_context->getHubWindow(), second->m_text, &font);
  int half = available / 2;
  // With 200 available and a first text of 60, the second label starts 60 further right and gets
  // 140, whether or not its text fills that.
  if (firstWidth < half) {
    first->m_width = firstWidth;
    second->m_offsetX = first->m_offsetX + firstWidth;
    second->m_width = available - firstWidth;
  } else if (secondWidth < half) {
    // The first label never gets more than its text needs. With 200 available and a second text of
    // 80, a first text of 150 is cut to 120, while one of 110 keeps 110 and the second follows
    // directly after it.
    first->m_width = std::min(firstWidth, available - secondWidth);
    second->m_offsetX = first->m_offsetX + first->m_width;
    second->m_width = secondWidth;
  } else {
    // Both texts need at least half, so both may be cut. An odd width loses a pixel to the integer
    // division: 201 gives 100 each.
    first->m_width = half;
    second->m_width = half;
    second->m_offsetX = first->m_offsetX + half;
  }
  return 1;
}

// Shows a bitmap on the avatar by one of three ways: an avatar already made for bitmaps just swaps
// it, a missing bitmap or avatar is reported to the event handler, and another kind of avatar is
// replaced. The result is 0 in each case, so it tells a caller nothing.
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
    // The argument is null when the row has no avatar or the avatar is not an image item, so the
    // handler has to accept null.
    if (auto events = handler()) events->OnReleaseItemImage(dynamic_cast<QX::CViewSubImageItem*>(sub));
    return 0;
  }
  // An avatar that showed a photo takes the bitmap in a new sub-item in its place.
  auto* replacement = static_cast<BitmapImageSubItem*>(CreateBitmapImageSubItem(0, bitmap));
  // The old avatar's placement, texts and value are read here, so it must still exist; it is
  // removed only after the new one is in the row. Removing by id first would leave sub dangling.
  AddSubItem(row, replacement, kSubItemAvatar, sub->m_text, sub->m_width, sub->m_height, sub->m_alignH, sub->m_alignV,
             TuviPicPtr(), sub->m_offsetX, sub->m_offsetY, sub->m_value, sub->m_accText);
  // AddSubItem does not carry visibility over, so a hidden avatar would reappear without this
  // line.
  replacement->m_visible = sub->m_visible;
  row->RemoveSubItem(kSubItemAvatar);  // the first of the id: the old avatar
  row->Invalidate();
  return 0;
}

// Returns 1 when the photo was set. A missing avatar, or a photo without data, is reported to the
// event handler instead and gives 0; the handler may then receive null.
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
  // Starts from the hidden state, so that showing and hiding both work from the same base.
  icon->SetBKPic(0);
  // A hover toolbar on the row keeps the wider room it reserved.
  if (row->m_reservedRightWidth == kAlertIconWidth) row->m_reservedRightWidth = 0;
  if (show) {
    // Taking the larger value keeps a wider claim: 0 becomes 21, while 60 stays 60. Hiding the
    // icon later returns 21 to 0 and again leaves 60 alone.
    row->m_reservedRightWidth = std::max(row->m_reservedRightWidth, kAlertIconWidth);
    bool selected = row->GetTVItem() && (row->GetTVItem()->GetState() & QX::TVIS_TUVI_SELECTED);
    icon->SetBKPic(selected ? kPicAlertIconSelected : kPicAlertIcon);
  }
  // The value records whether the icon is shown; FollowSelectionWithAlertIcons reads it to find
  // the icons it has to update.
  icon->m_value = show ? 1 : 0;
  icon->m_visible = show;
  row->Invalidate();
  // Comes last because FitLabelWidth subtracts the reserved width settled above.
  if (CViewSubItem* name = row->GetItemByCtrlID(kSubItemName)) FitLabelWidth(name, 0);
}

// Works out whether the alert icon belongs on a contact and applies the answer to all rows found
// for it. The icon needs a presence that allows the alert, a presence service and an alert set for
// the contact; if one is missing, the icon is hidden.
void ContactTree::RefreshAlertIcon(const std::shared_ptr<OndraUnified::Contact>& contact) {
  if (!contact) return;
  std::wstring key = toWideString(contact->getUnifiedId());
  auto presence = contact->getPresence();
  auto presenceService = m_context ? getPresenceService(m_context) : nullptr;
  bool show = presence && presence->allowsAlertOnAvailable() && presenceService &&
              presenceService->isAlertOnAvailableSet(contact->getId());
  for (ContactViewItem* row : FindItemsByJid(key)) {
    // Remembered on the row so that ShowAlertIcon can hide the icon for a while and bring it back
    // without asking the service again.
    row->m_alertFlag = show;
    RefreshAlertIconOfRow(row, show);
  }
}

// Acts only on rows whose m_alertFlag is set, and leaves the flag alone. Asking to show the icon
// on a row without an alert does nothing.
void ContactTree::ShowAlertIcon(QX::CViewItem* row, bool show) {
  ContactViewItem* contactRow = contactViewItemOf(row);
  if (contactRow && contactRow->m_alertFlag) RefreshAlertIconOfRow(contactRow, show);
}

// Swaps the picture of each shown alert icon to match its row's selection state. Visibility and
// reserved width do not depend on the selection, so they stay untouched.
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
  // Comes before the m_presenceEnabled check, so a row without a contact, such as a voicemail row,
  // gets the default avatar even with presence turned off.
  if (!contactRow || !contactRow->GetContact()) return pictureIdOf(m_pictures->defaultAvatar);
  if (!m_presenceEnabled) return 0;
  auto presence = contactRow->GetContact()->getPresence();
  // A missing presence counts as state 0. Any other state therefore comes from a real presence
  // object, which is why the cases below use the pointer without a check.
  int state = presence ? presence->getState() : 0;
  bool selected = row->GetTVItem() && (row->GetTVItem()->GetState() & QX::TVIS_TUVI_SELECTED);
  const ContactTreePictures& p = *m_pictures;
  switch (state) {
    case 0:
      if (m_modeFlag) return selected ? pictureIdOf(p.available) : pictureIdOf(p.initialsBackground);
      return pictureIdOf(p.available);
    case 1:
      if (!m_modeFlag) return pictureIdOf(p.second);
      // The order sets the priority: a contact who is both in a meeting and on a call gets the
      // meeting picture.
      if (presence->isMeetingIndicatorSet() || presence->isSecondMeetingIndicatorSet()) return pictureIdOf(p.inMeeting);
      if (presence->isCallIndicatorSet()) return pictureIdOf(p.onCall);
      return pictureIdOf(p.second);
    case 2:
      if (!m_modeFlag) return pictureIdOf(p.third);
      return presence->isPresentingIndicatorSet() ? pictureIdOf(p.second) : pictureIdOf(p.third);
    case 3:
      return m_modeFlag ? 0 : pictureIdOf(p.fourth);
    case 4:
      return m_modeFlag ? 0 : pictureIdOf(p.second);
    case 5:
      return pictureIdOf(p.outOfOffice);
    case 6:
      return 0;
    default:
      return pictureIdOf(p.defaultAvatar);
  }
}

// Depends on the out-of-office text alone, not on the presence state, so a contact in another
// state can have this picture too.
int ContactTree::GetOutOfOfficePicture(QX::CViewItem* row) {
  ContactViewItem* contactRow = contactViewItemOf(row);
  if (!m_presenceEnabled || !contactRow || !contactRow->GetContact()) return 0;
  auto presence = contactRow->GetContact()->getPresence();
  return presence && !presence->getOutOfOfficeText().empty() ? pictureIdOf(m_pictures->outOfOffice) : 0;
}

// Tries the contact's own initials, then ones made from the display name, then ones made from its
// id; a voicemail row uses the voicemail name as it is. On false, text and color keep what the
// caller put in them.
bool ContactTree::GetAvatarInitials(QX::CViewItem* row, std::wstring& text, DWORD& color) {
  ContactViewItem* contactRow = contactViewItemOf(row);
  if (!contactRow || !m_contactService) return false;
  if (const auto& contact = contactRow->GetContact()) {
    std::string name = contact->getDisplayName();
    if (std::string own = contact->getInitials(); !own.empty()) {
      text = upperCase(toWideString(own));
      // The colour comes from the display name, not from the initials, so giving a contact its own
      // initials does not change its colour.
      color = m_contactService->getInitialsColor(name);
    } else if (!name.empty()) {
      text = upperCase(toWideString(m_contactService->getInitials(name)));
      color = m_contactService->getInitialsColor(name);
    } else {
      // The id is put in capitals before both calls, so ids that differ only in case give the same
      // initials and colour.
      std::string address = quilloutils::toString(upperCase(toWideString(contact->getId())));
      text = toWideString(m_contactService->getInitials(address));
      color = m_contactService->getInitialsColor(address);
    }
    return true;
  }
  if (const auto& voicemail = contactRow->GetVoicemailContact()) {
    text = toWideString(voicemail->getName());
    color = m_contactService->getInitialsColor(voicemail->getName());
    return true;
  }
  return false;
}

// For callers that need no colour; an empty string means that the row has no initials to show.
std::wstring ContactTree::GetAvatarInitials(QX::CViewItem* row) {
  std::wstring text;
  DWORD color = 0;
  return GetAvatarInitials(row, text, color) ? text : std::wstring();
}

// The same search text answers for every row; the row itself is not consulted.
std::wstring ContactTree::GetHighlightText(QX::CViewItem*) { return m_searchText; }

int ContactTree::GetBotBadgePicture(QX::CViewItem* row) {
  ContactViewItem* contactRow = contactViewItemOf(row);
  return contactRow && contactRow->GetContact() && contactRow->GetContact()->isBot() ? pictureIdOf(m_pictures->botBadge)
                                                                                     : 0;
}
