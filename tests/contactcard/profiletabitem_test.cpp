// The location tabs: which rows each tab shows, their separators, widths and the tab buttons.
#include "contactcard/profiletabitem.h"

#include <gtest/gtest.h>

#include "profilerowfixture.h"

namespace {

using OndraUnified::Contact;
namespace P = OndraUnified::ContactPropertyTypeEnum;

// A tab row with two buttons decides which of the rows tied to it can show, and these tests check
// that choice together with separators, indent and button widths. Setup puts two contact
// properties under tab 1 and a fixed text under tab 2. A click on a button changes the selected
// tab, shows or hides the tied rows and asks the owner for a new layout, while a property row also
// needs a value to show. Separators and widths are read only after layoutItems or SetColumnWidths
// has run.
class ProfileTabItemTest : public ProfileRowTest {
 protected:
  void SetUp() override {
    ProfileRowTest::SetUp();
    contact->editable[P::City] = false;
    contact->editable[P::Country] = false;
    // The tab row is made first because the rows below are given its pointer. Their tab indexes
    // count from 1.
    tabs = panel->addTabItem(owner, 2);
    city = addRow(P::City, &Contact::getCity, nullptr, L"Location:", {}, nullptr, 0, false, tabs, 1);
    country = addRow(P::Country, &Contact::getCountry, nullptr, L"Country:", {}, nullptr, 0, false, tabs, 1);
    address = panel->addTabTextItem(L"Address:", L"1 Main Street", 0, tabs, 2);
  }
  // Hides the fixture's addRow inside this class, so calls here must pass every argument.
  // addCompanyRow still uses the fixture's version and makes a row under no tab.
  ProfileItem* addRow(int type, ProfileItemBinding::Getter getter, ProfileItem::Setter setter, const wchar_t* label,
                      std::shared_ptr<ProfileItemValidator> validator, ProfileItem::LinkAction link, int group,
                      bool createOnly, ProfileTabItem* tabRow, int tabIndex) {
    return panel->addPropertyItem(owner, label, L"", contact, type, contact->getNotifiers()->property(type), getter,
                                  setter, link, std::move(validator), group, createOnly, tabRow, tabIndex);
  }
  static HTUVIWND separator(ProfileItemBase* row) { return control(row, 3775); }

  ProfileTabItem* tabs = nullptr;
  ProfileItem* city = nullptr;
  ProfileItem* country = nullptr;
  ProfileTabControlledItem* address = nullptr;
};

TEST_F(ProfileTabItemTest, TheFirstTabShowsItsRowsUntilTheSecondIsChosen) {
  contact->update(P::City, "Springfield");
  panel->refreshEditState();
  EXPECT_EQ(tabs->GetSelectedTab(), 1);
  EXPECT_EQ(text(control(tabs, 3856)), L"Current location");
  EXPECT_EQ(tuviSendMessage(control(tabs, 3856), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(tabs->IsItemShown());  // never hidden as an empty row
  EXPECT_TRUE(city->IsItemShown());
  EXPECT_FALSE(country->IsItemShown());  // empty, though its tab is selected
  EXPECT_FALSE(address->IsItemShown());

  // Setup may already have asked for layouts, so the click is measured as exactly one more.
  const int layouts = owner->layouts;
  tuvi::click(control(tabs, 3857));
  EXPECT_EQ(tabs->GetSelectedTab(), 2);
  EXPECT_FALSE(city->IsItemShown());
  EXPECT_TRUE(address->IsItemShown());
  EXPECT_EQ(owner->layouts, layouts + 1);
  EXPECT_EQ(text(edit(address)), L"1 Main Street");
  EXPECT_TRUE(readOnly(edit(address)));

  // The row keeps the new value while hidden: choosing tab 1 later shows it without another
  // refreshEditState.
  contact->update(P::Country, "Utopia");  // a value arriving while its tab is not selected
  EXPECT_FALSE(country->IsItemShown());
  tuvi::click(control(tabs, 3856));
  EXPECT_TRUE(country->IsItemShown());
}

TEST_F(ProfileTabItemTest, OnlyTheLastShownRowOfTheSelectedTabShowsItsBottomSeparator) {
  contact->update(P::City, "Springfield");
  contact->update(P::Country, "Utopia");
  panel->refreshEditState();
  panel->layoutItems();
  EXPECT_TRUE(shown(control(city, 3772)));  // rows under a tab show their side separators
  EXPECT_FALSE(shown(separator(city)));
  EXPECT_TRUE(shown(separator(country)));
  // Emptying Country hides it, which makes City the last shown row. The separator moves when
  // layoutItems runs again.
  contact->update(P::Country, "");
  panel->layoutItems();
  EXPECT_TRUE(shown(separator(city)));
}

TEST_F(ProfileTabItemTest, RowsUnderATabAreIndentedByFortyPixelsScaledByTheDpi) {
  contact->update(P::City, "Springfield");
  contact->editable[P::Company] = false;
  contact->update(P::Company, "Quillo");
  ProfileItem* plain = addCompanyRow();
  // At 96 dpi the indent is 40 pixels, at 144 it is 40 * 144 / 96 = 60. It is measured as the
  // difference in edit width between a plain row and a tabbed one.
  for (UINT dpi : {96u, 144u}) {
    SCOPED_TRACE(dpi);
    CTuviWindow(window).ScaleToDpi(dpi);
    panel->refreshEditState();
    panel->layoutItems();
    QXRectF plainEdit{}, tabbedEdit{};
    tuviGetWindowRect(edit(plain), &plainEdit);
    tuviGetWindowRect(edit(city), &tabbedEdit);
    EXPECT_FLOAT_EQ((plainEdit.right - plainEdit.left) - (tabbedEdit.right - tabbedEdit.left), MulDiv(40, dpi, 96));
  }
}

TEST_F(ProfileTabItemTest, TheTabButtonsShareTheRowAndTheSecondTakesTheRemainder) {
  // The two widths add up to the row width less 13. For 253 that leaves 240, split evenly; for 254
  // it leaves 241, and the odd pixel goes to the second button.
  struct Case {
    float rowWidth;
    float first, second;
  } cases[] = {{253, 120, 120}, {254, 120, 121}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rowWidth);
    tuviSetWindowPos(tabs->GetRowWindow(), nullptr, 0, 0, c.rowWidth, 31, SWP_NOMOVE | SWP_NOZORDER);
    // Places the buttons again for the width just set.
    tabs->SetColumnWidths(0, 0);
    QXRectF first{}, second{};
    tuviGetWindowRect(control(tabs, 3856), &first);
    tuviGetWindowRect(control(tabs, 3857), &second);
    EXPECT_FLOAT_EQ(first.right - first.left, c.first);
    EXPECT_FLOAT_EQ(second.right - second.left, c.second);
    EXPECT_FLOAT_EQ(first.bottom - first.top, 31);
  }
}

TEST_F(ProfileTabItemTest, ATabRowWithoutTabsShowsNoButtons) {
  ProfileTabItem* none = panel->addTabItem(owner, 0);
  none->SetColumnWidths(0, 0);
  EXPECT_FALSE(shown(control(none, 3856)));
  EXPECT_FALSE(shown(control(none, 3857)));
  // A count above two is cut down to the two buttons the row has.
  ProfileTabItem* many = panel->addTabItem(owner, 5);
  EXPECT_EQ(many->GetTabCount(), 2);
}

}  // namespace
