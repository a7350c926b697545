// What the hover card's and the details pane's controllers share: the contact shown with its
// selection context, and the two toolbars each keeps in the host. The static toolbar carries
// view profile and e-mail (the controller adds both once the host reports the toolbar loaded)
// and the meeting and share buttons of the host; the button toolbar carries the host's call,
// chat and call-options buttons. Each toolbar is loaded once, under the controller's name and a
// fresh host id, when the first contact is shown; later contacts only tell the host that the
// toolbars' context changed. The host's edits arrive through the plug-in's toolbar manager, which
// calls the entry points below for the controller whose toolbar carries the id. Clicks go back to
// the host as clicks of its buttons. UI thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "contactcard/icontactcardcontroller.h"
#include "contactcard/icontactcardview.h"
#include "host/toolbar.h"
#include "win32/comptr.h"
#include "win32/scopedbstr.h"
#include "win32/types.h"

struct IPluginRuntime;
class ContactListPanel;

class IContactCardControllerImpl : public IContactCardController {
 public:
  IContactCardControllerImpl(IQuilloToolbar* toolbar, IQuilloToolbarEvents* toolbarEvents,
                             std::shared_ptr<ZTContext> context, IViewProfileWindowManager* viewProfileManager);
  ~IContactCardControllerImpl() override = default;

  std::shared_ptr<ZTContext> getContext() const override { return m_context.lock(); }
  std::shared_ptr<QuilloSelectionContextStruct> getSelectionContext() const { return m_currentSelectionContext; }
  void setSelectionContext(std::shared_ptr<QuilloSelectionContextStruct> context) {
    m_currentSelectionContext = std::move(context);
  }
  std::shared_ptr<OndraUnified::Contact> currentContact() const { return m_currentContact; }
  IViewProfileWindowManager* viewProfileManager() const { return m_ptrIViewProfileWindowManager; }

  // The view the setters and the host's buttons reach; the view is given this controller.
  void setView(std::shared_ptr<IContactCardView> view);
  const std::shared_ptr<IContactCardView>& view() const { return m_ptrContactCardView; }
  // The view's window; null without a view.
  HWND getContactCardWindow() const;
  // The card closes the search overlay it came from; the details pane has none.
  void closeSearchOverlay() override {}
  void OnTabShown() override {}
  void OnTabHidden() override {}
  // Set by the contact list before it hands the card a hover or a keyboard open; the e-mail
  // click gives the list the focus back through it.
  void setContactListPanel(std::weak_ptr<ContactListPanel> panel) { m_contactListPanel = std::move(panel); }

  // ---- the toolbars (host ids 0 until loaded) ----
  void loadStaticToolbar();
  void loadToolbar();
  void fireContextChanged();
  void fireToolbarContextChanged(std::shared_ptr<QuilloSelectionContextStruct> first,
                                 std::shared_ptr<QuilloSelectionContextStruct> second);
  void fireStaticToolbarContextChanged(std::shared_ptr<QuilloSelectionContextStruct> first,
                                       std::shared_ptr<QuilloSelectionContextStruct> second);
  ULONG staticToolbarId() const { return m_staticToolbarId; }
  ULONG toolbarId() const { return m_toolbarId; }
  bool isStaticToolbarLoaded() const { return m_staticToolbarLoaded; }
  bool isToolbarLoaded() const { return m_toolbarLoaded; }
  BSTR staticToolbarName() const { return m_staticToolbarName.get(); }
  // The host id of the button-toolbar button of that name (the highest when two share it); 0.
  ULONG findToolbarButtonId(const std::wstring& name) const;
  const std::map<ULONG, win32::ScopedBstr>& toolbarButtons() const { return m_toolbarButtons; }
  ULONG viewProfileButtonId() const { return m_viewProfileButtonId; }
  ULONG emailButtonId() const { return m_emailButtonId; }
  ULONG meetingButtonId() const { return m_meetingButtonId; }
  ULONG shareButtonId() const { return m_shareButtonId; }

  // ---- entry points of the toolbar manager ----
  void addViewProfileButton(ULONG toolbarId, BSTR toolbarName);
  void addEmailButton(ULONG toolbarId, BSTR toolbarName);
  void addToolbarButton(ULONG buttonId, bool enabled, BSTR buttonName, const std::wstring& tooltip);
  void setStaticToolbarButtonTooltip(ULONG buttonId, BSTR buttonName, BSTR tooltip);
  void updateStaticToolbarButtonTooltip(ULONG buttonId, BSTR tooltip);
  void setStaticToolbarButtonEnabled(ULONG buttonId, bool enabled);
  void setToolbarButtonEnabled(ULONG buttonId, bool enabled);
  void removeToolbarButton(ULONG buttonId);

