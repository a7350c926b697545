// The roster tree control as its panels see it: group rows at the top level, contact and
// voicemail-contact rows under their groups (or under the root for an empty group id and for
// "Federated"), result-header rows, each a ContactViewItem with sub-items. Rows are found by
// group id, by the framework object they show, and by a key text matched against a row's address
// and unified contact id.
//
// For the add, remove, hide, show, height and lookup operations the group of an id is the group
// row of that id under the root, or the root itself for an empty id. Results of 0 or -1 are 0 on
// success. UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "contactlist/buddyiteminfo.h"
#include "contactlist/contactviewitem.h"
#include "contactlist/rowcomparators.h"
#include "core/tuvigraphics.h"
#include "core/tvitem.h"
#include "tuvi/treeview.h"

namespace OndraUnified {
class Contact;
class ContactGroup;
class ContactPhoto;
class VoicemailContact;
}  // namespace OndraUnified

class ContactTreeEventHandler;
class ContactTreePanel;
class PresenceSubItem;
struct QuilloSelectionContextStruct;

// The group id of typed addresses in a results overlay; such rows sit under the root.
inline constexpr wchar_t kFederatedGroupId[] = L"Federated";

class IContactTree : public QX::CTuviTreeView {
 public:
  virtual void GetRootItem(CTVItem& out) = 0;

  virtual void SetEventHandler(const std::weak_ptr<ContactTreeEventHandler>& handler) = 0;
  // Adds the style bits to the window, makes the fonts, loads the pictures, sizes the avatars; 0.
  virtual int InitializeAppearance(DWORD styleBits) = 0;
  // The group's tree item, null without a root.
  virtual QX::ITVItem* AddGroupItem(const std::wstring& groupId, const std::wstring& name, int unused,
                                    bool withExpander) = 0;
  virtual ContactViewItem* AddVoicemailUser(const std::shared_ptr<OndraUnified::VoicemailContact>& contact,
                                            const std::wstring& groupId, const std::wstring& unused,
                                            const std::wstring& detail, const std::wstring& displayName, int* outHeight,
                                            bool expand) = 0;
  // The new row, null when the group is missing. `outHeight` (may be null) gets the row's height.
  virtual ContactViewItem* AddUser(const std::shared_ptr<OndraUnified::Contact>& contact, const std::wstring& groupId,
                                   const std::wstring& groupName, const std::wstring& address,
                                   const std::wstring& unifiedId, const std::wstring& displayName,
                                   const std::wstring& email, const std::shared_ptr<BuddyPhoneNumbers>& phoneNumbers,
                                   int* outHeight, bool expand) = 0;
  // Applies the record's update mask to the row of its contact; 1 updated, -1 no row.
  virtual int UpdateContactItem(const std::wstring& groupId, int unused,
                                const std::shared_ptr<tagBuddyItemInfo>& record, bool redraw) = 0;
  virtual QX::ITVItem* AddHeaderItem(const std::wstring& text) = 0;
  virtual void RemoveGroupItem(const std::wstring& groupId) = 0;
  virtual int RemoveUser(const std::wstring& groupId, const std::shared_ptr<OndraUnified::Contact>& contact) = 0;
  // The count label: the group's number of contacts, "999+" above 999.
  virtual void UpdateGroupCount(const std::shared_ptr<OndraUnified::ContactGroup>& group) = 0;
  virtual int HideItem(const std::shared_ptr<OndraUnified::Contact>& contact, const std::wstring& groupId) = 0;
  virtual int ShowItem(const std::shared_ptr<OndraUnified::Contact>& contact, const std::wstring& groupId) = 0;
  virtual int SetGroupTexts(const std::wstring& groupId, const std::wstring& name, const std::wstring& accName,
                            const std::wstring& subText) = 0;
  virtual int SetGroupItemHeight(const std::wstring& groupId, int height) = 0;
  // 1 done, 0 without window or group.
  virtual int SetGroupExpanded(const std::wstring& groupId, bool expand) = 0;
  virtual bool GroupExists(const std::wstring& groupId) = 0;
  virtual bool IsLargeRowLayout() = 0;
  virtual int SetRowLayout(bool largeRows, int rowHeight) = 0;
  // Off: no dragging and no Ctrl / Shift multi-selection (results overlays).
  virtual void SetDragEnabled(bool enabled) = 0;

