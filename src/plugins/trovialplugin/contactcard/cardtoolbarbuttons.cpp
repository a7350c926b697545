/*
 * Keeps the shown, enabled and tooltip state of a card's buttons in step with host calls that name
 * a button, and prints that state as text. Adding and removing share one name lookup, so an
 * unknown name leaves the model as it was. The buttons without a host name are only read here.
 */
#include "contactcard/cardtoolbarbuttons.h"

#include <string_view>
#include <utility>

namespace {

// The result points into the struct passed in, so a write through it changes the model. Names
// match exactly, case included.
CardToolbarButton* hostButton(CardToolbarButtons& buttons, const wchar_t* name) {
  // Must come first: a string view cannot be built from a null pointer.
  if (!name) return nullptr;
  std::wstring_view text(name);
  if (text == L"CallButton") return &buttons.call;
  if (text == L"ChatButton") return &buttons.chat;
  if (text == L"CallArrowButton") return &buttons.callSplit;
  return nullptr;
}

}  // namespace

void CardToolbarButtons::onAddOrUpdateToolbarButton(const wchar_t* name, bool isEnabled, const std::wstring& tooltip) {
  // The whole state is replaced, so updating a hidden button also shows it and an old tooltip does
  // not linger.
  if (CardToolbarButton* button = hostButton(*this, name)) *button = {true, isEnabled, tooltip};
}

void CardToolbarButtons::removeToolbarButton(const wchar_t* name) {
  CardToolbarButton* button = hostButton(*this, name);
  // The split call keeps its state: one call state serves both call buttons.
  if (button && button != &callSplit) *button = {};
}

std::wstring CardToolbarButtons::describe() const {
  const std::pair<const wchar_t*, const CardToolbarButton*> all[] = {{L"ContactCardInfo", &viewProfile},
                                                                     {L"ContactCardEmail", &email},
                                                                     {L"AddMeetingButton", &meeting},
                                                                     {L"Share", &share},
                                                                     {L"CallButton", &call},
                                                                     {L"ChatButton", &chat},
                                                                     {L"CallArrowButton", &callSplit}};
  std::wstring out;
  for (const auto& [name, button] : all) {
    if (!button->shown) continue;
    // A shown but disabled call button with the tooltip Busy prints as: CallButton disabled
    // "Busy".
    out += std::wstring(name) + (button->enabled ? L" enabled \"" : L" disabled \"") + button->tooltip + L"\"\n";
  }
  return out.empty() ? L"no buttons\n" : out;
}
