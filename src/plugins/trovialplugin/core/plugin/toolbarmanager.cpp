/*
 * Links the host's toolbars with the module's own, in both directions. Calls that add, change or
 * remove a host button are routed by toolbar id to the contact list, a search overlay or a contact
 * card, and an id that matches none is ignored. In the other direction, a toolbar's load event may
 * insert the add-contact button, and each later context change compares the old and the new
 * selection to insert, refresh or remove it. A click on that button closes the search it came
 * from, then opens the add-contact window or the profile window of a new custom contact. The
 * host's entry points do their work inside guardedUiCall, so helpers may throw there.
 */
#include "core/plugin/toolbarmanager.h"

#include <string_view>

#include "contactcard/contactcardcontroller.h"
#include "contactcard/contactdetailscontroller.h"
#include "contactlist/addcontactwindow.h"
#include "contactlist/contactlistpanel.h"
#include "core/addcontactbutton.h"
#include "core/bstrtext.h"
#include "core/comboundary.h"
#include "core/configreaders.h"
#include "core/constants.h"
#include "core/iaddcontactwindowmanager.h"
#include "core/iviewprofilewindowmanager.h"
#include "core/pluginmanagers.h"
#include "core/selectioncontextbuilders.h"
#include "core/serviceaccessors.h"
#include "host/selectioncontext.h"
#include "ondra/ondra.h"
#include "plexa/log.h"
#include "search/searchareamanager.h"
#include "search/searchboxpanel.h"

namespace {

// This toolbar is treated apart twice: it has its own button picture, and on load its button is
// inserted with a trailing value of 4 instead of 0.
constexpr std::wstring_view kActionToolbar = L"IMWindowActionToolbar";

// Only for the log; a type outside 0 to 2 gets a placeholder text instead of failing.
const wchar_t* toolbarTypeText(LONG type) {
  switch (type) {
    case 0:
      return L"List";
    case 1:
      return L"Escalation";
    case 2:
      return L"Static";
    default:
      return L"ToolbarType::???";
  }
}

// The one contact a context shows, when it qualifies for a button at all.
std::shared_ptr<OndraUnified::Contact> singleContact(const std::shared_ptr<QuilloSelectionContextStruct>& context) {
  // No entries, several entries and a context under construction all give null. So does a single
  // entry without a contact, which lets callers make do with one test of the result.
  if (!context || context->constructionFlag || context->GetEntryCount() != 1) return nullptr;
  return context->GetEntry(0)->contact;
}

// Either way of adding is enough here, and the address is not looked at; qualifiesOnChange is
// stricter.
bool qualifiesOnLoad(const std::shared_ptr<ZTContext>& ztContext,
                     const std::shared_ptr<QuilloSelectionContextStruct>& context) {
  auto contact = singleContact(context);
  return contact && (canAddContact(ztContext, contact) || canAddAsCustomContact(ztContext, contact));
}

bool qualifiesOnChange(const std::shared_ptr<ZTContext>& ztContext,
                       const std::shared_ptr<QuilloSelectionContextStruct>& context) {
  auto contact = singleContact(context);
  if (!contact) return false;
  BSTR address = context->GetEntry(0)->address;
  // The direct way of adding also needs an address that is not empty; the custom contact does not.
  // A contact that is addable but has no address, and cannot become a custom contact, therefore
  // qualifies on load but not on a change.
  bool addable = canAddContact(ztContext, contact) && address && SysStringLen(address) > 0;
  bool custom = canAddAsCustomContact(ztContext, contact);
  return addable || custom;
}

// The picture for a host button on the list: the compact one on compact rows of the row toolbar.
UINT listPicture(const ContactTreePanel& panel, const ToolbarButtonInfo& info, bool nameAllows) {
  // The compact picture needs all three conditions. With picture 10 and compact picture 11, a
  // compact row gives 11; large rows, a name that is not allowed or a compact id of 0 give 10.
  return info.compactPictureId != 0 && !panel.IsLargeRowLayout() && nameAllows ? info.compactPictureId : info.pictureId;
}

// The card controllers the host's edits may concern: the hover card, then the details pane.
// Either may be missing.
std::shared_ptr<IContactCardControllerImpl> hoverCard() { return ContactCardController::getInstance(); }
std::shared_ptr<IContactCardControllerImpl> detailsPane() { return ContactDetailsController::getInstance(); }

template <class Each>
void forEachCardController(Each&& each) {
  // The braced list holds its own references, so both controllers live until the loop ends, even
  // if a callback makes one of them go away elsewhere.
  for (const std::shared_ptr<IContactCardControllerImpl>& controller : {hoverCard(), detailsPane()}) {
    if (controller) each(*controller);
  }
}

// Removals reach a controller only while its button toolbar is loaded under that id.
void removeFromButtonToolbar(const std::shared_ptr<IContactCardControllerImpl>& controller, ULONG toolbarId,
                             ULONG buttonId) {
  // A null controller is accepted, so the getters' results can be passed straight in.
  if (controller && controller->isToolbarLoaded() && controller->toolbarId() == toolbarId)
    controller->removeToolbarButton(buttonId);
}

// A text the host must get: a failed copy ends the call, which its guard answers.
win32::ScopedBstr bstrOfText(const std::wstring& text) {
  win32::ScopedBstr copy = bstrCopy(text);
  // Because of this throw, the function belongs only inside the body of a guardedUiCall.
  if (!copy) throw std::bad_alloc();
  return copy;
}

}  // namespace

