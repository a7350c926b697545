// The overlay's result list: its window over the tree, result-group headers, directory-group
// rows, name labels, and the selection moves the overlay and the keys use.
#include "searchoverlaypanelfixture.h"
#include "tuvi/tuvi.h"

namespace {

using OverlayRowsTest = SearchOverlayPanelTest;

TEST_F(OverlayRowsTest, TheWindowTakesTheTreeInLargeRowsNamedAfterTheArea) {
  make(L"ConferenceWith");
  ASSERT_NE(treeWindow(), nullptr);
  EXPECT_EQ(CTuviWindow(treeWindow()).GetWindowText(), L"ConferenceWith");
  EXPECT_TRUE(tree->IsLargeRowLayout());
  EXPECT_NE(tuviGetStyle(treeWindow()) & 0x20, 0u);
  EXPECT_NE(tree->GetHeaderFont(), nullptr) << "appearance initialised";
  EXPECT_EQ(panel->GetPanelName(), "SearchOverlayPanel");
  EXPECT_EQ(panel->GetSearchBox().lock(), box);

  // Made again: the old window goes, the rows with it.
  row("ann@quillo.example", "Ann Archer");
  // The window handle is copied because the panel converts to its new handle after the second
  // Initialize, and the two are compared.
  HTUVIWND first = *panel;
  ASSERT_EQ(panel->Initialize(host), 0);
  EXPECT_NE(static_cast<HTUVIWND>(*panel), first);
  EXPECT_EQ(panel->GetItemCount(), 0);
  EXPECT_EQ(panel->Initialize(nullptr), -1);
}

TEST_F(OverlayRowsTest, OneHeaderPerResultGroup) {
  make();
  // The result tells whether a header was created: true for the first "Contacts", false when the
  // group already has one.
  ASSERT_TRUE(panel->AddGroupHeader(L"Contacts"));
  EXPECT_FALSE(panel->AddGroupHeader(L"Contacts")) << "a second header of the same group";
  QX::ITVItem* item = root()->GetChild();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetHeight(), 24);
  auto* header = contactViewItemOf(item);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->GetType(), QX::VIEWITEM_HEADER);
  EXPECT_EQ(header->m_rowId, 10002);
  QX::CViewSubItem* label = header->GetItemByCtrlID(kSubItemGroupName);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->m_text, L"Contacts");
  EXPECT_EQ(label->m_offsetX, 5);
  EXPECT_EQ(label->m_height, 24);
  QXRectF client{};
  tuviGetClientRect(treeWindow(), &client);
  // The label's width follows the tree's client area: a client area 300 wide would give a label
  // 272 wide.
  EXPECT_EQ(label->m_width, static_cast<int>(client.right - client.left) - 28);
  EXPECT_EQ(std::wstring(label->m_font.face), L"Segoe UI Semibold");

  // The row helper asks for the header itself, so "Contacts" is reused here, while "Directory" is
  // created below the first group.
  row("ann@quillo.example", "Ann Archer");
  row("dir@quillo.example", "Dan Dale", L"Directory");
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"# Contacts", L"Ann Archer", L"# Directory", L"Dan Dale"}));
}

TEST_F(OverlayRowsTest, AHeaderNeedsTheTreeWindow) {
  // This panel is never initialized, so its tree has no window. Adding a header must then fail and
  // leave the count at 0.
  auto lone = std::make_shared<SearchOverlayPanel>(std::make_shared<ContactTree>(context),
                                                   std::weak_ptr<SearchBoxPanel>(), L"HubSearchArea", context);
  EXPECT_FALSE(lone->AddGroupHeader(L"Contacts"));
  EXPECT_EQ(lone->GetItemCount(), 0);
}

