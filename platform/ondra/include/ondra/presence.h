// A contact's presence: state, texts, indicators and location.
#pragma once

#include <memory>
#include <string>

#include "ondra/notifier.h"

namespace OndraUnified {

// Presence states as the framework reports them (0 to 6; other values may appear). Busy reads as
// do not disturb in the system mode.
namespace PresenceStateEnum {
enum PresenceState { Available = 0, Away = 1, Busy = 2, Offline = 3, Idle = 4, OutOfOffice = 5, InMeeting = 6 };
}

class Location {
 public:
  bool hasLocation = false;
  bool isShared = false;
  std::string name;
  std::string lines[4];
  std::string country;
  std::string timeZone;
  // The one-line form: the name, or the first non-empty line.
  std::string getText() const {
    if (!name.empty()) return name;
    for (const auto& line : lines) {
      if (!line.empty()) return line;
    }
    return {};
  }
};

class PresenceNotifiers : public NotifierSet {
 public:
  PresenceNotifiers() {
    enroll({&presence, &status, &location, &outOfOffice, &meetingIndicator, &secondMeetingIndicator, &callIndicator,
            &presentingIndicator, &mobile, &stateFlag, &capabilities, &timeZone, &device, &activity, &alertOnAvailable,
            &secondStatus});
  }
  Notifier<> presence;                // 0: the state changed
  Notifier<> status;                  // 1: the status text changed
  Notifier<> location;                // 2
  Notifier<> outOfOffice;             // 3
  Notifier<> meetingIndicator;        // 4
  Notifier<> secondMeetingIndicator;  // 5
  Notifier<> callIndicator;           // 6
  Notifier<> presentingIndicator;     // 7
  Notifier<> mobile;                  // 8
  Notifier<> stateFlag;               // 9
  Notifier<> capabilities;            // 10
  Notifier<> timeZone;                // 11
  Notifier<> device;                  // 12
  Notifier<> activity;                // 13
  Notifier<> alertOnAvailable;        // 14: the alert-on-available setting may have changed
  Notifier<> secondStatus;            // 15: the custom note changed
};

class Presence {
 public:
  virtual ~Presence() = default;
  virtual int getState() const = 0;
  virtual bool getStateFlag() const = 0;
  // The status text; `custom` asks for the user's own note in place of the state's name.
  virtual std::string getStatusText(bool custom) const = 0;
  virtual bool allowsAlertOnAvailable() const = 0;
  virtual bool isMeetingIndicatorSet() const = 0;
  virtual bool isSecondMeetingIndicatorSet() const = 0;
  virtual bool isCallIndicatorSet() const = 0;
  virtual bool isPresentingIndicatorSet() const = 0;
  virtual bool isMobile() const = 0;
  virtual std::string getOutOfOfficeText() const = 0;
  // Empty when the contact shares no location.
  virtual std::shared_ptr<const Location> getLocation() const = 0;
  virtual std::shared_ptr<PresenceNotifiers> getNotifiers() const = 0;
};

}  // namespace OndraUnified
