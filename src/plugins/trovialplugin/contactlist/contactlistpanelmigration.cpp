// ContactListPanel: moving the user's contacts into the list when the contact service offers it.
#include "contactlist/contactlistpanel.h"
#include "core/prompthelper.h"
#include "core/serviceaccessors.h"
#include "core/ztcontext.h"
#include "host/hub.h"
#include "ondra/callbacks.h"
#include "ondra/contactservice.h"
#include "plexa/log.h"
#include "win32/comptr.h"

namespace {
// Offers the user a contact migration and follows its progress. CheckForContactMigration hands the
// service a callback object; OnMigrationChecked leads to the prompt, and an accepted prompt starts
// the migration. Status reports then arrive through the same callback, which switches the panel
// between its progress and its tree and updates the hub tab.
constexpr UINT kMigrationTitle = 297;
constexpr UINT kMigrationQuestion = 298;
constexpr UINT kMigrationNote = 299;
constexpr int kAccepted = 1;
}  // namespace

// Holds the panel weakly: the framework keeps it for the migration's status reports.
class ContactListPanel::ContactMigrationCallback : public OndraUnified::CheckForContactMigrationCallback {
 public:
  explicit ContactMigrationCallback(std::weak_ptr<ContactListPanel> panel) : m_panel(std::move(panel)) {}

  void OnMigrationChecked(bool migrationAvailable) override {
    // The locked pointer keeps the panel alive while the prompt is up; a report that comes after
    // the panel has gone is dropped.
    auto panel = m_panel.lock();
    if (!panel) return;
    PLEXA_LOG_DETAIL(panel->m_runtime, L"ContactListPanel::ContactMigrationCallback::OnMigrationChecked",
                     L"OnMigrationChecked - migrationAvailable: " << (migrationAvailable ? 1 : 0));
    panel->m_isMigrationAvailable = migrationAvailable;
    if (migrationAvailable) panel->ShowMigrationPrompt();
  }

  void OnMigrationStatus(int status, int, int progress) override {
    auto panel = m_panel.lock();
    if (!panel) return;
    // Zero counts as still running and shows the progress. Any other status brings the tree back,
    // and the hub tab is updated in both cases.
    if (status == 0) {
      panel->SetMigrationState(true, progress);
    } else {
      PLEXA_LOG_DETAIL(panel->m_runtime, L"ContactListPanel::ContactMigrationCallback::OnMigrationStatus",
                       L"OnMigrationStatus - status: " << status);
      panel->ShowTreeView();
    }
    panel->NotifyHubTab();
  }

 private:
  std::weak_ptr<ContactListPanel> m_panel;
};

void ContactListPanel::CheckForContactMigration() {
  auto service = m_context ? ApiWrappers::getContactService(m_context) : nullptr;
  if (!service) return;
  // The panel must already be owned by a shared_ptr, or the weak pointer is empty and every report
  // is dropped. Each check replaces the callback of the one before.
  m_migrationCallback = std::make_shared<ContactMigrationCallback>(weak_from_this());
  service->checkForContactMigration(m_migrationCallback);
}

void ContactListPanel::ShowMigrationPrompt() {
  if (!m_context) return;
  PromptInfo info = makePromptInfo(m_context, kMigrationTitle);
  setPromptText(info.text, m_context->loadWString(kMigrationQuestion));
  setPromptText(info.detail, m_context->loadWString(kMigrationNote));
  setPromptNumbers(info, 0, 1, 1);
  // Any answer but acceptance leaves m_isMigrationAvailable as it was.
  if (showHostPrompt(m_context, info, 0, 2) == kAccepted) StartMigrateContacts();
}

void ContactListPanel::StartMigrateContacts() {
  PLEXA_LOG_DETAIL(m_runtime, L"ContactListPanel::StartMigrateContacts", L"Start Migration");
  if (auto service = m_context ? ApiWrappers::getContactService(m_context) : nullptr) service->startContactMigration();
  m_isMigrationAvailable = false;
}

void ContactListPanel::NotifyHubTab() {
  if (!m_runtime) return;
  win32::ComPtr<IQuilloHub> hub = win32::comCast<IQuilloHub>(m_runtime);
  if (!hub) return;
  hub->updateHubTab(static_cast<ULONG>(m_hubId), static_cast<ULONG>(m_tabId), 1, 0);
}
