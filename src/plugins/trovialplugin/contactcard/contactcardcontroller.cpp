/*
 * Decides when the contact card appears, for which contact and at which row, and drives the view
 * that draws it. Hover, keyboard and host commands record the contact, row and selection context,
 * refresh the toolbars and then show the card at once or through the show timer; leaving the row
 * starts the hide timer. The visible flag, the stored row and the two timers are shared by all
 * these paths, so the order in which a path hides, records and shows matters. The view has to be
 * attached before anything can be shown.
 */
#include "contactcard/contactcardcontroller.h"

#include <string>

#include "contactcard/contactcarddialogview.h"
#include "contactcard/contactcardexternalimpl.h"
#include "contactlist/contacttreepanel.h"
#include "core/bstrtext.h"
#include "core/configreaders.h"
#include "core/tuviwindow.h"
#include "core/ztcontext.h"
#include "host/selectioncontext.h"
#include "plexa/log.h"
#include "search/isearchoverlaywindow.h"
#include "search/searchboxpanel.h"
#include "search/searchoverlaypanel.h"
#include "win32/window.h"

// This owning reference keeps the controller alive once the caller of createInstance drops its
// own; the timer callbacks hold weak ones only.
std::shared_ptr<ContactCardController> ContactCardController::s_instance;

namespace {

constexpr wchar_t kNoView[] = L"ContactCard: m_ptrContactCardView == nullptr";

// "ContactRect.noTimer" counts only as exactly "1".
bool hasNoTimer(const std::shared_ptr<QuilloSelectionContextStruct>& context) {
  return context && bstrText(context->GetProperty(L"ContactRect.noTimer")) == L"1";
}

// Case is ignored here, unlike the text of the noTimer property: "True" and "TRUE" count, "1" does
// not.
bool hasTabstops(const std::shared_ptr<QuilloSelectionContextStruct>& context) {
  if (!context) return false;
  std::wstring value = bstrText(context->GetProperty(L"ShowWithTabstopEnabled"));
  for (wchar_t& c : value) c = static_cast<wchar_t>(std::towlower(c));
  return value == L"true";
}

}  // namespace

ContactCardController::ContactCardController(IViewProfileWindowManager* viewProfileManager,
                                             std::shared_ptr<ZTContext> context, IQuilloToolbar* toolbar,
                                             IQuilloToolbarEvents* toolbarEvents)
    : IContactCardControllerImpl(toolbar, toolbarEvents, std::move(context), viewProfileManager) {}

ContactCardController::~ContactCardController() {
  stopShowTimer();
  stopHideTimer();
}

// Makes the controller at most once while s_instance is set. With a null context, with the hover
// option off or with a controller already there, the current instance is returned unchanged, so
// the result can be null and the other arguments of a later call have no effect.
std::shared_ptr<ContactCardController> ContactCardController::createInstance(
    IViewProfileWindowManager* viewProfileManager, IQuilloToolbar* toolbar, IQuilloToolbarEvents* toolbarEvents,
    std::shared_ptr<ZTContext> context) {
  if (!context) return s_instance;
  if (!isContactCardOnHover(context)) {
    PLEXA_LOG_DETAIL(runtimeOf(context), L"ContactCardController::createInstance",
                     L"ContactCard: Contact card is not enabled!");
    return s_instance;
  }
  if (s_instance) return s_instance;
  auto card = std::make_shared<ContactCardController>(viewProfileManager, context, toolbar, toolbarEvents);
  s_instance = card;
  card->setContactCardExternal(std::make_shared<ContactCardExternalImpl>(context));
  // The view has to be set before the window is created; without it createContactCardWindow only
  // logs and returns.
  card->setContactCardView(std::make_shared<ContactCardDialogView>(runtimeOf(context)));
  card->createContactCardWindow();
  return card;
}

// Also takes the plug-in runtime from the context, which the log calls of this class use.
// createInstance therefore calls it before creating the window.
void ContactCardController::setContactCardExternal(std::shared_ptr<IContactCardExternal> external) {
  m_external = std::move(external);
  m_pluginRuntime = runtimeOf(getContext());
}

// Logs under the caller's tag when there is no view, so callers only need to test for null. The
// pointer does not own the view.
IContactCardView* ContactCardController::viewOrLog(const wchar_t* tag) const {
  if (!view()) PLEXA_LOG_DETAIL(m_pluginRuntime, tag, kNoView);
  return view().get();
}

// ---- window life ------------------------------------------------------------------------------