  virtual QX::ITVItem* GetItemByJidInGroup(const std::wstring& key, const std::wstring& groupId) = 0;
  virtual QX::ITVItem* GetVoicemailContactItemInGroup(const std::shared_ptr<OndraUnified::VoicemailContact>& contact,
                                                      const std::wstring& groupId) = 0;
  virtual QX::ITVItem* GetContactItemInGroup(const std::shared_ptr<OndraUnified::Contact>& contact,
                                             const std::wstring& groupId) = 0;
  // First match under any top-level row.
  virtual QX::ITVItem* GetItemByJid(const std::wstring& key) = 0;
  virtual QX::ITVItem* GetVoicemailContactItem(const std::shared_ptr<OndraUnified::VoicemailContact>& contact) = 0;
  virtual QX::ITVItem* GetContactItem(const std::shared_ptr<OndraUnified::Contact>& contact) = 0;
  virtual std::vector<QX::ITVItem*> GetItemsByJidInGroup(const std::wstring& key, const std::wstring& groupId) = 0;
  // Every match under every top-level row, in row order.
  virtual std::vector<QX::ITVItem*> GetItemsByJid(const std::wstring& key) = 0;
  virtual ContactViewItem* FindItemByJid(const std::wstring& key) = 0;
  virtual ContactViewItem* FindVoicemailContactItemInGroup(
      const std::shared_ptr<OndraUnified::VoicemailContact>& contact, const std::wstring& groupId) = 0;
  virtual ContactViewItem* FindVoicemailContactItem(const std::shared_ptr<OndraUnified::VoicemailContact>& contact) = 0;
  virtual ContactViewItem* FindContactItem(const std::shared_ptr<OndraUnified::Contact>& contact) = 0;
  // By the contact object; else by its unified id as key text (never by an empty one).
  virtual ContactViewItem* FindContactItemInGroup(const std::shared_ptr<OndraUnified::Contact>& contact,
                                                  const std::wstring& groupId) = 0;
  virtual std::vector<ContactViewItem*> FindItemsByJid(const std::wstring& key) = 0;

