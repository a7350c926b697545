// The roster tree control: IContactTree on the toolkit's tree view. One draws the contact list
// of the hub's tab, one each search box's results, one the hub's space results. The owning panel
// subclasses a toolkit tree window with it (SubclassWindow), then calls SetEventHandler,
// InitializeAppearance and SetOwnerPanel. Held in shared ownership by its creator and its panel.
//
// One class, its definitions in files by concern: contacttree.cpp (construction, appearance, the
// message map), contacttreerows.cpp (rows, lookups, sorting), contacttreesubitems.cpp (sub-items,
// avatars, alert icons, pictures, the drawing questions), contacttreeinput.cpp (mouse, keys, row
// events, selection and its contexts), contacttreeaccessibility.cpp (accessible names, automation).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "contactlist/contactrowindex.h"
#include "contactlist/contacttreewalk.h"
#include "contactlist/delayedresolver.h"
#include "contactlist/icontacttree.h"
#include "core/automationcommand.h"
#include "ondra/scopedconnection.h"

namespace OndraUnified {
class ContactService;
}  // namespace OndraUnified

class ContactTreePictures;
class ZTContext;

// Toolkit messages the tree answers.
inline constexpr UINT kTreeMsgPendingExpand = 0x8174;
inline constexpr UINT kTreeMsgPendingExpand2 = 0x8175;
inline constexpr UINT kTreeMsgConsumed = 0x8173;
inline constexpr UINT kTreeMsgConsumed2 = 0x8BC0;
inline constexpr UINT kTreeMsgConsumed3 = 0x8BC2;
// Accessible name of a row: wParam the tree item (QX::ITVItem*), lParam a std::wstring* to fill.
inline constexpr UINT kTreeMsgGetAccessibleName = 0x8235;
// Owner-draw notice of an item: wParam the tree item, lParam a TuviOwnerDraw*.
inline constexpr UINT kTreeMsgItemNotify = 0x8168;
// The control id of the tree's double-click record; its WM_COMMAND is consumed.
inline constexpr WORD kTreeDoubleClickCommandId = 0x8BC4;
// The delay of the photo refresh after a selection.
inline constexpr UINT kPhotoRefreshDelayMs = 750;

