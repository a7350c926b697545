// Painting one row of the Messages page's list: the background by state, the sender's picture or
// initials with the presence badge, the sender's name, the message with the search text in bold,
// and the time. Sizes are 96-DPI units; the row is 56 high.
#include "core/tuvigraphics.h"
#include "ondra/contact.h"
#include "ondra/contactservice.h"
#include "ondra/presence.h"
#include "quilloutils/stringutils.h"
#include "search/messagelistbox.h"
#include "tuvi/controls.h"
#include "tuvi/draw.h"
#include "tuvi/gx.h"
#include "tuvi/tuvi.h"
#include "win32/imaging.h"
#include "win32/messages.h"
#include "win32/window.h"

namespace {

// Paints one message row through DrawItem, which lays the state background first and then the
// avatar, name, message and time on top of it. The avatar is either the sender's bitmap or
// initials on a coloured square, and presence decides which background or badge goes with it.
// Rectangles are measured from the row's own edges in 96-DPI units, and only the bitmap path
// converts to device pixels and back. The rows, hover index, pictures and fonts are the list's
// shared state.
constexpr UINT kEndEllipsisFormat = 0x8824;
constexpr UINT kCentredFormat = 0x8825;
constexpr UINT kRightAlignedFormat = 0x8826;

}  // namespace

// Zero means no badge, and DrawAvatar tests for it before drawing. In state 1 the meeting
// indicators are tested before the call one, so a sender with both set gets kBadgeInAMeeting.
int MessageListBox::GetPresenceBadge(const OndraUnified::Presence* presence) {
  if (!presence) return 0;
  switch (presence->getState()) {
    case 0:
      return kBadgeAvailable;
    case 1:
      if (presence->isMeetingIndicatorSet() || presence->isSecondMeetingIndicatorSet()) return kBadgeInAMeeting;
      return presence->isCallIndicatorSet() ? kBadgeOnACall : kBadgePresenting;
    case 2:
      return presence->isPresentingIndicatorSet() ? kBadgePresenting : kBadgeDoNotDisturb;
    case 5:
      return kBadgeOutOfOffice;
    default:
      return 0;
  }
}

// A picture that is absent from the map or stored as null is skipped, so the row still paints
// without it.
void MessageListBox::DrawPicture(QX::CTuviDC& dc, Picture picture, const QXRectF& rect) const {
  auto found = m_pictures.find(picture);
  if (found != m_pictures.end() && found->second) dc.DrawPic(found->second.get(), rect);
}

void MessageListBox::DrawItem(const TuviOwnerDraw& record) {
  // The negative test must come before the cast to size_t below, which would turn -1 into a huge
  // index.
  if (record.index < 0 || record.index >= RowCount() || !record.dc) return;
  MessageRow& row = *m_rows[static_cast<std::size_t>(record.index)];
  // The local shared reference keeps the message alive until the paint is done.
  const std::shared_ptr<OndraUnified::MessageSearchResult> message = row.message;
  if (!message) return;
  QX::CTuviDC& dc = *record.dc;
  const QXRectF& r = record.rect;
  const ResultRowColours colours = ResultRowColours::Read();
  DrawResultRowBackground(dc, record, record.index == m_hover.Index(), HasFocus(), colours.hover,
                          colours.selectedFocused, colours.selectedUnfocused);
  const std::wstring name = quilloutils::toWideString(message->getSenderName());
  // A sender is looked up only when a row is painted without one, and again at each later paint
  // while it is still empty.
  if (!row.sender) BindSender(row, false);
  // A sender not found leaves the square empty; one without presence has no badge and does not
  // count as available.
  if (row.sender) {
    auto presence = row.sender->getPresence();
    const bool available = presence && presence->getState() == 0;
    // In a row 56 high this is a 32 by 32 square: 16 to 48 across, 12 to 44 down.
    DrawAvatar(dc, {r.left + 16, r.top + 12, r.left + 48, r.bottom - 12}, row, GetPresenceBadge(presence.get()),
               available);
  }
  // The name ends at right - 86, exactly where the time column begins, so a long name is cut short
  // and does not run under the time.
  dc.DrawText(name, {r.left + 58, r.top + 11, r.right - 86, r.top + 31}, m_fonts.name, colours.primary,
              kEndEllipsisFormat);
  // The message as received, on one line: no markup in it is read.
  drawHighlightedText(dc, {r.left + 58, r.top + 31, r.right - 16, r.top + 47},
                      quilloutils::toWideString(message->getText()), m_keyword, m_fonts.regular12, colours.secondary);
  dc.DrawText(ResultTimeText(message->getTime()), {r.right - 86, r.top + 12, r.right - 16, r.top + 28},
              m_fonts.regular12, colours.secondary, kRightAlignedFormat);
}

