/*
 * Checks how the tree panel turns contact records into rows and sub-items, updates them, and keeps
 * track of the hovered row. Records built by the fixture go into the panel, which works on the
 * same tree that the tests then inspect for texts, visibility and stored state. Presence is
 * switched on in the configuration before the panel is made, and the panel is released before the
 * tree fixture is taken down.
 */
#include "contactlist/contacttreepanel.h"

#include "contactlist/buddyiteminfo.h"
#include "contactlist/presencesubitem.h"
#include "contacttreefixture.h"
#include "host/selectioncontext.h"
#include "win32/oleauto.h"

namespace {

class ContactTreePanelTest : public ContactTreeTest {
 protected:
  void SetUp() override {
    ContactTreeTest::SetUp();
    config().seed(L"Presence_Enabled", L"true");
    panel = std::make_shared<ContactTreePanel>(tree, context);
    panel->SetPlugin(&runtime, nullptr);
    tree->AddGroupItem(L"G", L"G", 0, true);
  }
  void TearDown() override {
    // The panel works on the tree and the context that the base fixture provides, so it has to go
    // before them.
    panel.reset();
    ContactTreeTest::TearDown();
  }

  // Fills a record from the contact and marks all parts as changed. Tests of partial updates
  // narrow the mask afterwards.
  std::shared_ptr<tagBuddyItemInfo> record(const std::shared_ptr<ondrasim::SimContact>& contact,
                                           const std::wstring& status = L"Available", int state = 1) {
    auto r = std::make_shared<tagBuddyItemInfo>();
    r->contact = contact;
    r->displayName = wide(contact->getDisplayName());
    r->unifiedContactId = wide(contact->getUnifiedId());
    r->statusText = status;
    r->presenceState = state;
    r->updateMask = kBuddyUpdateAll;
    return r;
  }
  ContactViewItem* add(const std::shared_ptr<ondrasim::SimContact>& contact, const std::wstring& status = L"Available",
                       int state = 1) {
    return panel->AddContactItem(L"G", wide(contact->getId()), record(contact, status, state), false, L"G", contact);
  }
  static std::wstring text(QX::CViewItem* row, int id) {
    QX::CViewSubItem* sub = row ? row->GetItemByCtrlID(id) : nullptr;
    return sub ? sub->m_text : L"<none>";
  }
  static std::wstring property(const std::shared_ptr<QuilloSelectionContextStruct>& context, const wchar_t* key) {
    BSTR value = context->GetProperty(key);  // owned by the context
    return value ? std::wstring(value, SysStringLen(value)) : L"<none>";
  }

