// The rows' panel: which rows show, the label groups and row heights, error codes and required
// rows, the phone rows' growth and removal, and the first row's focus.
#include "contactcard/profileitempanel.h"

#include <gtest/gtest.h>

#include "ondra/sim/simconfigservice.h"
#include "ondra/sim/simsystemservice.h"
#include "profilerowfixture.h"

namespace {

using OndraUnified::Contact;
namespace P = OndraUnified::ContactPropertyTypeEnum;

// These tests drive a ProfileItemPanel built by the fixture, whose contact, recording owner and
// panel they share. Rows are bound to contact properties or phone numbers, refreshEditState then
// decides which of them show, and layoutItems sizes those that do, so the two run in that order.
// Typing into a phone row only posts its growth: runUntilIdle has to deliver the event before the
// owner adds an empty number and its row. Removal and dropping are called on the panel directly
// and checked against both the rows and the contact's numbers.
class ProfileItemPanelTest : public ProfileRowTest {
 protected:
  // The rows of an address, under one label.
  std::vector<ProfileItem*> addAddressRows(const std::vector<std::string>& values) {
    // At most three values fit, in this order, since the value's index picks the field.
    const std::pair<int, ProfileItemBinding::Getter> fields[] = {
        {P::Street, &Contact::getStreet}, {P::City, &Contact::getCity}, {P::State, &Contact::getStateProvince}};
    std::vector<ProfileItem*> rows;
    for (std::size_t i = 0; i < values.size(); ++i) {
      contact->update(fields[i].first, values[i]);
      // Group key 7 is what ties the rows together. With no setter they only read the contact.
      rows.push_back(addRow(fields[i].first, fields[i].second, nullptr, L"Address:", {}, nullptr, 7));
    }
    return rows;
  }
  // Each call adds a number to the contact as well as a row, so tests that count numbers must
  // count these too.
  ProfilePhoneItem* addPhone(const std::string& number, int type = 0) {
    return panel->addPhoneItem(owner, contact->addPhoneNumber(number, type), &ProfileItem::CallLink,
                               std::make_shared<CustomContacNumberValidator>(contact));
  }
  // Phone rows of an edited custom contact: the first holds a number, the rest are empty.
  std::vector<ProfilePhoneItem*> phoneRows() {
    std::vector<ProfilePhoneItem*> out;
    // The cast skips property rows and keeps list order. Growth and removal change the list, so
    // callers ask again instead of keeping an old result.
    for (int i = 0; i < panel->getListCtrl()->GetItemCount(); ++i)
      if (auto* row = dynamic_cast<ProfilePhoneItem*>(panel->getListCtrl()->GetItem(i))) out.push_back(row);
    return out;
  }
  static HTUVIWND typeCombo(ProfileItemBase* row) { return control(row, 3675); }
};

TEST_F(ProfileItemPanelTest, RowsShowByTheirValueTheirEditabilityAndTheWindowsState) {
  // A row shows when it has a value, or when the window is in edit state and the row is editable
  // or create-only. The last case has no value and is not editable, so create-only alone makes it
  // show.
  struct Case {
    bool createOnly, editState, editable;
    const char* value;
    bool shown;
  } cases[] = {
      {false, false, true, "", false},      {false, false, true, "Quillo", true}, {false, true, true, "", true},
      {false, true, false, "", false},      {false, true, false, "Quillo", true}, {true, false, true, "", false},
      {true, false, false, "Quillo", true}, {true, true, false, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "create-only " << c.createOnly << " edit " << c.editState << " editable "
                                    << c.editable << " value \"" << c.value << "\"");
    // Ends the edit that setEditState began in an earlier case, so that it does not carry over
    // into this one.
    contact->cancelEdit();
    contact->editable[P::Company] = c.editable;
    contact->update(P::Company, c.value);
    ProfileItem* row =
        addRow(P::Company, &Contact::getCompany, &Contact::setCompany, L"Company:", {}, nullptr, 0, c.createOnly);
    setEditState(c.editState);
    EXPECT_EQ(row->IsItemShown(), c.shown);
    // The next case changes Company again and binds a new row to it, so this case's row lets go
    // first.
    panel->unbindAll();
  }
}

TEST_F(ProfileItemPanelTest, AGroupShowsOneLabelAndItsRowsTakeTheirGroupHeights) {
  std::vector<ProfileItem*> rows = addAddressRows({"1 Main Street", "", "Springfield State"});
  // Visibility has to be settled before the layout, because the last shown row of a group gets a
  // different height from the others.
  panel->refreshEditState();
  panel->layoutItems();
  EXPECT_TRUE(shown(control(rows[0], 3642)));
  EXPECT_FALSE(rows[1]->IsItemShown());  // empty in the view state
  EXPECT_FALSE(shown(control(rows[2], 3642)));
  EXPECT_EQ(rows[0]->m_height, 26);
  EXPECT_EQ(rows[2]->m_height, 32);  // the last shown row of the group
  // The hidden City row adds nothing: 26 + 32 = 58.
  EXPECT_EQ(panel->getContentHeight(), 26 + 32);

  // In edit state the empty City row shows too, as every property starts out editable. Rows before
  // the last grow from 26 to 30 while the last stays at 32, giving 92.
  setEditState(true);
  panel->layoutItems();
  EXPECT_TRUE(rows[1]->IsItemShown());
  EXPECT_EQ(rows[0]->m_height, 30);
  EXPECT_EQ(rows[1]->m_height, 30);
  EXPECT_EQ(rows[2]->m_height, 32);
  EXPECT_EQ(panel->getContentHeight(), 30 + 30 + 32);
}

TEST_F(ProfileItemPanelTest, TheLabelColumnIsTheWidestShownLabelAndTheValueColumnStays300) {
  contact->update(P::Company, "Quillo");
  contact->update(P::JobTitle, "");
  ProfileItem* company = addCompanyRow();
  // This row is empty and the window is in view state, so it stays hidden. Were it counted, its
  // long label would set the column width.
  addRow(P::JobTitle, &Contact::getJobTitle, &Contact::setJobTitle, L"A much longer label than the others:");
  panel->refreshEditState();
  panel->layoutItems();
  EXPECT_EQ(panel->getLabelColumnWidth(), company->GetLabelWidth());  // the hidden row does not count
  EXPECT_EQ(panel->getValueColumnWidth(), 300);
}

TEST_F(ProfileItemPanelTest, ALayoutWithoutRowsSizesNothing) {
  // 3631 is the list control the panel was created on. An unchanged invalidation count shows that
  // the layout left it alone.
  const int before = tuvi::invalidationCount(tuviGetDlgItem(window, 3631));
  panel->layoutItems();
  EXPECT_EQ(panel->getLabelColumnWidth(), 0);
  EXPECT_EQ(tuvi::invalidationCount(tuviGetDlgItem(window, 3631)), before);
  EXPECT_EQ(panel->getContentHeight(), 0);
}

TEST_F(ProfileItemPanelTest, ErrorCodesComeInRowOrderAndRequiredRowsMustBeFilled) {
  contact->beginEdit();
  ProfilePhoneItem* phone = addPhone("");
  ProfileItem* name = addRow(P::DisplayName, &Contact::getDisplayName, &Contact::setDisplayName, L"Name:",
                             std::make_shared<CustomContactDisplayNameValidator>(contact));
  ProfileItem* mail = addRow(P::EmailAddress, &Contact::getEmailAddress, &Contact::setEmailAddress, L"Email:",
                             std::make_shared<CustomContactEmailValidator>(contact, "me@quillo.example"));
  // Bert holds the number typed into the phone row below, which makes that row a duplicate with
  // code 5. The mail row gets code 4 because its text equals the own address given to its
  // validator.
  auto bert = sim->contactService()->addPerson("bert@quillo.example");
  bert->setPhoneNumbers({std::make_shared<ondrasim::SimPhoneNumber>("+1 555 0100", 0)});
  sim->contactService()->seedGroup("Friends", "Friends", ondrasim::GroupKind::User)->seedMember(bert);
  setEditState(true);
  // Mail is typed before phone, yet code 5 is expected before 4: the codes follow the order of the
  // rows, not the order of typing.
  type(mail, L"me@quillo.example");
  type(phone, L"+1 555 0100");
  contact->setDisplayName("");
  CTuviWindow(name->GetRowWindow()).SetFocus();
  panel->refreshValidation();
  std::vector<int> codes;
  panel->getErrorCodes(codes);
  EXPECT_EQ(codes, (std::vector<int>{5, 4}));  // the required name adds no code
  // The name validator returns code 0 for an empty text but reports itself as required, so a
  // missing name is found by this check and not through the codes.
  EXPECT_FALSE(panel->areRequiredItemsFilled());
  type(name, L"Anna");
  EXPECT_TRUE(panel->areRequiredItemsFilled());
}

TEST_F(ProfileItemPanelTest, PhoneRowsGrowFromTheLastOneUpToSix) {
  contact->beginEdit();
  owner->createMode = true;
  // Marks where the phone rows begin, so it comes before the first of them is added. Later ones
  // can then go in ahead of the company row.
  panel->markPhoneItemsStart();
  addPhone("");
  addCompanyRow();  // a row after the phone rows keeps its place after them
  setEditState(true);
  // The first character in the last row posts the growth, and the new row exists only after
  // runUntilIdle.
  type(phoneRows()[0], L"5");
  runUntilIdle();
  ASSERT_EQ(phoneRows().size(), 2u);
  EXPECT_TRUE(CTuviWindow(edit(phoneRows()[0])).HasFocus());  // the filled row keeps the focus
  type(phoneRows()[0], L"55");  // more characters, and a row that is not the last, add nothing
  runUntilIdle();
  EXPECT_EQ(phoneRows().size(), 2u);
  // Starting from two rows, four passes reach six. The fifth fills the sixth row, and the last two
  // type into it again, so the limit is tried three times.
  for (int i = 1; i < 8; ++i) {
    type(phoneRows().back(), L"1");
    runUntilIdle();
  }
  EXPECT_EQ(phoneRows().size(), 6u);
  EXPECT_EQ(panel->getPhoneItemCount(), 6);
  // Phone rows take indexes 0 to 5, so index 6 must be the company row: a property row that is not
  // a phone row.
  EXPECT_NE(dynamic_cast<ProfileItem*>(panel->getListCtrl()->GetItem(6)), nullptr);
  EXPECT_EQ(dynamic_cast<ProfilePhoneItem*>(panel->getListCtrl()->GetItem(6)), nullptr);
  EXPECT_EQ(contact->getPhoneNumbers()->size(), 6u);
}

TEST_F(ProfileItemPanelTest, WithPhoneEditingOffNoPhoneRowIsAddedOrDropped) {
  // Turns phone editing off before the rows enter edit state.
  config().setConfigValue(L"PresenceServerType", L"0");
  contact->beginEdit();
  addPhone("");
  setEditState(true);
  type(phoneRows()[0], L"5");
  runUntilIdle();
  EXPECT_EQ(phoneRows().size(), 1u);
  EXPECT_FALSE(shown(typeCombo(phoneRows()[0])));  // nor any type drop-down
  // This number gets no row, while the next addPhone adds a number with one. Together with the
  // typed "5" that makes three numbers and two rows.
  contact->addPhoneNumber("", 0);
  addPhone("");
  panel->dropEmptyPhoneNumbers();
  EXPECT_EQ(contact->getPhoneNumbers()->size(), 3u);

  sim->systemService()->setModeFlag(true);  // the mode flag turns phone editing back on
  // The same call now removes the empty number that has a row, taking three numbers down to two.
  panel->dropEmptyPhoneNumbers();
  EXPECT_EQ(contact->getPhoneNumbers()->size(), 2u);  // the typed one and the one without a row
  EXPECT_EQ(phoneRows().size(), 2u);                  // the rows stay until the window rebuilds them
}

TEST_F(ProfileItemPanelTest, ARemovedPhoneRowTakesItsNumberAndTheRowsBelowMoveUp) {
  contact->beginEdit();
  addPhone("+1 555 0101");
  ProfilePhoneItem* middle = addPhone("+1 555 0102");
  addPhone("+1 555 0103");
  setEditState(true);
  panel->removePhoneItem(middle);
  // No runUntilIdle comes before this, so the empty row does not wait for a posted event as growth
  // from typing does.
  std::vector<ProfilePhoneItem*> rows = phoneRows();
  ASSERT_EQ(rows.size(), 3u);  // the last row was filled: an empty one was added
  EXPECT_EQ(rows[1]->GetValue(), L"+1 555 0103");
  EXPECT_EQ(rows[2]->GetValue(), L"");
  // Three numbers less the removed one, plus the empty one behind the new row.
  EXPECT_EQ(contact->getPhoneNumbers()->size(), 3u);
  panel->removePhoneItem(middle);  // no longer a row of the panel: nothing happens
  EXPECT_EQ(phoneRows().size(), 3u);

  panel->removeAllPhoneItems();
  EXPECT_TRUE(phoneRows().empty());
  EXPECT_EQ(panel->getPhoneItemCount(), 0);
}

TEST_F(ProfileItemPanelTest, APostedPhoneEventDoesNothingOnceThePanelHasEnded) {
  contact->beginEdit();
  addPhone("");
  setEditState(true);
  // The growth is posted but not yet delivered, because the message loop does not run until the
  // panel is gone.
  type(phoneRows()[0], L"5");
  panel->unbindAll();
  panel.reset();
  // The owner holds a plain pointer that AddEmptyPhoneItem tests before use, so it must be cleared
  // once the panel is destroyed.
  owner->panel = nullptr;
  runUntilIdle();  // the posted growth finds no panel
  EXPECT_EQ(contact->getPhoneNumbers()->size(), 1u);
}

TEST_F(ProfileItemPanelTest, TheFirstRowFocusLogsWhyItFocusesNothing) {
  panel->setFirstItemFocus();
  EXPECT_EQ(runtime.logMessages(5).back(), L"The list is empty.");
  contact->update(P::Company, "Quillo");
  ProfileItem* row = addCompanyRow();
  panel->setFirstItemFocus();
  EXPECT_TRUE(CTuviWindow(edit(row)).HasFocus());
  // The row is still in the panel here, so the message now has to be the one for a destroyed
  // window, not the one for an empty list. Both texts are compared letter by letter.
  tuviDestroyWindow(window);
  panel->setFirstItemFocus();
  EXPECT_EQ(runtime.logMessages(5).back(), L"The widnow has been destroyed.");
}

TEST_F(ProfileItemPanelTest, TheFirstEditableRowTakesTheFocusElseTheFirstRow) {
  // Company comes first but cannot be edited, so in edit state the focus must pass over it to the
  // job title.
  contact->editable[P::Company] = false;
  contact->update(P::Company, "Quillo");
  ProfileItem* company = addCompanyRow();
  ProfileItem* title = addRow(P::JobTitle, &Contact::getJobTitle, &Contact::setJobTitle, L"Job title:");
  panel->focusFirstEditableItem();
  EXPECT_TRUE(CTuviWindow(edit(company)).HasFocus());  // the view state: none is editable
  setEditState(true);
  panel->focusFirstEditableItem();
  EXPECT_TRUE(CTuviWindow(edit(title)).HasFocus());
}

// ---- phone rows -------------------------------------------------------------------------------

TEST_F(ProfileItemPanelTest, APhoneRowShowsItsDisplayNumberAndFollowsWhatItShows) {
  auto withDisplay = std::make_shared<ondrasim::SimPhoneNumber>("5550100", 0, "+1 555 0100");
  auto plain = std::make_shared<ondrasim::SimPhoneNumber>("5550199", 1);
  ProfilePhoneItem* first = panel->addPhoneItem(owner, withDisplay, &ProfileItem::CallLink, {});
  ProfilePhoneItem* second = panel->addPhoneItem(owner, plain, &ProfileItem::CallLink, {});
  EXPECT_EQ(first->GetValue(), L"+1 555 0100");
  EXPECT_EQ(text(control(first, 3642)), L"Work:");
  EXPECT_EQ(text(control(second, 3642)), L"Home:");
  // The row picks up the change from the number itself, with no refresh of the panel.
  withDisplay->setDisplayNumber("+1 555 0111");
  EXPECT_EQ(first->GetValue(), L"+1 555 0111");
  // Changes type and number together, so both the label and the value must follow.
  plain->set(2, "5550122");
  EXPECT_EQ(second->GetValue(), L"5550122");
  EXPECT_EQ(text(control(second, 3642)), L"Mobile:");
}

TEST_F(ProfileItemPanelTest, TheTypeDropDownTakesTheLabelsPlaceAndWritesTheChosenType) {
  contact->beginEdit();
  ProfilePhoneItem* row = addPhone("5550100", 7);  // a type the table lacks shows as work
  setEditState(true);
  HTUVIWND combo = typeCombo(row);
  ASSERT_TRUE(shown(combo));
  EXPECT_FALSE(shown(control(row, 3642)));
  EXPECT_EQ(text(combo), L"Work phone");
  EXPECT_EQ(row->GenerateAccText(), L"Work phone");
  tuvi::click(combo);
  auto list = reinterpret_cast<HTUVIWND>(tuviSendMessage(combo, TUVIM_GETCOMBOLIST, 0, 0));
  // A y of 40 falls between 32 and 64, the entry at index 1. Its type value is 2, so list position
  // and type are not the same number.
  tuvi::clickAt(list, 5, 40);  // rows of 32: the second, mobile
  EXPECT_EQ(text(combo), L"Mobile phone");
  auto phones = contact->getPhoneNumbers();
  contact->commitEdit();
  EXPECT_EQ((*phones)[0]->getType(), 2);  // written without any typing
  EXPECT_EQ((*phones)[0]->getNumber(), "5550100");
}

TEST_F(ProfileItemPanelTest, APhoneNumberTheFrameworkDoesNotLetEditTakesNoTypedNumber) {
  contact->beginEdit();
  auto locked = std::make_shared<ondrasim::SimPhoneNumber>("", 0, "", false);
  ProfilePhoneItem* row = panel->addPhoneItem(owner, locked, &ProfileItem::CallLink, {});
  setEditState(true);
  EXPECT_FALSE(row->IsEditable());
  // Sends the edit's change notification straight to the row, as typing would cause it. The row
  // must ignore it, or runUntilIdle would deliver a growth and leave two rows.
  SendMessageW(tuviGetHWND(row->GetRowWindow()), WM_COMMAND, MAKEWPARAM(3643, EN_CHANGE), 0);
  runUntilIdle();
  EXPECT_EQ(phoneRows().size(), 1u);
}

}  // namespace
