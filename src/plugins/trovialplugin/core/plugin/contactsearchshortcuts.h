// The contact list's keyboard shortcuts: Ctrl+Shift+A opens the add-contact dialog, Ctrl+Shift+P
// switches contact pictures, Ctrl+Shift+O shows or hides offline contacts, and Alt+A, Alt+Shift+C
// and Alt+C give the add-contact, call and chat buttons of the hub search overlay's selected row
// the keyboard focus. Made over the list panel when the contact-list tab's area is registered;
// the listener holds it weakly, and its registrations go when it ends. UI thread only.
#pragma once

#include <array>
#include <memory>

#include "plexa/shortcutkeyslistener.h"

class ContactListPanel;

class ContactSearchShortcuts : public plexa::IShortcutKeysHandler,
                               public std::enable_shared_from_this<ContactSearchShortcuts> {
 public:
  static constexpr std::size_t kShortcutCount = 6;

  explicit ContactSearchShortcuts(std::shared_ptr<ContactListPanel> panel) : m_panel(std::move(panel)) {}
  ContactSearchShortcuts(const ContactSearchShortcuts&) = delete;
  ContactSearchShortcuts& operator=(const ContactSearchShortcuts&) = delete;
  ~ContactSearchShortcuts() override;

  // Registers the six keys on the panel's window (none when it has no window yet).
  void RegisterShortcuts();
  // Carries out the shortcut with that registration id; always false.
  bool OnShortcutKey(int value, int id) override;
  bool OnShortcutKeyEx(int, int) override { return false; }

  bool isRegistered() const { return m_ids[0] != 0; }
  int registrationId(std::size_t index) const { return m_ids[index]; }
  std::shared_ptr<ContactListPanel> panel() const { return m_panel; }

 private:
  void runShortcut(std::size_t index);

  std::shared_ptr<ContactListPanel> m_panel;
  // Registration id per shortcut index; 0 = not registered.
  std::array<int, kShortcutCount> m_ids{};
};