TEST_F(OverlayRowsTest, DirectoryGroupRowsAreShownOnceUnderTheirHeader) {
  make();
  panel->AddGroupHeader(L"Groups");
  auto group = std::make_shared<tagBuddyItemInfo>();
  group->jid = L"group-7";
  group->unifiedContactId = L"u-7";
  group->displayName = L"Sales EMEA";
  group->sectionId = L"Groups";
  // The presence state and the row tag get different values, 2 and 9, so a mix-up of the two
  // fields would show in the checks below.
  group->presenceState = 2;
  group->rowTag = 9;
  panel->AddDirectoryGroupItem(group);
  // The same group added twice gives one row, and a null record is ignored, so the list stays at
  // one header and one row.
  panel->AddDirectoryGroupItem(group);
  panel->AddDirectoryGroupItem(nullptr);
  EXPECT_EQ(shown(), (std::vector<std::wstring>{L"# Groups", L"Sales EMEA"}));

  // The root's first child is the "Groups" header, and the row is that header's first child.
  auto* added = contactViewItemOf(root()->GetChild()->GetChild());
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetType(), QX::VIEWITEM_DIRECTORY_GROUP_RESULT);
  EXPECT_EQ(added->m_presenceCategory, 2);
  EXPECT_EQ(added->m_spareValue, 9);
  EXPECT_EQ(added->m_spareValue2, 0);
  QX::CViewSubItem* name = added->GetItemByCtrlID(kSubItemName);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->m_text, L"Sales EMEA");
  EXPECT_EQ(name->m_offsetX, 5);
  EXPECT_EQ(name->m_width, 500);
  EXPECT_EQ(name->m_height, 48);
  EXPECT_EQ(std::wstring(name->m_font.face), L"Segoe UI");
  EXPECT_EQ(name->m_font.size, 14);
  EXPECT_EQ(panel->AddNameLabel(nullptr, L"x", 5), nullptr);
}

TEST_F(OverlayRowsTest, SelectionMovesPassOverHeaders) {
  make();
  EXPECT_FALSE(panel->SelectNextItem()) << "nothing selected";
  panel->SelectFirstItem();
  EXPECT_EQ(selectedName(), L"<none>") << "no rows";
  row("ann@quillo.example", "Ann Archer");
  // The contact is kept for the lookups at the end, which find a row by group and contact
  // together.
  auto bob = row("bob@quillo.example", "Bob Baker")->GetContact();
  row("dan@quillo.example", "Dan Dale", L"Directory");
  // Headers count as items: two headers and three rows make 5.
  EXPECT_EQ(panel->GetItemCount(), 5);

  panel->SelectFirstItem();
  EXPECT_EQ(selectedName(), L"Ann Archer") << "the first row of the first group, not its header";
  // The first move goes from Ann to Bob. The second starts at Bob, the last row of "Contacts", and
  // has to skip the "Directory" header to reach Dan.
  EXPECT_TRUE(panel->SelectNextItem());
  EXPECT_TRUE(panel->SelectNextItem());
  EXPECT_EQ(selectedName(), L"Dan Dale") << "over the second header";
  // At either end a move returns false and leaves the selection where it was, so a caller can tell
  // that there was no further row.
  EXPECT_FALSE(panel->SelectNextItem());
  EXPECT_EQ(selectedName(), L"Dan Dale");
  EXPECT_TRUE(panel->SelectPreviousItem());
  EXPECT_EQ(selectedName(), L"Bob Baker");
  EXPECT_TRUE(panel->SelectPreviousItem());
  EXPECT_FALSE(panel->SelectPreviousItem()) << "the first header is no row";
  EXPECT_EQ(selectedName(), L"Ann Archer");

  panel->SelectLastItem();
  EXPECT_EQ(selectedName(), L"Dan Dale");
  panel->ClearSelection();
  EXPECT_EQ(selectedName(), L"<none>");
  EXPECT_FALSE(panel->GetSelectedTreeItem());

  // The group decides as well as the contact: Bob has a row under "Contacts" but none under
  // "Directory", so the second call finds nothing to select.
  panel->SelectContactItem(L"Contacts", bob);
  EXPECT_EQ(selectedName(), L"Bob Baker");
  panel->SelectContactItem(L"Directory", bob);
  EXPECT_EQ(selectedName(), L"Bob Baker") << "no row of the contact there: the selection stays";
}

}  // namespace
