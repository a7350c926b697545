// The status-text sub-item (control id 2003) of a contact row: drawn like a label, with a mobile
// icon after the text and, in presence state 5, a presence badge after its right edge.
#pragma once

#include <string>

#include "core/tuvigraphics.h"
#include "tuvi/treeview.h"

class PresenceSubItem : public QX::CViewSubItem {
 public:
  PresenceSubItem() = default;
  ~PresenceSubItem() override = default;

  void DrawLabel(QX::CTuviDC& dc, const QXRectF& rect, UINT drawState) override;

  int m_presenceState = -1;
  TuviPicPtr m_badgePicture;
  TuviPicPtr m_mobilePicture;
  TuviPicPtr m_selectedMobilePicture;
  bool m_showMobileIcon = false;
  // Places the mobile icon 17 pixels lower (large rows).
  bool m_lowPosition = true;
  // Filled by the panel: the status text and the location shown after it.
  std::wstring m_statusText;
  std::wstring m_locationText;
};
