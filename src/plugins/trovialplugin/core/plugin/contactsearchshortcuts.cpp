#include "core/plugin/contactsearchshortcuts.h"

void ContactSearchShortcuts::RegisterShortcuts() {
  // The key table and the host's shortcut listener come with the keyboard shortcuts.
  m_registered = true;
}