void ContactCardController::createContactCardWindow() {
  if (!view()) {
    PLEXA_LOG_DETAIL(m_pluginRuntime, L"ContactCardController::createContactCardWindow",
                     L"ContactCard: ContactCardController does not have instance of ContactCardView");
    return;
  }
  view()->create(nullptr);
}

void ContactCardController::destroyContactCardWindow() {
  if (!view()) {
    PLEXA_LOG_DETAIL(m_pluginRuntime, L"ContactCardController::destroyContactCardWindow",
                     L"ContactCard: ContactCardController does not have instance of ContactCardView");
    return;
  }
  view()->destroy();
}

// ---- toolbar names and button actions ----------------------------------------------------------

BSTR ContactCardController::getStaticToolbarName() {
  return assignName(m_staticToolbarName, L"ContactCardStaticToolbar");
}

BSTR ContactCardController::getToolbarName() { return assignName(m_toolbarName, L"ContactCardToolbarButtons"); }

// The card and the search overlay go away first, and only then does the base carry out the action.
// The meeting, share, colleague profile and email clicks keep the same order.
void ContactCardController::OnViewProfileClicked() {
  hideContactCardWindow();
  closeSearchOverlay();
  IContactCardControllerImpl::OnViewProfileClicked();
}

void ContactCardController::OnMireloMeetingClicked() {
  hideContactCardWindow();
  closeSearchOverlay();
  IContactCardControllerImpl::OnMireloMeetingClicked();
}

void ContactCardController::OnShareClicked() {
  hideContactCardWindow();
  closeSearchOverlay();
  IContactCardControllerImpl::OnShareClicked();
}

void ContactCardController::OnViewMarvistoProfileClicked() {
  hideContactCardWindow();
  closeSearchOverlay();
  IContactCardControllerImpl::OnViewMarvistoProfileClicked();
}

void ContactCardController::OnEmailClicked() {
  hideContactCardWindow();
  closeSearchOverlay();
  IContactCardControllerImpl::OnEmailClicked();
}

// The base closes the overlay once the host has the click.
void ContactCardController::OnCallClicked(RECT buttonRect) {
  hideContactCardWindow();
  IContactCardControllerImpl::OnCallClicked(buttonRect);
}

void ContactCardController::OnChatClicked(RECT buttonRect) {
  hideContactCardWindow();
  IContactCardControllerImpl::OnChatClicked(buttonRect);
}

void ContactCardController::closeSearchOverlay() {
  // The panel is held weakly, so this does nothing once the panel is gone.
  if (auto panel = m_searchOverlayPanel.lock()) panel->OnActionDone();
}

void ContactCardController::OnEscapePressed() {
  // Hiding comes first so that the focus change is the last step and the hide cannot move focus
  // afterwards.
  hideContactCardWindow();
  restoreFocus();
}

// A living search overlay panel takes precedence: focus then goes to its search box, and only if
// the overlay is visible. The anchor window is considered only when there is no such panel, even
// if the search box itself is gone.
void ContactCardController::restoreFocus() {
  if (auto panel = m_searchOverlayPanel.lock()) {
    std::shared_ptr<SearchBoxPanel> box = panel->GetSearchBox().lock();
    if (!box) return;
    std::shared_ptr<ISearchOverlayWindow> overlay = box->GetOverlay();
    if (overlay && overlay->IsVisible()) box->SetFocusToBox(true);
    return;
  }
  if (m_anchorWindow) CTuviWindow(tuviFromHwnd(m_anchorWindow)).SetFocus();
}

// ---- hover, leave and keyboard ------------------------------------------------------------------

bool ContactCardController::keepsShownCard(const std::shared_ptr<OndraUnified::Contact>& contact, const RECT& rowRect) {
  // The same contact is not enough, since its row may have moved or it may be listed twice. A row
  // from 100 to 140 has its middle at 120, but so has one from 110 to 130, which is why top and
  // bottom are compared as well.
  const int anchorY = static_cast<int>((rowRect.top + rowRect.bottom) / 2);
  if (!(contact == currentContact() && m_visible && m_anchorY == anchorY && m_rowTop == rowRect.top &&
        m_rowBottom == rowRect.bottom)) {
    return false;
  }
  PLEXA_LOG_DETAIL(m_pluginRuntime, L"ContactCardController::OnContactHovered",
                   L"ContactCard: Killing Hide-Contact-Card-Timer, as user has hovered back the same contact");
  // Leaving the row started this timer; left running, it would close the card the pointer has just
  // come back to.
  stopHideTimer();
  return true;
}

