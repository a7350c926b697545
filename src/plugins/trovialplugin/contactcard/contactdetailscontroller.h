// The process-wide contact-details controller of the docked details pane beside the contact
// list. Made once by createInstance when the host hands the plug-in a details area; its view (a
// ContactDetailsViewImpl) lives in that area. As one of the list panel's listeners it follows the
// list's selection (one contact shows it, anything else the placeholder) and the contact-list
// tab. Its toolbars and button clicks are the common base's.
#pragma once

#include <memory>
#include <string>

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

  // Makes the controller once, with its view's window in `parent`; later calls change nothing.
  static void createInstance(IViewProfileWindowManager* viewProfileManager, IQuilloToolbar* toolbar,
                             IQuilloToolbarEvents* toolbarEvents, std::shared_ptr<ZTContext> context, HWND parent);
  static std::shared_ptr<ContactDetailsController> getInstance() { return s_instance; }
  static std::shared_ptr<ContactDetailsController> s_instance;

  void createContactCardWindow(HWND parent);
  void destroyContactCardWindow();
  HWND parentWindow() const { return m_parentWindow; }

  BSTR getStaticToolbarName() override;
  BSTR getToolbarName() override;
  // No contact, or a context of other than one entry, shows the placeholder and forgets the
  // contact; the contact already shown changes nothing; another is shown and the host told its
  // context (the toolbars are loaded with the first).
  void OnContactSelected(std::shared_ptr<OndraUnified::Contact> contact,
                         std::shared_ptr<QuilloSelectionContextStruct> context) override;
  // The header of the group the shown contact was selected from, once the contact has left
  // every group of that name, clears the pane.
  void OnGroupSelected(std::wstring groupName) override;
  void OnTabShown() override;
  void OnTabHidden() override;
  // The content shows; without a contact, or for a selection of other than one entry, the
  // placeholder.
  void showContactCardWindow() override;
  // The view lets its contact go; the window stays.
  void hideContactCardWindow() override;
  void OnContactUnhovered() override {}
  void OnEscapePressed() override {}
  void OnContactCardMouseLeave() override {}
  void OnContactCardMouseMove() override {}

 protected:
  std::shared_ptr<IContactCardController> controllerSelf() override { return weak_from_this().lock(); }

 private:
  // Content at the pane's place; the share button hides in the framework's system mode.
  void showContent();

  HWND m_parentWindow;
};
