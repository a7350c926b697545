// The shell-menu tests: a signed-in plug-in whose shell-menu manager is pointed at a recording
// list panel (the list actions themselves belong to the list), the host's recording shell menu,
// and helpers that spell the host calls the way the host sim records them.
#pragma once

#include <string>
#include <vector>

#include "contactlist/contactlistpanel.h"
#include "core/selectioncontextbuilders.h"
#include "host/selectioncontext.h"
#include "plexa/windowutils.h"
#include "pluginfixture.h"

// Records the list operations the shell menu and the shortcuts call.
class RecordingListPanel : public ContactListPanel {
 public:
  explicit RecordingListPanel(std::shared_ptr<ZTContext> context)
      : ContactListPanel(nullptr, std::move(context), nullptr) {}
  void DeleteContact(std::shared_ptr<QuilloSelectionContextStruct>) override { calls.push_back(L"DeleteContact"); }
  void ShowRemoveGroupDialog(std::shared_ptr<QuilloSelectionContextStruct>) override {
    calls.push_back(L"ShowRemoveGroupDialog");
  }
  void MoveContactsToGroup(std::shared_ptr<QuilloSelectionContextStruct>, const std::wstring& groupId) override {
    calls.push_back(L"MoveContactsToGroup " + groupId);
  }
  bool CopyContactsToGroup(std::shared_ptr<QuilloSelectionContextStruct>, const std::wstring& groupId) override {
    calls.push_back(L"CopyContactsToGroup " + groupId);
    return true;
  }
  void SortGroupContacts(std::shared_ptr<OndraUnified::ContactGroup> group) override {
    std::string id = group ? group->getId() : std::string();
    calls.push_back(L"SortGroupContacts " + std::wstring(id.begin(), id.end()));
  }
  int ReDrawContactList() override {
    calls.push_back(L"ReDrawContactList");
    return 0;
  }
  void SetLargeRowLayout(bool large) override {
    calls.push_back(large ? L"SetLargeRowLayout 1" : L"SetLargeRowLayout 0");
  }
  void RefreshOfflineContacts() override { calls.push_back(L"RefreshOfflineContacts"); }

  std::vector<std::wstring> calls;
};

// A search box with an overlay list and a second list (the same panel when given one).
class FakeSearchBox : public StubSearchBox {
 public:
  FakeSearchBox(std::shared_ptr<ContactTreePanel> first, std::shared_ptr<ContactTreePanel> second = nullptr)
      : StubSearchBox(3), m_first(std::move(first)), m_second(second ? std::move(second) : m_first) {}
  // The box of the hub's area carries its area's name on its list's popup menu.
  bool IsHubSearchArea() const override { return m_first && m_first->GetPopupMenuName() == L"HubSearchArea"; }
  void HideOverlay() override {}
  void ResetOverlayContent() override {}
  void ClearSearchBox() override {}
  std::shared_ptr<ContactTreePanel> GetSearchOverlayPanel() const override { return m_first; }
  std::shared_ptr<ContactTreePanel> GetBotsOverlayPanel() const override { return m_second; }

  std::shared_ptr<ContactTreePanel> m_first;
  std::shared_ptr<ContactTreePanel> m_second;
};

class ShellMenuTest : public PluginTest {
 protected:
  static constexpr LONG kHubMenu = 900;

  void SetUp() override {
    PluginTest::SetUp();
    plexa::WindowUtils::resetFileBrowseDialogs();
  }
  // Signed in, the hub menu announced, the recording panel in place of the list.
  void start() {
    startSession();
    announce(kHubMenu, L"HubWindowMenu");
    panel = std::make_shared<RecordingListPanel>(plugin->getContext());
    plugin->ShellMenuManager::SetContactListPanel(panel);
    runtime().shellMenu().clearCalls();
  }
  void announce(LONG menuId, const wchar_t* name) {
    BSTR text = SysAllocString(name);
    plugin->onShellMenuCreated(menuId, text, std::make_shared<QuilloSelectionContextStruct>());
    SysFreeString(text);
  }
  // The host calls of one update.
  std::vector<std::wstring> update(LONG menuId, const wchar_t* name,
                                   std::shared_ptr<QuilloSelectionContextStruct> selection) {
    runtime().shellMenu().clearCalls();
    BSTR text = SysAllocString(name);
    EXPECT_EQ(plugin->onShellMenuUpdate(menuId, text, std::move(selection)), S_OK);
    SysFreeString(text);
    return runtime().shellMenu().calls();
  }
  void execute(MenuCommand which, LONG menuId, std::shared_ptr<QuilloSelectionContextStruct> selection = nullptr) {
    executeId(id(which), menuId, std::move(selection));
  }
  void executeId(LONG itemId, LONG menuId, std::shared_ptr<QuilloSelectionContextStruct> selection = nullptr) {
    runtime().shellMenu().clearCalls();
    EXPECT_EQ(plugin->onShellMenuCommandExecuted(itemId, menuId, std::move(selection), nullptr), S_OK);
  }
  LONG id(MenuCommand which) const { return plugin->command(which).id; }
  std::wstring name(MenuCommand which) const {
    BSTR n = plugin->command(which).name.get();
    return n ? std::wstring(n) : std::wstring();
  }
  std::wstring label(MenuCommand which) const { return plugin->command(which).labelText(); }

  // The lines the host sim records.
  std::wstring add(LONG menuId, const wchar_t* menuName, MenuCommand which, bool checked = false) const {
    return L"addUpdateMenuItem " + std::to_wstring(menuId) + L" " + menuName + L" " + std::to_wstring(id(which)) +
           L" " + name(which) + L" " + label(which) + L" " + (checked ? L"1" : L"0") + L" 1";
  }
  std::wstring submenu(LONG menuId, const wchar_t* menuName, MenuCommand which) const {
    return L"addUpdateMenuItems " + std::to_wstring(menuId) + L" " + menuName + L" " + name(which) + L" " +
           label(which);
  }
  std::wstring remove(LONG menuId, MenuCommand which) const {
    return L"removeMenuItem " + std::to_wstring(menuId) + L" " + std::to_wstring(id(which));
  }

  // A selection of roster contacts ("Default" entries of the given group).
  std::shared_ptr<QuilloSelectionContextStruct> contacts(
      const std::vector<std::shared_ptr<ondrasim::SimContact>>& people, const std::wstring& groupId = L"Friends",
      bool enterprise = false) {
    auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
    for (const auto& person : people) addContactToSelectionContext(groupId, enterprise, person, selection);
    return selection;
  }
  std::shared_ptr<QuilloSelectionContextStruct> groups(const std::vector<std::pair<std::wstring, std::wstring>>& ids) {
    auto selection = std::make_shared<QuilloSelectionContextStruct>(false);
    for (const auto& [groupId, kind] : ids) selection->SetProperty(groupId.c_str(), kind.c_str());
    return selection;
  }
  // A person in the user's group "Friends".
  std::shared_ptr<ondrasim::SimContact> friendNamed(const std::string& address) {
    auto group = sim().contactService()->group("Friends");
    if (!group) group = sim().contactService()->seedGroup("Friends", "Friends", ondrasim::GroupKind::User);
    auto person = sim().contactService()->addPerson(address);
    group->seedMember(person);
    return person;
  }

  std::shared_ptr<RecordingListPanel> panel;
};
