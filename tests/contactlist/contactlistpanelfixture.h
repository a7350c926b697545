// A contact list panel on the shared module UI base (the module's own markup, the framework sim,
// the recording host runtime), with the pool in manual mode; ContactListPanelTestApi reaches its bookkeeping.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "contactlist/contactlistpanel.h"
#include "contactlist/contactphotolistener.h"
#include "contactlist/contacttree.h"
#include "core/tuviwindow.h"
#include "moduleuitest.h"
#include "ondra/callbacks.h"
#include "ondra/sim/simcontact.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/windowsmessagequeuehelper.h"

// Puts a contact list panel over a simulated contact service and gives tests the helpers to fill
// it, sign in and read back the tree. Tests seed contacts and groups in the service, sign in, pump
// the queue, then compare the tree's text, the runtime's log records or the panel's private
// counters. Panel and fixture share one tree, so the helpers read the same rows the panel works
// with. Tear-down logs out and destroys the windows before it releases the panel and then the
// tree.
class ContactListPanelTestApi {
 public:
  static void resetDeferralCount() { ContactListPanel::s_loginDeferralCount = 0; }
  static std::size_t registeredContacts(const ContactListPanel& p) { return p.m_registeredContacts.size(); }
  static std::size_t groupConnections(const ContactListPanel& p) { return p.m_groupContactsConnections.size(); }
  static std::size_t watched(const ContactListPanel& p) { return p.m_watchedContacts.size(); }
  static bool isUnwatchPosted(const ContactListPanel& p) { return p.m_isStopWatchingClearPosted != 0; }
  static HTUVIWND treeWindow(const ContactListPanel& p) { return p.m_treeWindow; }
  // The photo listeners' avatar representations, by row.
  static std::vector<std::string> photoListenerAvatars(const ContactListPanel& p) {
    std::vector<std::string> out;
    for (const auto& [key, listener] : p.m_photoListeners) out.push_back(listener->GetAvatarId());
    return out;
  }
  static HTUVIWND emptyView(const ContactListPanel& p) { return p.m_emptyView; }
  static std::shared_ptr<OndraUnified::CheckForContactMigrationCallback> migrationCallback(const ContactListPanel& p) {
    return p.m_migrationCallback;
  }
};

class ContactListPanelTest : public ModuleUiTest {
 protected:
  using ThreadUtils = peltocoreutils::ThreadUtils;

  // These base members are set in the constructor so that they are in place before
  // ModuleUiTest::SetUp runs.
  ContactListPanelTest() {
    m_makeHostWindow = true;
    m_hostRect = {0, 0, 312, 482};
    m_manualPool = true;
  }

  void SetUp() override {
    // The count is a static of the panel class, so without this it would carry over from an
    // earlier test in the same process.
    ContactListPanelTestApi::resetDeferralCount();
    ModuleUiTest::SetUp();
    // A fatal assertion in the base's SetUp ends only that function, so it has to be checked here
    // before anything is built on the context.
    if (HasFatalFailure()) return;
    tree = std::make_shared<ContactTree>(context);
    panel = std::make_shared<ContactListPanel>(tree, context,
                                               std::make_shared<quilloutils::WindowsMessageQueueHelperWrapper>());
    panel->SetPlugin(&runtime, nullptr);
  }

  void TearDown() override {
    // The panel is still null when SetUp returned early.
    if (panel) {
      panel->Logout();
      panel->DestroyWindows();
    }
    panel.reset();
    tree.reset();
    // Runs what the log-out and the releases left in the queue while the base's environment still
    // exists.
    pump();
    ModuleUiTest::TearDown();
  }

  static HINSTANCE module() { return resourceModule(); }

  // ASSERT_EQ returns from the enclosing function without a value, so this helper has to stay
  // void.
  void createWindow() { ASSERT_EQ(panel->CreatePanelWindow(host, 1, 2), 0); }
  void signIn() {
    // The window comes before the login; in the opposite order the groups subscription is deferred
    // by 500 ms.
    createWindow();
    panel->Login();
    pump();
  }

  std::shared_ptr<ondrasim::SimContact> person(const std::string& id, const std::string& name, int state = 1) {
    auto contact = sim->contactService()->addPerson(id);
    contact->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, name);
    // Only state 3 gets the text "Offline"; every other value, such as 1 or 2, gets "Available".
    contact->simPresence()->seed(state, state == 3 ? "Offline" : "Available");
    return contact;
  }
  std::shared_ptr<ondrasim::SimContactGroup> group(const std::string& id, const std::string& name,
                                                   ondrasim::GroupKind kind = ondrasim::GroupKind::User) {
    return sim->contactService()->seedGroup(id, name, kind);
  }

  static bool visible(HTUVIWND window) { return CTuviWindow(window).IsWindowVisible(); }
  std::size_t groupsListeners() { return sim->contactService()->getNotifiers()->contactGroups.connectionCount(); }

  // The qualified name calls the base tree view's GetRootItem, whatever ContactTree declares under
  // that name.
  QX::ITVItem* root() const { return tree->QX::CTuviTreeView::GetRootItem(); }
  // "Group: row, row" per header, in tree order; hidden rows in brackets.
  std::vector<std::wstring> shown() const {
    std::vector<std::wstring> out;
    // Without a root the loop starts at null, and the result is an empty list.
    for (QX::ITVItem* g = root() ? root()->GetChild() : nullptr; g; g = g->GetNextSibling()) {
      std::wstring line = g->GetText() + L":";
      for (QX::ITVItem* c = g->GetChild(); c; c = c->GetNextSibling()) {
        ContactViewItem* row = contactViewItemOf(c);
        std::wstring name = row ? row->m_displayName : c->GetText();
        // A group Team with Anna visible and Bert hidden reads "Team: Anna [Bert]"; a group
        // without rows ends at its colon, as "Team:".
        line += L" " + (c->IsVisible() ? name : L"[" + name + L"]");
      }
      out.push_back(line);
    }
    return out;
  }
  // The header item of the group of that id; null when the tree has none.
  QX::ITVItem* header(const std::wstring& groupId) const {
    for (QX::ITVItem* g = root() ? root()->GetChild() : nullptr; g; g = g->GetNextSibling()) {
      if (g->GetViewItem() && g->GetViewItem()->GetGroupID() == groupId) return g;
    }
    return nullptr;
  }
  // The UI-action records of a category ("[MENU]", "[KEYBOARD]"), in order.
  std::vector<std::wstring> uiActionRecords(const std::wstring& category) const {
    std::vector<std::wstring> out;
    for (const auto& record : runtime.logRecords()) {
      // The category may stand anywhere in the message, not just at its start.
      if (record.message.find(category) != std::wstring::npos) out.push_back(record.message);
    }
    return out;
  }
  ContactViewItem* rowOf(const std::shared_ptr<OndraUnified::Contact>& contact, const std::wstring& groupId) {
    return tree->FindContactItemInGroup(contact, groupId);
  }

  std::shared_ptr<ContactTree> tree;
  std::shared_ptr<ContactListPanel> panel;
};
