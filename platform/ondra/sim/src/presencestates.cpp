/*
 * Converts presence states to names and display texts and back, all from one table. Names are
 * matched without regard to ASCII case by lower-casing the input. A state without a table entry
 * gives an empty name and the text "Unknown".
 */
#include "ondra/sim/presencestates.h"

#include "ondra/presence.h"
#include "simutil.h"

namespace ondrasim {

namespace {

namespace S = OndraUnified::PresenceStateEnum;

struct StateEntry {
  const char* name;
  int state;
  const char* text;  // null for a second name of a state
};

// Names must be lower case here, since only the input is folded. "dnd" and "busy" both give Busy,
// but Busy gives back only "busy".
constexpr StateEntry kStates[] = {
    {"available", S::Available, "Available"},
    {"away", S::Away, "Away"},
    {"busy", S::Busy, "Busy"},
    {"dnd", S::Busy, nullptr},
    {"offline", S::Offline, "Offline"},
    {"idle", S::Idle, "Idle"},
    {"outofoffice", S::OutOfOffice, "Out of office"},
    {"meeting", S::InMeeting, "In a meeting"},
};

// Skips entries without a text, so the result's text can be used without a null check.
const StateEntry* entryOf(int state) {
  for (const StateEntry& e : kStates)
    if (e.state == state && e.text) return &e;
  return nullptr;
}

}  // namespace

std::optional<int> presenceStateFromName(std::string_view name) {
  const std::string folded = lowerAscii(std::string(name));
  for (const StateEntry& e : kStates)
    if (folded == e.name) return e.state;
  return std::nullopt;
}

std::string presenceStateName(int state) {
  const StateEntry* e = entryOf(state);
  return e ? e->name : std::string();
}

std::string presenceStateText(int state) {
  const StateEntry* e = entryOf(state);
  return e ? e->text : "Unknown";
}

}  // namespace ondrasim
