/*
 * Stores the contact to show, loads the two toolbars on demand and tells the host of the new
 * selection context. What the host then reports about its buttons is kept here as ids and passed
 * on to the view. The click handlers send those ids back to the host, so a call or chat click has
 * no effect until addToolbarButton has stored a button of that name. Static buttons have one id
 * field each, while the button toolbar uses a map from id to name.
 */
#include "contactcard/icontactcardcontrollerimpl.h"

#include <new>
#include <string_view>

#include "contactlist/contactlistpanel.h"
#include "core/bstrtext.h"
#include "core/iviewprofilewindowmanager.h"
#include "core/mailhelpers.h"
#include "core/ztcontext.h"
#include "host/pluginruntime.h"
#include "host/selectioncontext.h"
#include "ondra/contact.h"
#include "plexa/commandmanager.h"
#include "plexa/log.h"

namespace {

constexpr UINT kViewProfileTooltipMessage = 283;
constexpr UINT kEmailTooltipMessage = 282;
// The toolbar kind and button kind the host expects of a card's static toolbar.
constexpr LONG kStaticToolbarKind = 2;
constexpr LONG kStaticButtonKind = 3;

// A null copy becomes std::bad_alloc, so callers can pass the result's pointer on without testing
// it.
win32::ScopedBstr bstrOf(const wchar_t* text) {
  win32::ScopedBstr copy = win32::ScopedBstr::copyOf(text);
  if (!copy) throw std::bad_alloc();
  return copy;
}

}  // namespace

// The context is held weakly, so its users lock it and must handle null. The runtime and the
// profile manager are raw pointers that this class does not own and that must outlive it. The
// selection context starts as an object rather than null, so a toolbar load requested before the
// first contact still passes the context test in loadOne.
IContactCardControllerImpl::IContactCardControllerImpl(IQuilloToolbar* toolbar, IQuilloToolbarEvents* toolbarEvents,
                                                       std::shared_ptr<ZTContext> context,
                                                       IViewProfileWindowManager* viewProfileManager)
    : m_ptrToolbar(toolbar),
      m_ptrToolbarEvents(toolbarEvents),
      m_currentSelectionContext(std::make_shared<QuilloSelectionContextStruct>(false)),
      m_context(context),
      m_pluginRuntime(runtimeOf(context)),
      m_ptrIViewProfileWindowManager(viewProfileManager) {}

// Null drops the view. controllerSelf is pure virtual and yields null while nobody shares the
// controller, so call this after the derived object is built and held by a shared_ptr; otherwise
// the view is given no controller.
void IContactCardControllerImpl::setView(std::shared_ptr<IContactCardView> view) {
  m_ptrContactCardView = std::move(view);
  if (m_ptrContactCardView) m_ptrContactCardView->setController(controllerSelf());
}

HWND IContactCardControllerImpl::getContactCardWindow() const {
  return m_ptrContactCardView ? m_ptrContactCardView->getHwnd() : nullptr;
}

// The returned BSTR still belongs to the field: it dies with the next assignment to that field or
// with the controller, and the caller must not free it.
BSTR IContactCardControllerImpl::assignName(win32::ScopedBstr& field, const wchar_t* text) {
  field = bstrOf(text);
  return field.get();
}

// ---- loading and context changes ----------------------------------------------------------------

void IContactCardControllerImpl::loadOne(ULONG& id, BSTR (IContactCardControllerImpl::*nameOf)(), bool& loaded,
                                         const wchar_t* tag, const wchar_t* startText, const wchar_t* endText) {
  if (!m_pluginRuntime) return;
  // A load that stops below has still used up its id; the next attempt takes another.
  id = m_pluginRuntime->allocateId();
  // The name is neither copied nor freed here, so whatever owns it has to keep it alive until
  // onToolbarLoaded returns.
  BSTR name = (this->*nameOf)();
  // The counted local reference keeps the events object alive for the whole call, even when the
  // host calls back into the controller meanwhile.
  win32::ComPtr<IQuilloToolbarEvents> events = m_ptrToolbarEvents;
  if (!events) return;
  std::shared_ptr<QuilloSelectionContextStruct> context = m_currentSelectionContext;
  if (!context) {
    PLEXA_LOG_DETAIL(m_pluginRuntime, tag, L"ContactCard: currentSelectionContext == nullptr");
    return;
  }
  PLEXA_LOG_DETAIL(m_pluginRuntime, tag, startText);
  // The id was written through the reference before this call, so code that the host re-enters
  // during the load already finds the new id in the field, while the loaded flag still reads
  // false.
  events->onToolbarLoaded(id, context, kStaticToolbarKind, name, 0);
  // Only now may the toolbar manager hand the host's edits of this toolbar on.
  loaded = true;
  PLEXA_LOG_DETAIL(m_pluginRuntime, tag, endText);
}