// Call this only after keepsShownCard, which compares the new row with the one stored here.
void ContactCardController::takeRow(const RECT& rowRect) {
  m_anchorY = static_cast<int>((rowRect.top + rowRect.bottom) / 2);
  m_rowTop = rowRect.top;
  m_rowBottom = rowRect.bottom;
}

// The new selection context must already be stored, because it is read back from there and passed
// as both arguments. Each toolbar is loaded only while it is not loaded yet, and before it is told
// of the context.
void ContactCardController::loadAndFireToolbars() {
  if (!isToolbarLoaded()) loadToolbar();
  if (!isStaticToolbarLoaded()) loadStaticToolbar();
  fireToolbarContextChanged(getSelectionContext(), getSelectionContext());
  fireStaticToolbarContextChanged(getSelectionContext(), getSelectionContext());
}

// Replaces the card of the previous row with one for this row, after the show delay unless the
// context asks for none. A null row counts as an empty rectangle, and a null anchor falls back to
// the row.
void ContactCardController::OnContactHovered(std::shared_ptr<OndraUnified::Contact> contact, const RECT* rowRect, DWORD,
                                             std::shared_ptr<QuilloSelectionContextStruct> context,
                                             const RECT* anchor) {
  const RECT row = rowRect ? *rowRect : RECT{};
  // Both rectangles are updated even when the shown card is kept and the rest of the method is
  // skipped.
  m_visibleAreaRect = row;
  m_anchorRect = anchor ? *anchor : row;
  if (keepsShownCard(contact, row)) return;
  IContactCardView* cardView = viewOrLog(L"ContactCardController::OnContactHovered");
  if (!cardView) return;
  takeRow(row);
  setCurrentContact(std::move(contact));
  setSelectionContext(context);
  loadAndFireToolbars();
  hideContactCardWindow();
  stopShowTimer();
  const bool tabstops = hasTabstops(context);
  cardView->setTabstopEnabled(tabstops);
  // Must follow hideContactCardWindow, which switches activation off again.
  cardView->setActivateOnShow(tabstops);
  m_anchorWindow = context ? context->GetContactCardAnchor() : nullptr;
  if (hasNoTimer(context)) {
    showContactCardWindow();
  } else {
    startShowTimer();
  }
  // A hide timer started on leaving the previous row would otherwise close the new card.
  stopHideTimer();
}

// The keyboard way in: the card opens without delay, and with tab stops and activation whatever
// the context says, so that it can be reached by keyboard. For a row whose card is already up,
// nothing but a pending hide changes.
void ContactCardController::OnAccessibilityKeyPressed(std::shared_ptr<OndraUnified::Contact> contact, RECT rowRect,
                                                      RECT visibleArea,
                                                      std::shared_ptr<QuilloSelectionContextStruct> context,
                                                      RECT anchor) {
  if (keepsShownCard(contact, rowRect)) return;
  IContactCardView* cardView = viewOrLog(L"ContactCardController::OnAccessibilityKeyPressed");
  if (!cardView) return;
  // Hiding here, before activation is set below, keeps the hide from undoing it.
  hideContactCardWindow();
  setCurrentContact(std::move(contact));
  takeRow(rowRect);
  m_visibleAreaRect = visibleArea;
  setSelectionContext(std::move(context));
  cardView->setTabstopEnabled(true);
  cardView->setActivateOnShow(true);
  loadAndFireToolbars();
  stopShowTimer();
  stopHideTimer();
  m_anchorRect = anchor;
  showContactCardWindow();
}

void ContactCardController::OnContactUnhovered() {
  // A card with tab stops may be in use from the keyboard, so the pointer leaving its row neither
  // hides it nor touches the timers.
  if (view() && view()->isTabstopEnabled()) return;
  startHideTimer();
  stopShowTimer();
}

void ContactCardController::OnContactCardMouseLeave() {
  // A pending show means the new card is not up yet, so ending that timer is enough. Otherwise the
  // hide delay starts, and tab stops are not asked about here.
  if (m_showTimer.isPending()) {
    stopShowTimer();
    return;
  }
  startHideTimer();
}

// ---- show and hide -------------------------------------------------------------------------------

