// A contact tree on a real toolkit tree window (from a small markup of its own), on the shared
// module UI base (framework sim, simulated host runtime), with a handler that records what
// reaches it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "contactlist/contacttree.h"
#include "contactlist/contacttreeeventhandler.h"
#include "moduleuitest.h"
#include "ondra/sim/simcontact.h"
#include "quilloutils/stringutils.h"

// Lets a test drive a ContactTree with sent messages and added contacts, then check what came
// back. The handler stores callbacks in vectors and counters and answers with fixed or test-set
// values. Set-up writes the markup to disk, runs the base set-up, creates the window from that
// markup and then subclasses its tree control. Helpers add rows through the tree and read them
// back from its items. Tear-down drops the tree before destroying its window and deletes the
// markup last.
class RecordingTreeHandler : public ContactTreeEventHandler {
 public:
  struct MouseEvent {
    int kind, x, y, code;
    // Not owned: the pointer is of use only while the tree still holds that row.
    QX::CViewItem* row;
  };
  // The two unnamed integers are dropped, so a test cannot check them. The answer is true whatever
  // the arguments.
  bool SetSubItemInfo(QX::CViewItem* row, int state, const std::wstring& text, int, bool refresh, int) override {
    subItemInfos.push_back({row, state, text, refresh});
    return true;
  }
  int OnReleaseItemImage(QX::CViewSubImageItem*) override {
    ++releasedImages;
    return 1;
  }
  void OnMouseEvent(int kind, int x, int y, int code, QX::CViewItem* row) override {
    mouse.push_back({kind, x, y, code, row});
  }
  void OnRightClick(const std::shared_ptr<QuilloSelectionContextStruct>& context, int x, int y) override {
    rightClicks.push_back({context, x, y});
  }
  void OnExpandItem() override {}
  void Reserved5() override {}
  void OnGroupExpanded(const std::wstring& id) override { log.push_back(L"expanded " + id); }
  void OnGroupCollapsed(const std::wstring& id) override { log.push_back(L"collapsed " + id); }
  // Neither ByKey callback leaves a trace in the log; each returns its answer field, false unless
  // a test sets it.
  bool OnGroupCollapsedByKey(const std::wstring&) override { return collapsedByKeyAnswer; }
  bool OnGroupExpandedByKey(const std::wstring&) override { return expandedByKeyAnswer; }
  void OnSelectionChanged() override { ++selectionChanges; }
  // Codes are logged as decimal numbers, so the character A gives "char 65".
  void OnChar(UINT c) override { log.push_back(L"char " + std::to_wstring(c)); }
  void OnKeyPressed(UINT, WPARAM key, LPARAM) override { log.push_back(L"keypressed " + std::to_wstring(key)); }
  void OnKeyDown(UINT, WPARAM key, LPARAM) override { log.push_back(L"keydown " + std::to_wstring(key)); }
  void OnMouseLeave(UINT, WPARAM, LPARAM) override { log.push_back(L"mouseleave"); }
  void OnScroll(UINT, WPARAM, LPARAM) override { log.push_back(L"scroll"); }
  void OnEnsureSelection(UINT, WPARAM, LPARAM) override { log.push_back(L"ensureselection"); }

  struct SubItemInfo {
    QX::CViewItem* row;
    int state;
    std::wstring text;
    bool refresh;
  };
  struct RightClick {
    // Shared ownership keeps the context readable after the callback has returned.
    std::shared_ptr<QuilloSelectionContextStruct> context;
    int x, y;
  };
  std::vector<SubItemInfo> subItemInfos;
  std::vector<MouseEvent> mouse;
  std::vector<RightClick> rightClicks;
  // One list for several callbacks keeps their relative order. Mouse events, right clicks and
  // sub-item calls go to their own vectors, so their order against these entries is not recorded.
  std::vector<std::wstring> log;
  int releasedImages = 0;
  int selectionChanges = 0;
  bool collapsedByKeyAnswer = false;
  bool expandedByKeyAnswer = false;
};