class ContactTree : public IContactTree,
                    public QX::IEventSink,
                    public QX::ITVEvent,
                    public plexa::AutomationCommand<ContactTree>,
                    public std::enable_shared_from_this<ContactTree> {
 public:
  explicit ContactTree(const std::shared_ptr<ZTContext>& context);
  ContactTree(const ContactTree&) = delete;
  ContactTree& operator=(const ContactTree&) = delete;
  ~ContactTree() override;

  // The message map.
  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD msgMapId) override;

  // IContactTree.
  void GetRootItem(CTVItem& out) override;
  void SetEventHandler(const std::weak_ptr<ContactTreeEventHandler>& handler) override;
  int InitializeAppearance(DWORD styleBits) override;
  QX::ITVItem* AddGroupItem(const std::wstring& groupId, const std::wstring& name, int unused,
                            bool withExpander) override;
  ContactViewItem* AddVoicemailUser(const std::shared_ptr<OndraUnified::VoicemailContact>& contact,
                                    const std::wstring& groupId, const std::wstring& unused, const std::wstring& detail,
                                    const std::wstring& displayName, int* outHeight, bool expand) override;
  ContactViewItem* AddUser(const std::shared_ptr<OndraUnified::Contact>& contact, const std::wstring& groupId,
                           const std::wstring& groupName, const std::wstring& address, const std::wstring& unifiedId,
                           const std::wstring& displayName, const std::wstring& email,
                           const std::shared_ptr<BuddyPhoneNumbers>& phoneNumbers, int* outHeight,
                           bool expand) override;
  int UpdateContactItem(const std::wstring& groupId, int unused, const std::shared_ptr<tagBuddyItemInfo>& record,
                        bool redraw) override;
  QX::ITVItem* AddHeaderItem(const std::wstring& text) override;
  void RemoveGroupItem(const std::wstring& groupId) override;
  int RemoveUser(const std::wstring& groupId, const std::shared_ptr<OndraUnified::Contact>& contact) override;
  void UpdateGroupCount(const std::shared_ptr<OndraUnified::ContactGroup>& group) override;
  int HideItem(const std::shared_ptr<OndraUnified::Contact>& contact, const std::wstring& groupId) override;
  int ShowItem(const std::shared_ptr<OndraUnified::Contact>& contact, const std::wstring& groupId) override;
  int SetGroupTexts(const std::wstring& groupId, const std::wstring& name, const std::wstring& accName,
                    const std::wstring& subText) override;
  int SetGroupItemHeight(const std::wstring& groupId, int height) override;
  int SetGroupExpanded(const std::wstring& groupId, bool expand) override;
  bool GroupExists(const std::wstring& groupId) override;
  bool IsLargeRowLayout() override { return m_largeRows; }
  int SetRowLayout(bool largeRows, int rowHeight) override;
  void SetDragEnabled(bool enabled) override { m_interactive = enabled; }
  QX::ITVItem* GetItemByJidInGroup(const std::wstring& key, const std::wstring& groupId) override;
  QX::ITVItem* GetVoicemailContactItemInGroup(const std::shared_ptr<OndraUnified::VoicemailContact>& contact,
                                              const std::wstring& groupId) override;
  QX::ITVItem* GetContactItemInGroup(const std::shared_ptr<OndraUnified::Contact>& contact,
                                     const std::wstring& groupId) override;
  QX::ITVItem* GetItemByJid(const std::wstring& key) override;
  QX::ITVItem* GetVoicemailContactItem(const std::shared_ptr<OndraUnified::VoicemailContact>& contact) override;
  QX::ITVItem* GetContactItem(const std::shared_ptr<OndraUnified::Contact>& contact) override;
  std::vector<QX::ITVItem*> GetItemsByJidInGroup(const std::wstring& key, const std::wstring& groupId) override;
  std::vector<QX::ITVItem*> GetItemsByJid(const std::wstring& key) override;
  ContactViewItem* FindItemByJid(const std::wstring& key) override;
  ContactViewItem* FindVoicemailContactItemInGroup(const std::shared_ptr<OndraUnified::VoicemailContact>& contact,
                                                   const std::wstring& groupId) override;
  ContactViewItem* FindVoicemailContactItem(const std::shared_ptr<OndraUnified::VoicemailContact>& contact) override;
  ContactViewItem* FindContactItem(const std::shared_ptr<OndraUnified::Contact>& contact) override;
  ContactViewItem* FindContactItemInGroup(const std::shared_ptr<OndraUnified::Contact>& contact,
                                          const std::wstring& groupId) override;
  std::vector<ContactViewItem*> FindItemsByJid(const std::wstring& key) override;
  void UpdatePresenceIcon(QX::CViewItem* row, int presenceCategory, bool selected) override;
  int GetPresencePictureId(int presenceCategory, const std::shared_ptr<OndraUnified::Contact>& contact,
                           bool selected) override;
  int AddSubItem(QX::CViewItem* row, QX::CViewSubItem* subItem, int ctrlId, const std::wstring& text, int width,
                 int height, int alignH, int alignV, TuviPicPtr picture, int offsetX, int offsetY, LONG_PTR value,
                 const std::wstring& accText) override;
  QX::CViewSubItem* AddLabelSubItem(QX::CViewItem* row, const std::wstring& text, int width, int height, int alignH,
                                    int alignV, int offsetX, int ctrlId, const std::wstring& accText) override;
  QX::CViewSubItemButtonIcon* AddButtonIconSubItem(QX::CViewItem* row, int alignH, int alignV, int offsetX, int offsetY,
                                                   int pictureId, int rowIdValue, int ctrlId, LONG_PTR value,
                                                   int unused, const std::wstring& accText,
                                                   const std::wstring& text) override;
  QX::CViewSubImageItem* CreateBitmapImageSubItem(int unused, const std::shared_ptr<CWicBitmap>& bitmap) override;
  QX::CViewSubImageItem* CreatePhotoImageSubItem(int unused,
                                                 const std::shared_ptr<OndraUnified::ContactPhoto>& photo) override;
  QX::CViewSubItemButtonIcon* AddIconSubItem(QX::CViewItem* row, int alignH, int alignV, int offsetX, LONG_PTR value,
                                             int pictureId, int offsetY) override;
  QX::CViewSubItemToolbarButton* AddToolbarButtonSubItem(QX::CViewItem* row, int alignH, int alignV, int offsetX,
                                                         int pictureId, HINSTANCE pictureModule, int ctrlId,
                                                         LONG_PTR value, bool enabled,
                                                         const std::wstring& hint) override;
  PresenceSubItem* AddPresenceSubItem(QX::CViewItem* row, const std::wstring& text, int width, int height,
                                      int presenceState, int alignH, int alignV, int offsetX, int offsetY) override;
  ContactViewItem* GetSelectedViewItem() override;
  int FitLabelWidth(QX::CViewSubItem* label, int unused) override;
  int SplitLabelWidths(QX::CViewSubItem* first, QX::CViewSubItem* second, int unused) override;
  int SelectItemByMouse(QX::ITVItem* item, UINT msg, POINT pt) override;
  void Reserved64(int) override {}
  void ResetContent() override;
  void FillSelectionContext(const std::shared_ptr<QuilloSelectionContextStruct>& context, bool groups) override;
  bool RepositionItem(QX::ITVItem* groupItem, const std::wstring& address, TreeItemLess less) override;
  void SortGroup(const std::wstring& groupId) override;
  LRESULT HandleKeyDown(UINT msg, WPARAM key, LPARAM lParam, BOOL& handled) override;
  bool IsSelectedContactItem() override;
  void RefreshAlertIcon(const std::shared_ptr<OndraUnified::Contact>& contact) override;
  void ShowAlertIcon(QX::CViewItem* row, bool show) override;
  std::vector<ContactViewItem*> GetAllContactRows() override;
  int RecalcLayout(int unused) override;
  void SetOwnerPanel(const std::weak_ptr<ContactTreePanel>& panel) override { m_ownerPanel = panel; }
  std::shared_ptr<GXFont> GetSmallFont() override { return m_smallFont; }
  std::shared_ptr<GXFont> GetNameFont() override { return m_nameFont; }
  std::shared_ptr<GXFont> GetHeaderFont() override { return m_headerFont; }
  void StyleGroupHeader(QX::CViewItem* row) override;
  void SetSearchText(const std::wstring& text) override { m_searchText = text; }
  int SetAvatarBitmap(QX::CViewItem* row, const std::shared_ptr<CWicBitmap>& bitmap) override;
  int SetAvatarPhoto(QX::CViewItem* row, const std::shared_ptr<OndraUnified::ContactPhoto>& photo) override;

  // IEventSink.
  void OnEvent(int code, int subItemId, POINT pt, QX::CViewItem* row) override;
  void OnItemExpanded(QX::ITVItem* item) override;
  void OnItemCollapsed(QX::ITVItem* item) override;
  int GetPresencePicture(QX::CViewItem* row) override;
  int GetOutOfOfficePicture(QX::CViewItem* row) override;
  std::wstring GetAvatarInitials(QX::CViewItem* row) override;
  std::wstring GetHighlightText(QX::CViewItem* row) override;
  int GetBotBadgePicture(QX::CViewItem* row) override;
  // The initials of a row drawn without a photo and their colour; false for other rows.
  bool GetAvatarInitials(QX::CViewItem* row, std::wstring& text, DWORD& color);

  // ITVEvent.
  void OnSelChanged(QX::ITVItem* oldItem, QX::ITVItem* newItem, UINT key) override;

  // The automation owner.
  IPluginRuntime* GetAutomationRuntime();
  HWND GetAutomationStartWindow();
  void PostAutomationClick(UINT msg, WPARAM wParam, LPARAM lParam);

  // The theme changed: fonts, accessibility skin, pictures.
  void OnThemeChanged();
  // The pictures the tree draws with, by its mode (0 when not loaded).
  int LoadedPictureId(int pictureId) const;
  const DelayedResolver& GetDelayedResolver() const { return m_resolver; }

 private:
  // Rows and lookups (contacttreerows.cpp).
  // The window changes: the rows indexed so far belong to another window or are gone, so the
  // index starts again from the rows the new window holds.
  void SetTuviWindow(HTUVIWND wnd) override;
  // Every item the toolkit removes (children first) leaves the index before it is deleted.
  void OnRemoveItem(QX::ITVItem* item) override;
  void IndexRowsOfWindow();
  // The links every row has to its tree, then, for a contact or voicemail row, its height and
  // its group's expansion.
  void AttachRow(QX::ITVItem* item, ContactViewItem* row);
  void PlaceContactRow(QX::ITVItem* parent, QX::ITVItem* item, int* outHeight, bool expand);
  QX::ITVItem* GroupItemOf(const std::wstring& groupId);
  QX::ITVItem* TopLevelGroup(const std::wstring& groupId);
  ContactTreeWalk TopLevelRows();
  // The first row of the key (a text or a framework object) under the top-level rows in order.
  template <class Key>
  QX::ITVItem* FirstUnderTopLevelRows(const Key& key);
  // A contact row directly under the root (a typed address), by the contact, else by its
  // unified id as FindContactItemInGroup does; never a row inside a group.
  ContactViewItem* FindContactRowUnderRoot(const std::shared_ptr<OndraUnified::Contact>& contact);
  // The order kept of each group sorted since its rows last changed (see RepositionItem): a
  // new row loses it, a row whose name or presence changed is the one row allowed out of place.
  void GroupOrderLost(QX::ITVItem* groupItem) { m_groupOrders.erase(groupItem); }
  void RowSortKeysChanged(QX::ITVItem* item);
  // False when the toolkit kept the item; the neighbour is then not selected.
  bool RemoveAndSelectNeighbour(QX::ITVItem* item);

  // Sub-items and pictures (contacttreesubitems.cpp).
  // The DPI of the tree's window, 96 without one.
  UINT WindowDpi();
  void LoadPictures();
  void UpdateAvatarSize();
  void ReloadPictures();
  void RefreshAlertIconOfRow(ContactViewItem* row, bool show);
  void FollowSelectionWithAlertIcons();

  // Input, keys and events (contacttreeinput.cpp).
  std::shared_ptr<ContactTreeEventHandler> handler() const { return m_handler.lock(); }
  void SendCollapseNotice(const std::wstring& groupId);
  void SendExpandNotice(const std::wstring& groupId);
  void RefreshPhotoOfSelection();
  LRESULT OnLButtonDown(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
  void OnLButtonDblClk();
  void OnRButtonDown(LPARAM lParam);
  void OnContextMenu(LPARAM lParam, bool fromKeyboard);
  void OnSetFocus(UINT msg, WPARAM wParam, LPARAM lParam);
  void OnItemNotify(WPARAM wParam, LPARAM lParam);
  bool ModifierDown() const;

  // Accessibility and automation (contacttreeaccessibility.cpp).
  std::wstring AccessibleNameOf(QX::ITVItem* item);

  int m_rowHeight = 0;
  UINT m_avatarSize = 0;
  bool m_largeRows = false;
  bool m_interactive = true;
  bool m_modeFlag = false;
  bool m_presenceEnabled = false;
  std::weak_ptr<ContactTreeEventHandler> m_handler;
  DelayedResolver m_resolver;
  std::shared_ptr<ZTContext> m_context;
  std::weak_ptr<ContactTreePanel> m_ownerPanel;
  std::shared_ptr<OndraUnified::ContactService> m_contactService;
  std::shared_ptr<GXFont> m_smallFont;
  std::shared_ptr<GXFont> m_nameFont;
  std::shared_ptr<GXFont> m_headerFont;
  std::unique_ptr<ContactTreePictures> m_pictures;
  std::wstring m_searchText;
  OndraUnified::ScopedConnection m_themeListener;
  // The key whose handling moves the selection now (the toolkit reports such a move without it).
  UINT m_selectingKey = 0;
  struct GroupOrder {
    TreeItemLess less = nullptr;        // the comparator of the group's last sort
    QX::ITVItem* changedRow = nullptr;  // the one row whose keys changed since, if any
  };
  std::unordered_map<QX::ITVItem*, GroupOrder> m_groupOrders;
  // Shared so that rows hold it weakly: a row may outlive the tree, or the index it was filed in.
  std::shared_ptr<ContactRowIndex> m_rowIndex = std::make_shared<ContactRowIndex>();
  // Held weakly by the theme listener, so that a late notification finds no tree.
  std::shared_ptr<ContactTree*> m_alive;
};
