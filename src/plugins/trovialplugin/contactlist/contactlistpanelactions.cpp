// ContactListPanel: adding picked contacts to a group, and the add-contact dialog's picker
// following the groups the contact service reports.
#include <algorithm>
#include <optional>

#include "contactlist/addcontactwindow.h"
#include "contactlist/contactlistpanel.h"
#include "contactlist/icontacttree.h"
#include "core/addcontactbutton.h"
#include "core/bstrtext.h"
#include "core/grouphelpers.h"
#include "core/iaddcontactwindowmanager.h"
#include "core/pluginmanagers.h"
#include "core/prompthelper.h"
#include "core/serviceaccessors.h"
#include "core/servicefactorywrapper.h"
#include "core/uiactionrecord.h"
#include "core/ztcontext.h"
#include "host/pluginruntime.h"
#include "host/selectioncontext.h"
#include "host/shellmenu.h"
#include "ondra/configservice.h"
#include "ondra/contact.h"
#include "ondra/contactgroup.h"
#include "ondra/contactservice.h"
#include "plexa/contactservicehelper.h"
#include "plexa/log.h"
#include "quilloutils/automationutils.h"
#include "quilloutils/stringutils.h"
#include "tuvi/tuvi.h"
#include "win32/scopedbstr.h"

namespace {
constexpr UINT kAddFailedTitle = 170;
constexpr UINT kAddFailedText = 171;
constexpr UINT kAddFailedDetail = 172;
constexpr UINT kAddFailedNote = 173;
// DeleteContact and ShowRemoveGroupDialog compare the prompt's answer with this; any other value,
// or no answer at all, removes nothing.
constexpr int kConfirmed = 3;
// The add-contact button as the chat window's action toolbar shows it; the host finds that
// toolbar by name.
constexpr ULONG kAnyToolbarId = static_cast<ULONG>(-1);
constexpr wchar_t kActionToolbarName[] = L"IMWindowActionToolbar";
constexpr UINT kActionToolbarPicture = 4107;

// A removal prompt: the title `titleId`, then the three texts; answer 3 confirms.
PromptInfo confirmationPrompt(const std::shared_ptr<ZTContext>& context, UINT titleId, const std::wstring& text,
                              const std::wstring& detail, const std::wstring& note) {
  PromptInfo info = makePromptInfo(context, titleId);
  setPromptText(info.text, text);
  setPromptText(info.detail, detail);
  setPromptText(info.note, note);
  info.flags = 0;
  info.option1 = 1;
  info.option2 = 3;
  info.option3 = 1;
  return info;
}

// The prompt asking to remove `count` contacts; `first` is the only one when count is 1.
PromptInfo removalPrompt(const std::shared_ptr<ZTContext>& context, std::size_t count,
                         const QuilloSelectionContextEntry& first) {
  const auto n = static_cast<unsigned long long>(count);
  // The two wordings take different arguments. One contact is spoken of by name, with its group id
  // added in message 155; for 3 contacts, messages 160 and 158 both receive 3 and no name is
  // shown.
  if (count == 1) {
    return confirmationPrompt(context, 152, context->loadWString(153, {bstrText(first.name)}),
                              context->loadWString(155, {bstrText(first.name), bstrText(first.groupId)}),
                              context->loadWString(154));
  }
  return confirmationPrompt(context, 159, context->loadWString(160, {n}), context->loadWString(158, {n}),
                            context->loadWString(161));
}

// The prompt asking to remove the selected groups: `groupName` and `contactCount` speak of the
// selected row's group when only one is selected.
PromptInfo groupRemovalPrompt(const std::shared_ptr<ZTContext>& context, std::size_t groupCount,
                              const std::wstring& groupName, std::size_t contactCount) {
  // One group is shown by its name and its number of contacts, so a group of 5 passes 5 to message
  // 165. With several groups only their number is used and `contactCount` is ignored.
  if (groupCount == 1) {
    return confirmationPrompt(context, 162, context->loadWString(163, {groupName}),
                              context->loadWString(165, {static_cast<unsigned long long>(contactCount)}),
                              context->loadWString(164));
  }
  return confirmationPrompt(context, 166, context->loadWString(167, {static_cast<unsigned long long>(groupCount)}),
                            context->loadWString(169), context->loadWString(168));
}
// The contact service's group of that id; a level-2 record of `failure` when there is none.
std::shared_ptr<OndraUnified::ContactGroup> groupOrLog(const std::shared_ptr<ZTContext>& context,
                                                       IPluginRuntime* runtime, const std::wstring& groupId,
                                                       const wchar_t* tag, const std::wstring& failure) {
  // No service and an unknown id end alike, in a null result and one log record, so callers only
  // have to test the pointer and return.
  auto service = ApiWrappers::getContactService(context);
  auto group = service ? service->findContactGroup(quilloutils::toString(groupId)) : nullptr;
  if (!group) PLEXA_LOG_ERROR(runtime, tag, failure);
  return group;
}
}  // namespace

