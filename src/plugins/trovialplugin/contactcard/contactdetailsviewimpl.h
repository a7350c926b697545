// One contact shown in a toolkit child window: the avatar with presence badges, the name, the
// presence and out-of-office lines, four detail lines and eight action buttons. Two roles, fixed
// at construction: the docked details pane (a placeholder picture until a contact shows; 100-pixel
// pictures) and the content of the hover card (80-pixel pictures, keyboard tab-stop mode).
//
// The window life and layout are in contactdetailsviewimpl.cpp, what the view shows of a contact
// and how it follows it in contactdetailscontent.cpp, the buttons in contactdetailsbuttons.cpp.
// Every closure given to the framework holds the view weakly; UI thread only.
#pragma once

#include <memory>
#include <string>

#include "contactcard/icontactcardview.h"
#include "core/tuvigraphics.h"
#include "core/tuvimsgmap.h"
#include "ondra/fwd.h"
#include "win32/types.h"

struct IPluginRuntime;
class IContactCardController;
namespace QX {
class TuviCroppedImage;
}
namespace plexa::bindings {
class TuviCroppedImageBinding;
}
namespace OndraUnified {
class Connection;
}

class ContactDetailsViewImpl : public CTuviWindowImpl<ContactDetailsViewImpl, CTuviWindow>,
                               public IContactCardView,
                               public std::enable_shared_from_this<ContactDetailsViewImpl> {
 public:
  // Markup objects of the two roles' view windows, and the controls the code names.
  static constexpr int kPaneObjectId = 9033;
  static constexpr int kCardObjectId = 9030;
  static constexpr int kContentPanelId = 9060;
  static constexpr int kPlaceholderPanelId = 9056;
  static constexpr int kAvatarLabelId = 9078;
  static constexpr int kDetailBoxId = 3940;
  static constexpr int kDetailLine1Id = 3877;
  static constexpr int kDetailLine2Id = 3879;
  static constexpr int kAddressLineId = 3881;
  static constexpr int kPhoneLineId = 3883;
  static constexpr int kNameId = 3887;
  static constexpr int kAvatarId = 3885;
  static constexpr int kPresenceLineId = 3891;
  static constexpr int kOutOfOfficeLineId = 9072;
  static constexpr int kViewProfileButtonId = 3866;
  static constexpr int kEmailButtonId = 3869;
  static constexpr int kMeetingButtonId = 3873;
  static constexpr int kShareButtonId = 3875;
  static constexpr int kMarvistoButtonId = 5116;
  static constexpr int kCallButtonId = 3894;
  static constexpr int kChatButtonId = 3898;
  static constexpr int kSplitCallButtonId = 3943;

  ContactDetailsViewImpl(IPluginRuntime* runtime, bool innerCard);
  ~ContactDetailsViewImpl() override;

  IPluginRuntime* GetPluginRuntime() const { return m_runtime; }
  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD msgMapId) override;

  // ---- IContactCardView ----
  SIZE getSize() override { return SIZE{0, 0}; }
  void setController(std::shared_ptr<IContactCardController> controller) override;
  void showPlaceholder() override;
  void showContent(int x, int y, int arrowOffsetX, int arrowOffsetY, bool hideShare) override;
  void setContact(std::shared_ptr<OndraUnified::Contact> contact, std::shared_ptr<ZTContext> context) override;
  void hide(std::shared_ptr<OndraUnified::Contact> contact) override;
  void create(HWND parent) override;
  void destroy() override;
  void setViewProfileButtonEnabled(bool enabled) override;
  void setEmailButtonEnabled(bool enabled) override;
  void setMireloMeetingButtonEnabled(bool enabled) override;
  void setShareButtonEnabled(bool enabled) override;
  void setCallButtonEnabled(bool enabled) override;
  void setCallSplitButtonEnabled(bool enabled) override;
  void setTabstopEnabled(bool enabled) override;
  bool isTabstopEnabled() override { return m_tabstopEnabled; }
  void setViewProfileButtonTooltip(const std::wstring& tooltip) override;
  void setMarvistoButtonTooltip(const std::wstring& tooltip) override;
  void setEmailButtonTooltip(const std::wstring& tooltip) override;
  void setMireloMeetingButtonTooltip(const std::wstring& tooltip) override;
  void setShareButtonTooltip(const std::wstring& tooltip) override;
  void onAddOrUpdateToolbarButton(const wchar_t* buttonType, int enabled, const std::wstring& tooltip) override;
  void removeToolbarButton(const wchar_t* buttonType, ULONG buttonId) override;
  void setActivateOnShow(bool activate) override { m_activateOnShow = activate; }
  bool getActivateOnShow() override { return m_activateOnShow; }
  HWND getHwnd() override;
  int getDpi() override;
  void setCardSide(int) override {}

  // The badge of the avatar for the presence; null without the mode flag or for no badge.
  QX::ITuviPic* getPresenceBadge(const std::shared_ptr<OndraUnified::Presence>& presence, bool flag) const;
  // The out-of-office picture while the presence has an out-of-office text; else null.
  QX::ITuviPic* getOutOfOfficeOverlay(const std::shared_ptr<OndraUnified::Presence>& presence) const;
  // The phone line's text: the first entry's number, or a URI-only entry's URI while URI dialling
  // is on and no entry has a number.
  static std::wstring getDisplayPhoneNumber(const std::shared_ptr<OndraUnified::Contact>& contact,
                                            const std::shared_ptr<ZTContext>& context);

  bool isInnerCard() const { return m_innerCard; }
  const std::shared_ptr<QX::TuviCroppedImage>& avatar() const { return m_avatar; }

 private:
  // Window life (contactdetailsviewimpl.cpp).
  LRESULT OnCreate();
  void OnDestroy();
  void OnSize();
  HTUVIWND control(int id) const;

  // Content (contactdetailscontent.cpp).
  void loadPictures(UINT dpi);
  void clearContact();
  void endConnections();
  void updateContactTexts(const std::shared_ptr<OndraUnified::Contact>& contact);
  void setDisplayName(const std::wstring& name);
  void setPhoneText(const std::wstring& text);
  void updatePresenceLine(const std::shared_ptr<OndraUnified::Contact>& contact);
  void clearPresenceLine();
  void updateOutOfOfficeText(const std::shared_ptr<OndraUnified::Contact>& contact);
  void updateMarvistoButton(const std::shared_ptr<OndraUnified::Contact>& contact);
  void connectContact(const std::shared_ptr<OndraUnified::Contact>& contact, const std::shared_ptr<ZTContext>& context);

  // Buttons (contactdetailsbuttons.cpp).
  void updateToolbarButton();
  void focusFirstEnabledButton();
  LRESULT onButtonClicked(int buttonId);
  RECT buttonScreenRect(const CTuviWindow& button) const;

  IPluginRuntime* m_runtime;
  std::weak_ptr<IContactCardController> m_controller;
  std::weak_ptr<OndraUnified::Connection> m_presenceConnectionA;
  std::weak_ptr<OndraUnified::Connection> m_presenceConnectionB;
  std::weak_ptr<OndraUnified::Connection> m_textConnections[4];
  std::weak_ptr<OndraUnified::Connection> m_marvistoConnection;
  std::weak_ptr<OndraUnified::Connection> m_phoneNumbersConnection;
  std::weak_ptr<OndraUnified::Connection> m_outOfOfficeConnection;
  std::shared_ptr<plexa::bindings::TuviCroppedImageBinding> m_avatarBinding;
  CTuviWindow m_detailBox, m_detailLine1, m_detailLine2, m_addressLine, m_phoneLine, m_name;
  std::shared_ptr<QX::TuviCroppedImage> m_avatar;
  CTuviWindow m_presenceLine, m_outOfOfficeLine;
  CTuviWindow m_viewProfileButton, m_emailButton, m_meetingButton, m_shareButton, m_marvistoButton;
  CTuviWindow m_callButton, m_chatButton, m_splitCallButton;
  TuviPicPtr m_defaultAvatarPic, m_availablePic, m_presentingPic, m_dndPic, m_outOfOfficePic, m_inMeetingPic,
      m_onCallPic, m_initialBackgroundPic, m_botBadgePic;
  int callEnabled = 0;
  int chatEnabled = 0;
  int hideChatButton = 0;
  int hideCallButton = 0;
  bool contactWithOnePhone = false;
  bool m_activateOnShow = false;
  bool m_tabstopEnabled = false;
  bool m_modeFlag = false;
  bool m_innerCard;
};