// The loaded flag is not tested here, so a second direct call takes a new id and asks the host
// again. The test that keeps this to one load is in showContact.
void IContactCardControllerImpl::loadStaticToolbar() {
  loadOne(m_staticToolbarId, &IContactCardControllerImpl::getStaticToolbarName, m_staticToolbarLoaded,
          L"IContactCardControllerImpl::loadStaticToolbar", L"ContactCard: Loading Contact Card Static Toolbar",
          L"ContactCard: Loading Contact Card Static Toolbar Finished");
}

void IContactCardControllerImpl::loadToolbar() {
  loadOne(m_toolbarId, &IContactCardControllerImpl::getToolbarName, m_toolbarLoaded,
          L"IContactCardControllerImpl::loadToolbar", L"ContactCard: Loading Contact Card Toolbar",
          L"ContactCard: Loading Contact Card Toolbar Finished");
}

// Meant for a toolbar whose id loadOne has allocated: the id and the name go to the host as they
// stand, and the id is 0 before that.
void IContactCardControllerImpl::fireOne(ULONG id, BSTR name,
                                         const std::shared_ptr<QuilloSelectionContextStruct>& first,
                                         const std::shared_ptr<QuilloSelectionContextStruct>& second,
                                         const wchar_t* tag) {
  win32::ComPtr<IQuilloToolbarEvents> events = m_ptrToolbarEvents;
  if (!events) {
    PLEXA_LOG_DETAIL(m_pluginRuntime, tag, L"ContactCard: ptrIQuilloToolbarEvents == NULL");
    return;
  }
  // `second` is passed ahead of `first`. fireContextChanged gives the same context for both, so
  // the order matters just to callers that pass two different ones.
  events->onToolbarContextChanged(id, name, second, first, 0);
}

void IContactCardControllerImpl::fireToolbarContextChanged(std::shared_ptr<QuilloSelectionContextStruct> first,
                                                           std::shared_ptr<QuilloSelectionContextStruct> second) {
  fireOne(m_toolbarId, m_toolbarName.get(), first, second, L"IContactCardControllerImpl::fireToolbarContextChanged");
}

void IContactCardControllerImpl::fireStaticToolbarContextChanged(std::shared_ptr<QuilloSelectionContextStruct> first,
                                                                 std::shared_ptr<QuilloSelectionContextStruct> second) {
  fireOne(m_staticToolbarId, m_staticToolbarName.get(), first, second,
          L"IContactCardControllerImpl::fireStaticToolbarContextChanged");
}

void IContactCardControllerImpl::fireContextChanged() {
  fireToolbarContextChanged(m_currentSelectionContext, m_currentSelectionContext);
  fireStaticToolbarContextChanged(m_currentSelectionContext, m_currentSelectionContext);
}

void IContactCardControllerImpl::showContact(std::shared_ptr<OndraUnified::Contact> contact,
                                             std::shared_ptr<QuilloSelectionContextStruct> context) {
  // Both fields are replaced before the host is called: the loads and events below read the
  // selection context from its field, and a meeting-button edit arriving meanwhile is judged by
  // the current contact.
  m_currentContact = std::move(contact);
  m_currentSelectionContext = std::move(context);
  // A load that stopped early leaves its flag false, so the next contact shown tries again. Once a
  // flag is set, later contacts skip that load and go straight to the context events.
  if (!m_toolbarLoaded) loadToolbar();
  if (!m_staticToolbarLoaded) loadStaticToolbar();
  fireContextChanged();
}

// The loop runs to the end instead of stopping at the first match. The map is ordered by id, so
// the last match wins: with ids 7 and 12 both named "CallButton" the result is 12.
ULONG IContactCardControllerImpl::findToolbarButtonId(const std::wstring& name) const {
  ULONG found = 0;
  for (const auto& [id, buttonName] : m_toolbarButtons) {
    if (buttonName && bstrView(buttonName.get()) == name) found = id;
  }
  return found;
}

// ---- the toolbar manager's entry points -----------------------------------------------------------