  virtual void UpdatePresenceIcon(QX::CViewItem* row, int presenceCategory, bool selected) = 0;
  virtual int GetPresencePictureId(int presenceCategory, const std::shared_ptr<OndraUnified::Contact>& contact,
                                   bool selected) = 0;
  // Adds the prepared sub-item (the row takes it); the picture is not applied. 1, or 0 without
  // row or sub-item (the sub-item is then deleted).
  virtual int AddSubItem(QX::CViewItem* row, QX::CViewSubItem* subItem, int ctrlId, const std::wstring& text, int width,
                         int height, int alignH, int alignV, TuviPicPtr picture, int offsetX, int offsetY,
                         LONG_PTR value, const std::wstring& accText) = 0;
  virtual QX::CViewSubItem* AddLabelSubItem(QX::CViewItem* row, const std::wstring& text, int width, int height,
                                            int alignH, int alignV, int offsetX, int ctrlId,
                                            const std::wstring& accText) = 0;
  // `value` also says whether the icon shows.
  virtual QX::CViewSubItemButtonIcon* AddButtonIconSubItem(QX::CViewItem* row, int alignH, int alignV, int offsetX,
                                                           int offsetY, int pictureId, int rowIdValue, int ctrlId,
                                                           LONG_PTR value, int unused, const std::wstring& accText,
                                                           const std::wstring& text) = 0;
  virtual QX::CViewSubImageItem* CreateBitmapImageSubItem(int unused, const std::shared_ptr<CWicBitmap>& bitmap) = 0;
  virtual QX::CViewSubImageItem* CreatePhotoImageSubItem(int unused,
                                                         const std::shared_ptr<OndraUnified::ContactPhoto>& photo) = 0;
  virtual QX::CViewSubItemButtonIcon* AddIconSubItem(QX::CViewItem* row, int alignH, int alignV, int offsetX,
                                                     LONG_PTR value, int pictureId, int offsetY) = 0;
  // A visible hover-toolbar button with its picture and tooltip.
  virtual QX::CViewSubItemToolbarButton* AddToolbarButtonSubItem(QX::CViewItem* row, int alignH, int alignV,
                                                                 int offsetX, int pictureId, HINSTANCE pictureModule,
                                                                 int ctrlId, LONG_PTR value, bool enabled,
                                                                 const std::wstring& hint) = 0;
  virtual PresenceSubItem* AddPresenceSubItem(QX::CViewItem* row, const std::wstring& text, int width, int height,
                                              int presenceState, int alignH, int alignV, int offsetX, int offsetY) = 0;
  virtual ContactViewItem* GetSelectedViewItem() = 0;
  // The label takes the row's width less its offset and the row's reserved right width.
  virtual int FitLabelWidth(QX::CViewSubItem* label, int unused) = 0;
  // Two labels share one line (name and location).
  virtual int SplitLabelWidths(QX::CViewSubItem* first, QX::CViewSubItem* second, int unused) = 0;
  // 0 selected, -1 not.
  virtual int SelectItemByMouse(QX::ITVItem* item, UINT msg, POINT pt) = 0;
  virtual void Reserved64(int value) = 0;
  virtual void ResetContent() = 0;
  virtual void FillSelectionContext(const std::shared_ptr<QuilloSelectionContextStruct>& context, bool groups) = 0;
  // Moves the row of the address under the group item to its place by `less` (the other rows
  // being in order already). True when the group is known to be in order by `less` afterwards:
  // its last sort was by `less` and no row but this one changed its place or its sort keys since,
  // so that no sort of the whole group is needed.
  virtual bool RepositionItem(QX::ITVItem* groupItem, const std::wstring& address, TreeItemLess less) = 0;
  // By presence when the sort preference says so, else by name.
  virtual void SortGroup(const std::wstring& groupId) = 0;
  virtual LRESULT HandleKeyDown(UINT msg, WPARAM key, LPARAM lParam, BOOL& handled) = 0;
  virtual bool IsSelectedContactItem() = 0;
  virtual void RefreshAlertIcon(const std::shared_ptr<OndraUnified::Contact>& contact) = 0;
  virtual void ShowAlertIcon(QX::CViewItem* row, bool show) = 0;
  // Rows of types 0, 1 and 6 whose items are selectable, in tree order.
  virtual std::vector<ContactViewItem*> GetAllContactRows() = 0;
  // The toolkit's frame change of the window; 0 without one.
  virtual int RecalcLayout(int unused) = 0;
  virtual void SetOwnerPanel(const std::weak_ptr<ContactTreePanel>& panel) = 0;
  // "Segoe UI" 12, "Segoe UI" 14, "Segoe UI Semibold" 14 (null before InitializeAppearance).
  virtual std::shared_ptr<GXFont> GetSmallFont() = 0;
  virtual std::shared_ptr<GXFont> GetNameFont() = 0;
  virtual std::shared_ptr<GXFont> GetHeaderFont() = 0;
  virtual void StyleGroupHeader(QX::CViewItem* row) = 0;
  // The query of a results overlay (highlighted in the rows).
  virtual void SetSearchText(const std::wstring& text) = 0;
  virtual int SetAvatarBitmap(QX::CViewItem* row, const std::shared_ptr<CWicBitmap>& bitmap) = 0;
  // The decoding result: 1, or 0 when nothing was decoded.
  virtual int SetAvatarPhoto(QX::CViewItem* row, const std::shared_ptr<OndraUnified::ContactPhoto>& photo) = 0;

  ~IContactTree() override = default;
};
