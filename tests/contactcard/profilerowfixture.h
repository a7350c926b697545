// Profile rows in their panel over the module's markup: the profile window's markup built under
// the host window (its scroll box holds the rows' list), a recording stand-in for the window the
// rows talk to, and a custom contact of the framework sim whose editability a test can change.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../core/tuvifixture.h"
#include "contactcard/profileitemowner.h"
#include "contactcard/profileitempanel.h"
#include "contactcard/profileitemvalidator.h"
#include "contactcard/profilephoneitem.h"
#include "core/ztcontext.h"
#include "ondra/contact.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simcontactservice.h"
#include "ondra/sim/simframework.h"
#include "tuvi/messages.h"
#include "tuvi/render.h"
#include "win32/gdiplus.h"

// A contact whose properties' editability the test sets (all editable at first).
class EditabilityContact : public ondrasim::SimContact {
 public:
  using SimContact::SimContact;
  bool isPropertyEditable(int propertyType) const override {
    return propertyType >= 0 && propertyType < OndraUnified::ContactPropertyTypeEnum::kPropertyCount &&
           editable[propertyType];
  }
  // Changes a property's editability and tells its listeners, as the framework does.
  void setEditable(int propertyType, bool value) {
    editable[propertyType] = value;
    getNotifiers()->property(propertyType).notify();
  }
  bool editable[OndraUnified::ContactPropertyTypeEnum::kPropertyCount] = {
      true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true};
};

// The window the rows call back into, recording what they asked of it.
class RecordingOwner : public ProfileItemOwner {
 public:
  bool IsCreateMode() const override { return createMode; }
  bool IsEditState() const override { return editState; }
  bool IsDestroying() const override { return destroying; }
  std::shared_ptr<OndraUnified::Contact> GetContact() const override { return contact; }
  HTUVIWND GetOwnerWindow() const override { return window; }
  std::shared_ptr<IContactListPanel> GetContactListPanel() const override { return nullptr; }
  int GetFilledItemCount() const override { return filled; }
  void ChangeFilledItemCount(int delta) override { filled += delta; }
  void UpdateWindowLayout() override { ++layouts; }
  void RefreshErrorBars() override { ++errorBarRefreshes; }
  void UpdateCreateButton() override { ++createButtonUpdates; }
  void UpdateSaveButton() override { ++saveButtonUpdates; }
  void AddEmptyPhoneItem() override {
    if (!panel || !contact) return;
    panel->addPhoneItem(self, contact->addPhoneNumber("", OndraUnified::PhoneNumberTypeEnum::Work),
                        &ProfileItem::CallLink, std::make_shared<CustomContacNumberValidator>(contact));
  }

  bool createMode = false, editState = false, destroying = false;
  std::shared_ptr<OndraUnified::Contact> contact;
  HTUVIWND window = nullptr;
  ProfileItemPanel* panel = nullptr;
  std::weak_ptr<ProfileItemOwner> self;
  int filled = 0, layouts = 0, errorBarRefreshes = 0, createButtonUpdates = 0, saveButtonUpdates = 0;
};

class ProfileRowTest : public ModuleUiTest {
 protected:
  ProfileRowTest() { m_makeHostWindow = true; }
  void SetUp() override {
    ModuleUiTest::SetUp();
    if (HasFatalFailure()) return;
    // Labels are measured with GDI+, which the plug-in starts at initialisation.
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_gdiplus, &input, nullptr);
    ASSERT_EQ(tuviCreateByObjectID(&window, hostWnd(), resourceModule(), 3614, nullptr), S_OK);
    contact = std::make_shared<EditabilityContact>(sim, "custom@quillo.example");
    contact->setCustom(true);
    owner = std::make_shared<RecordingOwner>();
    owner->contact = contact;
    owner->window = window;
    owner->self = owner;
    panel = std::make_unique<ProfileItemPanel>(context);
    owner->panel = panel.get();
    panel->create(&runtime, owner, tuviGetDlgItem(window, 3631));
  }
  void TearDown() override {
    if (panel) panel->unbindAll();
    panel.reset();
    owner.reset();
    contact.reset();
    Gdiplus::GdiplusShutdown(m_gdiplus);
    ModuleUiTest::TearDown();
  }

  // A property row of the contact, bound to it.
  ProfileItem* addRow(int propertyType, ProfileItemBinding::Getter getter, ProfileItem::Setter setter,
                      const std::wstring& label = L"Company:", std::shared_ptr<ProfileItemValidator> validator = {},
                      ProfileItem::LinkAction link = nullptr, int groupKey = 0, bool createOnly = false) {
    return panel->addPropertyItem(owner, label, L"", contact, propertyType,
                                  contact->getNotifiers()->property(propertyType), getter, setter, link,
                                  std::move(validator), groupKey, createOnly);
  }
  ProfileItem* addCompanyRow() {
    return addRow(OndraUnified::ContactPropertyTypeEnum::Company, &OndraUnified::Contact::getCompany,
                  &OndraUnified::Contact::setCompany);
  }
  // Switches the stand-in window between view and edit state, as the window does.
  void setEditState(bool edit) {
    owner->editState = edit;
    if (edit) contact->beginEdit();
    panel->refreshEditState();
  }

  static HTUVIWND control(ProfileItemBase* row, int id) { return tuviGetDlgItem(row->GetRowWindow(), id); }
  static HTUVIWND edit(ProfileItemBase* row) { return control(row, 3643); }
  static HTUVIWND link(ProfileItemBase* row) { return control(row, 3654); }
  static HTUVIWND marker(ProfileItemBase* row) { return control(row, 3693); }
  static std::wstring text(HTUVIWND wnd) { return CTuviWindow(wnd).GetWindowText(); }
  static bool shown(HTUVIWND wnd) { return (tuviGetStyle(wnd) & WS_VISIBLE) != 0; }
  static bool readOnly(HTUVIWND wnd) { return (tuviGetStyle(wnd) & ES_READONLY) != 0; }
  static int picture(HTUVIWND wnd) { return tuvi::pictureOf(wnd); }
  // Types into the edit as a user does: focus, then one character at a time.
  static void type(ProfileItemBase* row, const std::wstring& typed) {
    CTuviWindow(edit(row)).SetFocus();
    tuvi::typeText(edit(row), typed);
  }

  HTUVIWND window = nullptr;
  std::shared_ptr<EditabilityContact> contact;
  std::shared_ptr<RecordingOwner> owner;
  std::unique_ptr<ProfileItemPanel> panel;

 private:
  ULONG_PTR m_gdiplus = 0;
};