void IContactCardControllerImpl::addStaticButton(ULONG toolbarId, BSTR toolbarName, UINT tooltipMessage,
                                                 const wchar_t* buttonName) {
  // Locking holds the context for the whole function. When it has expired, the function stops
  // before an id is used up.
  std::shared_ptr<ZTContext> context = m_context.lock();
  if (!m_pluginRuntime || !context) return;
  ToolbarButtonInfo info;
  assignBstrText(info.tooltip, context->loadWString(tooltipMessage));
  // assignBstrText gives no result that is looked at, so a tooltip still null after it is treated
  // as a failed allocation.
  if (!info.tooltip) throw std::bad_alloc();
  info.auxIndex = -1;
  const ULONG buttonId = m_pluginRuntime->allocateId();
  win32::ComPtr<IQuilloToolbar> toolbar = m_ptrToolbar;
  if (!toolbar) return;
  win32::ScopedBstr name = bstrOf(buttonName);
  // The new id is not kept here. m_viewProfileButtonId and m_emailButtonId are filled when
  // setStaticToolbarButtonTooltip is called with the same button name, so the names used here and
  // the ones compared there must stay equal.
  toolbar->addToolbarButton(toolbarId, toolbarName, buttonId, kStaticButtonKind, name.get(), info, nullptr, 0, 0);
}

void IContactCardControllerImpl::addViewProfileButton(ULONG toolbarId, BSTR toolbarName) {
  addStaticButton(toolbarId, toolbarName, kViewProfileTooltipMessage, L"ContactCardInfo");
}

void IContactCardControllerImpl::addEmailButton(ULONG toolbarId, BSTR toolbarName) {
  addStaticButton(toolbarId, toolbarName, kEmailTooltipMessage, L"ContactCardEmail");
}

void IContactCardControllerImpl::addToolbarButton(ULONG buttonId, bool enabled, BSTR buttonName,
                                                  const std::wstring& tooltip) {
  if (!buttonName) return;
  std::wstring_view name = bstrView(buttonName);
  // Storing a name is what lets clicks and enable edits find the button later. A button with
  // another name is still passed to the view, but its later enable edits are dropped because its
  // id is not in the map.
  if (name == L"CallButton" || name == L"ChatButton" || name == L"CallArrowButton") {
    win32::ScopedBstr copy = win32::ScopedBstr::copyOfBstr(buttonName);
    if (!copy) throw std::bad_alloc();
    // An id that is already known gets its name replaced, so the same call serves for adding and
    // for updating. The map owns its own copy and does not depend on the caller's string.
    m_toolbarButtons[buttonId] = std::move(copy);
  }
  if (m_ptrContactCardView)
    m_ptrContactCardView->onAddOrUpdateToolbarButton(bstrText(buttonName).c_str(), enabled, tooltip);
}

void IContactCardControllerImpl::setStaticToolbarButtonTooltip(ULONG buttonId, BSTR buttonName, BSTR tooltip) {
  std::wstring_view name = bstrView(buttonName);
  const std::wstring text = bstrText(tooltip);
  if (!buttonName) return;
  // The name selects the field that takes the host's id. The id is stored before the view is asked
  // for, so later clicks and edits by id work even if the tooltip was dropped for want of a view.
  if (name == L"ContactCardInfo") {
    m_viewProfileButtonId = buttonId;
    setViewProfileButtonTooltip(text);
  } else if (name == L"ContactCardEmail") {
    m_emailButtonId = buttonId;
    setEmailButtonTooltip(text);
  } else if (name == L"AddMeetingButton") {
    m_meetingButtonId = buttonId;
    setMireloMeetingButtonTooltip(text);
  } else if (name == L"Share") {
    m_shareButtonId = buttonId;
    setShareButtonTooltip(text);
  }
}

// The host's ids start at 1: 0 is a meeting or share button the host has not reported, which no
// edit may reach.
void IContactCardControllerImpl::updateStaticToolbarButtonTooltip(ULONG buttonId, BSTR tooltip) {
  if (buttonId == 0) return;
  // Only the meeting and share buttons are matched. An edit carrying the view-profile or e-mail id
  // falls through without effect; those two tooltips change through setStaticToolbarButtonTooltip.
  if (buttonId == m_meetingButtonId)
    setMireloMeetingButtonTooltip(bstrText(tooltip));
  else if (buttonId == m_shareButtonId)
    setShareButtonTooltip(bstrText(tooltip));
}

void IContactCardControllerImpl::setStaticToolbarButtonEnabled(ULONG buttonId, bool enabled) {
  if (buttonId == 0) return;
  if (buttonId == m_meetingButtonId)
    setMireloMeetingButtonEnabled(enabled);
  else if (buttonId == m_shareButtonId)
    setShareButtonEnabled(enabled);
}

