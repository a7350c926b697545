// The top-level dialog that shows one contact's profile: read-only (view), with editable rows
// (edit), or as the window that fills and creates a new custom contact (create). Its rows live in
// a ProfileItemPanel and call back into it through ProfileItemOwner; the picture at its top is
// the contact's photo, its initials or the default avatar, and may be replaced with Change Avatar.
//
// Protocol: the view-profile manager constructs it, creates the dialog (Create), sets its
// management name, registers it, then calls Initialise once. DestroyProfileWindow closes it (from
// Save, Create, Cancel or the manager). Rows, listeners and posted work reach it weakly, and its
// focus timer ends with its window. UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "contactcard/profileitemowner.h"
#include "contactcard/profileitempanel.h"
#include "core/automationcommand.h"
#include "core/tuvidialog.h"
#include "core/tuviwindow.h"
#include "core/ztcontext.h"
#include "ondra/contactphoto.h"
#include "ondra/scopedconnection.h"
#include "plexa/trindle.h"
#include "tuvi/controls.h"

namespace OndraUnified {
class ServiceFactory;
class PhoneNumber;
class Location;
}  // namespace OndraUnified

class ProfileWindow;
template <>
struct TuviDialogObject<ProfileWindow> {
  static constexpr int id = 3614;
};

class ProfileWindow : public CTuviDialogImpl<ProfileWindow>,
                      public plexa::AutomationCommand<ProfileWindow>,
                      public std::enable_shared_from_this<ProfileWindow>,
                      public plexa::TrindleManageWindow<ProfileWindow>,
                      public ProfileItemOwner,
                      public virtual OndraUnified::ContactPhotoCallback {
 public:
  static constexpr int kWindowId = 3614;
  static constexpr int kRowsAreaId = 3644;
  static constexpr int kRowsListId = 3631;
  static constexpr int kAvatarId = 3621;
  static constexpr int kAvatarStaticId = 3619;
  static constexpr int kChangeAvatarId = 3647;
  static constexpr int kEditId = 3650;
  static constexpr int kSaveId = 3651;
  static constexpr int kCreateId = 3672;
  static constexpr int kCancelId = 3652;
  // The error bars, in the order they stack, and the codes that show them.
  static constexpr int kErrorBarIds[] = {4411, 4413, 4414, 4415, 4416};
  static constexpr int kBotBadgePicture = 9108;
  static constexpr int kDefaultAvatarPicture = 5128;

  // The limits a chosen picture is shrunk to.
  struct PictureLimits {
    int largestSide;
    long long largestFile;  // bytes; -1 for none
    int format;             // CWicBitmap::saveToFile's: 0 PNG, 1 JPEG
  };

  ProfileWindow(std::shared_ptr<ZTContext> context, std::shared_ptr<IContactListPanel> contactListPanel);
  ~ProfileWindow() override;

  void Initialise(OndraUnified::ServiceFactory* factory, std::shared_ptr<OndraUnified::Contact> contact, bool edit,
                  bool create);
  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  void SetEditMode(bool edit);
  // Whether the view state offers Edit.
  bool CanEditProfile() const;
  void StartFirstItemFocusTimer();
  void DestroyProfileWindow(bool closeWindow = true);

  void ShowErrorBars(std::vector<int> codes);
  LRESULT OnCreateProfile();
  LRESULT OnSaveProfile();
  LRESULT OnCancel(WORD code, WORD id);

  // The client size for a content size at 96 DPI, on a window of `dpi`.
  static SIZE ScaledClientSize(int width, int height, UINT dpi);
  // The content height added for the error bars: 36 per shown bar, 18 without one.
  static int ErrorBarsHeight(int shownBars) { return shownBars > 0 ? 36 * shownBars : 18; }
  // The numbers that cannot be edited first, then the others, each part in its order.
  static OndraUnified::SharedList<OndraUnified::PhoneNumber> OrderPhoneNumbers(
      const OndraUnified::SharedList<OndraUnified::PhoneNumber>& list);
  // The limits of the picture of such a contact.
  static PictureLimits PictureLimitsFor(bool customOrServerType, bool modeFlag);
  // A copy of the picture at `path` within the limits, in the temporary folder; empty when none
  // is needed. `failed` says whether the picture could not be checked, shrunk or saved.
  std::string resizePhoto(int largestSide, long long largestFile, int format, const std::string& path, bool& failed);

  // ProfileItemOwner
  bool IsCreateMode() const override { return m_createMode != 0; }
  bool IsEditState() const override { return m_editState != 0; }
  bool IsDestroying() const override { return m_destroying; }
  std::shared_ptr<OndraUnified::Contact> GetContact() const override { return m_contact; }
  HTUVIWND GetOwnerWindow() const override { return m_tuviWnd; }
  std::shared_ptr<IContactListPanel> GetContactListPanel() const override { return m_contactListPanel.lock(); }
  int GetFilledItemCount() const override { return m_filledItems; }
  void ChangeFilledItemCount(int delta) override { m_filledItems += delta; }
  void UpdateWindowLayout() override;
  void RefreshErrorBars() override;
  void UpdateCreateButton() override;
  void UpdateSaveButton() override;
  void AddEmptyPhoneItem() override;

  // ContactPhotoCallback
  std::string getTypeName() const override { return "ContactPhotoCallback"; }
  void OnContactPhotoRetrieved(const std::shared_ptr<OndraUnified::Contact>& contact,
                               const std::shared_ptr<OndraUnified::ContactPhoto>& photo) override;
  void OnContactPhotoEvent(const std::shared_ptr<OndraUnified::Contact>& contact) override;

  // AutomationCommand
  IPluginRuntime* GetPluginRuntime() const { return runtimeOf(m_context); }
  IPluginRuntime* GetAutomationRuntime() { return GetPluginRuntime(); }
  HWND GetAutomationStartWindow() { return m_hWnd; }
  void PostAutomationClick(UINT msg, WPARAM wParam, LPARAM lParam) {
    plexa::postAutomationClickToWindow(m_hWnd, msg, wParam, lParam);
  }

  // Readers for the host's views and the tests.
  ProfileItemPanel* GetPanel() const { return m_panel.get(); }
  int GetShownErrorBars() const { return m_shownErrorBars; }
  const std::string& GetPendingPicturePath() const { return m_pendingPicturePath; }
  const std::shared_ptr<QX::TuviCroppedImage>& GetAvatarImage() const { return m_avatarImage; }
  bool IsFocusTimerPending() const;

 private:
  bool windowLives() const { return m_hWnd && IsWindow(m_hWnd); }
  LRESULT OnInitDialog();
  void OnDestroy();
  void SetMainIcon();
  void DisplayRecord(bool windowOn, const wchar_t* text) const;
  void ActionRecord(const wchar_t* category, long controlId, const wchar_t* phrase) const;
  void OnFirstItemFocusTimer();
  // The window's DPI (96 without a window).
  UINT Dpi() const;

  // Rows (profilewindowrows.cpp).
  void CustomizeWindow();
  void SetTitle();
  void AddPropertyItem(UINT label, UINT hint, int propertyType, ProfileItemBinding::Getter getter,
                       ProfileItem::Setter setter, ProfileItem::LinkAction link,
                       std::shared_ptr<ProfileItemValidator> validator, int groupKey, bool createOnly,
                       ProfileTabItem* tabRow = nullptr, int tabIndex = 0);
  void AddLocationRows(const OndraUnified::Location& location, ProfileTabItem* tabRow);
  void AddPhoneItems(OndraUnified::SharedList<OndraUnified::PhoneNumber> list);
  void RememberShownNumber(const std::shared_ptr<OndraUnified::PhoneNumber>& number);
  void RebuildPhoneItems();
  void OnPhoneNumbersChanged();
  bool IsPhoneEditingOn() const;

  // Saving (profilewindowcommit.cpp).
  void CommitProfileChanges();
  bool IsCreateButtonHighlighted() const;

  // Picture (profilewindowpicture.cpp).
  void ShowInitialPicture();
  void ShowInitialsAvatar();
  LRESULT OnChangeAvatar();
  void OnDpiNotification();
  void ShowContactPictureAgain();

  CTuviWindow m_rowsArea;
  std::shared_ptr<QX::TuviCroppedImage> m_avatarImage;
  int m_botBadge = 0;
  CTuviWindow m_changeAvatarButton, m_editButton, m_saveButton, m_createButton, m_cancelButton;
  std::unique_ptr<ProfileItemPanel> m_panel;
  OndraUnified::SharedList<OndraUnified::PhoneNumber> m_phoneNumbers;
  // The number and type of each phone row as it was made.
  std::vector<std::pair<std::string, int>> m_shownPhoneValues;
  int m_createMode = 0;
  bool m_serverTypeFlag = false;
  int m_filledItems = 0;
  bool m_destroying = false;
  std::shared_ptr<OndraUnified::Contact> m_contact;
  int m_editState = 0;
  int m_shownErrorBars = 0;
  OndraUnified::ScopedConnection m_phoneListener;
  std::shared_ptr<ZTContext> m_context;
  std::weak_ptr<IContactListPanel> m_contactListPanel;
  std::string m_pendingPicturePath;
  int m_focusTimer = -1;
  // The edit state the window was opened in (the display-name check applies only then).
  bool m_openedForEdit = false;
};
