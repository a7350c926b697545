// The contact list's keyboard shortcuts. Made over the list panel when the contact-list tab's
// area is registered; its keys are registered with the host's shortcut listener there and live
// until the plug-in ends.
#pragma once

#include <memory>

class ContactListPanel;

class ContactSearchShortcuts : public std::enable_shared_from_this<ContactSearchShortcuts> {
 public:
  explicit ContactSearchShortcuts(std::shared_ptr<ContactListPanel> panel) : m_panel(std::move(panel)) {}

  void RegisterShortcuts();
  bool isRegistered() const { return m_registered; }
  std::shared_ptr<ContactListPanel> panel() const { return m_panel.lock(); }

 private:
  std::weak_ptr<ContactListPanel> m_panel;
  bool m_registered = false;
};
