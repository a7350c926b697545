// The process-wide contact-details controller of the docked details pane beside the contact
// list. Made once by createInstance when the host hands the plug-in a details area; follows the
// contact-list tab as one of the list panel's tab listeners. Its toolbars are the common base's;
// its view joins this class with the contact-card window.
#pragma once

#include <memory>

#include "contactcard/icontactcardcontrollerimpl.h"
#include "win32/types.h"

class IViewProfileWindowManager;
class ZTContext;
struct IQuilloToolbar;
struct IQuilloToolbarEvents;

class ContactDetailsController : public IContactCardControllerImpl,
                                 public std::enable_shared_from_this<ContactDetailsController> {
 public:
  ContactDetailsController(IViewProfileWindowManager* viewProfileManager, std::shared_ptr<ZTContext> context,
                           HWND parent, IQuilloToolbar* toolbar = nullptr,
                           IQuilloToolbarEvents* toolbarEvents = nullptr);

  // Makes the controller once, its view to live in `parent`; later calls change nothing.
  static void createInstance(IViewProfileWindowManager* viewProfileManager, IQuilloToolbar* toolbar,
                             IQuilloToolbarEvents* toolbarEvents, std::shared_ptr<ZTContext> context, HWND parent);
  static std::shared_ptr<ContactDetailsController> getInstance() { return s_instance; }
  static std::shared_ptr<ContactDetailsController> s_instance;

  void destroyContactCardWindow() { m_windowDestroyed = true; }
  HWND parentWindow() const { return m_parent; }
  bool isTabVisible() const { return m_tabVisible; }
  bool isWindowDestroyed() const { return m_windowDestroyed; }
  std::shared_ptr<ZTContext> context() const { return getContext(); }

  BSTR getStaticToolbarName() override;
  BSTR getToolbarName() override;
  void hideContactCardWindow() override {}
  // No contact, or a context of other than one entry, clears the pane; a new contact is shown
  // and the host told its context (the toolbars are loaded with the first).
  void OnContactSelected(std::shared_ptr<OndraUnified::Contact> contact,
                         std::shared_ptr<QuilloSelectionContextStruct> context) override;
  void OnGroupSelected(const std::wstring&) override {}
  void OnTabShown() override { m_tabVisible = true; }
  void OnTabHidden() override { m_tabVisible = false; }

 private:
  HWND m_parent;
  bool m_tabVisible = false;
  bool m_windowDestroyed = false;
};