  // ---- the view's setters ----
  void setViewProfileButtonTooltip(const std::wstring& tooltip);
  void setEmailButtonTooltip(const std::wstring& tooltip);
  void setMireloMeetingButtonTooltip(const std::wstring& tooltip);
  void setShareButtonTooltip(const std::wstring& tooltip);
  // Enabled only for a shown contact that is not a custom contact.
  void setMireloMeetingButtonEnabled(bool enabled);
  void setShareButtonEnabled(bool enabled);
  void setCallButtonEnabled(bool enabled);
  void setCallSplitButtonEnabled(bool enabled);

  // ---- button clicks ----
  void OnViewProfileClicked() override;
  void OnViewMarvistoProfileClicked() override;
  void OnMireloMeetingClicked() override;
  void OnEmailClicked() override;
  void OnShareClicked() override;
  void OnCallClicked(RECT buttonRect) override;
  void OnChatClicked(RECT buttonRect) override;
  void OnSplitCallClicked(RECT buttonRect) override;

 protected:
  // A shared reference to the controller itself, for its view; null while none holds it.
  virtual std::shared_ptr<IContactCardController> controllerSelf() = 0;
  // A new contact to show: taken with its context, the toolbars loaded when they are not, and
  // the host told the new context.
  void showContact(std::shared_ptr<OndraUnified::Contact> contact,
                   std::shared_ptr<QuilloSelectionContextStruct> context);
  void setCurrentContact(std::shared_ptr<OndraUnified::Contact> contact) { m_currentContact = std::move(contact); }
  // Replaces a name field with a copy of the text and yields it.
  static BSTR assignName(win32::ScopedBstr& field, const wchar_t* text);

 private:
  // Allocates the toolbar's id and asks the host to load it; the flag is set once the host
  // returned.
  void loadOne(ULONG& id, BSTR (IContactCardControllerImpl::*nameOf)(), bool& loaded, const wchar_t* tag,
               const wchar_t* startText, const wchar_t* endText);
  void fireOne(ULONG id, BSTR name, const std::shared_ptr<QuilloSelectionContextStruct>& first,
               const std::shared_ptr<QuilloSelectionContextStruct>& second, const wchar_t* tag);
  void addStaticButton(ULONG toolbarId, BSTR toolbarName, UINT tooltipMessage, const wchar_t* buttonName);
  void clickHostButton(ULONG buttonId, ULONG toolbarId, std::shared_ptr<QuilloSelectionContextStruct> context,
                       const RECT& rect, HWND anchor);
  void clickButtonToolbar(const wchar_t* buttonName, const RECT& rect, HWND anchor, bool closesOverlay);
  // The selection context for a view-profile click; null (logged) without a manager or context.
  std::shared_ptr<QuilloSelectionContextStruct> profileClickContext(const wchar_t* tag) const;
  // The view, or null after the text of the setter's missing view is logged.
  IContactCardView* viewFor(const wchar_t* setter, bool tooltip) const;

  win32::ComPtr<IQuilloToolbar> m_ptrToolbar;
  win32::ComPtr<IQuilloToolbarEvents> m_ptrToolbarEvents;
  std::shared_ptr<OndraUnified::Contact> m_currentContact;
  std::shared_ptr<QuilloSelectionContextStruct> m_currentSelectionContext;
  std::shared_ptr<IContactCardView> m_ptrContactCardView;
  std::weak_ptr<ZTContext> m_context;

 protected:
  IPluginRuntime* m_pluginRuntime = nullptr;
  IViewProfileWindowManager* m_ptrIViewProfileWindowManager = nullptr;
  win32::ScopedBstr m_staticToolbarName;
  win32::ScopedBstr m_toolbarName;

 private:
  ULONG m_staticToolbarId = 0;
  ULONG m_viewProfileButtonId = 0;
  ULONG m_emailButtonId = 0;
  ULONG m_meetingButtonId = 0;
  ULONG m_shareButtonId = 0;
  bool m_staticToolbarLoaded = false;
  ULONG m_toolbarId = 0;
  std::map<ULONG, win32::ScopedBstr> m_toolbarButtons;
  bool m_toolbarLoaded = false;
  std::weak_ptr<ContactListPanel> m_contactListPanel;
};