  std::shared_ptr<ContactTreePanel> panel;
};

TEST_F(ContactTreePanelTest, AContactTwiceInOneGroupMakesOneRowThatTakesTheLaterObject) {
  auto anna = person("anna@example.com", "Anna");
  ContactViewItem* row = add(anna);
  ASSERT_NE(row, nullptr);
  // A second object with the same address as Anna. The null result below only says that no row was
  // added: the existing row is kept and now holds this object, so pointers to the row stay usable.
  auto twin = std::make_shared<ondrasim::SimContact>(sim, "anna@example.com");
  EXPECT_EQ(panel->AddContactItem(L"G", L"anna@example.com", record(anna), false, L"G", twin), nullptr);
  EXPECT_EQ(row->GetContact(), twin);
  EXPECT_EQ(childNames(tree->GetGroupItemByGroupID(root(), L"G")), std::vector<std::wstring>{L"Anna"});
  EXPECT_EQ(panel->AddContactItem(L"G", L"x", nullptr, false, L"G", person("x@x", "X")), nullptr)
      << "no record, no row";
}

TEST_F(ContactTreePanelTest, SubItemsByLayoutAndProductMode) {
  struct Case {
    const char* name;
    bool large;
    const wchar_t* productMode;
    bool presenceIcon;
    bool statusLabel;
  };
  int n = 0;
  for (const Case& c : {Case{"large", true, L"", false, true}, Case{"compact", false, L"", true, true},
                        Case{"compact, product mode 2", false, L"phone_mode", false, false}}) {
    config().seed(L"ProductMode", c.productMode);
    tree->SetRowLayout(c.large, c.large ? 60 : 32);
    // The counter gives each case a contact of its own. Reusing an address would find the row of
    // the previous case, with the sub-items of that case's layout, instead of building a new one.
    ContactViewItem* row = add(person("p" + std::to_string(++n) + "@x", "P"));
    ASSERT_NE(row, nullptr) << c.name;
    EXPECT_EQ(row->GetItemByCtrlID(kSubItemPresenceIcon) != nullptr, c.presenceIcon) << c.name;
    EXPECT_EQ(row->GetItemByCtrlID(kSubItemStatus) != nullptr, c.statusLabel) << c.name;
    EXPECT_EQ(row->GetItemByCtrlID(kSubItemAvatar), nullptr) << c.name << ": no picture in the record";
    EXPECT_EQ(text(row, kSubItemName), L"P") << c.name;
  }
}

TEST_F(ContactTreePanelTest, StatusTextWithALocationAndARelayoutWithoutRefresh) {
  auto anna = person("anna@example.com", "Anna");
  auto location = std::make_shared<OndraUnified::Location>();
  location->hasLocation = true;
  location->name = "Oslo";
  anna->simPresence()->setLocation(location);
  anna->simPresence()->setMobile(true);
  ContactViewItem* row = add(anna, L"Available");
  auto* status = dynamic_cast<PresenceSubItem*>(row->GetItemByCtrlID(kSubItemStatus));
  ASSERT_NE(status, nullptr);
  // " @ Oslo" has 7 characters, so only the end of the text is compared and the wording before the
  // location is left open.
  EXPECT_EQ(status->m_text.substr(status->m_text.size() - 7), L" @ Oslo");
  EXPECT_EQ(status->m_locationText, L"Oslo");
  EXPECT_TRUE(status->m_showMobileIcon);

  // This call passes no state and no status text, which the panel must take as a new layout and
  // not as an order to empty the label.
  panel->SetSubItemInfo(row, -1, L"", -1, false, 0);
  EXPECT_EQ(status->m_locationText, L"Oslo") << "a relayout keeps the texts";
  EXPECT_FALSE(status->m_showMobileIcon) << "and the mobile icon waits for the next presence update";

  anna->simPresence()->setLocation(nullptr);
  panel->SetSubItemInfo(row, 1, L"Away for lunch", -1, true, 0);
  EXPECT_EQ(status->m_text, L"Away for lunch") << "without a location the status is whole";
}

TEST_F(ContactTreePanelTest, UpdatesByMask) {
  struct Case {
    std::uint32_t mask;
    int storedState;
  };
  auto anna = person("anna@example.com", "Anna");
  ContactViewItem* row = add(anna, L"Available", 1);
  // The record carries state 4 for the first two masks, yet the row must keep 1, because neither
  // mask covers presence. The third then stores 4 and the last stores 2. The cases share one row,
  // so the two that change nothing have to come first.
  for (const Case& c : {Case{kBuddyUpdateStatus, 1}, Case{kBuddyUpdateLocation, 1}, Case{kBuddyUpdatePresence, 4},
                        Case{kBuddyUpdateAll, 2}}) {
    auto update = record(anna, L"Busy", c.storedState == 1 ? 4 : c.storedState);
    update->updateMask = c.mask;
    EXPECT_EQ(panel->UpdateContactItem(L"G", 0, update, true), 1) << c.mask;
    EXPECT_EQ(row->m_presenceCategory, c.storedState) << "mask " << c.mask;
  }
  auto stranger = record(person("x@x", "X"));
  // A contact without a row in the group gives -1, against 1 for an update that found its row.
  EXPECT_EQ(panel->UpdateContactItem(L"G", 0, stranger, true), -1);
}

TEST_F(ContactTreePanelTest, HoverStateNamesTheRowAndIsForgottenBeforeRowsGo) {
  auto anna = person("anna@example.com", "Anna");
  ContactViewItem* row = add(anna);
  panel->OnMouseEvent(kTreeMouseHover, 0, 0, kSubItemName, row);
  EXPECT_EQ(panel->GetHoveredItem(), row);
  EXPECT_EQ(property(panel->GetHoverContext(), L"CurrentHoveredItemJid"), L"anna@example.com");
  // For a contact row the group name is present but empty, not missing; a group row does the same
  // with the address. The pair tells which kind of row is meant.
  EXPECT_EQ(property(panel->GetHoverContext(), L"CurrentHoveredItemGroupName"), L"");
  EXPECT_EQ(panel->GetHoverContext()->GetEntryCount(), 1u);

  auto* header = tree->GetGroupItemByGroupID(root(), L"G")->GetViewItem();
  auto groupContext = std::make_shared<QuilloSelectionContextStruct>(false);
  panel->SetHoveredItemProperties(header, groupContext);
  EXPECT_EQ(property(groupContext, L"CurrentHoveredItemGroupName"), L"G");
  EXPECT_EQ(property(groupContext, L"CurrentHoveredItemJid"), L"");

  // A directory-group result row ends the hover.
  panel->OnMouseEvent(kTreeMouseHover, 0, 0, 3, row);
  EXPECT_EQ(panel->GetHoveredItem(), nullptr);
  EXPECT_EQ(panel->GetHoverContext()->GetEntryCount(), 0u);

  // The row is hovered again first, so that the reset has a pointer to forget. Keeping it would
  // leave the panel with a row that no longer exists.
  panel->OnMouseEvent(kTreeMouseHover, 0, 0, kSubItemName, row);
  panel->ResetContent();
  EXPECT_EQ(panel->GetHoveredItem(), nullptr);
  EXPECT_EQ(root()->GetChild(), nullptr);
}

}  // namespace
