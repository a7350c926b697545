// The plug-in's add-contact window mix-in: the host's request to open the add-contact dialog for
// an address, and the one place that shows that dialog (for the "AddContact" host command, the
// menus, the toolbars and the keyboard shortcut too).
#pragma once

#include <memory>

#include "core/iaddcontactwindowmanager.h"
#include "core/safecallbacks.h"
#include "core/ztcontext.h"
#include "host/addcontactwindow.h"

class ContactListPanel;

class AddContactWindowManager : public IQuilloAddContactWindow,
                                public IAddContactWindowManager,
                                public virtual ZTContextGetter,
                                public enable_safe_bind_from_this<AddContactWindowManager> {
 public:
  AddContactWindowManager() = default;
  ~AddContactWindowManager() override = default;

  HRESULT addContact(BSTR address) override;
  void ShowAddContactWindow(std::shared_ptr<AddContactWindow> dialog) override;

  void PostShowAddContactWindow(std::shared_ptr<AddContactWindow> dialog) override;
  void SetContactListPanel(std::weak_ptr<ContactListPanel> panel) { m_contactListPanel = std::move(panel); }
  std::shared_ptr<ContactListPanel> GetContactListPanel() const { return m_contactListPanel.lock(); }

 private:
  std::weak_ptr<ContactListPanel> m_contactListPanel;
};
