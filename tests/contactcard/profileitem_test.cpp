// Profile rows and their bindings: what a row shows and lets edit as the framework's contact and
// the window's state change, what it writes back, and what its links do.
#include "contactcard/profileitem.h"

#include <gtest/gtest.h>

#include "contactcard/profileitembinding.h"
#include "host/selectioncontext.h"
#include "profilerowfixture.h"
#include "tuvi/skin.h"
#include "win32/shell.h"

namespace {

using OndraUnified::Contact;
namespace P = OndraUnified::ContactPropertyTypeEnum;

// Follows a value both ways between the contact and a row. contact->update reaches the row through
// its binding, typing goes back into the contact's pending edits, and the owner counts the
// layouts, button updates and filled fields that the row causes. The shared setup all comes from
// ProfileRowTest.
class ProfileItemTest : public ProfileRowTest {};

TEST_F(ProfileItemTest, AFrameworkChangeUpdatesAReadOnlyRowAndHidesOrShowsItByItsValue) {
  // Written straight into the map before the row exists. Where a live row has to follow the
  // change, the test calls setEditable.
  contact->editable[P::Company] = false;
  contact->update(P::Company, "Quillo Ltd");
  ProfileItem* row = addCompanyRow();
  panel->refreshEditState();
  EXPECT_EQ(text(edit(row)), L"Quillo Ltd");
  EXPECT_TRUE(row->IsItemShown());

  // A baseline, since adding the row may already have caused layouts. Hiding and showing again
  // must then cost one layout each.
  const int layouts = owner->layouts;
  contact->update(P::Company, "");
  EXPECT_FALSE(row->IsItemShown());  // the list closes the gap
  EXPECT_EQ(owner->layouts, layouts + 1);
  contact->update(P::Company, "Quillo Group");
  EXPECT_TRUE(row->IsItemShown());
  EXPECT_EQ(text(edit(row)), L"Quillo Group");
  EXPECT_EQ(owner->layouts, layouts + 2);
}

TEST_F(ProfileItemTest, APropertyThatStopsBeingEditableTurnsItsRowReadOnlyAtOnce) {
  ProfileItem* row = addCompanyRow();
  setEditState(true);
  EXPECT_TRUE(row->IsEditable());
  EXPECT_FALSE(readOnly(edit(row)));
  // No refreshEditState follows: the change alone has to reach the row.
  contact->setEditable(P::Company, false);
  EXPECT_FALSE(row->IsEditable());
  EXPECT_TRUE(readOnly(edit(row)));
  type(row, L"typed");
  EXPECT_EQ(text(edit(row)), L"");
}

TEST_F(ProfileItemTest, NeitherAnUnboundNorAnEndedBindingReachesTheRowAgain) {
  for (bool unbind : {true, false}) {
    SCOPED_TRACE(unbind ? "unbound" : "ended without unbinding");  // which unbinds it too
    // Both values are set again in each pass, because the previous one ended with "Quillo Group"
    // and "Engineer".
    contact->update(P::Company, "Quillo");
    contact->update(P::JobTitle, "Designer");
    ProfileItem* row = addCompanyRow();
    // A second binding of the row, to the job title.
    auto binding = std::make_shared<ProfileItemBinding>();
    binding->Bind(row, contact, contact->getNotifiers()->property(P::JobTitle), &Contact::getJobTitle, P::JobTitle);
    // The binding made last has written its value into the row, over the company name.
    EXPECT_EQ(text(edit(row)), L"Designer");
    contact->update(P::JobTitle, "Architect");
    EXPECT_EQ(text(edit(row)), L"Architect");
    if (unbind) binding->Unbind();
    // In the second pass this drops the binding without a call to Unbind, so its end alone has to
    // cut the connection.
    binding.reset();
    contact->update(P::JobTitle, "Engineer");
    EXPECT_EQ(text(edit(row)), L"Architect");
    contact->update(P::Company, "Quillo Group");  // the panel's binding still answers
    EXPECT_EQ(text(edit(row)), L"Quillo Group");
    panel->unbindAll();
  }
  // No company connection is left from either pass, which shows that unbindAll really disconnects
  // and does not just silence the rows.
  EXPECT_EQ(contact->getNotifiers()->property(P::Company).connectionCount(), 0u);
}

TEST_F(ProfileItemTest, AReadOnlyValueIsCutToTheValueColumnAndShownWholeWhileFocused) {
  contact->editable[P::Company] = false;
  const std::string longName(80, 'n');
  contact->update(P::Company, longName);
  ProfileItem* row = addCompanyRow();
  panel->refreshEditState();
  std::wstring cut = text(edit(row));
  EXPECT_LT(cut.size(), longName.size());
  EXPECT_EQ(cut.substr(cut.size() - 3), L"...");
  // GetValue answers the text as displayed, here the cut one, and not the contact's whole value.
  EXPECT_EQ(row->GetValue(), cut);

  CTuviWindow(edit(row)).SetFocus();
  EXPECT_EQ(text(edit(row)), std::wstring(80, L'n'));
  // Moving the focus to the panel's window is enough to bring the cut text back; the contact's
  // value did not change.
  CTuviWindow(window).SetFocus();  // focus leaves the row
  EXPECT_EQ(text(edit(row)), cut);
}

TEST_F(ProfileItemTest, OnlyTheFirstAndTheLastCharacterChangeTheFilledCount) {
  ProfileItem* row = addCompanyRow();
  owner->createMode = true;
  setEditState(true);
  type(row, L"Q");
  EXPECT_EQ(owner->filled, 1);
  EXPECT_EQ(owner->createButtonUpdates, 1);
  EXPECT_EQ(owner->saveButtonUpdates, 1);
  // The field was already filled, so five more characters change neither the count nor the create
  // button.
  type(row, L"uillo");
  EXPECT_EQ(owner->filled, 1);
  EXPECT_EQ(owner->createButtonUpdates, 1);
  // Six presses for the six letters of "Quillo". The first five leave text behind; the sixth
  // empties the field and causes the one further update.
  for (int i = 0; i < 6; ++i) tuvi::keyPress(edit(row), VK_BACK);
  EXPECT_EQ(owner->filled, 0);
  EXPECT_EQ(owner->createButtonUpdates, 2);
}

TEST_F(ProfileItemTest, TypingGoesIntoTheContactsPendingEditsOnlyWhileEditable) {
  ProfileItem* row = addCompanyRow();
  type(row, L"view");  // the view state takes no typing
  EXPECT_EQ(contact->getCompany(), "");
  setEditState(true);
  type(row, L"Quillo");
  // The getter answers the pending edit, which is why cancelEdit below brings back the empty
  // value.
  EXPECT_EQ(contact->getCompany(), "Quillo");
  contact->cancelEdit();
  EXPECT_EQ(contact->getCompany(), "");
}

TEST_F(ProfileItemTest, TheCreateOnlyRowCannotBeTypedIntoWhenEditingAnExistingContact) {
  struct Case {
    bool createMode;
    bool typeable;
  } cases[] = {{false, false}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.createMode ? "create mode" : "edit of an existing contact");
    owner->createMode = c.createMode;
    contact->update(P::ChatAddress, "");
    // The final argument, which other rows leave out, makes this a create-only row.
    ProfileItem* row =
        addRow(P::ChatAddress, &Contact::getChatAddress, &Contact::setChatAddress, L"Chat (IM address):",
               std::make_shared<CustomContacUriValidator>(contact), &ProfileItem::StartChatLink, 0, true);
    setEditState(true);
    // The value is empty, yet the row stays: in the edit state an empty value does not hide it.
    EXPECT_TRUE(row->IsItemShown());
    type(row, L"a@b.example");
    EXPECT_EQ(text(edit(row)) == L"a@b.example", c.typeable);
    wchar_t hint[128] = {};
    tuviGetHint(edit(row), hint, 128);
    // This check and the next compare a match with the opposite of typeable, so the same lines
    // demand the hint and picture in one case and their absence in the other.
    EXPECT_EQ(std::wstring(hint) == L"You can only enter an IM address when creating a custom contact.", !c.typeable);
    EXPECT_EQ(picture(edit(row)) == 3699, !c.typeable);
    // Even where typing is refused the row shows its edit box, which carries the hint, and not the
    // link of a read-only row.
    EXPECT_TRUE(shown(edit(row)));
    EXPECT_FALSE(shown(link(row)));
    contact->cancelEdit();
    panel->unbindAll();
  }
}

