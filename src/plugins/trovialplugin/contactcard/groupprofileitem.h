// The group row of a new custom contact: "Add to:" and a drop-down of the groups the contact may
// go into, with "New group" last (it opens the create-group dialog); a user without groups sees
// the "New group" button in its error look instead, and the row reports error code 1.
//
// Each listed group is kept beside the text shown for it, so the row answers the group chosen
// however its list text and its name differ, and a group created through the dialog is selected
// as itself.
//
// Protocol: the panel makes the row in a CRefWindow, gives it the context (SetContext, which
// makes the model), inserts it and calls InitGroupItem. Posted work does nothing once the row
// has ended. UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "contactcard/profileitembase.h"
#include "core/safecallbacks.h"
#include "core/tuviwindow.h"
#include "ondra/scopedconnection.h"
#include "ondra/unified.h"

namespace OndraUnified {
class ContactGroup;
}
class ProfileItemOwner;

// What the group model tells its row.
class GroupProfileItemModelEvents {
 public:
  virtual void OnNewGroupRequested() = 0;
  virtual void OnGroupSelected(int index) = 0;
  virtual void OnGroupListChanged() = 0;
  virtual void ShowNewGroupButton(bool show) = 0;
  virtual void ShowGroupCombo(bool show) = 0;

 protected:
  ~GroupProfileItemModelEvents() = default;
};

// The groups listed, in the order shown, and the selection among them.
class GroupProfileItemModel {
 public:
  struct Entry {
    std::string text;  // the group's list text (UTF-8)
    std::shared_ptr<OndraUnified::ContactGroup> group;
  };

  GroupProfileItemModel(std::string newGroupText, GroupProfileItemModelEvents* events)
      : m_events(events), m_newGroupText(std::move(newGroupText)) {}

  // Empty texts are left out; the rest is ordered by text without regard to case (equal texts
  // keep their order). The row then shows the button (no groups) or the drop-down.
  void SetGroups(std::vector<Entry> entries);
  // An index below the count selects that group; the count itself (the "New group" entry)
  // requests a new group and keeps the selection; a larger one changes nothing.
  void SelectIndex(int index);
  // Selects the entry of that group; a group not listed keeps the selection.
  void SelectGroup(const std::shared_ptr<OndraUnified::ContactGroup>& group);
  // The group at an index of the drop-down; empty for the "New group" entry and beyond.
  std::shared_ptr<OndraUnified::ContactGroup> GroupAt(int index) const;

  const std::vector<Entry>& GetEntries() const { return m_entries; }
  const std::string& GetNewGroupText() const { return m_newGroupText; }
  int GetSelectedIndex() const { return m_selectedIndex; }
  void DetachEvents() { m_events = nullptr; }

  static bool lessCaseInsensitive(const std::string& a, const std::string& b);

 private:
  std::vector<Entry> m_entries;
  GroupProfileItemModelEvents* m_events;
  std::string m_newGroupText;
  int m_selectedIndex = 0;
};

class GroupProfileItem : public ProfileItemBase,
                         public GroupProfileItemModelEvents,
                         public enable_safe_bind_from_this<GroupProfileItem> {
 public:
  GroupProfileItem();
  ~GroupProfileItem() override;

  void SetContext(std::shared_ptr<ZTContext> context);
  void InitGroupItem(std::weak_ptr<ProfileItemOwner> owner);
  // The group chosen; empty while none is (no groups, or "New group" shown).
  std::shared_ptr<OndraUnified::ContactGroup> GetSelectedGroup() const;
  // Create found no group chosen: the marker shows in its error look and the drop-down (or the
  // New group button) takes the focus; choosing a group clears the marker.
  void ShowMissingGroup();
  const GroupProfileItemModel* GetModel() const { return m_model.get(); }

  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD msgMapId) override;
  void FocusValue() override { m_combo.SetFocus(); }
  int IsEditable() override { return 1; }
  void SetColumnWidths(int labelWidth, int valueWidth) override;
  int GetLabelWidth() override;
  std::wstring GetValue() override { return {}; }
  void ApplyEditState() override {}
  int IsMarkerShown() override { return IsShown(m_marker) ? 1 : 0; }
  bool IsRequired() override { return false; }
  int GetErrorCode() override { return IsMarkerShown() ? 1 : 0; }
  void UpdateValidationState() override;
  void ShowItem(bool show) override { Show(m_rowWnd, show); }
  std::shared_ptr<ZTContext> GetContext() override { return m_context; }

  void OnNewGroupRequested() override;
  void OnGroupSelected(int index) override;
  void OnGroupListChanged() override;
  void ShowNewGroupButton(bool show) override { m_newGroupButton.ShowWindow(show ? TRUE : FALSE); }
  void ShowGroupCombo(bool show) override { m_combo.ShowWindow(show ? TRUE : FALSE); }

  // The entry as the drop-down shows it: whole when it fits `width` with "..." after it, else
  // its longest start that does, with "..." (found by halving, so a long name costs a few
  // measurements, not one per character).
  static std::wstring FitEntry(const std::wstring& entry, HWND window, const GXFont* font, int width);

 private:
  void FillGroups();
  void ShowCreateGroupDialog();
  void ShowMarker(bool show);
  void OnContactGroupsChanged(bool flag, OndraUnified::SharedList<OndraUnified::ContactGroup> added,
                              OndraUnified::SharedList<OndraUnified::ContactGroup> removed);

  std::weak_ptr<ProfileItemOwner> m_owner;
  OndraUnified::ScopedConnection m_groupsConnection;
  std::unique_ptr<GroupProfileItemModel> m_model;
  CTuviWindow m_marker, m_label, m_container, m_newGroupButton;
  CTuviComboButtonExt m_combo;
  std::shared_ptr<ZTContext> m_context;
};
