// An overlay's result list over the real contact tree, the module's markup, the framework sim and
// the recording host runtime, in a host window, owned by a standard search box (with its edit)
// that records what the list asks of it, and beside a recording overlay.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../contactlist/hoverfixture.h"
#include "../support/moduleuitest.h"
#include "contactlist/buddyiteminfo.h"
#include "contactlist/contacttree.h"
#include "host/selectioncontext.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simcontactservice.h"
#include "plexa/commandmanager.h"
#include "recordingoverlay.h"
#include "search/searchoverlaypanel.h"
#include "search/standardsearchboxpanel.h"
#include "tuvi/app.h"

// A standard box whose picks, Escape, clearing and hiding are recorded instead of acted on.
class RecordingSearchBox : public StandardSearchBoxPanel {
 public:
  using StandardSearchBoxPanel::StandardSearchBoxPanel;
  void ActivateSelection(std::shared_ptr<QuilloSelectionContextStruct> selection) override {
    picks.push_back(selection);
    calls.push_back("ActivateSelection");
    if (onActivate) onActivate();
  }
  void OnEscape() override { calls.push_back("OnEscape"); }
  void ClearSearchBox() override { calls.push_back("ClearSearchBox"); }
  void HideOverlay() override { calls.push_back("HideOverlay"); }
  HTUVIWND edit() const { return m_edit; }

  std::vector<std::string> calls;
  std::vector<std::shared_ptr<QuilloSelectionContextStruct>> picks;
  // What the box does with a pick beyond recording it (clearing the results, say).
  std::function<void()> onActivate;
};

class SearchOverlayPanelTest : public ModuleUiTest {
 protected:
  SearchOverlayPanelTest() {
    m_makeHostWindow = true;
    m_hostRect = {0, 0, 600, 700};
  }
  void SetUp() override {
    ModuleUiTest::SetUp();
    if (HasFatalFailure()) return;
    plexa::CommandManager::instance().reset();
    sim->signIn();
    context->setLoggedIn(true);
  }
  void TearDown() override {
    panel.reset();
    tree.reset();
    box.reset();
    plexa::CommandManager::instance().reset();
    pump();
    ModuleUiTest::TearDown();
  }

  // The box in `area` and its list, the list's window made under the host window.
  void make(const std::wstring& area = L"HubSearchArea") {
    box = std::make_shared<RecordingSearchBox>(context, 101, area, 0, L"Search contacts", nullptr, false);
    ASSERT_EQ(box->Initialize(&runtime, host), 0);
    overlay = std::make_shared<RecordingOverlay>();
    box->SetOverlayWindow(overlay);
    tree = std::make_shared<ContactTree>(context);
    panel = std::make_shared<SearchOverlayPanel>(tree, box, area, context);
    panel->SetPlugin(&runtime, nullptr);
    ASSERT_EQ(panel->Initialize(host), 0);
    panel->SetOverlayWindow(overlay);
  }
  // A found person's row under the header (made when missing).
  ContactViewItem* row(const std::string& id, const std::string& name, const std::wstring& header = L"Contacts") {
    panel->AddGroupHeader(header);
    auto contact = sim->contactService()->addPerson(id);
    contact->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, name);
    auto record = std::make_shared<tagBuddyItemInfo>();
    record->contact = contact;
    record->jid = quilloutils::toWideString(id);
    record->displayName = quilloutils::toWideString(name);
    record->sectionId = header;
    panel->AddContactItem(header, record->jid, record, false, header, contact);
    return tree->FindContactItemInGroup(contact, header);
  }
  QX::ITVItem* root() const { return tree->QX::CTuviTreeView::GetRootItem(); }
  // Every shown item in order: headers as "# name", rows by name, the selected one with "*".
  std::vector<std::wstring> shown() const {
    std::vector<std::wstring> out;
    QX::ITVItem* selected = tree->GetSelectedItem();
    for (QX::ITVItem* item = root() ? root()->GetNextVisible() : nullptr; item; item = item->GetNextVisible()) {
      ContactViewItem* r = contactViewItemOf(item);
      std::wstring text = r && r->GetType() == QX::VIEWITEM_HEADER ? L"# " + item->GetText() : item->GetText();
      out.push_back(item == selected ? text + L"*" : text);
    }
    return out;
  }
  std::wstring selectedName() const {
    QX::ITVItem* item = tree->GetSelectedItem();
    return item ? item->GetText() : L"<none>";
  }
  bool boxHasFocus() const { return QX::CTuviApp::instance().GetFocus() == box->edit(); }
  HTUVIWND treeWindow() const { return tree->GetTreeWindow(); }

  std::shared_ptr<RecordingSearchBox> box;
  std::shared_ptr<RecordingOverlay> overlay;
  std::shared_ptr<ContactTree> tree;
  std::shared_ptr<SearchOverlayPanel> panel;
};
