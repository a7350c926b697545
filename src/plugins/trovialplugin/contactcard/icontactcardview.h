// What the two card controllers drive a view of one contact through: the docked details pane's
// ContactDetailsViewImpl, and the hover card's window, which frames one. A view holds its
// controller weakly.
#pragma once

#include <memory>
#include <string>

#include "win32/types.h"

class IContactCardController;
class ZTContext;
namespace OndraUnified {
class Contact;
}

class IContactCardView {
 public:
  virtual ~IContactCardView() = default;
  virtual SIZE getSize() = 0;
  virtual void setController(std::shared_ptr<IContactCardController> controller) = 0;
  virtual void showPlaceholder() = 0;
  // Screen pixels; `hideShare` hides the share button.
  virtual void showContent(int x, int y, int arrowOffsetX, int arrowOffsetY, bool hideShare) = 0;
  virtual void setContact(std::shared_ptr<OndraUnified::Contact> contact, std::shared_ptr<ZTContext> context) = 0;
  // `contact` is the controller's current one.
  virtual void hide(std::shared_ptr<OndraUnified::Contact> contact) = 0;
  // `parent`: none for a top-level card.
  virtual void create(HWND parent) = 0;
  virtual void destroy() = 0;
  virtual void setViewProfileButtonEnabled(bool enabled) = 0;
  virtual void setEmailButtonEnabled(bool enabled) = 0;
  virtual void setMireloMeetingButtonEnabled(bool enabled) = 0;
  virtual void setShareButtonEnabled(bool enabled) = 0;
  virtual void setCallButtonEnabled(bool enabled) = 0;
  virtual void setCallSplitButtonEnabled(bool enabled) = 0;
  virtual void setTabstopEnabled(bool enabled) = 0;
  virtual bool isTabstopEnabled() = 0;
  virtual void setViewProfileButtonTooltip(const std::wstring& tooltip) = 0;
  virtual void setMarvistoButtonTooltip(const std::wstring& tooltip) = 0;
  virtual void setEmailButtonTooltip(const std::wstring& tooltip) = 0;
  virtual void setMireloMeetingButtonTooltip(const std::wstring& tooltip) = 0;
  virtual void setShareButtonTooltip(const std::wstring& tooltip) = 0;
  // `buttonType`: "CallButton", "ChatButton" or "CallArrowButton" (others are ignored).
  virtual void onAddOrUpdateToolbarButton(const wchar_t* buttonType, int enabled, const std::wstring& tooltip) = 0;
  // `buttonId` is not read by any view.
  virtual void removeToolbarButton(const wchar_t* buttonType, ULONG buttonId) = 0;
  virtual void setActivateOnShow(bool activate) = 0;
  virtual bool getActivateOnShow() = 0;
  // Null without a window.
  virtual HWND getHwnd() = 0;
  // 96 without a window.
  virtual int getDpi() = 0;
  // 1 arrow on the top edge, 2 on the left edge, 3 on the right edge.
  virtual void setCardSide(int side) = 0;
};
