// Which of the module's commands a menu about to open gets, and in which state. The view, sort,
// import, "New" and own-profile items go to the hub menu; the selection's items to the menu being
// updated. Nothing is cleared here: the items go when the menu closes.
#include <algorithm>
#include <set>

#include "core/bstrtext.h"
#include "core/comboundary.h"
#include "core/configreaders.h"
#include "core/constants.h"
#include "core/grouphelpers.h"
#include "core/plugin/shellmenumanager.h"
#include "core/serviceaccessors.h"
#include "core/servicefactorywrapper.h"
#include "host/selectioncontext.h"
#include "ondra/ondra.h"
#include "plexa/contactservicehelper.h"
#include "plexa/menuitemsstruct.h"
#include "plexa/selectioncontextutil.h"
#include "quilloutils/configutils.h"
#include "quilloutils/stringutils.h"

namespace {

// Used in three tests: this menu gets neither the alert item, nor the contact items, nor the
// e-mail item. A selection of groups still gets its own items there.
constexpr wchar_t kVoicemailDetailMenu[] = L"VoicemailDetailViewMenu";
// The limit is inclusive: an enterprise group of 100 members still counts for the alert item, one
// of 101 does not.
constexpr std::size_t kEnterpriseGroupLimit = 100;

// A null text equals nothing, not even an empty expected text, so a missing attribute or property
// reads as "no match" and callers need no null check of their own.
bool textIs(BSTR text, std::wstring_view expected) { return text && bstrView(text) == expected; }

// Without a runtime the mode is an empty text rather than an error, so callers can compare or
// convert the result directly.
std::wstring runtimeProductMode(IPluginRuntime* runtime) {
  if (!runtime) return {};
  return receiveBstrText([runtime](BSTR* mode) { return runtime->getProductMode(mode); });
}

// The facts of one pass over the selection's entries.
struct SelectionFacts {
  // Starts true and is only ever lowered, so a selection without entries leaves it true. Code that
  // relies on it has to check for entries first, as addSelectionItems does.
  bool allInList = true;
  bool anyEnterprise = false;
  bool anyMail = false;
  bool selfSelected = false;
};

// Each flag changes in one direction only, so the order of the entries does not matter and a
// single entry settles it. Two listed contacts and one unlisted give allInList false. A null self
// is accepted and leaves selfSelected false.
SelectionFacts gatherFacts(const QuilloSelectionContextStruct& selection,
                           const std::shared_ptr<OndraUnified::Contact>& self) {
  SelectionFacts facts;
  for (const auto& entry : selection.entries) {
    const std::shared_ptr<OndraUnified::Contact>& contact = entry->contact;
    // An entry without a contact counts as not in the list, so one such entry takes "Copy to" and
    // "Move to" away from the whole selection.
    if (!contact || !contact->isInContactList()) facts.allInList = false;
    if (textIs(entry->GetAttribute(L"ContactType"), L"Enterprise")) facts.anyEnterprise = true;
    // Mail can come from two places: the entry's own e-mail, accepted only in the "Federated"
    // group, or the address of its contact. One entry with either is enough.
    if ((textIs(entry->groupId, L"Federated") && entry->email) || (contact && !contact->getEmail().empty()))
      facts.anyMail = true;
    // Compares the objects, not their ids, so self has to be the instance the contact service
    // hands out.
    if (contact && self && contact == self) facts.selfSelected = true;
  }
  return facts;
}

}  // namespace

// An id of -1 keeps a command out of the menu, so callers may ask for an item without checking
// whether it has an id.
void ShellMenuManager::addItem(IQuilloShellMenu* hostMenu, LONG menuId, BSTR menuName, MenuCommand which,
                               bool checked) {
  const ShellMenuCommand& item = command(which);
  if (item.id == -1) return;
  hostMenu->addUpdateMenuItem(menuId, menuName, item.id, item.name.get(), item.label.get(), checked ? 1 : 0, 1, 0,
                              nullptr, 0);
}

void ShellMenuManager::removeItem(IQuilloShellMenu* hostMenu, LONG menuId, MenuCommand which) {
  hostMenu->removeMenuItem(menuId, command(which).id);
}