TEST_F(ProfileItemTest, TheMarkerShowsRequiredAndInvalidInTheirThemeColours) {
  ProfileItem* name = addRow(P::DisplayName, &Contact::getDisplayName, &Contact::setDisplayName, L"Display name:",
                             std::make_shared<CustomContactDisplayNameValidator>(contact));
  ProfileItem* mail = addRow(P::EmailAddress, &Contact::getEmailAddress, &Contact::setEmailAddress, L"Email:",
                             std::make_shared<CustomContactEmailValidator>(contact, "me@quillo.example"));
  setEditState(true);
  type(name, L"Anna");
  type(mail, L"not an address");
  CTuviWindow(window).SetFocus();      // validated as the focus leaves
  // The marker has two meanings, told apart by colour: a required field shows it even when valid,
  // an invalid one shows it in the error colour.
  EXPECT_TRUE(name->IsMarkerShown());  // required, though valid
  EXPECT_EQ(tuvi::textColorOf(marker(name), 0), QX::SkinColorUtils::GetThemeSkinColor(63));
  EXPECT_EQ(picture(edit(name)), 3354);
  EXPECT_TRUE(mail->IsMarkerShown());
  EXPECT_EQ(tuvi::textColorOf(marker(mail), 0), QX::SkinColorUtils::GetThemeSkinColor(64));
  EXPECT_EQ(picture(edit(mail)), 3695);
  EXPECT_EQ(mail->GetErrorCode(), 2);
  EXPECT_GT(owner->errorBarRefreshes, 0);

  // "not an address" has 14 characters, so this empties the field.
  for (int i = 0; i < 14; ++i) tuvi::keyPress(edit(mail), VK_BACK);
  // The focus has not left the field since the key presses, so validation is asked for directly.
  mail->UpdateValidationState();
  EXPECT_FALSE(mail->IsMarkerShown());  // an empty e-mail is valid and not required
  EXPECT_EQ(picture(edit(mail)), 3354);
}

