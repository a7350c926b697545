// Four flags a search box shares with its overlay's result list: while any is set, the box's
// focus loss does not close the overlay. UI thread only.
#pragma once

struct SearchPanelOverlayFocused {
  bool searchBoxFocused = false;      // the box's edit has the keyboard focus
  bool overlayListFocused = false;    // the result list has it
  bool overlayListHovered = false;    // the pointer is over the result list
  bool overlayActionPending = false;  // a row's toolbar button was pressed and its action runs

  bool any() const { return searchBoxFocused || overlayListFocused || overlayListHovered || overlayActionPending; }
};
