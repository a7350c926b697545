// Where the hover card goes: beside the anchor rectangle (right of it first in a left-to-right
// UI, left first in a right-to-left one), its arrow on the row's middle, kept 5 pixels inside the
// screen; or centred below the anchor when the context asks for "up". The reserve right of the
// anchor and the screen margin are never scaled; the other lengths are 96-DPI lengths.

#include <algorithm>
#include <string>

#include "contactcard/contactcardcontroller.h"
#include "contactcard/icontactcardexternal.h"
#include "core/bstrtext.h"
#include "host/pluginruntime.h"
#include "host/selectioncontext.h"
#include "plexa/log.h"
#include "quilloutils/spellcheck.h"
#include "win32/oleauto.h"

namespace {

constexpr int kRightToLeftOverlap = 3;
constexpr int kRightToLeftGap = 1;
constexpr int kUpwardGap = 3;
constexpr int kRowOffset = 200;
constexpr int kCardHeight = 417;
constexpr int kScreenMargin = 5;
constexpr int kArrowStartX = -9;
constexpr int kArrowStartY = 178;
constexpr int kArrowBottomReserve = 20;

// The view's card sides: where its arrow stands.
constexpr int kArrowOnTop = 1;
constexpr int kArrowOnLeft = 2;
constexpr int kArrowOnRight = 3;

}  // namespace

// Decimal text; absent or unreadable counts as 0.
LONG ContactCardController::propertyNumber(const QuilloSelectionContextStruct& context, const wchar_t* key) {
  // stol reads the leading number, so "12px" gives 12; text without one, or a number out of range,
  // throws and ends as 0.
  const std::wstring text = bstrText(context.GetProperty(key));
  try {
    return text.empty() ? 0 : static_cast<LONG>(std::stol(text));
  } catch (const std::exception&) {
    return 0;
  }
}

// Uses the card window's DPI, or 96 without a view. MulDiv rounds to the nearest: 3 becomes 4 at
// 120 DPI (3.75).
int ContactCardController::scale(int value) const {
  const int dpi = view() ? view()->getDpi() : 96;
  return dpi == 96 ? value : MulDiv(value, dpi, 96);
}

RECT ContactCardController::screenRect() const {
  std::shared_ptr<QuilloSelectionContextStruct> context = getSelectionContext();
  // The left edge alone decides whether the context's screen is used; any other edge that is
  // missing then counts as 0.
  if (context && context->GetProperty(L"ScreenRect.left")) {
    return RECT{propertyNumber(*context, L"ScreenRect.left"), propertyNumber(*context, L"ScreenRect.top"),
                propertyNumber(*context, L"ScreenRect.right"), propertyNumber(*context, L"ScreenRect.bottom")};
  }
  return m_external ? m_external->getMonitorRect() : RECT{};
}

bool ContactCardController::isRightToLeft() const {
  // Without a runtime the language is unknown and the layout counts as left-to-right.
  if (!m_pluginRuntime) return false;
  const std::wstring language = receiveBstrText([&](BSTR* out) { return m_pluginRuntime->getUiLanguage(out); });
  return quilloutils::SpellCheck::isRtlLanguage(language);
}

bool ContactCardController::hasEnoughSpaceToDisplayContactCard(const RECT& anchor, const RECT& screen, LONG width,
                                                               LONG) {
  const bool rowOnScreen = m_rowTop >= screen.top && m_rowBottom <= screen.bottom;
  const bool rowInView = m_rowTop >= m_visibleAreaRect.top && m_rowBottom <= m_visibleAreaRect.bottom;
  // The right side needs the reserve on top of the width, the left side only the width. With a
  // screen from 0 to 1000, an anchor from 320 to 700 and a width of 300, the left fits (320) and
  // the right does not (300 against 312).
  const bool fitsOneSide =
      anchor.left - screen.left >= width || screen.right - anchor.right >= width + m_rightSideReserve;
  if (rowOnScreen && rowInView && fitsOneSide) return true;
  PLEXA_LOG_DETAIL(m_pluginRuntime, L"ContactCardController::hasEnoughSpaceToDisplayContactCard",
                   L"ContactCard: There is not enough space to display Contact Card window");
  return false;
}

