/*
 * Creates, finds and tears down the search boxes the host asks for by area id, and passes the
 * host's search events on to them or to the dialog that owns the area. An insert picks the box
 * class by area type, sets up the box and its overlay panels, and then adds it to the shared list
 * that the later calls look it up in. A removal may arrive before its insert; the id is then
 * remembered and that insert is skipped. Selection, activation and escape events go to the
 * add-contact or add-directory-group window whose search area has the id. Calls for an unknown id
 * do nothing and still return S_OK.
 */
#include "search/searchareamanager.h"

#include <algorithm>

#include "contactlist/addcontactwindow.h"
#include "contactlist/adddirectorygroupwindow.h"
#include "contactlist/contacttreepanel.h"
#include "core/comboundary.h"
#include "core/ishellmenumanager.h"
#include "core/pluginmanagers.h"
#include "core/serviceaccessors.h"
#include "host/selectioncontext.h"
#include "plexa/log.h"
#include "plexa/popupmenuhost.h"
#include "search/kelvarasearchboxpanel.h"
#include "search/searchboxpanel.h"
#include "search/selfpopulatingsearchboxpanel.h"
#include "search/standardsearchboxpanel.h"
#include "search/voicemailsearchboxpanel.h"
#include "win32/comptr.h"
#include "win32/scopedbstr.h"

// Does no teardown of its own. Menus are unregistered and boxes destroyed in DestroySearchBox, so
// DestroyAllSearchBoxes has to run while the menu manager can still be reached.
SearchAreaManager::~SearchAreaManager() = default;