void ContactCardController::showContactCardWindow() {
  IContactCardView* cardView = view().get();
  // An opening without a contact (a command's empty context) shows no empty card.
  if (!cardView || !currentContact()) return;
  std::pair<int, int> position, arrow;
  // When no place can be worked out, the attempt ends before the view is given the contact.
  if (!calculatedContactCard(position, arrow)) return;
  const bool hideShare = shareButtonId() == 0;
  // Read before showing, as showing can move the window to another monitor. With 96 here and 144
  // afterwards, the place is worked out again and the content shown a second time.
  const int dpi = cardView->getDpi();
  cardView->setContact(currentContact(), getContext());
  cardView->showContent(position.first, position.second, arrow.first, arrow.second, hideShare);
  if (cardView->getDpi() != dpi) {
    // The card moved onto a monitor of another DPI: its size and offsets change with it.
    if (!calculatedContactCard(position, arrow)) return;
    cardView->showContent(position.first, position.second, arrow.first, arrow.second, hideShare);
  }
  PLEXA_LOG_INFO(m_pluginRuntime, L"ContactCardController::showContactCardWindow",
                 L"ContactCard: Displaying contact card window");
  m_visible = true;
}

// Runs whether or not a card is up. The current contact stays stored, but with the visible flag
// cleared keepsShownCard fails, so hovering the same row opens the card anew. A path that wants
// activation has to set it again after this call.
void ContactCardController::hideContactCardWindow() {
  IContactCardView* cardView = viewOrLog(L"ContactCardController::hideContactCardWindow");
  if (!cardView) return;
  PLEXA_LOG_INFO(m_pluginRuntime, L"ContactCardController::hideContactCardWindow",
                 L"ContactCard: Hiding contact card window");
  cardView->hide(currentContact());
  m_side = NO_SIDE;
  m_visible = false;
  cardView->setActivateOnShow(false);
}

// ---- timers ----------------------------------------------------------------------------------------

void ContactCardController::startShowTimer() {
  // A new hover starts the full delay again. Without a contact the old timer is still ended, but
  // no new one starts.
  if (m_showTimer.isPending()) stopShowTimer();
  if (!currentContact()) return;
  // The weak reference means a pending timer does not keep the controller alive, and a callback
  // that comes after its end does nothing.
  m_showTimer.start(kShowDelayMs, [self = weak_from_this()] {
    if (auto card = self.lock()) {
      card->showContactCardWindow();
      // OnContactCardMouseLeave reads a pending show timer as a card not yet shown, so one left
      // pending would make it skip the hide.
      card->m_showTimer.cancel();
    }
  });
}

void ContactCardController::stopShowTimer() { m_showTimer.cancel(); }

void ContactCardController::startHideTimer() {
  // Leaving again while a hide is pending gives the card the full delay once more.
  if (m_hideTimer.isPending()) stopHideTimer();
  m_hideTimer.start(kHideDelayMs, [self = weak_from_this()] {
    if (auto card = self.lock()) {
      // This hides whatever card is up when the timer fires, not the one it was started for, so
      // paths that open a card stop the timer.
      card->hideContactCardWindow();
      card->m_hideTimer.cancel();
    }
  });
}

void ContactCardController::stopHideTimer() { m_hideTimer.cancel(); }

// ---- the host commands -----------------------------------------------------------------------------

void ContactCardController::openContactCardFromContext(std::shared_ptr<QuilloSelectionContextStruct> context) {
  if (!context) return;
  const QuilloSelectionContextEntry* entry = context->GetEntry(0);
  std::shared_ptr<OndraUnified::Contact> contact = entry ? entry->contact : nullptr;
  const RECT rect{propertyNumber(*context, L"ContactRect.left"), propertyNumber(*context, L"ContactRect.top"),
                  propertyNumber(*context, L"ContactRect.right"), propertyNumber(*context, L"ContactRect.bottom")};
  OnContactHovered(std::move(contact), &rect, 0, std::move(context), &rect);
}

// A pending hide timer ends too: left running it would hide a card opened again meanwhile.
void ContactCardController::hideContactCardFromCommand() {
  // Ended in both cases, or a card still waiting for its delay would appear after the hide
  // command.
  stopShowTimer();
  // It is the context stored at opening that decides here, as the command's own selection is not
  // passed on.
  if (hasNoTimer(getSelectionContext())) {
    hideContactCardWindow();
    stopHideTimer();
  } else {
    startHideTimer();
  }
}

void ContactCardController::toggleContactCardWindow(std::shared_ptr<QuilloSelectionContextStruct> context) {
  // While a card is only waiting for its show delay it does not count as visible, so a toggle then
  // opens rather than cancels. Closing is immediate, whatever the noTimer property says.
  if (m_visible) {
    stopShowTimer();
    hideContactCardWindow();
    stopHideTimer();
  } else {
    openContactCardFromContext(std::move(context));
  }
}
