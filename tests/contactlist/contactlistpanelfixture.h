// A contact list panel over the module's own markup, the framework sim and the recording host
// runtime, with the pool in manual mode; ContactListPanelTestApi reaches its bookkeeping.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "contactlist/contactlistpanel.h"
#include "contactlist/contacttree.h"
#include "core/moduleglobals.h"
#include "core/tuviresources.h"
#include "core/tuviwindow.h"
#include "core/ztcontext.h"
#include "hostsim/pluginruntime.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simframework.h"
#include "ondra/sim/simservices.h"
#include "peltocoreutils/threadutils.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/windowsmessagequeuehelper.h"
#include "tuvi/app.h"
#include "tuvi/render.h"
#include "tuvi/tuvi.h"
#include "uiloopfixture.h"
#include "win32/window.h"

class ContactListPanelTestApi {
 public:
  static void resetDeferralCount() { ContactListPanel::s_loginDeferralCount = 0; }
  static std::size_t registeredContacts(const ContactListPanel& p) { return p.m_registeredContacts.size(); }
  static std::size_t groupConnections(const ContactListPanel& p) { return p.m_groupContactsConnections.size(); }
  static std::size_t watched(const ContactListPanel& p) { return p.m_watchedContacts.size(); }
  static bool isUnwatchPosted(const ContactListPanel& p) { return p.m_isStopWatchingClearPosted != 0; }
  static HTUVIWND treeWindow(const ContactListPanel& p) { return p.m_treeWindow; }
  static HTUVIWND emptyView(const ContactListPanel& p) { return p.m_emptyView; }
};

class ContactListPanelTest : public UiLoopTest {
 protected:
  using ThreadUtils = peltocoreutils::ThreadUtils;

  void SetUp() override {
    UiLoopTest::SetUp();
    tuvi::resetToolkit();
    ThreadUtils::setManualMode(true);
    ThreadUtils::clearRecords();
    ContactListPanelTestApi::resetDeferralCount();
    registerTuviResources(module());
    ASSERT_EQ(QX::CTuviApp::GetCurrentSession()->LoadResource(module(), L"TUVIRES.XML", L""), S_OK);
    win32::WindowCreateInfo info;
    info.className = L"hub";
    info.style = WS_VISIBLE;
    info.rect = {0, 0, 312, 482};
    host = win32::createWindow(info);
    sim = ondrasim::SimFramework::create();
    context = std::make_shared<ZTContextImpl>(sim.get(), &runtime, module());
    tree = std::make_shared<ContactTree>(context);
    panel = std::make_shared<ContactListPanel>(tree, context,
                                               std::make_shared<quilloutils::WindowsMessageQueueHelperWrapper>());
    panel->SetPlugin(&runtime, nullptr);
  }

  void TearDown() override {
    panel->Logout();
    panel->DestroyWindows();
    panel.reset();
    tree.reset();
    pump();
    context.reset();
    sim.reset();
    ThreadUtils::setManualMode(false);
    for (HWND h : win32::topLevelWindows()) DestroyWindow(h);
    tuvi::resetToolkit();
    UiLoopTest::TearDown();
  }

  static HINSTANCE module() { return trovialModule().GetResourceInstance(); }

  void createWindow() { ASSERT_EQ(panel->CreatePanelWindow(host, 1, 2), 0); }
  // Pool tasks and loop turns until neither has anything left.
  void pump() {
    while (ThreadUtils::runAllTasks() + runUntilIdle() > 0) {
    }
  }
  void signIn() {
    createWindow();
    panel->Login();
    pump();
  }

  std::shared_ptr<ondrasim::SimContact> person(const std::string& id, const std::string& name, int state = 1) {
    auto contact = sim->contactService()->addPerson(id);
    contact->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, name);
    contact->simPresence()->seed(state, state == 3 ? "Offline" : "Available");
    return contact;
  }
  std::shared_ptr<ondrasim::SimContactGroup> group(const std::string& id, const std::string& name,
                                                   ondrasim::GroupKind kind = ondrasim::GroupKind::User) {
    return sim->contactService()->seedGroup(id, name, kind);
  }

  static bool visible(HTUVIWND window) { return CTuviWindow(window).IsWindowVisible(); }
  ondrasim::SimConfigService& config() { return *sim->configService(); }
  std::size_t groupsListeners() { return sim->contactService()->getNotifiers()->contactGroups.connectionCount(); }

  QX::ITVItem* root() const { return tree->QX::CTuviTreeView::GetRootItem(); }
  // "Group: row, row" per header, in tree order; hidden rows in brackets.
  std::vector<std::wstring> shown() const {
    std::vector<std::wstring> out;
    for (QX::ITVItem* g = root() ? root()->GetChild() : nullptr; g; g = g->GetNextSibling()) {
      std::wstring line = g->GetText() + L":";
      for (QX::ITVItem* c = g->GetChild(); c; c = c->GetNextSibling()) {
        ContactViewItem* row = contactViewItemOf(c);
        std::wstring name = row ? row->m_displayName : c->GetText();
        line += L" " + (c->IsVisible() ? name : L"[" + name + L"]");
      }
      out.push_back(line);
    }
    return out;
  }
  ContactViewItem* rowOf(const std::shared_ptr<OndraUnified::Contact>& contact, const std::wstring& groupId) {
    return tree->FindContactItemInGroup(contact, groupId);
  }

  HWND host = nullptr;
  hostsim::PluginRuntime runtime;
  std::shared_ptr<ondrasim::SimFramework> sim;
  std::shared_ptr<ZTContext> context;
  std::shared_ptr<ContactTree> tree;
  std::shared_ptr<ContactListPanel> panel;
};