// The parent entry goes to the host by name and label only; the ids that identify a choice sit in
// the items. The list is handed over, so the caller must not use its pointer afterwards.
void ShellMenuManager::addSubmenu(IQuilloShellMenu* hostMenu, LONG menuId, BSTR menuName, MenuCommand which,
                                  std::shared_ptr<MenuItemsStruct> items) {
  const ShellMenuCommand& item = command(which);
  hostMenu->addUpdateMenuItems(menuId, menuName, item.name.get(), item.label.get(), 0, 1, std::move(items), 0, nullptr,
                               0);
}

// Every early return answers S_OK: with nobody logged in, no host menu or no system service there
// is simply nothing to add, and the host sees no failure. The mode flag is read once here and
// passed on, so the hub and selection items of one update agree on it.
HRESULT ShellMenuManager::onShellMenuUpdate(LONG menuId, BSTR menuName,
                                            std::shared_ptr<QuilloSelectionContextStruct> selection) {
  return guardedUiCall(runtimeOf(getContext()), L"ShellMenuManager::onShellMenuUpdate", [&]() -> HRESULT {
    std::shared_ptr<ZTContext> context = getContext();
    if (!context || !context->isLoggedIn()) return S_OK;
    auto hostMenu = hostShellMenu();
    if (!hostMenu) return S_OK;
    auto system = ApiWrappers::getSystemService(context);
    if (!system) return S_OK;
    bool modeFlag = system->getModeFlag();
    bool phoneMode = runtimeProductMode(context->getPluginRuntime()) == kPhoneModeValue;
    auto contacts = ApiWrappers::getContactService(context);
    // Phone mode drops only the hub items. The selection's items are still worked out below, with
    // phone checks of their own.
    if (!phoneMode) addHubItems(hostMenu.Get(), menuName, modeFlag, contacts);
    // Without the contact service the update ends at the "New" items; what came before stays.
    if (!contacts || !selection) return S_OK;
    addSelectionItems(hostMenu.Get(), menuId, menuName, selection, modeFlag, contacts);
    return S_OK;
  });
}

// Runs on each update outside phone mode, whichever menu is opening, and writes to m_hubMenuId
// rather than to the menu being updated; only the menu name is that of the update.
void ShellMenuManager::addHubItems(IQuilloShellMenu* hostMenu, BSTR menuName, bool modeFlag,
                                   const std::shared_ptr<OndraUnified::ContactService>& contacts) {
  std::shared_ptr<ZTContext> context = getContext();
  LONG hub = m_hubMenuId;
  addItem(hostMenu, hub, menuName, MenuCommand::ImportFromXML);
  if (!modeFlag) addItem(hostMenu, hub, menuName, MenuCommand::CompactView, isShowContactPictures(context));
  if (isPresenceEnabled(context) && !modeFlag)
    addItem(hostMenu, hub, menuName, MenuCommand::HideOfflineContacts, isShowOfflineContacts(context));

  bool byPresence = isSortByPresence(context);
  auto sortItems = std::make_shared<MenuItemsStruct>();
  // Both sort entries take their flag from the same setting, one negated, so they are never set
  // together. With the mode flag on, sorting by name is the only entry.
  sortItems->AddItem(command(MenuCommand::SortByName).id, command(MenuCommand::SortByName).label.get(), !byPresence,
                     true);
  if (!modeFlag)
    sortItems->AddItem(command(MenuCommand::SortByStatus).id, command(MenuCommand::SortByStatus).label.get(),
                       byPresence, true);
  addSubmenu(hostMenu, hub, menuName, MenuCommand::SortBy, std::move(sortItems));
  // The check stands this late because the view and sort items above do not need the contact
  // service.
  if (!contacts) return;

  auto newItems = std::make_shared<MenuItemsStruct>();
  auto position = [&](MenuCommand which, LONG at) {
    newItems->AddPositionedItem(command(which).id, command(which).label.get(), at);
  };
  // The position says where an entry belongs, not the order of the calls: this one is added first
  // but asks for place 3, behind the entries at 0 to 2 below.
  if (contacts->supportsDirectoryGroups()) position(MenuCommand::NewDirectoryGroup, 3);
  // Needs both a clear mode flag and server type zero; if either fails, the other branch runs.
  // Here the places used are 0 and 2, there 0, 1 and 2, so "New group" keeps place 2 in both.
  if (!modeFlag && isPresenceServerTypeZero(context)) {
    removeItem(hostMenu, hub, MenuCommand::NewCustomContact);
    removeItem(hostMenu, hub, MenuCommand::NewContact);
    position(MenuCommand::NewContactOffPrem, 0);
    position(MenuCommand::NewGroup, 2);
    // Viewing and editing the own profile exclude each other. The unwanted item is removed before
    // the other goes in, so a hub that still holds it from an earlier update does not show both.
    if (isUserEditableProfile(context)) {
      removeItem(hostMenu, hub, MenuCommand::ViewMyProfile);
      addItem(hostMenu, hub, menuName, MenuCommand::EditMyProfile);
    } else {
      removeItem(hostMenu, hub, MenuCommand::EditMyProfile);
      addItem(hostMenu, hub, menuName, MenuCommand::ViewMyProfile);
    }
  } else {
    removeItem(hostMenu, hub, MenuCommand::NewContactOffPrem);
    position(MenuCommand::NewContact, 0);
    position(MenuCommand::NewCustomContact, 1);
    position(MenuCommand::NewGroup, 2);
    addItem(hostMenu, hub, menuName, MenuCommand::ViewMyProfile);
  }
  // Has to come last: the move empties newItems, which the position helper holds by reference, so
  // a later call of the helper would go through a null pointer.
  addSubmenu(hostMenu, hub, menuName, MenuCommand::New, std::move(newItems));
}

