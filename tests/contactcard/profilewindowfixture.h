// Profile windows opened as the plug-in opens them, through the view-profile manager, over the
// framework sim and the recording host: contacts of the roster, custom contacts and the user's
// own contact; readers of the rows, buttons and error bars the window shows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "contactcard/groupprofileitem.h"
#include "contactcard/profilephoneitem.h"
#include "contactcard/profiletabitem.h"
#include "contactcard/profilewindow.h"
#include "contactcard/viewprofilewindowmanager.h"
#include "host/selectioncontext.h"
#include "moduleuitest.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simcontactservice.h"
#include "ondra/sim/simsystemservice.h"
#include "plexa/trindle.h"
#include "quilloutils/systemutils.h"
#include "tuvi/messages.h"
#include "tuvi/render.h"
#include "win32/gdiplus.h"

class TestProfileManager : public ViewProfileWindowManager {
 public:
  explicit TestProfileManager(std::shared_ptr<ZTContext> context) : m_context(std::move(context)) {}
  std::shared_ptr<ZTContext> getContext() override { return m_context; }
  std::shared_ptr<IContactListPanel> getContactListPanel() override { return nullptr; }

 private:
  std::shared_ptr<ZTContext> m_context;
};

class ProfileWindowTest : public ModuleUiTest {
 protected:
  using Selection = std::shared_ptr<QuilloSelectionContextStruct>;

  ProfileWindowTest() { m_makeHostWindow = true; }
  void SetUp() override {
    ModuleUiTest::SetUp();
    if (HasFatalFailure()) return;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_gdiplus, &input, nullptr);
    plexa::Trindle::reset();
    quilloutils::SystemUtils::setNetworkConnectionAvailable(true);
    runtime.settings().imSupported = TRUE;
    friends = sim->contactService()->seedGroup("friends", "Friends", ondrasim::GroupKind::User);
    manager = std::make_unique<TestProfileManager>(context);
  }
  void TearDown() override {
    if (manager) manager->CloseAllProfileWindows();
    manager.reset();
    pump();
    plexa::Trindle::reset();
    quilloutils::SystemUtils::setNetworkConnectionAvailable(true);
    Gdiplus::GdiplusShutdown(m_gdiplus);
    ModuleUiTest::TearDown();
  }

  // A person of the roster (in the group Friends) unless `listed` is false.
  std::shared_ptr<ondrasim::SimContact> person(const std::string& address, const std::string& name,
                                               bool listed = true) {
    auto p = sim->contactService()->addPerson(address);
    p->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, name);
    p->update(OndraUnified::ContactPropertyTypeEnum::EmailAddress, address);
    if (listed) friends->seedMember(p);
    return p;
  }
  static Selection selectionOf(const std::shared_ptr<OndraUnified::Contact>& contact) {
    auto s = std::make_shared<QuilloSelectionContextStruct>(false);
    auto entry = std::make_unique<QuilloSelectionContextEntry>();
    entry->SetContact(contact);
    s->AddEntry(std::move(entry));
    return s;
  }
  // Opens as the plug-in's openers do; answers the window the manager keeps for it.
  std::shared_ptr<ProfileWindow> open(const std::shared_ptr<OndraUnified::Contact>& contact, bool edit = false,
                                      bool create = false) {
    manager->OpenProfileWindow(selectionOf(contact), edit, create);
    pump();
    return create ? manager->GetCreateContactWindow() : manager->GetContactProfileWindow();
  }
  std::shared_ptr<ProfileWindow> openCreate() {
    return open(std::static_pointer_cast<OndraUnified::Contact>(sim->contactService()->createCustomContact()), true,
                true);
  }

  static HTUVIWND item(const ProfileWindow& w, int id) { return tuviGetDlgItem(w.m_tuviWnd, id); }
  static bool shown(HTUVIWND wnd) { return wnd && (tuviGetStyle(wnd) & WS_VISIBLE) != 0; }
  static std::wstring text(HTUVIWND wnd) { return CTuviWindow(wnd).GetWindowText(); }
  // The push buttons shown, by id in the order Change Avatar, Create, Edit, Save, Cancel; a
  // disabled one with a "-" before it.
  static std::vector<std::wstring> buttons(const ProfileWindow& w) {
    std::vector<std::wstring> out;
    for (int id : {ProfileWindow::kChangeAvatarId, ProfileWindow::kCreateId, ProfileWindow::kEditId,
                   ProfileWindow::kSaveId, ProfileWindow::kCancelId}) {
      HTUVIWND b = item(w, id);
      if (shown(b)) out.push_back((CTuviWindow(b).IsWindowEnabled() ? L"" : L"-") + text(b));
    }
    return out;
  }
  static std::vector<ProfileItemBase*> rows(const ProfileWindow& w) {
    std::vector<ProfileItemBase*> out;
    const auto& list = w.GetPanel()->getListCtrl();
    for (int i = 0; i < list->GetItemCount(); ++i)
      if (auto* row = dynamic_cast<ProfileItemBase*>(list->GetItem(i))) out.push_back(row);
    return out;
  }
  // A word per row in order: the label of a property row, "phone NUMBER", "group", "tabs".
  static std::vector<std::wstring> rowNames(const ProfileWindow& w) {
    std::vector<std::wstring> out;
    for (ProfileItemBase* row : rows(w)) {
      if (auto* phone = dynamic_cast<ProfilePhoneItem*>(row))
        out.push_back(L"phone " + phone->GetValue());
      else if (dynamic_cast<GroupProfileItem*>(row))
        out.push_back(L"group");
      else if (dynamic_cast<ProfileTabItem*>(row))
        out.push_back(L"tabs");
      else
        out.push_back(text(tuviGetDlgItem(row->GetRowWindow(), 3642)));
    }
    return out;
  }
  // The first property row of that label.
  static ProfileItem* rowLabelled(const ProfileWindow& w, const std::wstring& label) {
    for (ProfileItemBase* row : rows(w)) {
      auto* property = dynamic_cast<ProfileItem*>(row);
      if (property && !dynamic_cast<ProfilePhoneItem*>(row) && text(tuviGetDlgItem(row->GetRowWindow(), 3642)) == label)
        return property;
    }
    return nullptr;
  }
  static std::vector<ProfilePhoneItem*> phoneRows(const ProfileWindow& w) {
    std::vector<ProfilePhoneItem*> out;
    for (ProfileItemBase* row : rows(w))
      if (auto* phone = dynamic_cast<ProfilePhoneItem*>(row)) out.push_back(phone);
    return out;
  }
  // Types into a row as a user does: the pointer onto it, the focus, the text replaced.
  void type(ProfileItemBase* row, const std::wstring& typed) {
    HTUVIWND edit = tuviGetDlgItem(row->GetRowWindow(), 3643);
    tuvi::mouseMoveTo(edit, 1, 1);
    CTuviWindow(edit).SetFocus();
    tuviSendMessage(edit, EM_SETSEL, 0, -1);
    tuvi::typeText(edit, typed);
    pump();
  }
  void click(const ProfileWindow& w, int id) {
    tuvi::click(item(w, id));
    pump();
  }
  static std::vector<int> shownBars(const ProfileWindow& w) {
    std::vector<int> out;
    for (int id : ProfileWindow::kErrorBarIds)
      if (shown(item(w, id))) out.push_back(id);
    return out;
  }

  std::shared_ptr<ondrasim::SimContactGroup> friends;
  std::unique_ptr<TestProfileManager> manager;

 private:
  ULONG_PTR m_gdiplus = 0;
};