// `groupName` is used as the group's id in the lookup. The result is false when the group is
// unknown or no entry yields a contact; otherwise it is whatever the group answers for the whole
// batch.
bool ContactListPanel::AddContacts(std::shared_ptr<QuilloSelectionContextStruct> selection,
                                   const std::wstring& groupName) {
  auto group = groupOrLog(m_context, m_runtime, groupName, L"ContactListPanel::AddContacts",
                          L"AddContacts Failed: Group " + groupName + L" does not exist");
  if (!group) return false;
  auto factory = m_context ? m_context->getServiceFactory() : nullptr;
  plexa::ContactServiceHelper helper(factory ? factory->getUnifiedServiceFactory() : nullptr);
  auto picked = OndraUnified::makeList<OndraUnified::Contact>();
  bool addressMissing = false;
  // A null selection runs no pass, so it ends in the empty-list branch below like a selection
  // without usable entries.
  for (std::size_t i = 0; selection && i < selection->GetEntryCount(); ++i) {
    const QuilloSelectionContextEntry* entry = selection->GetEntry(i);
    // This test comes before the one for a contact, so an entry without an address is dropped even
    // if it carries one. The flag gathers such entries into a single prompt: with 3 entries and
    // one address missing, the user sees one prompt and the other two are still added.
    if (!entry->address || SysStringLen(entry->address) == 0) {
      addressMissing = true;
      continue;
    }
    // An entry that already has its contact is taken as it is; only a bare address goes through
    // the check and the find-or-create step below.
    if (entry->contact) {
      picked->push_back(entry->contact);
      continue;
    }
    std::string address = quilloutils::toString(bstrText(entry->address));
    // An address the helper rejects is skipped without a record of its own. It shows in the log
    // only when nothing else was picked.
    if (!helper.isValidJID(address)) continue;
    if (auto contact = helper.FindOrCreateContactByJID(address)) picked->push_back(contact);
  }
  // The prompt doesn't end the call: contacts picked from the other entries are still added after
  // it.
  if (addressMissing) {
    PLEXA_LOG_ERROR(m_runtime, L"ContactListPanel::AddContacts",
                    L"ContactListPanel::Add Contact Failed - Contact has no JID");
    // The service-error prompt: its kind, the answer starting at 2, the tree focused again.
    if (m_context) {
      ShowServiceErrorPrompt(m_context->loadWString(kAddFailedTitle, {getProductName(m_context)}),
                             m_context->loadWString(kAddFailedText), kAddFailedNote, kAddFailedDetail);
    }
  }
  if (picked->empty()) {
    PLEXA_LOG_ERROR(m_runtime, L"ContactListPanel::AddContacts", L"AddContacts Failed: Contact does not exist.");
    return false;
  }
  return group->addContacts(picked);
}

// DeleteContact and RemoveSelectedGroup call this once per contact. The check for other groups
// follows the removal and leaves out the group just left. A contact in groups A and B that is
// removed from A is still found in B, so no button appears; removing it from B as well brings the
// button back.
void ContactListPanel::RemoveContact(const std::shared_ptr<OndraUnified::Contact>& contact,
                                     const std::wstring& groupId) {
  auto group = ServiceGroupOf(groupId);
  if (!group) {
    PLEXA_LOG_ERROR(m_runtime, L"ContactListPanel::RemoveContact",
                    L"ContactListPanel::RemoveContact Failed - Group does not exist");
    return;
  }
  // Out of the user's list altogether: the host's chat toolbar may offer to add the contact again.
  // A removal the service refused (or an entry without a contact) leaves it in the list.
  if (group->removeContact(contact) && !IsContactInOtherGroup(contact, group)) PutBackAddContactButton();
}