// Names are compared whole, so "IMWindowToolbar" being excluded does not exclude
// "IMWindowActionToolbar". A name not listed gets the button.
bool ToolbarManager::isAddContactToolbar(BSTR toolbarName) {
  std::wstring_view name = bstrView(toolbarName);
  for (std::wstring_view excluded :
       {L"Transfer", L"AddContactSearch", L"ConferenceWith", L"GroupChatRosterItem", L"IMWindowToolbar"}) {
    if (name == excluded) return false;
  }
  return true;
}

// Asked both when the button is inserted and when it is refreshed, so a toolbar keeps its picture
// across context changes.
UINT ToolbarManager::getAddContactButtonPicture(BSTR toolbarName) {
  return bstrView(toolbarName) == kActionToolbar ? 4107 : 5073;
}

// Searches both overlays of each search box and returns the first with this id. No search manager
// or no match gives null, which callers take as "not an overlay".
std::shared_ptr<ContactTreePanel> ToolbarManager::findOverlayPanelForToolbar(ULONG toolbarId) {
  auto* searchAreas = pluginManager<ISearchAreaManager>(static_cast<ZTContextGetter*>(this));
  if (!searchAreas) return nullptr;
  for (const auto& box : searchAreas->GetSearchBoxes()) {
    if (!box) continue;
    for (std::shared_ptr<ContactTreePanel> panel : {box->GetSearchOverlayPanel(), box->GetBotsOverlayPanel()}) {
      if (panel && panel->GetToolbarId() == toolbarId) return panel;
    }
  }
  return nullptr;
}

// The list is tried before the overlays. isListPanel is written on each path, also when nothing is
// found, so callers can read it after any call. The result is an owning pointer, which keeps the
// panel alive while the caller works on it, although the member for the list is only a weak one.
std::shared_ptr<ContactTreePanel> ToolbarManager::findPanelForToolbar(ULONG toolbarId, bool& isListPanel) {
  std::shared_ptr<ContactListPanel> list = m_contactListPanel.lock();
  isListPanel = list && list->GetToolbarId() == toolbarId;
  if (isListPanel) return list;
  return findOverlayPanelForToolbar(toolbarId);
}

// ---- IQuilloToolbar: the host's buttons on the module's own toolbars --------------------------
// A toolbar id names the list's, an overlay's or a card controller's toolbar; an id of none of
// them changes nothing.

HRESULT ToolbarManager::addToolbarButton(ULONG toolbarId, BSTR toolbarName, ULONG buttonId, LONG, BSTR buttonName,
                                         ToolbarButtonInfo info, std::shared_ptr<QuilloSelectionContextStruct> context,
                                         LONG, LONG) {
  return guardedUiCall(runtimeOf(getContext()), L"ToolbarManager::addToolbarButton", [&]() -> HRESULT {
    bool isList = false;
    if (auto panel = findPanelForToolbar(toolbarId, isList)) {
      // Only the list picks between the two pictures, and only for its row toolbar; an overlay
      // takes the normal one.
      UINT picture =
          isList ? listPicture(*panel, info, bstrView(toolbarName) == L"ContactListToolbar") : info.pictureId;
      panel->SetToolbarButtonState(buttonId, picture, info.resourceModule);
      panel->SetToolbarButtonAccText(buttonId, info.tooltip);
      panel->SetToolbarButtonName(buttonId, buttonName);
      // Comes last because it gives the context away; nothing below may read it.
      panel->UpdateToolbarButton(buttonId, info.enabled, std::move(context));
    }
    // Runs even if a panel has matched. A card has two toolbars with separate ids and load states,
    // so both are tested independently: the button toolbar receives the button itself, the static
    // one only a name and tooltip.
    forEachCardController([&](IContactCardControllerImpl& card) {
      if (card.isToolbarLoaded() && card.toolbarId() == toolbarId)
        card.addToolbarButton(buttonId, info.enabled != 0, buttonName, bstrText(info.tooltip));
      if (card.isStaticToolbarLoaded() && card.staticToolbarId() == toolbarId)
        card.setStaticToolbarButtonTooltip(buttonId, buttonName, info.tooltip);
    });
    return S_OK;
  });
}

