// The process-wide hover contact card. Made once by createInstance when the hover card is
// enabled; the contact list and the search overlays reach it through getInstance. The card view,
// its timers and toolbars join this class with the contact-card code.
#pragma once

#include <memory>

#include "contactcard/icontactcardcontroller.h"

class IViewProfileWindowManager;
class ZTContext;
struct IQuilloToolbar;
struct IQuilloToolbarEvents;

class ContactCardController : public IContactCardController,
                              public std::enable_shared_from_this<ContactCardController> {
 public:
  ContactCardController(IViewProfileWindowManager* viewProfileManager, std::shared_ptr<ZTContext> context);

  // Makes the controller when the hover card is enabled ("ContactCardonHover") and none exists;
  // answers the living controller, empty when the option is off.
  static std::shared_ptr<ContactCardController> createInstance(IViewProfileWindowManager* viewProfileManager,
                                                               IQuilloToolbar* toolbar,
                                                               IQuilloToolbarEvents* toolbarEvents,
                                                               std::shared_ptr<ZTContext> context);
  // Empty before createInstance made one and after teardown reset s_instance.
  static std::shared_ptr<ContactCardController> getInstance() { return s_instance; }
  static std::shared_ptr<ContactCardController> s_instance;

  void destroyContactCardWindow();
  bool isShown() const { return m_shown; }
  bool isWindowDestroyed() const { return m_windowDestroyed; }
  IViewProfileWindowManager* viewProfileManager() const { return m_viewProfileManager; }
  std::shared_ptr<ZTContext> context() const { return m_context.lock(); }

  void hideContactCardWindow() override { m_shown = false; }
  void OnContactSelected(std::shared_ptr<OndraUnified::Contact>,
                         std::shared_ptr<QuilloSelectionContextStruct>) override {}
  void OnGroupSelected(const std::wstring&) override {}
  void OnTabShown() override {}
  void OnTabHidden() override {}

 private:
  IViewProfileWindowManager* m_viewProfileManager;
  std::weak_ptr<ZTContext> m_context;
  bool m_shown = false;
  bool m_windowDestroyed = false;
};