// The button is given a new, empty selection, not the one whose contacts were just removed.
// Without a runtime or a context nothing is inserted.
void ContactListPanel::PutBackAddContactButton() {
  if (!m_runtime || !m_context) return;
  const win32::ScopedBstr toolbar = win32::ScopedBstr::copyOf(kActionToolbarName);
  insertModuleAddContactButton(m_runtime, kAnyToolbarId, toolbar.get(),
                               m_context->loadWString(kAddContactTooltipMessage), kActionToolbarPicture,
                               m_context->getModuleInstance(), std::make_shared<QuilloSelectionContextStruct>(), 0);
}

// Contacts and groups are compared by pointer, not by id, so the answer holds only while equal
// contacts are the same object. With no service or no group list the answer is false, which
// RemoveContact takes as the contact having left the list.
bool ContactListPanel::IsContactInOtherGroup(const std::shared_ptr<OndraUnified::Contact>& contact,
                                             const std::shared_ptr<OndraUnified::ContactGroup>& group) {
  auto service = ApiWrappers::getContactService(m_context);
  auto groups = service ? service->getContactGroups() : nullptr;
  if (!groups) return false;
  for (const auto& other : *groups) {
    if (!other || other == group) continue;
    auto members = other->getContacts();
    if (members && std::find(members->begin(), members->end(), contact) != members->end()) return true;
  }
  return false;
}

// Contacts of the Enterprise kind are taken out of the caller's selection before anything is
// asked, so the prompt counts only what can be removed. One answer then covers all the remaining
// entries.
void ContactListPanel::DeleteContact(std::shared_ptr<QuilloSelectionContextStruct> selection) {
  if (!selection || !m_context) return;
  std::size_t count = selection->GetEntryCount();
  // The index stands still after a removal, because the next entry moves into the freed place.
  // With Enterprise, other, Enterprise: index 0 is removed, the other entry is now at 0 and is
  // passed, then index 1 is removed and `count` ends at 1. `count` must be lowered with each
  // removal, as the loops below rely on it.
  for (std::size_t i = 0; i < count;) {
    QuilloSelectionContextEntry* entry = selection->GetEntry(i);
    // An entry without this attribute counts as removable and stays in the selection.
    BSTR kind = entry->GetAttribute(L"ContactType");
    if (kind && bstrText(kind) == L"Enterprise") {
      selection->RemoveEntry(entry);
      --count;
    } else {
      ++i;
    }
  }
  // Past this point there is at least one entry, which the prompt and the log record need when
  // they read entry 0.
  if (count == 0) return;
  std::optional<int> answer = showHostPrompt(m_context, removalPrompt(m_context, count, *selection->GetEntry(0)), 0, 2);
  if (answer && *answer == kConfirmed) {
    // An entry may have no contact, so the record falls back to an empty id.
    const auto& firstContact = selection->GetEntry(0)->contact;
    PLEXA_LOG_DETAIL(m_runtime, L"ContactListPanel::DeleteContact",
                     L"confirm removing contact.size ["
                         << count << L"],contact[0]:"
                         << quilloutils::toWideString(firstContact ? firstContact->getId() : ""));
    for (std::size_t i = 0; i < count; ++i) {
      const QuilloSelectionContextEntry* entry = selection->GetEntry(i);
      RemoveContact(entry->contact, bstrText(entry->groupId));
    }
  }
  // The tree gets the focus back whether the user confirmed or not.
  m_treeWindow.SetFocus();
}

