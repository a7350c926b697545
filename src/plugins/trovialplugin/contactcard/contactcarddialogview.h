// The hover card's window: a topmost, modeless dialog (markup object 3861) that frames the card
// content, a ContactDetailsViewImpl in its inner-card role, in element 4245. Most view operations
// go straight to the inner view; the window itself shows without taking the focus (unless the
// card was opened by keyboard), shows the one arrow that faces the row, fits its size to the inner
// view, keeps itself open while a popup menu of the card is open, and turns pointer, focus and key
// events into controller calls. UI thread only; always owned through a shared reference.
#pragma once

#include <memory>

#include "contactcard/icontactcardview.h"
#include "core/tuvidialog.h"
#include "plexa/oneshottimer.h"

struct IPluginRuntime;
class ContactDetailsViewImpl;
class ContactCardDialogView;

template <>
struct TuviDialogObject<ContactCardDialogView> {
  static constexpr int id = 3861;
};

class ContactCardDialogView : public CTuviDialogImpl<ContactCardDialogView>,
                              public IContactCardView,
                              public std::enable_shared_from_this<ContactCardDialogView> {
 public:
  static constexpr int kUpArrowId = 6001;
  static constexpr int kLeftArrowId = 4297;
  static constexpr int kRightArrowId = 4296;
  static constexpr int kInnerViewHostId = 4245;
  // Sent by the toolkit to the card; the card swallows it.
  static constexpr UINT kSwallowedMessage = 0x8150;
  static constexpr UINT kRehideDelayMs = 2500;

  explicit ContactCardDialogView(IPluginRuntime* runtime);
  ~ContactCardDialogView() override;

  IPluginRuntime* GetPluginRuntime() const { return m_runtime; }
  BOOL ProcessWindowMessage(HTUVIWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD msgMapId) override;

  // ---- IContactCardView ----
  SIZE getSize() override;
  void setController(std::shared_ptr<IContactCardController> controller) override;
  void showPlaceholder() override {}
  void showContent(int x, int y, int arrowOffsetX, int arrowOffsetY, bool hideShare) override;
  void setContact(std::shared_ptr<OndraUnified::Contact> contact, std::shared_ptr<ZTContext> context) override;
  // Kept open while a popup menu of the card is open and the cursor is on the card or the menu,
  // or while the card has the focus and the cursor is on it.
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
  // The card never keeps itself open for the list's leave: always false.
  bool isTabstopEnabled() override { return false; }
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
  void setCardSide(int side) override { m_cardSide = side; }

  const std::shared_ptr<ContactDetailsViewImpl>& innerView() const { return m_innerView; }
  int cardSide() const { return m_cardSide; }
  bool isRehidePending() const { return m_rehideTimer.isPending(); }

 private:
  bool hasWindow() const;
  // The card window's handle as a decimal key of the controller's selection context holds
  // "PopupMenu" while the host's menu of the card is open.
  bool isPopupMenuOpen() const;
  bool isCursorInside(bool popupMenuOpen) const;
  void showArrows();
  void fitToInnerView();
  // The controller call, skipped once the controller has ended.
  template <class Call>
  void toController(Call&& call) const;
  LRESULT onKeyDown(WPARAM key, BOOL& handled);
  void onDestroy();

  IPluginRuntime* m_runtime;
  std::weak_ptr<IContactCardController> m_controller;
  std::shared_ptr<ContactDetailsViewImpl> m_innerView;
  bool m_activateOnShow = false;
  int m_cardSide = 0;
  plexa::OneShotTimer m_rehideTimer;
};