// Of the host's many values only the enabled state and the context are used, and only panels are
// reached, not the cards.
HRESULT ToolbarManager::updateToolbarButton(ULONG toolbarId, ULONG buttonId, BSTR, UINT, HINSTANCE, BYTE, BYTE enabled,
                                            BSTR, LONG, std::shared_ptr<QuilloSelectionContextStruct> context) {
  return guardedUiCall(runtimeOf(getContext()), L"ToolbarManager::updateToolbarButton", [&]() -> HRESULT {
    bool isList = false;
    if (auto panel = findPanelForToolbar(toolbarId, isList))
      panel->UpdateToolbarButton(buttonId, enabled, std::move(context));
    return S_OK;
  });
}

// Changes static card toolbars only and never answers S_OK: a failure is passed on, and a success
// becomes E_NOTIMPL after the cards have been updated.
HRESULT ToolbarManager::setToolbarButtonTooltip(ULONG toolbarId, ULONG buttonId, BSTR tooltip, LONG) {
  HRESULT result = guardedUiCall(runtimeOf(getContext()), L"ToolbarManager::setToolbarButtonTooltip", [&]() -> HRESULT {
    forEachCardController([&](IContactCardControllerImpl& card) {
      if (card.staticToolbarId() == toolbarId) card.updateStaticToolbarButtonTooltip(buttonId, tooltip);
    });
    return S_OK;
  });
  // The host learns that the panels take no tooltip changes, whoever took this one.
  return FAILED(result) ? result : E_NOTIMPL;
}

// Reaches the panels only. The picture is chosen once and handed to both the button's state and
// its image, so the two cannot differ.
HRESULT ToolbarManager::setToolbarButtonImage(ULONG toolbarId, ULONG buttonId, UINT pictureId, UINT compactPictureId,
                                              HINSTANCE resourceModule, LONG) {
  return guardedUiCall(runtimeOf(getContext()), L"ToolbarManager::setToolbarButtonImage", [&]() -> HRESULT {
    bool isList = false;
    if (auto panel = findPanelForToolbar(toolbarId, isList)) {
      // Just a carrier for listPicture, which reads nothing but these two ids.
      ToolbarButtonInfo info;
      info.pictureId = pictureId;
      info.compactPictureId = compactPictureId;
      // Here the toolbar name is not asked: compact rows take the compact picture.
      UINT picture = isList ? listPicture(*panel, info, true) : pictureId;
      panel->SetToolbarButtonState(buttonId, picture, resourceModule);
      panel->SetToolbarButtonImage(buttonId, picture, resourceModule);
    }
    return S_OK;
  });
}

HRESULT ToolbarManager::setToolbarButtonEnabled(ULONG toolbarId, ULONG buttonId, LONG, BOOL enabled) {
  return guardedUiCall(runtimeOf(getContext()), L"ToolbarManager::setToolbarButtonEnabled", [&]() -> HRESULT {
    bool isList = false;
    if (auto panel = findPanelForToolbar(toolbarId, isList)) panel->EnableToolbarButton(buttonId, enabled);
    forEachCardController([&](IContactCardControllerImpl& card) {
      // The static toolbar is tested first and the other only if that fails, so one call changes
      // at most one toolbar per card.
      if (card.staticToolbarId() == toolbarId)
        card.setStaticToolbarButtonEnabled(buttonId, enabled != 0);
      else if (card.toolbarId() == toolbarId)
        card.setToolbarButtonEnabled(buttonId, enabled != 0);
    });
    return S_OK;
  });
}