// Expects a selection and a contact service, both checked by onShellMenuUpdate. Groups take
// precedence: as soon as one is selected, the profile, copy, move and add items are not
// considered. The alert and e-mail items stand outside that choice and apply their own tests.
void ShellMenuManager::addSelectionItems(IQuilloShellMenu* hostMenu, LONG menuId, BSTR menuName,
                                         const std::shared_ptr<QuilloSelectionContextStruct>& selection, bool modeFlag,
                                         const std::shared_ptr<OndraUnified::ContactService>& contacts) {
  std::shared_ptr<ZTContext> context = getContext();
  std::wstring name = bstrText(menuName);
  SelectionFacts facts = gatherFacts(*selection, contacts->getSelfContact());

  if (isPresenceEnabled(context)) updateAlertOnAvailableItem(selection, hostMenu, menuId, menuName);

  if (selection->GetGroupCount() > 0) {
    addItem(hostMenu, menuId, menuName, MenuCommand::Remove);
    std::vector<std::wstring> groups = selection->GetGroupIds();
    // Renaming needs exactly one group, while removing takes several. An enterprise group and the
    // group that collects ungrouped contacts cannot be renamed.
    if (groups.size() == 1) {
      bool enterprise = textIs(selection->GetProperty(groups.front().c_str()), L"ENTERPRISEGROUP");
      bool groupless = groups.front() == quilloutils::toWideString(context->getGrouplessGroupName());
      if (!enterprise && !groupless) addItem(hostMenu, menuId, menuName, MenuCommand::Rename);
    }
  } else if (!selection->constructionFlag && !selection->entries.empty() && name != kVoicemailDetailMenu) {
    // Safe to take, since this branch is entered only with at least one entry.
    const QuilloSelectionContextEntry& first = *selection->entries.front();
    if (selection->entries.size() == 1 && first.contact) {
      addItem(hostMenu, menuId, menuName, MenuCommand::ViewProfile);
      // With the mode flag on, the contact itself must allow the edit; with it off, being listed,
      // not enterprise and outside phone mode is enough.
      if (facts.allInList && !facts.anyEnterprise && !isPhoneMode(context) &&
          (!modeFlag || first.contact->allowsProfileEdit()))
        addItem(hostMenu, menuId, menuName, MenuCommand::EditProfile);
      if (canAddAsCustomContact(context, first.contact))
        addItem(hostMenu, menuId, menuName, MenuCommand::AddAsCustomContact);
    }
    if (facts.allInList) {
      // The own contact by itself gets no "Copy to". Selected together with another contact it
      // does, since the count is then 2.
      bool ownAlone = selection->entries.size() == 1 && facts.selfSelected;
      if (!modeFlag && !ownAlone) {
        // Besides returning the submenu, this replaces the records in m_copyToItems, so that
        // member describes the latest submenu built. "Move to" does the same with m_moveToItems.
        auto items = buildTargetGroupItems(selection, m_copyToItems, L"CopyToCommand");
        addSubmenu(hostMenu, menuId, menuName, MenuCommand::CopyTo, std::move(items));
      }
      // An enterprise entry rules out moving and removing, but not the copy offered above.
      if (!facts.anyEnterprise) {
        auto items = buildTargetGroupItems(selection, m_moveToItems, L"MoveToCommand");
        addSubmenu(hostMenu, menuId, menuName, MenuCommand::MoveTo, std::move(items));
        if (name != L"IMPaneMenus" && name != L"MessageTabMenus")
          addItem(hostMenu, menuId, menuName, MenuCommand::Remove);
      }
    } else if (canAddContact(context, first.contact)) {
      // Reached when at least one entry is not in the list. The first entry's contact alone
      // decides, whatever the size of the selection.
      addItem(hostMenu, menuId, menuName, MenuCommand::Add);
    }
  }

  // Not part of the chain above, so a selection of groups can get this item too if one of its
  // entries has mail.
  if (!selection->constructionFlag && facts.anyMail && name != kVoicemailDetailMenu &&
      !plexa::SelectionContextUtil::selfIsInContext(selection, contacts))
    addItem(hostMenu, menuId, menuName, MenuCommand::Email);
}