// Each entry is moved out of its own source group, so one selection may span several groups. The
// destination is looked up first, and nothing moves if it is unknown.
void ContactListPanel::MoveContactsToGroup(std::shared_ptr<QuilloSelectionContextStruct> selection,
                                           const std::wstring& destination) {
  auto target = groupOrLog(m_context, m_runtime, destination, L"ContactListPanel::MoveContactsToGroup",
                           L"Move Contacts Failed: Destination group " + destination + L" does not exist");
  if (!target) return;
  auto service = ApiWrappers::getContactService(m_context);
  for (std::size_t i = 0; selection && i < selection->GetEntryCount(); ++i) {
    QuilloSelectionContextEntry* entry = selection->GetEntry(i);
    std::string id = quilloutils::toString(bstrText(entry->groupId));
    // The groupless group's display name is not an id the service is asked for: it is looked up
    // under an empty id. The entry is blanked too, so the caller's selection changes with it.
    if (id == m_context->getGrouplessGroupName()) {
      id.clear();
      setPromptText(entry->groupId, L"");
    }
    auto source = service->findContactGroup(id);
    // A missing source group costs only its own entry; the loop goes on with the rest.
    if (!source) {
      PLEXA_LOG_ERROR(m_runtime, L"ContactListPanel::MoveContactsToGroup",
                      L"Move Contacts Failed: Source group does not exist");
      continue;
    }
    source->moveContact(entry->contact, target);
  }
}

// Unlike MoveContactsToGroup, this leaves the source groups alone and hands all contacts to the
// destination in one call. Entries without a contact are passed over, not created from their
// address as in AddContacts.
bool ContactListPanel::CopyContactsToGroup(std::shared_ptr<QuilloSelectionContextStruct> selection,
                                           const std::wstring& destination) {
  auto service = ApiWrappers::getContactService(m_context);
  auto self = service ? service->getSelfContact() : nullptr;
  auto target = groupOrLog(m_context, m_runtime, destination, L"ContactListPanel::CopyContactsToGroup",
                           L"Copy Contacts Failed: Group " + destination + L" does not exist");
  if (!target) return false;
  auto picked = OndraUnified::makeList<OndraUnified::Contact>();
  for (std::size_t i = 0; selection && i < selection->GetEntryCount(); ++i) {
    const auto& contact = selection->GetEntry(i)->contact;
    // The user's own contact is never copied, so a selection holding nothing else ends in the log
    // record and false below.
    if (contact && contact != self) picked->push_back(contact);
  }
  if (picked->empty()) {
    PLEXA_LOG_ERROR(m_runtime, L"ContactListPanel::CopyContactsToGroup",
                    L"Copy Contacts Failed: Contact does not exist.");
    return false;
  }
  return target->addContacts(picked);
}

// The selected row only supplies the prompt's name and count; the removal itself runs over the ids
// in the selection. Both must be present, or no prompt is shown.
void ContactListPanel::ShowRemoveGroupDialog(std::shared_ptr<QuilloSelectionContextStruct> selection) {
  if (!selection || !m_context) return;
  const std::vector<std::wstring> ids = selection->GetGroupIds();
  ContactViewItem* row = GetSelectedItem();
  if (ids.empty() || !row) return;
  const std::wstring grouplessName = quilloutils::toWideString(m_context->getGrouplessGroupName());
  // A row of the groupless group is known by its name and counted under an empty id, the same
  // translation RemoveSelectedGroup makes.
  const std::wstring rowGroupId = row->GetGroupName() == grouplessName ? std::wstring() : row->GetGroupID();
  // The selection keeps each group's kind as a property named by the group's id.
  // RemoveSelectedGroup later compares that text with GROUP and ENTERPRISEGROUP.
  const std::wstring firstKind = bstrText(selection->GetProperty(ids.front().c_str()));
  const std::size_t contactCount = getGroupContactCount(rowGroupId, firstKind, m_context);
  std::optional<int> answer =
      showHostPrompt(m_context, groupRemovalPrompt(m_context, ids.size(), row->GetGroupName(), contactCount), 0, 2);
  if (answer && *answer == kConfirmed) {
    PLEXA_LOG_DETAIL(m_runtime, L"ContactListPanel::ShowRemoveGroupDialog", L"confirm removing group.");
    for (const std::wstring& selected : ids)
      RemoveSelectedGroup(selected, bstrText(selection->GetProperty(selected.c_str())));
  }
  m_treeWindow.SetFocus();
}

