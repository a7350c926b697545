/*
 * Switches between two sets of rows with a pair of radio buttons. A click stores the selected tab,
 * tells each registered row whether its tab matches, then reapplies the rows' widths and asks the
 * owner for a new layout. A content row shows only while its own flag and its tab's flag are both
 * set, so neither side undoes the other's hiding. Visibility has to settle before the widths are
 * reapplied, because the bottom separator goes to the last row of a tab that is still shown.
 */
#include "contactcard/profiletabitem.h"

#include <algorithm>

#include "contactcard/profileitemowner.h"
#include "core/ztcontext.h"
#include "tuvi/messages.h"
#include "win32/messages.h"

namespace {
constexpr int kFirstTabButtonId = 3856;
constexpr int kSecondTabButtonId = 3857;
constexpr UINT kCurrentLocationMessage = 275;
// The tab buttons share the row less this margin.
constexpr int kTabRowMargin = 13;
// Rows under a tab are indented by this much (at 96 DPI) on the value side.
constexpr int kTabContentIndent = 40;
constexpr int kEditId = 3643;
}  // namespace

// ---- tab row --------------------------------------------------------------------------------

void ProfileTabItem::InitTabItem(std::weak_ptr<ProfileItemOwner> owner, int tabCount) {
  m_owner = std::move(owner);
  // A count of 5 becomes 2 and a negative one 0, as there are only two buttons.
  m_tabCount = std::clamp(tabCount, 0, kMaxTabs);
  // Tabs count from 1 while TabButton counts from 0, so tab 1 belongs to TabButton(0).
  if (m_tabCount >= 1) m_selectedTab = 1;
  CTuviWindow first(TabButton(0));
  if (m_context) first.SetWindowText(m_context->loadWString(kCurrentLocationMessage).c_str());
  first.SendMessage(BM_SETCHECK, BST_CHECKED);
}

HTUVIWND ProfileTabItem::TabButton(int index) const {
  return tuviGetDlgItem(m_rowWnd, index == 0 ? kFirstTabButtonId : kSecondTabButtonId);
}

void ProfileTabItem::AddTabContent(TabContentItem* content) {
  if (!content) return;
  m_contentRows.push_back(content);
  // Gives the new row its state at once: with tab 1 selected, a row of tab 2 is hidden as it is
  // added. The row must therefore know its tab index before it is registered.
  SelectTab(m_selectedTab);
}

void ProfileTabItem::SelectTab(int tab) {
  for (TabContentItem* content : m_contentRows) content->SetTabVisible(content->GetTabIndex() == tab);
}

void ProfileTabItem::OnTabSwitched() {
  for (TabContentItem* content : m_contentRows) content->ReapplyColumnWidths();
  if (auto owner = LockOwner()) owner->UpdateWindowLayout();
}

bool ProfileTabItem::IsLastVisibleContent(TabContentItem* content) {
  auto it = std::find(m_contentRows.begin(), m_contentRows.end(), content);
  if (it == m_contentRows.end() || !content->IsShown()) return false;
  const int tab = content->GetTabIndex();
  // Later means later in the order of registration. If a shown row of tab 1 is followed by a row
  // of tab 2 and a hidden row of tab 1, it still counts as last.
  return std::none_of(it + 1, m_contentRows.end(),
                      [tab](TabContentItem* later) { return later->GetTabIndex() == tab && later->IsShown(); });
}

void ProfileTabItem::OnRowCommand(WORD id, WORD) {
  if (id != kFirstTabButtonId && id != kSecondTabButtonId) return;
  m_selectedTab = id == kFirstTabButtonId ? 1 : 2;
  SelectTab(m_selectedTab);
  OnTabSwitched();
}

void ProfileTabItem::FocusValue() {
  for (int i = 0; i < m_tabCount; ++i) {
    // Focus already on either tab button stays there instead of jumping back to the first.
    if (CTuviWindow(TabButton(i)).HasFocus()) return;
  }
  CTuviWindow(TabButton(0)).SetFocus();
}

