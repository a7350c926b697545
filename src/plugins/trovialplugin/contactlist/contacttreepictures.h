// The pictures a contact tree draws with: the ten it loads for its window's DPI, and the ids of
// the others its rows refer to. Used by the contact tree's own files only.
#pragma once

#include "core/tuvigraphics.h"

// Picture ids of the tree.
enum TreePicture : int {
  kPicDefaultAvatar = 4324,
  kPicOutOfOffice = 5005,
  kPicAvailableMode = 4322,
  kPicPresentingMode = 5004,
  kPicDoNotDisturbMode = 5000,
  kPicInMeeting = 4339,
  kPicOnCall = 4341,
  kPicInitialsBackground = 4343,
  kPicBotBadge = 9107,
  kPicAvailable = 3963,
  kPicAway = 3965,
  kPicBusy = 3967,
  kPicOffline = 3969,
  kPicGroupBackground = 4000,
  kPicHeaderBackground = 3329,
  kPicExpandArrow = 4253,
  kPicAlertIcon = 4255,
  kPicAlertIconSelected = 4256,
  kPicMobile = 3748,
  kPicMobileSelected = 3749,
};

// The id of a loaded picture, 0 for none.
inline int pictureIdOf(const TuviPicPtr& picture) { return picture ? picture->GetId() : 0; }

class ContactTreePictures {
 public:
  // The set of the mode flag: with it the mode pictures and no offline picture.
  void Load(UINT dpi, HINSTANCE module, bool modeFlag);
  bool IsLoaded() const { return static_cast<bool>(defaultAvatar); }
  // The id when one of the ten pictures has it, else 0.
  int LoadedId(int pictureId) const;

  TuviPicPtr defaultAvatar, outOfOffice, available, second, third, fourth, inMeeting, onCall, initialsBackground,
      botBadge;
};
