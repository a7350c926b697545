// ContactListPanel: adding picked contacts to a group, and the add-contact dialog's picker
// following the groups the contact service reports.
#include "contactlist/addcontactwindow.h"
#include "contactlist/contactlistpanel.h"
#include "core/prompthelper.h"
#include "core/serviceaccessors.h"
#include "core/servicefactorywrapper.h"
#include "core/ztcontext.h"
#include "host/selectioncontext.h"
#include "ondra/contactgroup.h"
#include "ondra/contactservice.h"
#include "plexa/contactservicehelper.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"

namespace {
constexpr UINT kAddFailedTitle = 170;
constexpr UINT kAddFailedText = 171;
constexpr UINT kAddFailedDetail = 172;
constexpr UINT kAddFailedNote = 173;
}  // namespace

bool ContactListPanel::AddContacts(std::shared_ptr<QuilloSelectionContextStruct> selection,
                                   const std::wstring& groupName) {
  auto service = ApiWrappers::getContactService(m_context);
  auto group = service ? service->findContactGroup(quilloutils::toString(groupName)) : nullptr;
  if (!group) {
    PLEXA_LOG_ERROR(m_runtime, L"ContactListPanel::AddContacts",
                    L"AddContacts Failed: Group " << groupName << L" does not exist");
    return false;
  }
  auto factory = m_context ? m_context->getServiceFactory() : nullptr;
  plexa::ContactServiceHelper helper(factory ? factory->getUnifiedServiceFactory() : nullptr);
  auto picked = OndraUnified::makeList<OndraUnified::Contact>();
  bool addressMissing = false;
  for (std::size_t i = 0; selection && i < selection->GetEntryCount(); ++i) {
    const QuilloSelectionContextEntry* entry = selection->GetEntry(i);
    if (!entry->address || SysStringLen(entry->address) == 0) {
      addressMissing = true;
      continue;
    }
    if (entry->contact) {
      picked->push_back(entry->contact);
      continue;
    }
    std::string address = quilloutils::toString(std::wstring(entry->address, SysStringLen(entry->address)));
    if (!helper.isValidJID(address)) continue;
    if (auto contact = helper.FindOrCreateContactByJID(address)) picked->push_back(contact);
  }
  if (addressMissing) {
    PLEXA_LOG_ERROR(m_runtime, L"ContactListPanel::AddContacts",
                    L"ContactListPanel::Add Contact Failed - Contact has no JID");
    PromptInfo info = makePromptInfo(m_context, kAddFailedTitle);
    setPromptText(info.text, m_context->loadWString(kAddFailedText));
    setPromptText(info.detail, m_context->loadWString(kAddFailedDetail));
    setPromptText(info.note, m_context->loadWString(kAddFailedNote));
    showHostPrompt(m_context, info, 0, 0);
  }
  if (picked->empty()) {
    PLEXA_LOG_ERROR(m_runtime, L"ContactListPanel::AddContacts", L"AddContacts Failed: Contact does not exist.");
    return false;
  }
  return group->addContacts(picked);
}

void ContactListPanel::RefreshAddContactWindowGroups(const std::shared_ptr<OndraUnified::ContactGroup>& group) {
  if (!group || group->isReadOnly() || !m_context) return;
  auto dialog = ApiWrappers::getAddContactWindow(m_context);
  if (!dialog || !::IsWindow(dialog->GetHWND()) || !::IsWindowVisible(dialog->GetHWND())) return;
  dialog->RefreshGroups(InterceptGrouplessContactGroup(group->getId()));
}