// The column widths do not matter here, since the buttons share the whole row.
void ProfileTabItem::SetColumnWidths(int, int) {
  for (int i = 0; i < kMaxTabs; ++i) Show(TabButton(i), i < m_tabCount);
  LayoutTabButtons();
}

void ProfileTabItem::LayoutTabButtons() {
  // Also guards the division by the tab count below.
  if (m_tabCount <= 0) return;
  QXRectF row{};
  tuviGetClientRect(m_rowWnd, &row);
  const int available = static_cast<int>(row.right - row.left) - kTabRowMargin;
  const int width = available / m_tabCount;
  const int remainder = available % m_tabCount;
  for (int i = 0; i < m_tabCount; ++i) {
    // A row 300 wide leaves 287 for two tabs: 143 each with 1 over, so the second button gets 144.
    // With at most two tabs the remainder never exceeds 1.
    int buttonWidth = width + (i == 1 && remainder ? 1 : 0);
    tuviSetWindowPos(TabButton(i), nullptr, 0, 0, static_cast<float>(buttonWidth), static_cast<float>(m_height),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// ---- rows under a tab -----------------------------------------------------------------------

void ProfileTabControlledItem::InitTabTextItem(const std::wstring& label, const std::wstring& value) {
  CreateControls();
  SetLabel(label);
  tuviSetStyle(m_edit, tuviGetStyle(m_edit) | ES_READONLY);
  if (!value.empty()) SetDisplayedText(value, true);
  // The flag is read at this point of the setup, so SetTab, which asks for the side separators,
  // has to come before it.
  if (m_showSideSeparators) {
    m_leftSeparator.ShowWindow(TRUE);
    m_rightSeparator.ShowWindow(TRUE);
  }
}

void ProfileTabControlledItem::SetTab(ProfileTabItem* tabRow, int tabIndex) {
  m_tabRow = tabRow;
  m_tabIndex = tabIndex;
  SetShowSideSeparators(true);
}

void ProfileTabControlledItem::SetTabVisible(bool visible) {
  m_tabVisible = visible;
  UpdateVisibility();
}

// Goes straight to the base. The override would store the combined result in m_contentVisible, and
// a row hidden by its tab would stay hidden when the tab came back.
void ProfileTabControlledItem::UpdateVisibility() { ProfileItem::ShowItem(IsShown()); }

void ProfileTabControlledItem::ShowItem(bool show) {
  m_contentVisible = show;
  UpdateVisibility();
}

// Calls the base, because the override would take the indent off again: 300 becomes 260 once, and
// would then become 220.
void ProfileTabControlledItem::ReapplyColumnWidths() {
  // The widths stored are those the row was last laid out with (the indent already taken off).
  ProfileItem::SetColumnWidths(m_storedLabelWidth, m_storedValueWidth);
  UpdateBottomSeparator();
}

void ProfileTabControlledItem::SetColumnWidths(int labelWidth, int valueWidth) {
  // The indent of 40 grows to 60 at 144 DPI.
  const int indent = MulDiv(kTabContentIndent, static_cast<int>(tuviGetDPI(m_rowWnd)), 96);
  ProfileItem::SetColumnWidths(labelWidth, valueWidth - indent);
  m_storedLabelWidth = labelWidth;
  m_storedValueWidth = valueWidth - indent;
  UpdateBottomSeparator();
}

void ProfileTabControlledItem::UpdateBottomSeparator() {
  if (m_tabRow) m_bottomSeparator.ShowWindow(m_tabRow->IsLastVisibleContent(this) ? TRUE : FALSE);
}

void ProfileTabControlledItem::OnRowCommand(WORD id, WORD code) {
  // These rows neither commit nor validate as the focus leaves; they only show the text whole
  // while focused.
  if (id == kEditId && code == EN_KILLFOCUS) {
    SetDisplayedText(m_fullText, true);
  } else if (id == kEditId && code == EN_SETFOCUS) {
    SetDisplayedText(m_fullText, false);
  } else {
    ProfileItem::OnRowCommand(id, code);
  }
}