HRESULT ToolbarManager::removeToolbarButton(ULONG toolbarId, ULONG buttonId) {
  return guardedUiCall(runtimeOf(getContext()), L"ToolbarManager::removeToolbarButton", [&]() -> HRESULT {
    // In this order: the list, the hover card, an overlay, the details pane.
    std::shared_ptr<ContactListPanel> list = m_contactListPanel.lock();
    // Remembered so that the overlay search below is skipped once the list has taken the id.
    const bool isList = list && list->GetToolbarId() == toolbarId;
    // The panel is told its selected item along with the button, here and for an overlay.
    if (isList) list->RemoveToolbarButton(list->GetSelectedItem(), buttonId);
    removeFromButtonToolbar(hoverCard(), toolbarId, buttonId);
    if (auto overlay = isList ? nullptr : findOverlayPanelForToolbar(toolbarId))
      overlay->RemoveToolbarButton(overlay->GetSelectedItem(), buttonId);
    removeFromButtonToolbar(detailsPane(), toolbarId, buttonId);
    return S_OK;
  });
}

// ---- IQuilloToolbarEvents: the add-contact button on the host's toolbars ----------------------

void ToolbarManager::showAddContactButton(ULONG toolbarId, BSTR toolbarName,
                                          std::shared_ptr<QuilloSelectionContextStruct> context, LONG trailing) {
  std::shared_ptr<ZTContext> ztContext = getContext();
  insertModuleAddContactButton(
      ztContext->getPluginRuntime(), toolbarId, toolbarName, ztContext->loadWString(kAddContactTooltipMessage),
      getAddContactButtonPicture(toolbarName), ztContext->getModuleInstance(), std::move(context), trailing);
}

// The name test comes before everything else, so an excluded toolbar gets neither the add-contact
// button nor the card's buttons below. A context that does not qualify skips only the first part.
HRESULT ToolbarManager::onToolbarLoaded(ULONG toolbarId, std::shared_ptr<QuilloSelectionContextStruct> context,
                                        LONG toolbarType, BSTR toolbarName, LONG) {
  return guardedUiCall(runtimeOf(getContext()), L"ToolbarManager::onToolbarLoaded", [&]() -> HRESULT {
    std::shared_ptr<ZTContext> ztContext = getContext();
    if (!ztContext || !isAddContactToolbar(toolbarName)) return S_OK;
    if (qualifiesOnLoad(ztContext, context)) {
      IPluginRuntime* runtime = ztContext->getPluginRuntime();
      // The level is asked first, so the text is put together only when it will be logged.
      if (runtime && runtime->isLogLevelEnabled(plexa::kLogDetail))
        PLEXA_LOG_DETAIL(runtime, L"ToolbarManager::onToolbarLoaded",
                         L"Adding AddContactButton to Toolbar type " << toolbarTypeText(toolbarType));
      // The context is given away here; the card part below works with the toolbar's id and name
      // alone.
      showAddContactButton(toolbarId, toolbarName, std::move(context), bstrView(toolbarName) == kActionToolbar ? 4 : 0);
    }
    // A card's static toolbar, once the host has it, gets the card's own two buttons.
    forEachCardController([&](IContactCardControllerImpl& card) {
      // The card is matched by toolbar name, while its buttons are added under the id the event
      // brought.
      if (card.isStaticToolbarLoaded() && bstrView(card.staticToolbarName()) == bstrView(toolbarName)) {
        card.addViewProfileButton(toolbarId, toolbarName);
        card.addEmailButton(toolbarId, toolbarName);
      }
    });
    return S_OK;
  });
}

// Four cases from two answers. From two contacts to one that qualifies, the button is inserted;
// from one that qualifies to another, it is refreshed in place; when the new context does not
// qualify, it is removed, whatever the old one was.
HRESULT ToolbarManager::onToolbarContextChanged(ULONG toolbarId, BSTR toolbarName,
                                                std::shared_ptr<QuilloSelectionContextStruct> previous,
                                                std::shared_ptr<QuilloSelectionContextStruct> current, LONG) {
  return guardedUiCall(runtimeOf(getContext()), L"ToolbarManager::onToolbarContextChanged", [&]() -> HRESULT {
    std::shared_ptr<ZTContext> ztContext = getContext();
    if (!ztContext || !isAddContactToolbar(toolbarName)) return S_OK;
    // Both answers are taken before any branch moves the current context away.
    bool was = qualifiesOnChange(ztContext, previous);
    bool now = qualifiesOnChange(ztContext, current);
    // The contact is noted for the toolbar even if it does not qualify for the button. A context
    // with no entry or several leaves the note as it is.
    if (current && current->GetEntryCount() == 1) {
      g_toolbarContactMap.erase(toolbarId);
      g_toolbarContactMap[toolbarId] = current->GetEntry(0)->contact;
    }
    IPluginRuntime* runtime = ztContext->getPluginRuntime();
    if (!now) {
      // Done without asking for the earlier state, because a button inserted on load may belong to
      // a contact without an address, which the test used here would not have passed.
      removeAddContactButton(runtime, toolbarId);
    } else if (!was) {
      showAddContactButton(toolbarId, toolbarName, std::move(current), 0);
    } else {
      // Both texts are made before the host is called, so a failed copy leaves the button
      // untouched. They are released at the end of this block, after the call has returned.
      win32::ScopedBstr tip = bstrOfText(ztContext->loadWString(kAddContactTooltipMessage));
      win32::ScopedBstr empty = bstrOfText(L"");
      updateAddContactButton(runtime, toolbarId, tip.get(), getAddContactButtonPicture(toolbarName),
                             ztContext->getModuleInstance(), std::move(current), 0, 1, empty.get(),
                             kAddContactAuxValue);
    }
    return S_OK;
  });
}

