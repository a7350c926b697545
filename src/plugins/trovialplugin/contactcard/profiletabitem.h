// The location tabs of the profile window: a row of two radio buttons ("Current location",
// "Directory address") and the rows shown under them. Each row under a tab is a
// ProfileTabControlledItem, a plain profile row that shows only while its tab is selected and it
// has something to show.
//
// Protocol: the panel makes the tab row (addTabItem), then each row under it with its tab index
// (1 or 2), which registers itself with the tab row; the tab row points to its rows and owns none
// (the list control does). UI thread only.
#pragma once

#include <memory>
#include <vector>

#include "contactcard/profileitem.h"

class ProfileTabItem : public ProfileItem {
 public:
  static constexpr int kMaxTabs = 2;

  // What the tab row needs of a row under it.
  class TabContentItem {
   public:
    virtual void SetTabVisible(bool visible) = 0;
    virtual int GetTabIndex() = 0;
    virtual bool IsShown() = 0;
    virtual void ReapplyColumnWidths() = 0;

   protected:
    ~TabContentItem() = default;
  };

  void InitTabItem(std::weak_ptr<ProfileItemOwner> owner, int tabCount);
  void AddTabContent(TabContentItem* content);
  void SelectTab(int tab);
  void OnTabSwitched();
  // The row is shown and no later row of its tab is.
  bool IsLastVisibleContent(TabContentItem* content);
  int GetSelectedTab() const { return m_selectedTab; }
  int GetTabCount() const { return m_tabCount; }

  // The radio buttons switch the tab.
  void OnRowCommand(WORD id, WORD code) override;
  void FocusValue() override;
  void SetColumnWidths(int labelWidth, int valueWidth) override;
  // A fixed text: the panel never hides the tab row as an empty read-only row.
  std::wstring GetValue() override { return L"L"; }
  int IsEditable() override { return 0; }
  int GetLabelWidth() override { return 0; }
  void ApplyEditState() override {}
  int IsMarkerShown() override { return 0; }
  bool IsRequired() override { return false; }
  int GetErrorCode() override { return 0; }
  void UpdateValidationState() override {}
  void ShowItem(bool show) override { Show(m_rowWnd, show); }

 private:
  void LayoutTabButtons();
  HTUVIWND TabButton(int index) const;

  int m_tabCount = 0;
  int m_selectedTab = 0;
  std::vector<TabContentItem*> m_contentRows;
};

class ProfileTabControlledItem : public ProfileItem, public virtual ProfileTabItem::TabContentItem {
 public:
  // A row under a tab without a binding: a fixed read-only text.
  void InitTabTextItem(const std::wstring& label, const std::wstring& value);
  void SetTab(ProfileTabItem* tabRow, int tabIndex);

  void SetTabVisible(bool visible) override;
  int GetTabIndex() override { return m_tabIndex; }
  bool IsShown() override { return m_tabVisible && m_contentVisible; }
  void ReapplyColumnWidths() override;

  void OnRowCommand(WORD id, WORD code) override;
  void ShowItem(bool show) override;
  void SetColumnWidths(int labelWidth, int valueWidth) override;

 private:
  void UpdateVisibility();
  void UpdateBottomSeparator();

  int m_tabIndex = 0;
  bool m_tabVisible = true;
  bool m_contentVisible = true;
  ProfileTabItem* m_tabRow = nullptr;
  int m_storedLabelWidth = 0;
  int m_storedValueWidth = 0;
};