// Turns the state into an item: 2 adds nothing, 0 adds it checked, 1 adds it unchecked. The
// cheaper tests on settings and menu name come first, so the entries are walked only when the item
// is possible.
void ShellMenuManager::updateAlertOnAvailableItem(const std::shared_ptr<QuilloSelectionContextStruct>& selection,
                                                  IQuilloShellMenu* hostMenu, LONG menuId, BSTR menuName) {
  std::wstring name = bstrText(menuName);
  if (!isAlertOnAvailableEnabled() || !isAlertOnAvailableMenu(name) || name == kVoicemailDetailMenu) return;
  int state = getAlertOnAvailableState(selection);
  if (state == 2) return;
  addItem(hostMenu, menuId, menuName, MenuCommand::AlertOnAvailable, state == 0);
}

// A list of exceptions: a menu name not known here gets the item.
bool ShellMenuManager::isAlertOnAvailableMenu(const std::wstring& menuName) {
  return menuName != L"AddParticipantSearchEdit" && menuName != L"AddMembersContactSearch";
}

// Needs a clear mode flag, the setting switched on and a product mode other than phone. A missing
// context or system service counts as no.
bool ShellMenuManager::isAlertOnAvailableEnabled() {
  std::shared_ptr<ZTContext> context = getContext();
  if (!context) return false;
  auto system = ApiWrappers::getSystemService(context);
  if (!system || system->getModeFlag()) return false;
  auto config = ApiWrappers::getConfigService(context);
  auto value = config ? config->getConfigValue(L"AlertOnAvailableEnabled") : nullptr;
  if (!quilloutils::toBool(value ? value->getValue() : std::wstring(), false)) return false;
  return quilloutils::ConfigUtils::ProductMode::Converter(runtimeProductMode(context->getPluginRuntime())) !=
         quilloutils::QuilloProductModePhone;
}