// The kind and the id choose the path: a GROUP with an id is removed by the service, the groupless
// one is emptied contact by contact, and an ENTERPRISEGROUP goes through the directory call.
// Another kind, or an unknown group, removes nothing, yet its stored state is still dropped at the
// end.
void ContactListPanel::RemoveSelectedGroup(const std::wstring& selectedId, const std::wstring& kind) {
  const std::wstring grouplessName = quilloutils::toWideString(m_context->getGrouplessGroupName());
  const std::wstring id = selectedId == grouplessName ? std::wstring() : selectedId;
  auto service = ApiWrappers::getContactService(m_context);
  auto group = service ? service->findContactGroup(quilloutils::toString(id)) : nullptr;
  if (group && kind == L"GROUP" && !group->getId().empty()) {
    // The tree isn't touched here; OnContactGroupsChanged takes the header away when the group is
    // reported as removed.
    service->removeContactGroup(group->getId());
  } else if (group && kind == L"GROUP") {
    // A copy: each removal changes the group's own list.
    auto members = group->getContacts();
    const std::vector<std::shared_ptr<OndraUnified::Contact>> contacts =
        members ? *members : std::vector<std::shared_ptr<OndraUnified::Contact>>();
    for (const auto& contact : contacts) RemoveContact(contact, id);
    // The header goes with its rows: a hovered one among them must be let go first.
    ForgetHoveredItemInGroup(grouplessName);
    if (m_tree) m_tree->RemoveGroupItem(grouplessName);
    RefreshSelectedRows();
  } else if (group && kind == L"ENTERPRISEGROUP") {
    service->removeDirectoryGroup(group->getId());
  }
  // The key is built from the translated id, so the groupless group's state is found under the
  // empty id and not under its display name.
  if (auto config = ApiWrappers::getConfigService(m_context)) config->removeConfigValue(GroupStateKey(id));
}

void ContactListPanel::OnRightClick(const std::shared_ptr<QuilloSelectionContextStruct>& context, int x, int y) {
  if (!m_isLoggedIn) return;
  HWND window = tuviGetHWND(m_hWnd);
  LONG command = ShowPopupMenu(window, 0, x, y, context);
  const LONG menuId = GetPopupMenuId();
  // Only a result of 0 is replaced, and only while UI automation is on; a command the popup
  // returned takes precedence over the automation's id.
  if (command == 0 && m_runtime && m_runtime->isUiAutomationEnabled()) {
    command = static_cast<LONG>(quilloutils::AutomationUtils::GetGlobalMenuId());
  }
  writeUiActionRecord(m_runtime, L"ContactListPanel::OnRightClick", L"MENU", nullptr, command,
                      L"Execute contact menu " + std::to_wstring(command));
  // The listener is called even when the command is still 0, so it has to cope with that. The
  // parent window is set first so that it is in the context when the listener runs.
  if (m_shellMenuEvents && context) {
    context->SetParentWindowHandle(window);
    m_shellMenuEvents->onShellMenuCommandExecuted(command, menuId, context, nullptr);
  }
}

// The dialog holds the panel weakly, so it can't keep the panel alive. Its context is set before
// the show request is posted. `shared_from_this` needs the panel to be owned by a shared_ptr
// already.
void ContactListPanel::OpenAddContactWindow() {
  if (!m_context) return;
  auto dialog = ApiWrappers::getOrCreateAddContactWindow(m_context);
  if (!dialog) return;
  dialog->SetSelectionContext(std::weak_ptr<IContactListPanel>(shared_from_this()),
                              std::make_shared<QuilloSelectionContextStruct>());
  if (auto* manager = pluginManager<IAddContactWindowManager>(GetPlugin())) manager->PostShowAddContactWindow(dialog);
}

// OnContactGroupsChanged calls this for each group it adds. It uses the getter that doesn't create
// a dialog, so a group change never opens one; a hidden dialog isn't refreshed, and read-only
// groups are left out.
void ContactListPanel::RefreshAddContactWindowGroups(const std::shared_ptr<OndraUnified::ContactGroup>& group) {
  if (!group || group->isReadOnly() || !m_context) return;
  auto dialog = ApiWrappers::getAddContactWindow(m_context);
  if (!dialog || !::IsWindow(dialog->GetHWND()) || !::IsWindowVisible(dialog->GetHWND())) return;
  // The dialog gets the same translated id the tree uses for its rows, not the service's raw one.
  dialog->RefreshGroups(InterceptGrouplessContactGroup(group->getId()));
}
