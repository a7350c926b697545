/*
 * Loads the contact tree's pictures for one DPI in one of two sets, and tells whether a picture id
 * belongs to a loaded picture.
 */
#include "contactlist/contacttreepictures.h"

void ContactTreePictures::Load(UINT dpi, HINSTANCE module, bool modeFlag) {
  loadTuviPic(defaultAvatar, kPicDefaultAvatar, dpi, module);
  loadTuviPic(outOfOffice, kPicOutOfOffice, dpi, module);
  if (modeFlag) {
    loadTuviPic(available, kPicAvailableMode, dpi, module);
    loadTuviPic(second, kPicPresentingMode, dpi, module);
    loadTuviPic(third, kPicDoNotDisturbMode, dpi, module);
    // The mode set has no fourth picture. One left over from a load without the flag has to go, or
    // LoadedId would still report it.
    fourth.Reset(nullptr);
    loadTuviPic(inMeeting, kPicInMeeting, dpi, module);
    loadTuviPic(onCall, kPicOnCall, dpi, module);
    loadTuviPic(initialsBackground, kPicInitialsBackground, dpi, module);
    loadTuviPic(botBadge, kPicBotBadge, dpi, module);
  } else {
    loadTuviPic(available, kPicAvailable, dpi, module);
    loadTuviPic(second, kPicAway, dpi, module);
    loadTuviPic(third, kPicBusy, dpi, module);
    loadTuviPic(fourth, kPicOffline, dpi, module);
  }
}

int ContactTreePictures::LoadedId(int pictureId) const {
  // An empty pointer counts as id 0, so asking for 0 gives 0 either way.
  for (const TuviPicPtr* pic : {&defaultAvatar, &outOfOffice, &available, &second, &third, &fourth, &inMeeting, &onCall,
                                &initialsBackground, &botBadge}) {
    if (pictureIdOf(*pic) == pictureId) return pictureId;
  }
  return 0;
}
