/*
 * Plays the host's side of the toolbar, menu and search interfaces: calls are written down with
 * record(), mirrored in state that can be looked up afterwards, and in many cases handed on to the
 * plug-ins. Toolbar calls reach the plug-ins on a later turn, through m_plugins.later, so their
 * strings are copied first; menu and search calls go through within the call itself. Toolbar and
 * menu calls are handed on only for ids that count as the plug-ins' own, so a toolbar has to be
 * noted before its buttons can travel. A toolbar's context change makes the host answer with
 * buttons of its own, which take the same route as anyone else's.
 */
#include "hostsim/hostinterfaces.h"

#include <algorithm>

#include "host/selectioncontext.h"
#include "ondra/contact.h"
#include "plexa/menuitemsstruct.h"
#include "win32/scopedbstr.h"

namespace hostsim {

namespace {

std::wstring num(long long value) { return std::to_wstring(value); }

}  // namespace

namespace {

using Selection = std::shared_ptr<QuilloSelectionContextStruct>;

// A BSTR argument kept for a later turn (the caller's own goes when its call returns).
std::shared_ptr<win32::ScopedBstr> keep(BSTR s) {
  // Shared, because the task that captures it is a std::function and may be copied: the copies
  // then refer to one string, which lives until the last of them goes.
  return std::make_shared<win32::ScopedBstr>(win32::ScopedBstr::copyOfBstr(s));
}

}  // namespace

// Whether the toolbar is a plug-in's is decided now, but the plug-ins are gone through only when
// the task runs, so the list as it stands at that time counts. The task refers to the list and not
// to this object; edit must own whatever it uses, since the caller has returned by then.
void HostToolbar::passOn(ULONG toolbarId, std::function<void(IQuilloToolbar&)> edit) {
  if (!isPluginToolbar(toolbarId)) return;
  const LoadedPlugins& plugins = m_plugins;
  m_plugins.later([&plugins, edit = std::move(edit)] { plugins.forEach<IQuilloToolbar>(edit); });
}

HRESULT HostToolbar::addToolbarButton(ULONG toolbarId, BSTR toolbarName, ULONG buttonId, LONG kind, BSTR buttonName,
                                      ToolbarButtonInfo info, Selection context, LONG value, LONG trailing) {
  record(L"addToolbarButton " + num(toolbarId) + L" " + text(toolbarName) + L" " + num(buttonId) + L" " +
         text(buttonName));
  auto& held = m_buttons[toolbarId];
  // An id is held once per toolbar. Adding it again replaces the button and moves it to the end:
  // with 5 and 6 held, adding 5 again leaves 6, 5. This happens for toolbars that are not a
  // plug-in's too; only passOn tells them apart.
  std::erase_if(held, [&](const Button& b) { return b.id == buttonId; });
  held.push_back(
      {buttonId, text(buttonName), text(info.tooltip), info.pictureId, info.enabled != 0, trailing, text(toolbarName)});
  // Info and context are captured by value, which keeps the context alive until the later turn;
  // the two names are the caller's BSTRs and need copies of their own.
  passOn(toolbarId, [=, toolbar = keep(toolbarName), button = keep(buttonName)](IQuilloToolbar& plugin) {
    plugin.addToolbarButton(toolbarId, toolbar->get(), buttonId, kind, button->get(), info, context, value, trailing);
  });
  return S_OK;
}
HRESULT HostToolbar::updateToolbarButton(ULONG toolbarId, ULONG buttonId, BSTR tooltip, UINT pictureId,
                                         HINSTANCE module, BYTE auxFlag, BYTE enabled, BSTR auxText, LONG auxValue,
                                         Selection context) {
  record(L"updateToolbarButton " + num(toolbarId) + L" " + num(buttonId) + L" " + num(enabled));
  for (Button& b : m_buttons[toolbarId]) {
    if (b.id == buttonId) b.enabled = enabled != 0;
  }
  passOn(toolbarId, [=, tip = keep(tooltip), aux = keep(auxText)](IQuilloToolbar& plugin) {
    plugin.updateToolbarButton(toolbarId, buttonId, tip->get(), pictureId, module, auxFlag, enabled, aux->get(),
                               auxValue, context);
  });
  return S_OK;
}
HRESULT HostToolbar::setToolbarButtonTooltip(ULONG toolbarId, ULONG buttonId, BSTR tooltip, LONG value) {
  record(L"setToolbarButtonTooltip " + num(toolbarId) + L" " + num(buttonId) + L" " + text(tooltip));
  // The host's own copy changes at once, while the plug-ins see the new tooltip a turn later. An
  // id that is not held changes nothing here but is still passed on.
  for (Button& b : m_buttons[toolbarId]) {
    if (b.id == buttonId) b.tooltip = text(tooltip);
  }
  passOn(toolbarId, [=, tip = keep(tooltip)](IQuilloToolbar& plugin) {
    plugin.setToolbarButtonTooltip(toolbarId, buttonId, tip->get(), value);
  });
  return S_OK;
}
HRESULT HostToolbar::setToolbarButtonImage(ULONG toolbarId, ULONG buttonId, UINT pictureId, UINT compactPictureId,
                                           HINSTANCE module, LONG value) {
  record(L"setToolbarButtonImage " + num(toolbarId) + L" " + num(buttonId));
  passOn(toolbarId, [=](IQuilloToolbar& plugin) {
    plugin.setToolbarButtonImage(toolbarId, buttonId, pictureId, compactPictureId, module, value);
  });
  return S_OK;
}
HRESULT HostToolbar::setToolbarButtonEnabled(ULONG toolbarId, ULONG buttonId, LONG value, BOOL enabled) {
  record(L"setToolbarButtonEnabled " + num(toolbarId) + L" " + num(buttonId) + L" " + num(enabled));
  // Looked up with find, so that a toolbar without held buttons does not gain an empty entry in
  // the map.
  if (auto it = m_buttons.find(toolbarId); it != m_buttons.end()) {
    for (Button& b : it->second)
      if (b.id == buttonId) b.enabled = enabled != 0;
  }
  passOn(toolbarId,
         [=](IQuilloToolbar& plugin) { plugin.setToolbarButtonEnabled(toolbarId, buttonId, value, enabled); });
  return S_OK;
}
HRESULT HostToolbar::removeToolbarButton(ULONG toolbarId, ULONG buttonId) {
  record(L"removeToolbarButton " + num(toolbarId) + L" " + num(buttonId));
  if (auto it = m_buttons.find(toolbarId); it != m_buttons.end()) {
    // Removing an id that is not held is no error: the call is still passed on and answers S_OK.
    // The toolbar's entry stays, even when its last button goes.
    std::erase_if(it->second, [&](const Button& b) { return b.id == buttonId; });
  }
  passOn(toolbarId, [=](IQuilloToolbar& plugin) { plugin.removeToolbarButton(toolbarId, buttonId); });
  return S_OK;
}

HRESULT HostToolbarEvents::onToolbarLoaded(ULONG toolbarId, Selection context, LONG type, BSTR name, LONG value) {
  record(L"onToolbarLoaded " + num(toolbarId) + L" " + text(name) + L" " + num(type));
  // Noted at once and not in the task: passOn checks the toolbar when it is called, so a button
  // call arriving before the plug-ins have heard of the toolbar would otherwise be dropped.
  m_toolbar.notePluginToolbar(toolbarId, text(name));
  const LoadedPlugins& plugins = m_plugins;
  m_plugins.later([&plugins, toolbarId, context, type, value, kept = keep(name)] {
    plugins.forEach<IQuilloToolbarEvents>(
        [&](IQuilloToolbarEvents& plugin) { plugin.onToolbarLoaded(toolbarId, context, type, kept->get(), value); });
  });
  return S_OK;
}
HRESULT HostToolbarEvents::onToolbarContextChanged(ULONG toolbarId, BSTR name, Selection, Selection current, LONG) {
  record(L"onToolbarContextChanged " + num(toolbarId) + L" " + text(name));
  // A context may change on a toolbar that was not announced; it is then noted under the name
  // given here, while a known one keeps its name. answerContext looks the name up and depends on
  // this.
  if (!m_toolbar.isPluginToolbar(toolbarId)) m_toolbar.notePluginToolbar(toolbarId, text(name));
  // Only a selection of exactly one entry with a contact gets an answer. With no selection,
  // several entries or an entry without a contact, the buttons of the last answer stay as they
  // are.
  if (current && current->GetEntryCount() == 1 && current->GetEntry(0)->contact) {
    // The answer comes on a later turn, as from a host that decides asynchronously. `later` runs
    // nothing once the plug-in list (a member of the same runtime as this object) has ended.
    m_plugins.later([this, toolbarId, current] { answerContext(toolbarId, current); });
  }
  return S_OK;
}

namespace {

// The name is also the key under which m_answered remembers the button's id from one answer to the
// next, so two answers for one toolbar must not share it.
struct HostAnswer {
  const wchar_t* name;
  const wchar_t* tooltip;
  UINT picture;
};
constexpr HostAnswer kCall{L"CallButton", L"Call", 7001};
constexpr HostAnswer kChat{L"ChatButton", L"Chat", 7002};
constexpr HostAnswer kCallOptions{L"CallArrowButton", L"Call options", 7003};
constexpr HostAnswer kMeeting{L"AddMeetingButton", L"Meet", 7004};

// The exact name decides both which buttons a toolbar gets and how a change is sent. A name that
// neither this nor isCardStaticToolbar knows gets call and chat, updated in place.
bool isCardButtonToolbar(const std::wstring& name) {
  return name == L"ContactCardToolbarButtons" || name == L"ContactDetailsToolbarButtons";
}
bool isCardStaticToolbar(const std::wstring& name) {
  return name == L"ContactCardStaticToolbar" || name == L"ContactDetailsStaticToolbar";
}

}  // namespace

// Compares the buttons wanted for this context with those of the last answer: what is no longer
// wanted is removed, what is new is added under a fresh id, and the rest is updated or added again
// under its old id. The changes go through m_toolbar's own methods, so they are recorded, held and
// passed on like any other call.
void HostToolbarEvents::answerContext(ULONG toolbarId, Selection context) {
  // at() throws for an id that was not noted, which is why onToolbarContextChanged notes the
  // toolbar before it queues this call.
  const std::wstring toolbarName = m_toolbar.pluginToolbars().at(toolbarId);
  // The cards' button toolbars get the call-options button for a contact with several numbers;
  // their static toolbars get the meeting button, no call or chat.
  std::vector<HostAnswer> answers{kCall, kChat};
  if (isCardButtonToolbar(toolbarName)) {
    auto phones = context->GetEntry(0)->contact->getPhoneNumbers();
    // No phone list counts like a single number. Going from a contact with two numbers to one with
    // a single number turns chat and call options into chat and call: CallArrowButton is removed,
    // ChatButton keeps its id and CallButton gets a new one.
    answers = {kChat, phones && phones->size() > 1 ? kCallOptions : kCall};
  } else if (isCardStaticToolbar(toolbarName)) {
    answers = {kMeeting};
  }
  const bool cardToolbar = isCardButtonToolbar(toolbarName) || isCardStaticToolbar(toolbarName);
  auto& held = m_answered[toolbarId];
  win32::ScopedBstr nameOfToolbar = win32::ScopedBstr::copyOf(toolbarName.c_str());
  // A button of the last answer that this one lacks goes.
  for (auto it = held.begin(); it != held.end();) {
    const bool kept =
        std::any_of(answers.begin(), answers.end(), [&](const HostAnswer& a) { return it->first == a.name; });
    if (kept) {
      ++it;
      continue;
    }
    // The id is read from the entry before the erase ends it; erase then returns the next entry,
    // so this path must not advance the iterator as well.
    m_toolbar.removeToolbarButton(toolbarId, it->second);
    it = held.erase(it);
  }
  for (const HostAnswer& answer : answers) {
    win32::ScopedBstr tooltip = win32::ScopedBstr::copyOf(answer.tooltip);
    auto known = held.find(answer.name);
    // The cards take a button's changes only as the button added again.
    if (known == held.end() || cardToolbar) {
      // A known button keeps its id, so that addToolbarButton replaces the held one instead of
      // putting a second beside it. A button that was removed and comes back gets a fresh id,
      // since its entry went with it.
      const ULONG buttonId = known == held.end() ? m_allocateId() : known->second;
      held[answer.name] = buttonId;
      win32::ScopedBstr buttonName = win32::ScopedBstr::copyOf(answer.name);
      ToolbarButtonInfo info;
      info.tooltip = win32::ScopedBstr::copyOf(answer.tooltip).release();  // the info frees it
      info.pictureId = answer.picture;
      info.enabled = 1;
      // The strings behind these pointers end with this turn of the loop or with the function,
      // before the plug-ins see the call; addToolbarButton makes its own copies for them.
      m_toolbar.addToolbarButton(toolbarId, nameOfToolbar.get(), buttonId, 0, buttonName.get(), info, context, 0, 0);
      // Has to follow the add, because setToolbarButtonEnabled changes only a button that is
      // already held.
      if (isCardStaticToolbar(toolbarName)) m_toolbar.setToolbarButtonEnabled(toolbarId, buttonId, 0, TRUE);
    } else {
      m_toolbar.updateToolbarButton(toolbarId, known->second, tooltip.get(), answer.picture, nullptr, 0, 1, nullptr, 0,
                                    context);
    }
  }
}

// Gives both names with a leading space, ready to be appended to a record, such as " CallButton
// ContactCardToolbarButtons". A name that cannot be found becomes "?", so a click on an unknown
// button of an unknown toolbar still gives " ? ?".
std::wstring HostToolbarEvents::buttonAndToolbarNames(ULONG buttonId, ULONG toolbarId) const {
  std::wstring button = L"?", toolbar = L"?";
  if (auto it = m_toolbar.pluginToolbars().find(toolbarId); it != m_toolbar.pluginToolbars().end())
    toolbar = it->second;
  if (auto it = m_toolbar.buttons().find(toolbarId); it != m_toolbar.buttons().end()) {
    for (const HostToolbar::Button& b : it->second)
      if (b.id == buttonId) button = b.name;
  }
  return L" " + button + L" " + toolbar;
}

HRESULT HostToolbarEvents::onToolbarButtonClicked(ULONG buttonId, ULONG toolbarId, Selection context, LONG, LONG, LONG,
                                                  LONG, LPCWSTR, HWND) {
  BSTR source = context ? context->GetProperty(L"SourcePlugin") : nullptr;  // owned by the context
  record(L"onToolbarButtonClicked " + num(buttonId) + L" " + num(toolbarId) +
         buttonAndToolbarNames(buttonId, toolbarId) + (source ? L" SourcePlugin=" + text(source) : L""));
  // The answer travels back as a property on the shared context, where the caller can read it
  // after the call; the return value is S_OK either way. Without a context there is nowhere to put
  // it.
  if (m_answerNotHandled && context) context->SetProperty(L"ActionNotHandled", L"True");
  return S_OK;
}

// Finds the menu or makes it. The first menuId is the map's key, the second and the name go to
// MenuHost's constructor, which runs only for a new id; for a known menu the name is ignored. Even
// a refresh or a removal for an unknown id therefore leaves a menu behind.
plexa::MenuHost& HostShellMenu::menu(LONG menuId, const std::wstring& name) {
  return m_menus.try_emplace(menuId, menuId, name).first->second;
}

// Unlike the toolbar's passOn, this runs the edit before it returns. That is why the callers'
// lambdas may capture by reference and use the BSTR arguments without copies; putting the edit off
// to a later turn would leave both dangling.
void HostShellMenu::passOn(LONG menuId, const std::function<void(IQuilloShellMenu&)>& edit) const {
  if (m_events.isPluginMenu(menuId)) m_plugins.forEach<IQuilloShellMenu>(edit);
}

HRESULT HostShellMenu::addUpdateMenuItem(LONG menuId, BSTR menuName, LONG itemId, BSTR commandName, BSTR label,
                                         BOOL checked, BOOL enabled, LONG value, BSTR group, LONG groupValue) {
  record(L"addUpdateMenuItem " + num(menuId) + L" " + text(menuName) + L" " + num(itemId) + L" " + text(commandName) +
         L" " + text(label) + L" " + num(checked) + L" " + num(enabled));
  // The host's own menu is changed before the plug-ins are told, so one that looks at it from
  // within the call finds the item there.
  menu(menuId).AddUpdateMenuItem(itemId, label, commandName, 0, plexa::kDefaultGroup, enabled != 0, checked != 0);
  passOn(menuId, [&](IQuilloShellMenu& plugin) {
    plugin.addUpdateMenuItem(menuId, menuName, itemId, commandName, label, checked, enabled, value, group, groupValue);
  });
  return S_OK;
}
HRESULT HostShellMenu::addUpdateMenuItems(LONG menuId, BSTR menuName, BSTR commandName, BSTR label, BOOL checked,
                                          BOOL enabled, std::shared_ptr<MenuItemsStruct> items, LONG value, BSTR group,
                                          LONG groupValue) {
  record(L"addUpdateMenuItems " + num(menuId) + L" " + text(menuName) + L" " + text(commandName) + L" " + text(label));
  // Without items the host's menu is left alone, but the call is still recorded and passed on.
  if (items) menu(menuId).AddUpdateMenuItems(label, commandName, items->items, 0, plexa::kDefaultGroup, true, false);
  passOn(menuId, [&](IQuilloShellMenu& plugin) {
    plugin.addUpdateMenuItems(menuId, menuName, commandName, label, checked, enabled, items, value, group, groupValue);
  });
  return S_OK;
}
HRESULT HostShellMenu::refreshMenuItem(LONG menuId, LONG itemId, BSTR label, BOOL checked, BOOL enabled) {
  record(L"refreshMenuItem " + num(menuId) + L" " + num(itemId) + L" " + text(label) + L" " + num(checked) + L" " +
         num(enabled));
  menu(menuId).RefreshItem(itemId, label, enabled != 0, checked != 0);
  passOn(menuId, [&](IQuilloShellMenu& plugin) { plugin.refreshMenuItem(menuId, itemId, label, checked, enabled); });
  return S_OK;
}
HRESULT HostShellMenu::refreshMenuItemState(LONG menuId, LONG itemId, BOOL checked, BOOL enabled) {
  record(L"refreshMenuItemState " + num(menuId) + L" " + num(itemId) + L" " + num(checked) + L" " + num(enabled));
  menu(menuId).RefreshItem(itemId, nullptr, enabled != 0, checked != 0);
  passOn(menuId, [&](IQuilloShellMenu& plugin) { plugin.refreshMenuItemState(menuId, itemId, checked, enabled); });
  return S_OK;
}
HRESULT HostShellMenu::removeMenuItem(LONG menuId, LONG itemId) {
  record(L"removeMenuItem " + num(menuId) + L" " + num(itemId));
  menu(menuId).RemoveMenuItem(itemId);
  passOn(menuId, [&](IQuilloShellMenu& plugin) { plugin.removeMenuItem(menuId, itemId); });
  return S_OK;
}

HRESULT HostShellMenuEvents::onShellMenuCreated(LONG menuId, BSTR name, std::shared_ptr<QuilloSelectionContextStruct>) {
  record(L"onShellMenuCreated " + num(menuId) + L" " + text(name));
  // The plug-ins are not told of the creation here; the first event relayed to them is the menu's
  // update. Announcing an id again overwrites its name.
  m_announced[menuId] = text(name);
  return S_OK;
}
// Runs the event within the call, so the callers' lambdas may capture their arguments by
// reference.
void HostShellMenuEvents::relay(LONG menuId, const std::function<void(IQuilloShellMenuEvents&)>& event) const {
  if (isPluginMenu(menuId)) m_plugins.forEach<IQuilloShellMenuEvents>(event);
}
HRESULT HostShellMenuEvents::onShellMenuUpdate(LONG menuId, BSTR name, Selection context) {
  record(L"onShellMenuUpdate " + num(menuId) + L" " + text(name));
  // As for the host's own menus: the plug-ins add their items again.
  if (m_menus && isPluginMenu(menuId)) m_menus->resetMenu(menuId);
  relay(menuId, [&](IQuilloShellMenuEvents& plugin) { plugin.onShellMenuUpdate(menuId, name, context); });
  // Called last, when each plug-in has had its turn, so the callback sees the items they added
  // during the relay.
  if (m_filled && isPluginMenu(menuId)) m_filled(menuId);
  return S_OK;
}
HRESULT HostShellMenuEvents::onShellMenuClosed(LONG menuId) {
  record(L"onShellMenuClosed " + num(menuId));
  relay(menuId, [&](IQuilloShellMenuEvents& plugin) { plugin.onShellMenuClosed(menuId); });
  return S_OK;
}
HRESULT HostShellMenuEvents::onShellMenuDestroyed(LONG menuId) {
  record(L"onShellMenuDestroyed " + num(menuId));
  // Closing a menu leaves its announcement in place; only its destruction drops the entry made by
  // onShellMenuCreated.
  m_announced.erase(menuId);
  return S_OK;
}
HRESULT HostShellMenuEvents::onShellMenuCommandExecuted(LONG itemId, LONG menuId, Selection context,
                                                        LPCWSTR choiceText) {
  record(L"onShellMenuCommandExecuted " + num(itemId) + L" " + num(menuId));
  // A dismissed menu (choice 0) chose nothing.
  if (itemId != 0) {
    relay(menuId, [&](IQuilloShellMenuEvents& plugin) {
      plugin.onShellMenuCommandExecuted(itemId, menuId, context, choiceText);
    });
  }
  return S_OK;
}

// One refused address among the entries is enough to refuse the whole selection; the match is
// exact, including case. No selection, or one without entries, is allowed. An entry without an
// address is compared as empty text.
bool HostResultFilter::isResultAllowed(std::shared_ptr<QuilloSelectionContextStruct> selection) {
  for (std::size_t i = 0; selection && i < selection->GetEntryCount(); ++i) {
    BSTR address = selection->GetEntry(i)->address;
    // The length comes from the BSTR itself, so an address with a NUL inside is compared whole and
    // not cut off there.
    std::wstring text = address ? std::wstring(address, SysStringLen(address)) : std::wstring();
    if (std::find(m_refused.begin(), m_refused.end(), text) != m_refused.end()) return false;
  }
  return true;
}

// Puts a selection into one line for the record: the number of entries, the selection's properties
// with their values, then the entries' secure attributes. Of those only the key is written, with
// <secure> in place of the value, so that the protected text does not end up in the record.
std::wstring HostSearchAreaEvents::describe(const std::shared_ptr<QuilloSelectionContextStruct>& selection) {
  if (!selection) return L"no selection";
  std::wstring out = num(static_cast<long long>(selection->GetEntryCount())) + L" entries";
  for (const auto& [key, value] : selection->properties) out += L" " + text(key.get()) + L"=" + text(value.get());
  for (std::size_t i = 0; i < selection->GetEntryCount(); ++i) {
    for (const auto& [key, value] : selection->GetEntry(i)->secureAttributes) {
      out += L" " + text(key.get()) + L"=<secure>";
    }
  }
  return out;
}

HRESULT HostSearchAreaEvents::onSearchSelectionChanged(ULONG areaId,
                                                       std::shared_ptr<QuilloSelectionContextStruct> selection) {
  // Recorded before the move below, which leaves selection empty. The same order holds in the
  // other search events that carry a selection. What the plug-in returns becomes the answer;
  // without a plug-in it is S_OK.
  record(L"onSearchSelectionChanged " + num(areaId) + L" " + describe(selection));
  return m_plugin ? m_plugin->onSearchSelectionChanged(areaId, std::move(selection)) : S_OK;
}
HRESULT HostSearchAreaEvents::onSearchItemActivated(ULONG areaId,
                                                    std::shared_ptr<QuilloSelectionContextStruct> selection) {
  record(L"onSearchItemActivated " + num(areaId) + L" " + describe(selection));
  return m_plugin ? m_plugin->onSearchItemActivated(areaId, std::move(selection)) : S_OK;
}
HRESULT HostSearchAreaEvents::onSearchBoxFocusChanged(ULONG areaId, BOOL focused) {
  record(L"onSearchBoxFocusChanged " + num(areaId) + L" " + num(focused));
  return m_plugin ? m_plugin->onSearchBoxFocusChanged(areaId, focused) : S_OK;
}
HRESULT HostSearchAreaEvents::onSearchOverlayVisibilityChanged(ULONG areaId, BOOL visible) {
  record(L"onSearchOverlayVisibilityChanged " + num(areaId) + L" " + num(visible));
  return m_plugin ? m_plugin->onSearchOverlayVisibilityChanged(areaId, visible) : S_OK;
}
HRESULT HostSearchAreaEvents::onSearchBoxEscape(ULONG areaId) {
  record(L"onSearchBoxEscape " + num(areaId));
  return m_plugin ? m_plugin->onSearchBoxEscape(areaId) : S_OK;
}
HRESULT HostSearchAreaEvents::onSearchBoxStateChanged(ULONG areaId, BOOL flag) {
  record(L"onSearchBoxStateChanged " + num(areaId) + L" " + num(flag));
  return m_plugin ? m_plugin->onSearchBoxStateChanged(areaId, flag) : S_OK;
}
HRESULT HostSearchAreaEvents::onSearchItemsInserted(ULONG areaId,
                                                    std::shared_ptr<QuilloSelectionContextStruct> selection) {
  record(L"onSearchItemsInserted " + num(areaId) + L" " + describe(selection));
  return m_plugin ? m_plugin->onSearchItemsInserted(areaId, std::move(selection)) : S_OK;
}
HRESULT HostSearchAreaEvents::onPreActionEnter(ULONG areaId, std::shared_ptr<QuilloSelectionContextStruct> selection) {
  record(L"onPreActionEnter " + num(areaId) + L" " + describe(selection));
  return m_plugin ? m_plugin->onPreActionEnter(areaId, std::move(selection)) : S_OK;
}
HRESULT HostSearchAreaEvents::onSearchBoxInserted(ULONG areaId, BSTR areaName, BSTR scopeText) {
  record(L"onSearchBoxInserted " + num(areaId) + L" " + text(areaName) + L" " + text(scopeText));
  return m_plugin ? m_plugin->onSearchBoxInserted(areaId, areaName, scopeText) : S_OK;
}
HRESULT HostSearchAreaEvents::onSearchBoxRemoved(ULONG areaId) {
  record(L"onSearchBoxRemoved " + num(areaId));
  return m_plugin ? m_plugin->onSearchBoxRemoved(areaId) : S_OK;
}
HRESULT HostSearchAreaEvents::onSearchCustomButtonClicked(ULONG areaId, LONG buttonId, SharedSecureText secure) {
  // The record names the area and the button but not that secure text came along;
  // onSearchTextChanged and onSearchCallButtonClicked leave it out in the same way.
  record(L"onSearchCustomButtonClicked " + num(areaId) + L" " + num(buttonId));
  return m_plugin ? m_plugin->onSearchCustomButtonClicked(areaId, buttonId, std::move(secure)) : S_OK;
}
HRESULT HostSearchAreaEvents::onSearchTextChanged(ULONG areaId, SharedSecureText secure) {
  record(L"onSearchTextChanged " + num(areaId));
  return m_plugin ? m_plugin->onSearchTextChanged(areaId, std::move(secure)) : S_OK;
}
HRESULT HostSearchAreaEvents::onSearchCallButtonClicked(ULONG areaId, SharedSecureText secure) {
  record(L"onSearchCallButtonClicked " + num(areaId));
  return m_plugin ? m_plugin->onSearchCallButtonClicked(areaId, std::move(secure)) : S_OK;
}
HRESULT HostSearchAreaEvents::onSearchBoxKeyDown(ULONG areaId, UINT key, LPARAM flags) {
  record(L"onSearchBoxKeyDown " + num(areaId) + L" " + num(key));
  return m_plugin ? m_plugin->onSearchBoxKeyDown(areaId, key, flags) : S_OK;
}

// Null means that the area was not populated, that its box was removed since, or that it was
// populated with no selection; the caller cannot tell these apart.
std::shared_ptr<QuilloSelectionContextStruct> HostSearchArea::populated(ULONG areaId) const {
  auto it = m_populated.find(areaId);
  return it == m_populated.end() ? nullptr : it->second;
}

void HostSearchArea::forgetAreaWindow(ULONG areaId) {
  std::erase_if(m_areaWindows, [areaId](const AreaWindow& w) { return w.id == areaId; });
}

bool HostSearchArea::hasBox(ULONG areaId) const {
  return std::find(m_boxes.begin(), m_boxes.end(), areaId) != m_boxes.end();
}

HRESULT HostSearchArea::InsertSearchBox(ULONG areaId, HWND parent, BSTR areaName, BSTR promptText, LONG areaType,
                                        BOOL focus, std::shared_ptr<ResultFilter> filter, BSTR scopeText, HWND owner,
                                        BOOL alternateSearch) {
  record(L"InsertSearchBox " + num(areaId) + L" " + text(areaName) + L" " + num(areaType));
  // Inserting a box again for the same area does not list it twice, and the window entry is
  // replaced, so the latest name and parent count. Both are set before the plug-in is called, and
  // they stay even when it answers with a failure.
  if (!hasBox(areaId)) m_boxes.push_back(areaId);
  forgetAreaWindow(areaId);
  m_areaWindows.push_back({areaId, text(areaName), parent});
  if (!m_plugin) return S_OK;
  return m_plugin->InsertSearchBox(areaId, parent, areaName, promptText, areaType, focus, std::move(filter), scopeText,
                                   owner, alternateSearch);
}

HRESULT HostSearchArea::RemoveSearchBox(ULONG areaId) {
  record(L"RemoveSearchBox " + num(areaId));
  m_boxes.erase(std::remove(m_boxes.begin(), m_boxes.end(), areaId), m_boxes.end());
  // The results go with the box, so that a new box under the same id does not start with the old
  // ones. As with inserting, the host's state changes whatever the plug-in answers.
  m_populated.erase(areaId);
  forgetAreaWindow(areaId);
  return m_plugin ? m_plugin->RemoveSearchBox(areaId) : S_OK;
}

HRESULT HostSearchArea::hideSearchOverlay(ULONG areaId) {
  record(L"hideSearchOverlay " + num(areaId));
  return S_OK;
}

HRESULT HostSearchArea::populateSearchBox(ULONG areaId, std::shared_ptr<QuilloSelectionContextStruct> selection) {
  // The count is taken before the move empties selection; no selection is recorded as 0. A later
  // call for the same area replaces the earlier results.
  record(L"populateSearchBox " + num(areaId) + L" " +
         num(selection ? static_cast<long long>(selection->GetEntryCount()) : 0));
  m_populated[areaId] = std::move(selection);
  return S_OK;
}

HRESULT HostSearchArea::SetSearchBoxFocus(ULONG areaId, BOOL focus) {
  record(L"SetSearchBoxFocus " + num(areaId) + L" " + num(focus));
  return S_OK;
}

HRESULT HostSearchArea::SetSearchBoxPromptText(ULONG areaId, BSTR promptText, std::string) {
  record(L"SetSearchBoxPromptText " + num(areaId) + L" " + text(promptText));
  return S_OK;
}

}  // namespace hostsim