// Gives 0 when each counted contact has the alert set, 1 when at least one has not, and 2 when no
// contact counts. Skipped entries do not influence the result: one contact set, one unset but
// allowed and one without presence give 1.
int ShellMenuManager::getAlertOnAvailableState(const std::shared_ptr<QuilloSelectionContextStruct>& selection) {
  if (!selection || selection->constructionFlag) return 2;
  std::shared_ptr<ZTContext> context = getContext();
  auto contacts = ApiWrappers::getContactService(context);
  auto presence = ApiWrappers::getPresenceService(context);
  auto factory = context ? context->getServiceFactory() : nullptr;
  if (!contacts || !presence || !factory) return 2;
  std::shared_ptr<OndraUnified::Contact> self = contacts->getSelfContact();
  plexa::ContactServiceHelper helper(factory->getUnifiedServiceFactory());
  bool noneCounted = true;
  bool allSet = true;
  for (const auto& entry : selection->entries) {
    // Passes over just this entry; the remaining ones can still bring the item up.
    if (!isWithinEnterpriseGroupLimit(quilloutils::toString(bstrText(entry->groupId)),
                                      entry->GetAttribute(L"ContactType")))
      continue;
    const std::shared_ptr<OndraUnified::Contact>& contact = entry->contact;
    if (!contact || contact == self) continue;
    std::string id = contact->getId();
    std::shared_ptr<OndraUnified::Presence> contactPresence = contact->getPresence();
    if (!helper.isValidJID(id) || !contactPresence) continue;
    bool set = presence->isAlertOnAvailableSet(id);
    // A contact whose alert is already set counts even if its presence no longer allows one;
    // otherwise the item would vanish and the alert could not be shown as set.
    if (!set && !contactPresence->allowsAlertOnAvailable()) continue;
    noneCounted = false;
    if (!set) allSet = false;
  }
  if (noneCounted) return 2;
  return allSet ? 0 : 1;
}

// Entries that are not enterprise pass before any service is asked, so the group lookup is paid
// for enterprise entries only.
bool ShellMenuManager::isWithinEnterpriseGroupLimit(const std::string& groupId, BSTR contactType) {
  if (!textIs(contactType, L"Enterprise")) return true;
  auto contacts = ApiWrappers::getContactService(getContext());
  std::shared_ptr<OndraUnified::ContactGroup> group = contacts ? contacts->findContactGroup(groupId) : nullptr;
  // A group the service does not know has no members to count.
  if (!group) return true;
  auto members = group->getContacts();
  // A group that gives no member list passes, like an unknown group.
  return !members || members->size() <= kEnterpriseGroupLimit;
}

// Returns the groups the selection could go to, in name order, each with an id drawn from the
// runtime on this call. A missing service, runtime or group list gives an empty result.
std::vector<ShellMenuCommand> ShellMenuManager::collectTargetGroups(
    const std::shared_ptr<QuilloSelectionContextStruct>& selection, const std::wstring& commandName) {
  std::vector<ShellMenuCommand> out;
  std::shared_ptr<ZTContext> context = getContext();
  IPluginRuntime* runtime = runtimeOf(context);
  auto contacts = ApiWrappers::getContactService(context);
  if (!contacts || !runtime) return out;
  auto groups = contacts->getContactGroups();
  if (!groups) return out;
  std::vector<std::shared_ptr<OndraUnified::ContactGroup>> ordered = groupsInNameOrder(groups);
  // The selection's own groups, once: the cost stays that of the entries plus the groups.
  std::set<std::wstring> ownGroups;
  if (selection) {
    for (const auto& entry : selection->entries) ownGroups.insert(bstrText(entry->groupId));
  }
  for (const auto& group : ordered) {
    if (!isSelectableGroup(group)) continue;
    std::wstring id = quilloutils::toWideString(group->getId());
    // A group is left out if any entry comes from it: with one contact from "Friends" and one from
    // "Work", neither is offered.
    if (ownGroups.count(id)) continue;
    out.emplace_back(static_cast<LONG>(runtime->allocateId()), commandName, id);
  }
  return out;
}

// Fills list and builds the submenu from it, so the two match one to one and in the same order.
// The previous records in list are dropped.
std::shared_ptr<MenuItemsStruct> ShellMenuManager::buildTargetGroupItems(
    const std::shared_ptr<QuilloSelectionContextStruct>& selection, std::vector<ShellMenuCommand>& list,
    const std::wstring& commandName) {
  list = collectTargetGroups(selection, commandName);
  auto items = std::make_shared<MenuItemsStruct>();
  for (const ShellMenuCommand& record : list) {
    // A single "&" would mark a keyboard accelerator in the menu.
    std::wstring text = quilloutils::escapeCharacter(record.labelText(), L'&', L'&');
    // The entry carries the id of its record, which ties a choice back to the list. Only the shown
    // text is escaped, "R&D" becoming "R&&D"; the record keeps the plain one.
    items->AddItem(record.id, text.c_str(), false, true);
  }
  return items;
}
