// A search box that the search-area manager puts into one of the host's search areas, with its
// results overlay. The box classes (standard, voicemail, team-messaging, picking) derive from
// this; the manager and the plug-in drive them through these operations only.
#pragma once

#include <memory>

#include "win32/types.h"

class ContactTreePanel;

class SearchBoxPanel {
 public:
  virtual ~SearchBoxPanel() = default;

  // The host's id of the area the box sits in.
  virtual ULONG GetAreaId() const = 0;
  // Hides the results overlay.
  virtual void HideOverlay() = 0;
  // Empties the overlay (text, stored rows, list content) and stops its presence watching.
  virtual void ResetOverlayContent() = 0;
  // Empties the edit and the box's secure search text.
  virtual void ClearSearchBox() = 0;
  // Shows or hides the prompt as the edit and the chips stand.
  virtual void UpdatePromptText() = 0;
  // The overlay's list panel, or empty.
  virtual std::shared_ptr<ContactTreePanel> GetSearchOverlayPanel() const = 0;
  // The overlay's second list panel (the bots list), its one panel otherwise, or empty.
  virtual std::shared_ptr<ContactTreePanel> GetBotsOverlayPanel() const = 0;
  // Unregisters the box's framework callbacks and destroys its windows.
  virtual void DestroyBox() = 0;
};