void IContactCardControllerImpl::setToolbarButtonEnabled(ULONG buttonId, bool enabled) {
  // An unknown id, for instance of a button whose name addToolbarButton did not store, ends here
  // without reaching the view.
  auto it = m_toolbarButtons.find(buttonId);
  if (it == m_toolbarButtons.end()) return;
  std::wstring_view name = bstrView(it->second.get());
  // The chat button's state comes only with its addition.
  if (name == L"CallButton")
    setCallButtonEnabled(enabled);
  else if (name == L"CallArrowButton")
    setCallSplitButtonEnabled(enabled);
}

void IContactCardControllerImpl::removeToolbarButton(ULONG buttonId) {
  auto it = m_toolbarButtons.find(buttonId);
  // The text is copied out of the map so that the pointer given to the view does not depend on the
  // entry. For an unknown id the view is still called, with a null type.
  const std::wstring name = it == m_toolbarButtons.end() ? std::wstring() : bstrText(it->second.get());
  if (m_ptrContactCardView)
    m_ptrContactCardView->removeToolbarButton(it == m_toolbarButtons.end() ? nullptr : name.c_str(), buttonId);
  // The iterator is used again after the view call, so the view must not cause the same id to be
  // removed while it handles that call.
  if (it != m_toolbarButtons.end()) m_toolbarButtons.erase(it);
}

// ---- the view's setters -------------------------------------------------------------------------------

IContactCardView* IContactCardControllerImpl::viewFor(const wchar_t* setter, bool tooltip) const {
  // The pointer is borrowed from m_ptrContactCardView and is good only while that field holds the
  // view; the setters use it at once and do not keep it.
  if (m_ptrContactCardView) return m_ptrContactCardView.get();
  PLEXA_LOG_DETAIL(m_pluginRuntime, (L"IContactCardControllerImpl::" + std::wstring(setter)).c_str(),
                   L"ContactCard: ContactCardController::" + std::wstring(setter) +
                       L"() -> m_ptrContactCardView does not exists; " +
                       (tooltip ? L"cannot set tooltip" : L"cannot enable/disable button"));
  return nullptr;
}

void IContactCardControllerImpl::setViewProfileButtonTooltip(const std::wstring& tooltip) {
  if (IContactCardView* view = viewFor(L"setViewProfileButtonTooltip", true))
    view->setViewProfileButtonTooltip(tooltip);
}
void IContactCardControllerImpl::setEmailButtonTooltip(const std::wstring& tooltip) {
  if (IContactCardView* view = viewFor(L"setEmailButtonTooltip", true)) view->setEmailButtonTooltip(tooltip);
}
void IContactCardControllerImpl::setMireloMeetingButtonTooltip(const std::wstring& tooltip) {
  if (IContactCardView* view = viewFor(L"setMireloMeetingButtonTooltip", true))
    view->setMireloMeetingButtonTooltip(tooltip);
}
void IContactCardControllerImpl::setShareButtonTooltip(const std::wstring& tooltip) {
  if (IContactCardView* view = viewFor(L"setShareButtonTooltip", true)) view->setShareButtonTooltip(tooltip);
}

// The contact is judged at the moment of the call: `enabled` true with a custom contact, or with
// none, reaches the view as false. showContact does not repeat this test, so the state follows a
// new contact only when this setter is called again.
void IContactCardControllerImpl::setMireloMeetingButtonEnabled(bool enabled) {
  if (IContactCardView* view = viewFor(L"setMireloMeetingButtonEnabled", false))
    view->setMireloMeetingButtonEnabled(enabled && m_currentContact && !m_currentContact->isCustomContact());
}
void IContactCardControllerImpl::setShareButtonEnabled(bool enabled) {
  if (IContactCardView* view = viewFor(L"setShareButtonEnabled", false)) view->setShareButtonEnabled(enabled);
}
void IContactCardControllerImpl::setCallButtonEnabled(bool enabled) {
  if (IContactCardView* view = viewFor(L"setCallButtonEnabled", false)) view->setCallButtonEnabled(enabled);
}
// The log text names it after the host's call-options button.
void IContactCardControllerImpl::setCallSplitButtonEnabled(bool enabled) {
  if (IContactCardView* view = viewFor(L"setCallArrowButtonEnabled", false)) view->setCallSplitButtonEnabled(enabled);
}

// ---- clicks -------------------------------------------------------------------------------------------