bool ContactCardController::calculatedContactCard(std::pair<int, int>& position, std::pair<int, int>& arrowOffset) {
  IContactCardView* cardView = view().get();
  if (!cardView) return false;
  const RECT screen = screenRect();
  const SIZE size = cardView->getSize();
  const LONG width = size.cx;
  std::shared_ptr<QuilloSelectionContextStruct> context = getSelectionContext();
  const bool up = context && bstrText(context->GetProperty(L"ContactRect.direction")) == L"up";
  if (!hasEnoughSpaceToDisplayContactCard(m_anchorRect, screen, width, size.cy)) return false;

  const RECT& c = m_anchorRect;
  const bool rtl = isRightToLeft();
  int x = 0, y = 0;
  int arrowX = kArrowStartX, arrowY = kArrowStartY;
  if (up) {
    // Centres the card on the anchor: edges 100 and 300 with a width of 240 give x 80, so the card
    // spans 80 to 320.
    x = static_cast<int>((c.left + c.right - width) / 2);
    y = static_cast<int>(c.bottom) + scale(kUpwardGap);
  } else {
    // These are the same two tests as in hasEnoughSpaceToDisplayContactCard, so at least one holds
    // here and one branch below sets x and m_side. Change them together, or a card could pass the
    // check and stay at x 0.
    const bool roomRight = screen.right - c.right >= m_rightSideReserve + width;
    const bool roomLeft = c.left - screen.left >= width;
    if (!rtl && roomRight) {
      x = static_cast<int>(c.right);
      m_side = RIGHT_SIDE_OF_HUB;
    } else if (!rtl && roomLeft) {
      x = static_cast<int>(c.left - scale(m_leftSideGap) - width);
      m_side = LEFT_SIDE_OF_HUB;
    } else if (rtl && roomLeft) {
      x = static_cast<int>(c.left - width + scale(kRightToLeftOverlap));
      m_side = LEFT_SIDE_OF_HUB;
    } else if (rtl && roomRight) {
      x = static_cast<int>(c.right) + scale(kRightToLeftGap);
      m_side = RIGHT_SIDE_OF_HUB;
    }
    y = m_anchorY - scale(kRowOffset);
    const int top = static_cast<int>(screen.top) + kScreenMargin;
    // Moving the card down must not move the arrow off the row. At 96 DPI, with screen top 0 and
    // m_anchorY 100, y is -100 and becomes 5, and the arrow offset drops from 178 to 73: it still
    // points at 78. For rows nearer the top the offset stops at 0.
    if (y < top) {
      arrowY = std::max(y - top + kArrowStartY, 0);
      y = top;
    }
    const int bottom = static_cast<int>(screen.bottom) - kScreenMargin;
    const int cardHeight = scale(kCardHeight);
    // The same in the other direction: with screen bottom 1080 and m_anchorY 900, y 700 would end
    // at 1117, 42 past the limit of 1075. y becomes 658 and the arrow offset 220, still pointing
    // at 878. The cap keeps the arrow off the card's lower end.
    if (y + cardHeight > bottom) {
      const int over = y + cardHeight - bottom;
      y = bottom - cardHeight;
      arrowY = std::min(over + kArrowStartY, cardHeight - kArrowBottomReserve);
    }
  }

  int cardSide = kArrowOnTop;
  // In a left-to-right UI a card left of the anchor has its arrow on the right, and the reverse; a
  // right-to-left UI takes the opposite constant.
  if (m_side == LEFT_SIDE_OF_HUB) {
    cardSide = rtl ? kArrowOnLeft : kArrowOnRight;
  } else if (m_side == RIGHT_SIDE_OF_HUB) {
    cardSide = rtl ? kArrowOnRight : kArrowOnLeft;
  } else {
    PLEXA_LOG_DETAIL(m_pluginRuntime, L"ContactCardController::calculatedContactCard",
                     L"ContactCard: Something is wrong with the position of the Contact Card window. By this point "
                     L"it should be either LEFT_SIDE_OF_HUB or RIGHT_SIDE_OF_HUB.");
  }
  cardView->setCardSide(cardSide);
  position = {x, y};
  arrowOffset = {arrowX, arrowY};
  return true;
}