TEST_F(ProfileItemTest, LinksWorkInTheViewStateAndOnRowsThatStayReadOnly) {
  contact->update(P::ChatAddress, "anna@quillo.example");
  contact->editable[P::EmailAddress] = false;
  contact->update(P::EmailAddress, "anna@quillo.example");
  ProfileItem* chat = addRow(P::ChatAddress, &Contact::getChatAddress, &Contact::setChatAddress, L"Chat:", {},
                             &ProfileItem::StartChatLink);
  ProfileItem* mail = addRow(P::EmailAddress, &Contact::getEmailAddress, &Contact::setEmailAddress, L"Email:", {},
                             &ProfileItem::SendEmailLink);
  panel->refreshEditState();
  EXPECT_FALSE(shown(edit(chat)));
  // In the view state the link takes the place of the edit box.
  ASSERT_TRUE(shown(link(chat)));
  tuvi::click(link(chat));
  ASSERT_EQ(runtime.activatedSelections().size(), 1u);
  EXPECT_EQ(std::wstring(runtime.activatedSelections()[0]->GetEntry(0)->address), L"anna@quillo.example");

  setEditState(true);  // the chat row is editable now: a plain edit, no link
  EXPECT_TRUE(shown(edit(chat)));
  EXPECT_FALSE(shown(link(chat)));
  // Sends the link's command straight to the row, since the hidden link cannot be clicked. An
  // editable row has to ignore it, so the count stays at one.
  SendMessageW(tuviGetHWND(chat->GetRowWindow()), WM_COMMAND, MAKEWPARAM(3654, 0), 0);
  EXPECT_EQ(runtime.activatedSelections().size(), 1u);

  ASSERT_TRUE(shown(link(mail)));  // the contact does not let the e-mail be edited: it stays a link
  // Emptied so that the single record expected below can come from this click alone.
  win32::clearShellExecuteRecords();
  tuvi::click(link(mail));
  runUntilIdle();
  ASSERT_EQ(win32::shellExecuteRecords().size(), 1u);
  // Looks for the address within the launched string and leaves the rest of it open.
  EXPECT_NE(win32::shellExecuteRecords()[0].file.find(L"anna@quillo.example"), std::wstring::npos);
}

TEST_F(ProfileItemTest, TheCallLinkCallsTheShownNumber) {
  // The company property merely supplies a text here: the link calls whatever value the row shows.
  contact->update(P::Company, "+1 555 0100");
  ProfileItem* row =
      addRow(P::Company, &Contact::getCompany, &Contact::setCompany, L"Work:", {}, &ProfileItem::CallLink);
  panel->refreshEditState();
  tuvi::click(link(row));
  ASSERT_EQ(runtime.activatedSelections().size(), 1u);
  EXPECT_EQ(std::wstring(runtime.activatedSelections()[0]->GetEntry(0)->GetAttribute(L"PhoneNumber")), L"+1 555 0100");
}

TEST_F(ProfileItemTest, TheLinkMarkupEscapesTheValue) {
  contact->update(P::Company, "Smith & <Sons> \"Ltd\"");
  ProfileItem* row =
      addRow(P::Company, &Contact::getCompany, &Contact::setCompany, L"Company:", {}, &ProfileItem::StartChatLink);
  // The link's text is markup, so an unescaped <Sons> would be read as a tag. The ampersand has to
  // be replaced before the others, or "&lt;" would turn into "&amp;lt;".
  EXPECT_EQ(text(link(row)), L"<A href=\"0\">Smith &amp; &lt;Sons&gt; &quot;Ltd&quot;</A>");
  // The edit box takes plain text and gets the value unchanged.
  EXPECT_EQ(text(edit(row)), L"Smith & <Sons> \"Ltd\"");
}

}  // namespace