class ContactTreeTest : public ModuleUiTest {
 protected:
  // A made-up handle value, not a loaded module. The constructor and the window creation must use
  // the same one.
  static HINSTANCE module() { return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x7E5700)); }

  ContactTreeTest() {
    m_markupModule = module();
    m_contextModule = module();
  }

  void SetUp() override {
    // The counter is raised before use, so the first test in a process gets "contacttree-1" and
    // the next "contacttree-2".
    m_dir = std::filesystem::path(testing::TempDir()) / ("contacttree-" + std::to_string(++s_counter));
    std::filesystem::create_directories(m_dir);
    {
      // The enclosing block closes the stream, so the whole file is on disk before the base set-up
      // runs.
      std::ofstream out(m_dir / "TUVIRES.XML");
      out << "<TuviResources><Pictures>";
      for (int id : {4324, 5005, 3963, 3965, 3967, 3969, 4322, 5004, 5000, 4339, 4341, 4343, 9107, 3748, 3749})
        out << "<Picture Id=\"" << id << "\" File=\"p" << id << ".png\" Size=\"32,32\"/>";
      out << "</Pictures><Templates><window Element=\"9000\" Rect=\"0,0,300,2000\">"
             "<tree Id=\"9001\" Rect=\"0,0,300,2000\"/></window></Templates></TuviResources>";
    }
    m_markupDirectory = m_dir.wstring();
    ModuleUiTest::SetUp();
    // A fatal assertion in the base only returns from the base function, so the failure has to be
    // tested here to stop.
    if (HasFatalFailure()) return;
    ASSERT_EQ(tuviCreateByObjectID(&m_root, nullptr, module(), 9000, nullptr), S_OK);
    treeWindow = tuviGetDlgItem(m_root, 9001);
    ASSERT_NE(treeWindow, nullptr);
    makeTree();
  }

  // Needs treeWindow to be set already. The handler is attached before InitializeAppearance, so
  // callbacks made from there on can reach it.
  void makeTree() {
    tree = std::make_shared<ContactTree>(context);
    ASSERT_TRUE(tree->SubclassWindow(treeWindow));
    handler = std::make_shared<RecordingTreeHandler>();
    tree->SetEventHandler(handler);
    tree->InitializeAppearance(0);
  }

  void TearDown() override {
    // Releases simulated keys that a test may have left pressed.
    for (int key : {VK_CONTROL, VK_SHIFT, VK_APPS, VK_F10}) win32::setKeyDown(key, false);
    tree.reset();
    handler.reset();
    tuviDestroyWindow(m_root);
    ModuleUiTest::TearDown();
    // With an error code, remove_all reports a failed delete there instead of throwing, and the
    // result is ignored.
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }

  // A person of the directory with a name and a presence state.
  std::shared_ptr<ondrasim::SimContact> person(const std::string& id, const std::string& name, int state = 1,
                                               const std::string& status = "Available") {
    auto contact = sim->contactService()->addPerson(id);
    contact->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, name);
    contact->simPresence()->seed(state, status);
    return contact;
  }

  // A contact row in a group, the way the panels add one.
  ContactViewItem* addRow(const std::shared_ptr<ondrasim::SimContact>& contact, const std::wstring& groupId,
                          int category = -1) {
    // The group id serves for both group arguments.
    ContactViewItem* row =
        tree->AddUser(contact, groupId, groupId, wide(contact->getId()), wide(contact->getUnifiedId()),
                      wide(contact->getDisplayName()), wide(contact->getEmail()), std::make_shared<BuddyPhoneNumbers>(),
                      nullptr, true);
    // The category is written after AddUser returns, so AddUser itself never sees this value. A
    // null row is passed on to the caller.
    if (row) row->m_presenceCategory = category;
    return row;
  }

  static std::wstring wide(const std::string& s) { return quilloutils::toWideString(s); }

  // The rows under a tree item, by display name.
  static std::vector<std::wstring> childNames(QX::ITVItem* parent) {
    std::vector<std::wstring> names;
    // Walks one level only, in sibling order; a null parent gives an empty list.
    for (QX::ITVItem* c = parent ? parent->GetChild() : nullptr; c; c = c->GetNextSibling())
      if (ContactViewItem* row = contactViewItemOf(c)) {
        names.push_back(row->IsGroup() ? row->GetGroupName() : row->m_displayName);
      } else {
        // Items without a contact row behind them are listed by their own text.
        names.push_back(c->GetText());
      }
    return names;
  }

  // The qualified call picks the toolkit's GetRootItem even if ContactTree declares its own.
  QX::ITVItem* root() const { return tree->QX::CTuviTreeView::GetRootItem(); }
  QX::ITVItem* itemOf(QX::CViewItem* row) const { return row ? row->GetTVItem() : nullptr; }
  // The centre of a row in the tree's client coordinates.
  POINT centreOf(QX::CViewItem* row) const {
    QXRectF r{};
    row->GetRect(&r);
    // Fractions are cut off: top 20 and bottom 45 give y = 32. The row must not be null.
    return {static_cast<LONG>((r.left + r.right) / 2), static_cast<LONG>((r.top + r.bottom) / 2)};
  }
  LRESULT send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return tuviSendMessage(treeWindow, msg, wParam, lParam);
  }

  HTUVIWND treeWindow = nullptr;
  std::shared_ptr<ContactTree> tree;
  std::shared_ptr<RecordingTreeHandler> handler;

 private:
  static inline int s_counter = 0;
  std::filesystem::path m_dir;
  HTUVIWND m_root = nullptr;
};