HRESULT ToolbarManager::onToolbarButtonClicked(ULONG buttonId, ULONG toolbarId,
                                               std::shared_ptr<QuilloSelectionContextStruct> context, LONG, LONG, LONG,
                                               LONG, LPCWSTR, HWND) {
  return guardedUiCall(runtimeOf(getContext()), L"ToolbarManager::onToolbarButtonClicked", [&]() -> HRESULT {
    // Clicks on other buttons are answered with S_OK and left alone.
    if (buttonId != kAddContactButtonId) return S_OK;
    std::shared_ptr<ZTContext> ztContext = getContext();
    if (!ztContext) return S_OK;
    // A click on an overlay's button hands over from the search: the box empties and closes.
    const ULONG reduced = toolbarId & 0xFFFFFF;
    std::shared_ptr<IContactCardControllerImpl> card = hoverCard();
    const bool onCard = card && (card->toolbarId() == reduced || card->staticToolbarId() == reduced);
    // Host ids start at 1: 0 is the id of a toolbar not loaded yet (a card that has shown no
    // contact), which owns no click.
    auto* searchAreas = reduced != 0 ? pluginManager<ISearchAreaManager>(static_cast<ZTContextGetter*>(this)) : nullptr;
    if (searchAreas) {
      for (const auto& box : searchAreas->GetSearchBoxes()) {
        auto overlay = box ? box->GetSearchOverlayPanel() : nullptr;
        // An overlay's click empties only the box that owns the overlay; a click on the hover card
        // empties every box there is.
        if ((overlay && overlay->GetToolbarId() == reduced) || (box && onCard)) {
          box->ClearSearchBox();
          box->HideOverlay();
        }
      }
    }
    // Tested after the search has been closed, so a click without a usable contact still closes
    // it.
    if (!context || context->GetEntryCount() == 0) return S_OK;
    std::shared_ptr<OndraUnified::Contact> contact = context->GetEntry(0)->contact;
    if (!contact) return S_OK;
    // The right to add is asked again at the moment of the click instead of trusting that the
    // button was shown. If both ways are open, direct adding wins.
    if (canAddContact(ztContext, contact)) {
      auto dialog = ApiWrappers::getOrCreateAddContactWindow(ztContext);
      auto* manager = pluginManager<IAddContactWindowManager>(static_cast<ZTContextGetter*>(this));
      if (!dialog) return S_OK;
      // The window gets its contact before it is asked to show, so it does not come up with an
      // earlier one.
      dialog->SetSelectionContext(m_contactListPanel, context);
      if (manager) manager->PostShowAddContactWindow(dialog);
    } else if (canAddAsCustomContact(ztContext, contact)) {
      auto service = ApiWrappers::getContactService(ztContext);
      // No service or no created contact ends the click here without a window.
      auto custom = service ? service->createCustomContactFromContact(contact) : nullptr;
      if (!custom) return S_OK;
      // The clicked context still holds the original contact, so a new selection is built around
      // the custom one for the profile window.
      auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
      addContactToSelectionContext(L"", false, custom, selection);
      auto* profiles = pluginManager<IViewProfileWindowManager>(static_cast<ZTContextGetter*>(this));
      // Opens only if the contact really arrived in the new selection, since a profile window
      // needs an entry to show.
      if (selection->GetEntryCount() > 0 && profiles) profiles->OpenProfileWindow(selection, true, true);
    }
    return S_OK;
  });
}