// An available sender without a picture gets kActiveBackground in place of both the plain initials
// background and the badge. In the other cases the badge comes last, over the whole square, so
// that the picture or initials do not cover it.
void MessageListBox::DrawAvatar(QX::CTuviDC& dc, const QXRectF& square, const MessageRow& row, int badge,
                                bool available) {
  auto found = m_senderAvatars.find(row.sender);
  const std::shared_ptr<CWicBitmap> picture = found != m_senderAvatars.end() ? found->second : nullptr;
  bool activeBackgroundDrawn = false;
  if (available && !picture) {
    DrawPicture(dc, kActiveBackground, square);
    activeBackgroundDrawn = true;
  }
  if (picture) {
    DrawBitmap(dc, square, picture);
  } else {
    DrawInitialsAvatar(dc, square, row.message->getSenderName(), activeBackgroundDrawn, *row.sender);
  }
  if (!activeBackgroundDrawn && badge) DrawPicture(dc, static_cast<Picture>(badge), square);
}

// The edges are scaled one by one and the size is taken from the results, so the surface matches
// whole device pixels. At 144 DPI edges 16 and 48 become 24 and 72, giving a 48-pixel surface, and
// multiplying by 96/144 brings them back to 16 and 48.
void MessageListBox::DrawBitmap(QX::CTuviDC& dc, const QXRectF& square,
                                const std::shared_ptr<CWicBitmap>& bitmap) const {
  // Cropped at device resolution, then drawn back in 96-DPI units.
  const UINT dpi = WindowDpi();
  const int left = scaleByDpi(static_cast<int>(square.left), dpi);
  const int top = scaleByDpi(static_cast<int>(square.top), dpi);
  const int right = scaleByDpi(static_cast<int>(square.right), dpi);
  const int bottom = scaleByDpi(static_cast<int>(square.bottom), dpi);
  const int w = right - left;
  const int h = bottom - top;
  GXBitmapPtr surface;
  // If the surface cannot be made the square stays without a picture for this paint; initials are
  // not drawn instead.
  if (!surface.Create(w, h)) return;
  QX::TuviCroppedImage cropped;
  // The same flag goes to the crop and to the final draw, so both use one direction.
  cropped.m_isRTL = m_hWnd && (GetWindowLongW(tuviGetHWND(m_hWnd), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
  const QXRectF source{0, 0, static_cast<float>(w), static_cast<float>(h)};
  cropped.drawCropped(surface.get()->GetDC(), *bitmap, source, true);
  const float toUnits = 96.0f / static_cast<float>(dpi);
  const QXRectF dest{static_cast<float>(left) * toUnits, static_cast<float>(top) * toUnits,
                     static_cast<float>(right) * toUnits, static_cast<float>(bottom) * toUnits};
  dc.DrawSurface(*surface.get(), dest, source, cropped.m_isRTL ? tuvi::TUVI_DRAW_RTL : 0, 255);
}

void MessageListBox::DrawInitialsAvatar(QX::CTuviDC& dc, const QXRectF& square, const std::string& name,
                                        bool activeBackgroundDrawn, const OndraUnified::Contact& sender) const {
  if (!activeBackgroundDrawn) DrawPicture(dc, kInitialsBackground, square);
  // The initials' colour is the contact service's.
  if (!m_contacts) return;
  // The contact's own initials win over those made from the message's sender name. If both are
  // empty only the background remains. The colour comes from the name in either case.
  std::string initials = sender.getInitials();
  if (initials.empty()) initials = m_contacts->getInitialsForName(name);
  if (initials.empty()) return;
  dc.DrawText(quilloutils::toWideString(initials), square, m_fonts.name,
              ArgbOfColorRef(m_contacts->getInitialsColor(name)), kCentredFormat);
}