namespace {

// A null BSTR is a legal empty string, so it gives an empty text. The length comes from
// SysStringLen, which keeps zero characters inside the text.
std::wstring textOf(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

// The box's overlay panels, each once: an overlay window answers both getters with one panel,
// which must be set up and torn down only once (a second set-up would leave its first menu id
// registered with the host).
std::vector<std::shared_ptr<ContactTreePanel>> overlayPanelsOf(const SearchBoxPanel& box) {
  std::vector<std::shared_ptr<ContactTreePanel>> panels;
  for (auto panel : {box.GetSearchOverlayPanel(), box.GetBotsOverlayPanel()}) {
    // Either getter may give null. A box with one shared panel yields one entry, a box with two
    // panels yields both with the search overlay's first, and a box with none yields an empty
    // list.
    if (panel && std::find(panels.begin(), panels.end(), panel) == panels.end()) panels.push_back(std::move(panel));
  }
  return panels;
}

// The host's events interface, asked anew for each insert and remove.
win32::ComPtr<IQuilloSearchAreaEvents> hostSearchAreaEvents(IPluginRuntime* runtime) {
  return win32::comCast<IQuilloSearchAreaEvents>(runtime);
}

}  // namespace

// Types 7 and 8 give the Kelvara box, 0 and 6 the standard box, 5 the voicemail box; every other
// value, negative ones included, gives the self-populating box. The owner window and the scope
// text matter to types 7 and 8 alone.
std::shared_ptr<SearchBoxPanel> SearchAreaManager::MakeSearchBox(ULONG areaId, const std::wstring& areaName,
                                                                 LONG areaType, const std::wstring& promptText,
                                                                 std::shared_ptr<ResultFilter> filter,
                                                                 bool alternateSearch, HWND owner, BSTR scopeText) {
  if (areaType == 7 || areaType == 8) {
    // The box is given the conversation window known at this moment, so the host has to attach
    // that window before it inserts the box; attaching later only changes what the next box gets.
    auto box =
        std::make_shared<KelvaraSearchBoxPanel>(getContext(), areaId, areaName, promptText, m_conversationWindowId,
                                                m_conversationWindow, areaType, std::move(filter), owner);
    // A null scope text leaves the box's scope untouched, while an empty but non-null one is still
    // set.
    if (scopeText) box->SetScopeText(textOf(scopeText));
    return box;
  }
  if (areaType == 0 || areaType == 6) {
    return std::make_shared<StandardSearchBoxPanel>(getContext(), areaId, areaName, areaType, promptText,
                                                    std::move(filter), alternateSearch);
  }
  if (areaType == 5) {
    return std::make_shared<VoicemailSearchBoxPanel>(getContext(), areaId, areaName, promptText, std::move(filter));
  }
  if (areaType != 7 && areaType != 8) {
    return std::make_shared<SelfPopulatingSearchBoxPanel>(getContext(), areaId, areaName, promptText, areaType,
                                                          std::move(filter), alternateSearch);
  }
  // The team-messaging boxes come with their own class.
  PLEXA_LOG_INFO(runtimeOf(getContext()), L"SearchAreaManager::InsertSearchBox",
                 L"Search area type " << areaType << L" of [" << areaName << L"] has no search box yet");
  return nullptr;
}

// The order of steps counts: the box is initialised, its overlay panels are set up, it joins the
// list, takes the focus if asked, and last the host is told. A step that throws before the box
// joins the list leaves no half-made box there to be found by id.
HRESULT SearchAreaManager::InsertSearchBox(ULONG areaId, HWND parent, BSTR areaName, BSTR promptText, LONG areaType,
                                           BOOL focus, std::shared_ptr<ResultFilter> filter, BSTR scopeText, HWND owner,
                                           BOOL alternateSearch) {
  IPluginRuntime* runtime = runtimeOf(getContext());
  return guardedCall(runtime, L"SearchAreaManager::InsertSearchBox", [&]() -> HRESULT {
    const std::wstring name = textOf(areaName);
    // Only the log shows the low 24 bits, so 0x01000005 appears as 5. Every comparison uses the
    // full id.
    const ULONG shownId = areaId & 0xFFFFFF;
    if (auto removed = std::find(m_removedAreaIds.begin(), m_removedAreaIds.end(), areaId);
        removed != m_removedAreaIds.end()) {
      PLEXA_LOG_INFO(runtime, L"SearchAreaManager::InsertSearchBox",
                     L"Search area with type [" << name << L"] and ID [" << shownId << L"] is marked as removed.");
      // The mark is good for one insert: the next insert of the same id makes a box as usual. The
      // skipped insert raises no inserted event either.
      m_removedAreaIds.erase(removed);
      return S_OK;
    }
    PLEXA_LOG_INFO(runtime, L"SearchAreaManager::InsertSearchBox",
                   L"Search area with type [" << name << L"] and ID [" << shownId << L"] is being loaded.");
    // Without a parent window no box is made, yet the host still gets the inserted event below.
    if (parent) {
      if (std::shared_ptr<SearchBoxPanel> box =
              MakeSearchBox(areaId, name, areaType, textOf(promptText), std::move(filter), alternateSearch != FALSE,
                            owner, scopeText)) {
        box->Initialize(runtime, parent);
        for (const auto& panel : overlayPanelsOf(*box)) SetUpOverlayPanel(*panel, runtime, areaName);
        AppendSearchBox(box);
        if (focus) box->SetFocusToBox(true);
      }
    }
    if (auto events = hostSearchAreaEvents(runtime)) {
      // Raised after the box has joined the list, so a host that calls back with this id from
      // within the event finds the box.
      events->onSearchBoxInserted(areaId, areaName, scopeText);
    } else {
      PLEXA_LOG_ERROR(runtime, L"SearchAreaManager::InsertSearchBox",
                      L"Could not get IQuilloSearchAreaEvents interface");
    }
    return S_OK;
  });
}

std::shared_ptr<SearchBoxPanel> SearchAreaManager::FindSearchBox(ULONG areaId) const {
  // Compares the full id and returns the first match in insertion order. Inserting does not check
  // for an id already in use, so with two boxes of one id the later one is not reached from here.
  auto it = std::find_if(m_searchBoxes.begin(), m_searchBoxes.end(),
                         [areaId](const auto& box) { return box && box->GetAreaId() == areaId; });
  return it == m_searchBoxes.end() ? nullptr : *it;
}

HRESULT SearchAreaManager::RemoveSearchBox(ULONG areaId) {
  IPluginRuntime* runtime = runtimeOf(getContext());
  return guardedCall(runtime, L"SearchAreaManager::RemoveSearchBox", [&]() -> HRESULT {
    std::shared_ptr<SearchBoxPanel> box = FindSearchBox(areaId);
    if (!box) {
      // The host removed an area whose insert has not come yet: that insert makes no box.
      if (std::find(m_removedAreaIds.begin(), m_removedAreaIds.end(), areaId) == m_removedAreaIds.end()) {
        // Kept once however often the host repeats the removal, because an insert erases one mark.
        // Removing area 12 twice and then inserting it twice skips the first insert and makes a
        // box on the second. No removed event is raised on this path.
        m_removedAreaIds.push_back(areaId);
      }
      return S_OK;
    }
    PLEXA_LOG_INFO(runtime, L"SearchAreaManager::RemoveSearchBox",
                   L"SearchAreaManager::RemoveSearchBox - Search area " << areaId << L" has been removed");
    // DestroySearchBox leaves the list alone, so the entry is erased separately; the local pointer
    // keeps the box alive through both steps.
    DestroySearchBox(box);
    m_searchBoxes.erase(std::find(m_searchBoxes.begin(), m_searchBoxes.end(), box));
    if (auto events = hostSearchAreaEvents(runtime)) {
      // Raised once the box is out of the list, so a call the host makes from within the event no
      // longer finds it.
      events->onSearchBoxRemoved(areaId);
    } else {
      PLEXA_LOG_ERROR(runtime, L"SearchAreaManager::RemoveSearchBox",
                      L"Could not fetch IQuilloSearchAreaEvents interface");
    }
    return S_OK;
  });
}

HRESULT SearchAreaManager::hideSearchOverlay(ULONG areaId) {
  return guardedCall(runtimeOf(getContext()), L"SearchAreaManager::hideSearchOverlay", [&]() -> HRESULT {
    // Goes through the boxes itself instead of using FindSearchBox, so boxes that share the id are
    // all asked to hide their overlay.
    ForEachBox([areaId](SearchBoxPanel& box) {
      if (box.GetAreaId() == areaId) box.HideOverlay();
    });
    return S_OK;
  });
}

HRESULT SearchAreaManager::populateSearchBox(ULONG areaId, std::shared_ptr<QuilloSelectionContextStruct> selection) {
  return guardedCall(runtimeOf(getContext()), L"SearchAreaManager::populateSearchBox", [&]() -> HRESULT {
    // The box receives the host's own selection object; no copy is made here, unlike for the
    // dialogs in onSearchSelectionChanged.
    if (auto box = FindSearchBox(areaId)) box->PopulateSearchBox(std::move(selection));
    return S_OK;
  });
}

HRESULT SearchAreaManager::SetSearchBoxFocus(ULONG areaId, BOOL focus) {
  IPluginRuntime* runtime = runtimeOf(getContext());
  return guardedCall(runtime, L"SearchAreaManager::SetSearchBoxFocus", [&]() -> HRESULT {
    if (auto box = FindSearchBox(areaId)) {
      PLEXA_LOG_INFO(runtime, L"SearchAreaManager::SetSearchBoxFocus",
                     L"SearchAreaManager::SetSearchBoxFocus - Search area " << areaId << L" focus set to"
                                                                            << (focus ? L"1" : L"0"));
      // A BOOL may carry any non-zero value, so it is compared with FALSE rather than with TRUE.
      box->SetFocusToBox(focus != FALSE);
    }
    return S_OK;
  });
}

HRESULT SearchAreaManager::SetSearchBoxPromptText(ULONG areaId, BSTR promptText, std::string hint) {
  IPluginRuntime* runtime = runtimeOf(getContext());
  return guardedCall(runtime, L"SearchAreaManager::SetSearchBoxPromptText", [&]() -> HRESULT {
    if (auto box = FindSearchBox(areaId)) {
      // A null prompt becomes an empty one and is still set, which replaces the earlier prompt.
      const std::wstring prompt = textOf(promptText);
      PLEXA_LOG_INFO(
          runtime, L"SearchAreaManager::SetSearchBoxPromptText",
          L"SearchAreaManager::SetSearchBoxPromptText - Search area " << areaId << L" prompt text set to" << prompt);
      box->SetPromptText(prompt, hint);
    }
    return S_OK;
  });
}

HRESULT SearchAreaManager::redrawSearchBox(ULONG areaId, LONG left, LONG top, LONG extraWidth, LONG fourth) {
  return guardedCall(runtimeOf(getContext()), L"SearchAreaManager::redrawSearchBox", [&]() -> HRESULT {
    if (auto box = FindSearchBox(areaId)) {
      // The offsets are handed over before the redraw, so that the redraw already runs with the
      // new values.
      box->SetOverlayOffsets(left, top, extraWidth, fourth);
      box->RedrawEdit();
    }
    return S_OK;
  });
}

HRESULT SearchAreaManager::setSearchBoxTypingEnabled(ULONG areaId, BOOL enabled) {
  return guardedCall(runtimeOf(getContext()), L"SearchAreaManager::setSearchBoxTypingEnabled", [&]() -> HRESULT {
    // The picking boxes only store this flag, to be read through IsTypingEnabled; the call itself
    // changes nothing on screen for them.
    if (auto box = FindSearchBox(areaId)) box->SetTypingEnabled(enabled != FALSE);
    return S_OK;
  });
}

HRESULT SearchAreaManager::addSearchOverlayButton(ULONG areaId, LONG a, LONG b, LONG c, LONG d, LONG e) {
  return guardedCall(runtimeOf(getContext()), L"SearchAreaManager::addSearchOverlayButton", [&]() -> HRESULT {
    auto box = FindSearchBox(areaId);
    // A missing box and a box without an overlay end the same way: nothing is added, and the
    // button is not kept here for an overlay that comes later.
    if (auto overlay = box ? box->GetOverlay() : nullptr) overlay->AddCustomButton(a, b, c, d, e);
    return S_OK;
  });
}

HRESULT SearchAreaManager::removeSearchOverlayButton(ULONG areaId, LONG buttonId) {
  return guardedCall(runtimeOf(getContext()), L"SearchAreaManager::removeSearchOverlayButton", [&]() -> HRESULT {
    auto box = FindSearchBox(areaId);
    // As when adding, a missing box or overlay makes this a no-op.
    if (auto overlay = box ? box->GetOverlay() : nullptr) overlay->RemoveCustomButton(buttonId);
    return S_OK;
  });
}

HRESULT SearchAreaManager::enableSearchBoxCallButton() {
  return guardedCall(runtimeOf(getContext()), L"SearchAreaManager::enableSearchBoxCallButton", [&]() -> HRESULT {
    // Reaches the boxes that exist now. InsertSearchBox does not repeat the setting for a box made
    // afterwards, so the host has to call again after an insert.
    ForEachBox([](SearchBoxPanel& box) { box.AllowCallButton(); });
    return S_OK;
  });
}

HRESULT SearchAreaManager::disableSearchBoxCallButton() {
  return guardedCall(runtimeOf(getContext()), L"SearchAreaManager::disableSearchBoxCallButton", [&]() -> HRESULT {
    ForEachBox([](SearchBoxPanel& box) { box.DisallowCallButton(); });
    return S_OK;
  });
}

HRESULT SearchAreaManager::enableSearchCalls() {
  return guardedCall(runtimeOf(getContext()), L"SearchAreaManager::enableSearchCalls", [&]() -> HRESULT {
    // A switch apart from the call button's: neither pair of calls touches the other, and this one
    // too reaches existing boxes only.
    ForEachBox([](SearchBoxPanel& box) { box.EnableCalls(); });
    return S_OK;
  });
}

HRESULT SearchAreaManager::disableSearchCalls() {
  return guardedCall(runtimeOf(getContext()), L"SearchAreaManager::disableSearchCalls", [&]() -> HRESULT {
    ForEachBox([](SearchBoxPanel& box) { box.DisableCalls(); });
    return S_OK;
  });
}

HRESULT SearchAreaManager::activateSearchBoxSelection(ULONG areaId,
                                                      std::shared_ptr<QuilloSelectionContextStruct> selection) {
  return guardedCall(runtimeOf(getContext()), L"SearchAreaManager::activateSearchBoxSelection", [&]() -> HRESULT {
    // The selection goes on to the box as it came, a null one included, so each box class has to
    // cope with that in its ActivateSelection.
    if (auto box = FindSearchBox(areaId)) box->ActivateSelection(std::move(selection));
    return S_OK;
  });
}

// The text itself is not used; a change of text only tells which box is in use. That box is
// registered for service events and the others are taken off them. With boxes 4, 7 and 9 and a
// change in 7, boxes 4 and 9 are unregistered and 7 is registered. An id that no box has
// unregisters them all.
HRESULT SearchAreaManager::onSearchTextChanged(ULONG areaId, SharedSecureText) {
  return guardedCall(runtimeOf(getContext()), L"SearchAreaManager::onSearchTextChanged", [&]() -> HRESULT {
    bool found = false;
    for (const auto& box : GetSearchBoxes()) {
      if (!box) continue;
      if (box->GetAreaId() != areaId) {
        box->UnregisterForServiceEvents();
      } else if (!found) {
        found = true;
        box->RegisterForServiceEvents();
      }
    }
    return S_OK;
  });
}

namespace {

// A copy of the box's selection: the dialog keeps it while the box goes on changing its own.
std::shared_ptr<QuilloSelectionContextStruct> copyOf(const std::shared_ptr<QuilloSelectionContextStruct>& selection) {
  // Null stays null, so the dialog can tell a missing selection from one without entries.
  if (!selection) return nullptr;
  auto copy = std::make_shared<QuilloSelectionContextStruct>(selection->constructionFlag);
  copy->properties = selection->properties;
  copy->windowHandles = selection->windowHandles;
  // Entries are cloned one by one, since sharing them would let later changes the box makes to an
  // entry show up in the dialog. Each entry in the source must be non-null.
  for (const auto& entry : selection->entries) copy->AddEntry(entry->Clone());
  copy->selectedObject = selection->selectedObject;
  return copy;
}

// The live dialog whose own search area has this id, else null.
template <class Dialog>
std::shared_ptr<Dialog> dialogOfArea(std::shared_ptr<Dialog> dialog, ULONG areaId) {
  // The returned pointer also keeps the dialog alive while the caller uses it.
  return dialog && dialog->GetSearchAreaId() == areaId ? dialog : nullptr;
}

}  // namespace

HRESULT SearchAreaManager::onSearchSelectionChanged(ULONG areaId,
                                                    std::shared_ptr<QuilloSelectionContextStruct> selection) {
  return guardedCall(runtimeOf(getContext()), L"SearchAreaManager::onSearchSelectionChanged", [&]() -> HRESULT {
    std::shared_ptr<ZTContext> context = getContext();
    if (!context) return S_OK;
    // The add-contact window is asked first, and the directory window only when the first is
    // absent or has another area, so at most one dialog gets the event. The selection is copied
    // only after a dialog has matched; changes in other areas cost no copy.
    if (auto dialog = dialogOfArea(ApiWrappers::getAddContactWindow(context), areaId)) {
      dialog->OnSearchSelectionChanged(copyOf(selection));
    } else if (auto directory = dialogOfArea(ApiWrappers::getAddDirectoryGroupWindow(context), areaId)) {
      directory->OnSearchSelectionChanged(copyOf(selection));
    }
    return S_OK;
  });
}

// The selection passed along is ignored, so this relies on onSearchSelectionChanged having run
// before it for the same area. The dialogs are tried in the same order as there.
HRESULT SearchAreaManager::onSearchItemActivated(ULONG areaId, std::shared_ptr<QuilloSelectionContextStruct>) {
  return guardedCall(runtimeOf(getContext()), L"SearchAreaManager::onSearchItemActivated", [&]() -> HRESULT {
    std::shared_ptr<ZTContext> context = getContext();
    if (!context) return S_OK;
    // Each dialog adds what it kept from the selection events.
    if (auto dialog = dialogOfArea(ApiWrappers::getAddContactWindow(context), areaId)) {
      dialog->AddSelectedContacts();
    } else if (auto directory = dialogOfArea(ApiWrappers::getAddDirectoryGroupWindow(context), areaId)) {
      directory->AddDirectoryGroups();
    }
    return S_OK;
  });
}

HRESULT SearchAreaManager::onSearchBoxStateChanged(ULONG areaId, BOOL flag) {
  return guardedCall(runtimeOf(getContext()), L"SearchAreaManager::onSearchBoxStateChanged", [&]() -> HRESULT {
    std::shared_ptr<ZTContext> context = getContext();
    // Only a set flag counts, and it is passed on as Escape. The directory window is not told,
    // even when the area is its own.
    if (!context || !flag) return S_OK;
    if (auto dialog = dialogOfArea(ApiWrappers::getAddContactWindow(context), areaId)) dialog->OnSearchEscape();
    return S_OK;
  });
}

HRESULT SearchAreaManager::onConversationWindowAttached(ULONG windowId, IUnknown* window) {
  // Kept as the host passes it (not counted): the host detaches it before it goes.
  m_conversationWindowId = windowId;
  m_conversationWindow = window;
  return S_OK;
}

HRESULT SearchAreaManager::onConversationWindowDetached() {
  // Boxes made from here on get id 0 and no window, until the host attaches one again.
  m_conversationWindowId = 0;
  m_conversationWindow = nullptr;
  return S_OK;
}

// The first hub box decides: when it has no overlay panel the answer is null, even if another hub
// box follows. Null also when there is no hub box.
std::shared_ptr<ContactTreePanel> SearchAreaManager::GetHubSearchOverlayPanel() {
  for (const auto& box : m_searchBoxes) {
    if (box && box->IsHubSearchArea()) return box->GetSearchOverlayPanel();
  }
  return nullptr;
}

void SearchAreaManager::AppendSearchBox(std::shared_ptr<SearchBoxPanel> box) {
  // Dropping null here keeps empty entries out of the list.
  if (box) m_searchBoxes.push_back(std::move(box));
}

// Takes the box out of use from the outside in: overlay, service events, menus and panels, then
// the box itself. It neither erases the list entry nor tells the host; both are up to the caller.
void SearchAreaManager::DestroySearchBox(std::shared_ptr<SearchBoxPanel> box) {
  if (!box) return;
  box->HideOverlay();
  box->UnregisterForServiceEvents();
  for (const auto& panel : overlayPanelsOf(*box)) {
    // An id of 0 means no menu id was allocated, as happens when the panel was set up without a
    // runtime, so there is nothing to unregister. The check comes before SetPlugin clears the
    // panel's links.
    if (auto* menus = pluginManager<IShellMenuManager>(this); menus && panel->GetPopupMenuId() != 0) {
      menus->unregisterMenu(panel->GetPopupMenuId());
    }
    // Panels are shared and may outlive the box, so their pointers to the runtime and to this
    // manager are cleared here; otherwise a surviving panel could call into a manager that is
    // gone.
    panel->SetPlugin(nullptr, nullptr);
  }
  // Comes last because the steps above still work with the box and the panels it hands out.
  box->Destroy();
}

// Has to run once per panel, after the box is initialised; DestroySearchBox undoes it. The panel
// is given its runtime and manager first, then its toolbar name and its menu host, and only then
// is the menu registered.
void SearchAreaManager::SetUpOverlayPanel(ContactTreePanel& panel, IPluginRuntime* runtime, BSTR areaName) {
  panel.SetPlugin(runtime, this);
  panel.SetToolbarName(areaName);
  const LONG menuId = runtime ? static_cast<LONG>(runtime->allocateId()) : 0;
  panel.CreatePopupMenuHost(pluginManager<plexa::IMenuCommandHandler>(this), menuId, textOf(areaName));
  if (auto* menus = pluginManager<IShellMenuManager>(this)) {
    win32::ScopedBstr name = win32::ScopedBstr::copyOf(panel.GetPopupMenuName().c_str());
    // Registers under the id the panel itself reports, which is also the one DestroySearchBox
    // unregisters, so the two stay paired. The name's BSTR is freed when this block ends.
    menus->registerMenu(panel.GetPopupMenuId(), name.get());
  }
}

void SearchAreaManager::DestroyAllSearchBoxes() {
  // Takes the front box until none is left, so no iterator is held across DestroySearchBox. The
  // local pointer keeps the box alive until its entry is erased. Unlike RemoveSearchBox, this
  // raises no removed event for the host.
  while (!m_searchBoxes.empty()) {
    std::shared_ptr<SearchBoxPanel> box = m_searchBoxes.front();
    DestroySearchBox(box);
    m_searchBoxes.erase(m_searchBoxes.begin());
  }
}
