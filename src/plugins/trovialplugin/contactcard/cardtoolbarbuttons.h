// The action buttons of a card or details pane as the controller's toolbars leave them: shown,
// enabled and labelled. The card window is not built yet; this model stands where its view will
// read them, and `describe` prints them for tests.
#pragma once

#include <string>

struct CardToolbarButton {
  bool shown = false;
  bool enabled = false;
  std::wstring tooltip;

  bool operator==(const CardToolbarButton&) const = default;
};

struct CardToolbarButtons {
  CardToolbarButton viewProfile;
  CardToolbarButton email;
  CardToolbarButton meeting;
  CardToolbarButton share;
  CardToolbarButton call;
  CardToolbarButton chat;
  CardToolbarButton callSplit;

  // A host button of the button toolbar added or updated: "CallButton", "ChatButton" and
  // "CallArrowButton" are shown with the state given; other names change nothing.
  void onAddOrUpdateToolbarButton(const wchar_t* name, bool isEnabled, const std::wstring& tooltip);
  // The host took a button away: the call and chat buttons hide; other names (null too) change
  // nothing.
  void removeToolbarButton(const wchar_t* name);

  // One line per shown button: "name enabled|disabled "tooltip"", in the buttons' order; "no
  // buttons" when none shows.
  std::wstring describe() const;
};
