// The scrolling list of rows in the profile window. The window tells it which rows to build, in
// display order (property rows, markPhoneItemsStart and the phone rows...); the panel makes each
// row in its list control, pairs every property and phone row with a binding, and then serves
// the window: it switches the rows between view and edit state, lays out the two columns,
// collects the rows' error codes and the required-field state, grows the phone rows (at most 6)
// as the last one is filled, drops empty phone numbers before a commit and focuses the first row.
//
// Protocol: construct with the context, create() over the rows' list window, add rows, then
// refreshEditState and layoutItems; unbindAll when the window closes. Phone-row events arrive
// posted and safe-bound, so they do nothing once the panel has ended. UI thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contactcard/profileitem.h"
#include "contactcard/profileitembinding.h"
#include "core/safecallbacks.h"
#include "host/pluginruntime.h"
#include "tuvi/controls.h"

class GroupProfileItem;
namespace OndraUnified {
class ContactGroup;
}
class ProfilePhoneItem;
class ProfileTabItem;
class ProfileTabControlledItem;

class ProfileItemPanel : public enable_safe_bind_from_this<ProfileItemPanel> {
 public:
  static constexpr int kMaxPhoneItems = 6;
  // The value column, whatever the values.
  static constexpr int kValueColumnWidth = 300;

  explicit ProfileItemPanel(std::shared_ptr<ZTContext> context);
  ~ProfileItemPanel();
  ProfileItemPanel(const ProfileItemPanel&) = delete;
  ProfileItemPanel& operator=(const ProfileItemPanel&) = delete;

  void create(IPluginRuntime* runtime, std::weak_ptr<ProfileItemOwner> owner, HTUVIWND listWindow);

  // A row of one contact property, bound to it; a group key above 0 puts it into that label group
  // (one label for the rows of an address). Answers the row, null when it could not be made.
  ProfileItem* addPropertyItem(std::weak_ptr<ProfileItemOwner> owner, const std::wstring& label,
                               const std::wstring& hint, const std::shared_ptr<OndraUnified::Contact>& contact,
                               int propertyType, OndraUnified::NotifierBase& notifier,
                               ProfileItemBinding::Getter getter, ProfileItem::Setter setter,
                               ProfileItem::LinkAction linkAction, std::shared_ptr<ProfileItemValidator> validator,
                               int groupKey, bool createOnly, ProfileTabItem* tabRow = nullptr, int tabIndex = 0);
  // A fixed read-only text under a tab (no binding, link, setter or validator).
  ProfileTabControlledItem* addTabTextItem(const std::wstring& label, const std::wstring& value, int groupKey,
                                           ProfileTabItem* tabRow, int tabIndex);
  // The row of location tabs (at most two).
  ProfileTabItem* addTabItem(std::weak_ptr<ProfileItemOwner> owner, int tabCount);
  // The group row of a new custom contact.
  GroupProfileItem* addGroupItem(std::weak_ptr<ProfileItemOwner> owner);
  // The group chosen in the first group row; empty without one.
  void getSelectedGroup(std::shared_ptr<OndraUnified::ContactGroup>& group) const;
  // No group is chosen at Create: the first group row shows its marker and takes the focus.
  void markMissingGroup();
  // The phone rows start here (the current row count), unless they already start somewhere.
  void markPhoneItemsStart();
  ProfilePhoneItem* addPhoneItem(std::weak_ptr<ProfileItemOwner> owner,
                                 const std::shared_ptr<OndraUnified::PhoneNumber>& phoneNumber,
                                 ProfileItem::LinkAction linkAction, std::shared_ptr<ProfileItemValidator> validator);

  // Unbinds every row and deletes all rows.
  void unbindAll();
  void refreshEditState();
  void layoutItems();
  int getContentHeight() const;
  // The codes of the rows whose marker shows, in row order, 0 left out.
  void getErrorCodes(std::vector<int>& codes) const;
  void refreshValidation();
  bool areRequiredItemsFilled() const;
  void focusFirstEditableItem();
  // The first row's focus, from the window's first-row timer; each failure is logged.
  void setFirstItemFocus();
  // Before a commit: the numbers of empty phone rows leave the contact (the rows stay).
  void dropEmptyPhoneNumbers();
  void removeAllPhoneItems();
  // Posted by a phone row that got its first character: another empty phone row at the end.
  void onPhoneItemFilled(ProfilePhoneItem* row);
  // Posted by a phone row that was emptied: the row and its number go.
  void removePhoneItem(ProfilePhoneItem* row);

  int getPhoneItemCount() const { return static_cast<int>(m_phoneItems.size()); }
  int getLabelColumnWidth() const { return m_labelWidth; }
  int getValueColumnWidth() const { return m_valueWidth; }
  const std::shared_ptr<QX::CListCtrl>& getListCtrl() const { return m_list; }

 private:
  // Rows in list order (those with a row object).
  std::vector<ProfileItemBase*> rows() const;
  // Creates the row in a CRefWindow and inserts it; null when that failed.
  template <class Row>
  Row* insertRow(int objectId, int height, int index = -1);
  // The owner while it and its window live.
  std::shared_ptr<ProfileItemOwner> liveOwner() const;
  bool isLastPhoneItemEmpty() const;
  ProfilePhoneItem* lastPhoneItem() const;
  void layoutItemGroups();
  void log(int level, const wchar_t* text) const;

  std::shared_ptr<QX::CListCtrl> m_list;
  IPluginRuntime* m_runtime = nullptr;
  std::weak_ptr<ProfileItemOwner> m_owner;
  int m_labelWidth = 0;
  int m_valueWidth = 0;
  int m_phoneStart = -1;
  std::map<ProfileItemBase*, std::shared_ptr<ProfileItemBinding>> m_bindings;
  std::map<int, std::vector<ProfileItem*>> m_groups;
  std::map<ProfilePhoneItem*, int> m_phoneItems;
  std::shared_ptr<ZTContext> m_context;
};
