// ContactListPanel: the keys the tree reports.
#include "contactcard/icontactcardcontroller.h"
#include "contactlist/contactlistpanel.h"
#include "contactlist/icontacttree.h"
#include "core/uiactionrecord.h"
#include "host/selectioncontext.h"
#include "tuvi/tuvi.h"

namespace {
// Routes the panel's keyboard input. Enter and Space act for whichever of the two add-contact
// buttons has the focus, Delete removes what is selected in the tree, and the arrow keys put away
// a shown hover card. A shown contact card gets a pressed key first, and nothing else happens when
// it takes it.
constexpr WPARAM kKeyEnter = 13;
constexpr WPARAM kKeySpace = 32;
constexpr WPARAM kKeyUp = 38;
constexpr WPARAM kKeyDown = 40;
constexpr WPARAM kKeyDelete = 46;
// CTuviWindow::GetFocusState of the control that has the keyboard focus.
constexpr int kFocused = 4;
}  // namespace

void ContactListPanel::OnKeyPressed(UINT, WPARAM key, LPARAM) {
  if (OnContactCardKey(key)) return;
  if (key != kKeyEnter && key != kKeySpace) return;
  // Each button is tested for existence before its focus is read, and with neither focused the key
  // does nothing.
  if (m_addContactButton && m_addContactButton.GetFocusState() == kFocused) {
    OpenAddContactWindow();
  } else if (m_newCustomContactButton && m_newCustomContactButton.GetFocusState() == kFocused) {
    OnNewCustomContact();
  }
}

void ContactListPanel::OnKeyDown(UINT msg, WPARAM key, LPARAM) {
  const auto record = [&](const wchar_t* phrase) {
    writeUiActionRecord(m_runtime, L"ContactListPanel::OnKeyDown", L"KEYBOARD", tuviGetHWND(m_hWnd),
                        static_cast<long>(msg), phrase);
  };
  if (key == kKeyDelete) {
    record(L"Delete key pressed");
    if (!m_tree) return;
    auto contacts = std::make_shared<QuilloSelectionContextStruct>(false);
    m_tree->FillSelectionContext(contacts, false);
    // Contacts take precedence over selected groups.
    if (contacts->GetEntryCount() > 0) {
      DeleteContact(contacts);
      return;
    }
    // Groups are gathered in a second context and judged by their group count, not their entry
    // count. With neither contacts nor groups selected, Delete leaves only its action record.
    auto groups = std::make_shared<QuilloSelectionContextStruct>(false);
    m_tree->FillSelectionContext(groups, true);
    if (groups->GetGroupCount() > 0) ShowRemoveGroupDialog(groups);
    return;
  }
  if (key == kKeyUp || key == kKeyDown) {
    record(L"Up/Down key pressed");
    ContactCards::hideShownHoverCard();
  }
}
