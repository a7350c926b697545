/*
 * Draws a row's status text together with two optional pictures. The mobile icon is placed from
 * the measured width of the text, the badge from the right edge of the rectangle, and the base
 * class then draws the label itself.
 */
#include "contactlist/presencesubitem.h"

#include "tuvi/gx.h"
#include "win32/comptr.h"

namespace {

// The extent of the text in the sub-item's font, measured by a toolkit text object.
QXPointF measure(const std::wstring& text, const GXFont& font) {
  win32::ComPtr<QX::IGXText> object;
  // Without a text object the extent is zero, which puts the icon 6 pixels from the left edge.
  if (FAILED(gxTextCreate(&object)) || !object) return {0, 0};
  object->SetText(text.c_str());
  object->SetFont(font);
  return object->GetExtent();
}

}  // namespace

void PresenceSubItem::DrawLabel(QX::CTuviDC& dc, const QXRectF& rect, UINT drawState) {
  if (m_text.empty() || rect.top == rect.bottom) return;
  if (m_showMobileIcon) {
    QXPointF extent = measure(m_text, m_font);
    int left = static_cast<int>(rect.left + extent.x + 6.0f);
    int base = static_cast<int>(rect.top + extent.y * 0.5f);
    // The box is 8 by 12 pixels. With rect.top 0 and a text height of 16, base is 8: the icon
    // spans 28 to 40 when low, else 11 to 23.
    int top = m_lowPosition ? base + 20 : base + 3;
    int bottom = m_lowPosition ? base + 32 : base + 15;
    QXRectF box{static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + 8),
                static_cast<float>(bottom)};
    UINT state = drawState & 0xFFF;
    const TuviPicPtr& picture = (state == 1 || state == 4) ? m_selectedMobilePicture : m_mobilePicture;
    if (picture) dc.DrawPic(picture.get(), box);
  }
  if (m_presenceState == 5 && m_badgePicture) {
    int left = static_cast<int>(rect.right + 4.0f);
    // Centres the 7-pixel badge, one pixel lower: for top 10 and bottom 30 this gives 17.5, cut to
    // 17.
    int top = static_cast<int>((rect.bottom - rect.top - 7.0f) * 0.5f + rect.top + 1.0f);
    QXRectF box{static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + 7),
                static_cast<float>(top + 7)};
    dc.DrawPic(m_badgePicture.get(), box, 4);
  }
  QX::CViewSubItem::DrawLabel(dc, rect, drawState);
}