std::shared_ptr<QuilloSelectionContextStruct> IContactCardControllerImpl::profileClickContext(
    const wchar_t* tag) const {
  // The manager is demanded for both profile clicks, so without one the Marvisto command does not
  // run either, although that handler makes no call on the manager.
  if (!m_ptrIViewProfileWindowManager) {
    PLEXA_LOG_DETAIL(m_pluginRuntime, tag, L"ContactCard: m_ptrIViewProfileWindowManager == nullptr");
    return nullptr;
  }
  std::shared_ptr<QuilloSelectionContextStruct> context = m_currentSelectionContext;
  if (!context) PLEXA_LOG_DETAIL(m_pluginRuntime, tag, L"ContactCard: currentSelectionContext == nullptr");
  return context;
}

void IContactCardControllerImpl::OnViewProfileClicked() {
  std::shared_ptr<QuilloSelectionContextStruct> context =
      profileClickContext(L"IContactCardControllerImpl::OnViewProfileClicked");
  // A non-null context implies that profileClickContext found the manager, which is why it is not
  // tested again here.
  if (context) m_ptrIViewProfileWindowManager->OpenProfileWindow(std::move(context), false, false);
}

void IContactCardControllerImpl::OnViewMarvistoProfileClicked() {
  std::shared_ptr<QuilloSelectionContextStruct> context =
      profileClickContext(L"IContactCardControllerImpl::OnViewMarvistoProfileClicked");
  if (context) plexa::CommandManager::instance().runCommandByName("ViewMarvisto", context);
}

void IContactCardControllerImpl::OnEmailClicked() {
  std::shared_ptr<QuilloSelectionContextStruct> context = m_currentSelectionContext;
  if (!context) return;
  // Both weak references are locked just for this call and passed on unchecked, so the callee may
  // get null for either. The panel is null until setContactListPanel has supplied a live one.
  sendEmailToSelection(context, m_context.lock(), m_contactListPanel.lock());
}

void IContactCardControllerImpl::clickHostButton(ULONG buttonId, ULONG toolbarId,
                                                 std::shared_ptr<QuilloSelectionContextStruct> context,
                                                 const RECT& rect, HWND anchor) {
  win32::ComPtr<IQuilloToolbarEvents> events = m_ptrToolbarEvents;
  if (!events) return;
  events->onToolbarButtonClicked(buttonId, toolbarId, std::move(context), rect.left, rect.top, rect.right, rect.bottom,
                                 nullptr, anchor);
}

// The host's own static buttons: their ids go as they stand, 0 included.
void IContactCardControllerImpl::OnMireloMeetingClicked() {
  // A static button is clicked without a position: the rectangle is all zeros and there is no
  // anchor window.
  clickHostButton(m_meetingButtonId, m_staticToolbarId, m_currentSelectionContext, RECT{}, nullptr);
}

void IContactCardControllerImpl::OnShareClicked() {
  clickHostButton(m_shareButtonId, m_staticToolbarId, m_currentSelectionContext, RECT{}, nullptr);
}

void IContactCardControllerImpl::clickButtonToolbar(const wchar_t* buttonName, const RECT& rect, HWND anchor,
                                                    bool closesOverlay) {
  // The local copy keeps the clicked context alive and unchanged even if the click leads to
  // another contact being shown.
  std::shared_ptr<QuilloSelectionContextStruct> context = m_currentSelectionContext;
  const ULONG buttonId = findToolbarButtonId(buttonName);
  // An id of 0 means that no button of this name is stored. The events pointer is tested here as
  // well because clickHostButton does not report a failure, and the overlay would otherwise close
  // without a click having been sent.
  if (!context || buttonId == 0 || !m_ptrToolbarEvents) return;
  clickHostButton(buttonId, m_toolbarId, std::move(context), rect, anchor);
  if (closesOverlay) closeSearchOverlay();
}

void IContactCardControllerImpl::OnCallClicked(RECT buttonRect) {
  clickButtonToolbar(L"CallButton", buttonRect, nullptr, true);
}

void IContactCardControllerImpl::OnChatClicked(RECT buttonRect) {
  clickButtonToolbar(L"ChatButton", buttonRect, nullptr, true);
}

void IContactCardControllerImpl::OnSplitCallClicked(RECT buttonRect) {
  // Unlike call and chat, this click gives the host the card's window as anchor and leaves the
  // search overlay open. The anchor is null without a view.
  clickButtonToolbar(L"CallArrowButton", buttonRect, getContactCardWindow(), false);
}
