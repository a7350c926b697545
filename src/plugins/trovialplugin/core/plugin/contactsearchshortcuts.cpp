/*
 * Registers six keys for the contact list and runs their actions on the panel, the add-contact
 * dialog or the search overlay. RegisterShortcuts stores one listener id per row of the key table;
 * OnShortcutKey turns an incoming id back into that row's index, and runShortcut switches on the
 * index. The order of the table therefore decides which action a key runs. The destructor hands
 * the ids back to the listener.
 */
#include "core/plugin/contactsearchshortcuts.h"

#include "contactlist/addcontactwindow.h"
#include "contactlist/contactlistpanel.h"
#include "core/configreaders.h"
#include "core/plugin/trovialplugin.h"
#include "core/serviceaccessors.h"
#include "tuvi/types.h"

namespace {

struct ShortcutKey {
  BYTE modifiers;
  WORD key;
};

// In index order: Ctrl+Shift (13) A, P, O; Alt (17) A; Alt+Shift (21) C; Alt (17) C.
constexpr std::array<ShortcutKey, ContactSearchShortcuts::kShortcutCount> kShortcutKeys{{
    {13, 0x41},
    {13, 0x50},
    {13, 0x4F},
    {17, 0x41},
    {21, 0x43},
    {17, 0x43},
}};

// Indexed by shortcut index minus 3, so the order follows the last three rows of kShortcutKeys:
// Alt+Shift+C has index 4 and focuses CallButton.
constexpr const wchar_t* kOverlayButtons[] = {L"AddContactButton", L"CallButton", L"ChatButton"};

}  // namespace

ContactSearchShortcuts::~ContactSearchShortcuts() {
  for (int id : m_ids) plexa::ShortcutKeysListener::Instance()->UnRegisterShortcutKey(id);
}

void ContactSearchShortcuts::RegisterShortcuts() {
  if (!m_panel) return;
  HTUVIWND panelWindow = *m_panel;
  HWND window = panelWindow ? tuviToHwnd(panelWindow) : nullptr;
  for (std::size_t i = 0; i < kShortcutCount; ++i) {
    m_ids[i] = plexa::ShortcutKeysListener::Instance()->RegisterShortcutKey(
        window, kShortcutKeys[i].modifiers, kShortcutKeys[i].key, true, true, 2, weak_from_this());
  }
}

bool ContactSearchShortcuts::OnShortcutKey(int, int id) {
  // An id of 0 is refused before the scan, so a slot holding 0 cannot match.
  if (!m_panel || id == 0) return false;
  for (std::size_t i = 0; i < kShortcutCount; ++i) {
    if (m_ids[i] == id) {
      runShortcut(i);
      break;
    }
  }
  return false;
}

void ContactSearchShortcuts::runShortcut(std::size_t index) {
  TrovialPlugin* plugin = TrovialPlugin::s_instance;
  if (!plugin) return;
  std::shared_ptr<ZTContext> context = plugin->getContext();
  if (!context) return;
  switch (index) {
    case 0: {
      auto dialog = ApiWrappers::getOrCreateAddContactWindow(context);
      if (!dialog) return;
      dialog->SetSelectionContext(m_panel, nullptr);
      plugin->PostShowAddContactWindow(dialog);
      return;
    }
    case 1:
      setShowContactPictures(context, !isShowContactPictures(context));
      // The setting is read again after the change, so the row layout follows the stored value.
      m_panel->SetLargeRowLayout(isShowContactPictures(context));
      m_panel->ReDrawContactList();
      return;
    case 2:
      toggleShowOfflineContacts(context);
      m_panel->RefreshOfflineContacts();
      return;
    default: {
      // The overlay's own FocusToolbarButton gives the button the focus; it does not press it.
      std::shared_ptr<ContactTreePanel> overlay = plugin->GetHubSearchOverlayPanel();
      if (overlay && overlay->IsPanelWindowVisible()) overlay->FocusToolbarButton(kOverlayButtons[index - 3]);
      return;
    }
  }
}
