// The picture at the top of the profile window: the contact's photo, its initials or the default
// avatar; Change Avatar previews a chosen file and keeps it, shrunk within the contact's limits,
// for Create or Save to upload. A picture is kept for upload only when it decoded and, where it
// had to shrink, was resized and saved: anything else could send a file no limit was checked on.
#include "contactcard/profilewindow.h"
#include "core/serviceaccessors.h"
#include "ondra/contact.h"
#include "ondra/contactservice.h"
#include "ondra/systemservice.h"
#include "plexa/log.h"
#include "plexa/windowutils.h"
#include "quilloutils/fileutils.h"
#include "quilloutils/stringutils.h"
#include "win32/imaging.h"

namespace {

constexpr UINT kAvatarSizeClass = 100;

// The photo at the avatar size of the window's DPI.
void showPhoto(QX::TuviCroppedImage& image, const OndraUnified::ContactPhoto& photo, UINT dpi) {
  // The size argument grows with the window's DPI, so the caller passes the DPI of the window that
  // will show the photo.
  image.setImage(photo.getData().data(), photo.getDataSize(), photo.getFileType(),
                 static_cast<int>(quilloutils::FileUtils::getDpiAppropriateAvatarSize(dpi, kAvatarSizeClass)));
}
constexpr wchar_t kPictureFilter[] = L"Picture Files (*.jpg;*.png;*.bmp;)\0*.jpg;*.png;*.bmp;\0\0";

}  // namespace

// The first flag wins over the second: a custom contact gets 128 pixels, 22000 bytes and JPEG
// whatever modeFlag says. Otherwise the side is 150 or 512 and the file size is -1, which fails
// the largestFile > 0 test in resizePhoto and so switches the byte check off.
ProfileWindow::PictureLimits ProfileWindow::PictureLimitsFor(bool customOrServerType, bool modeFlag) {
  if (customOrServerType) return {128, 22000, PHOTOFORMAT_JPEG};
  return {modeFlag ? 150 : 512, -1, PHOTOFORMAT_PNG};
}

// Draws a first picture from the service's default photo, before CustomizeWindow registers for the
// contact's own one. A missing or empty default photo leaves the image untouched, without
// initials.
void ProfileWindow::ShowInitialPicture() {
  auto service = ApiWrappers::getContactService(m_context);
  auto photo = service ? service->getDefaultPhoto(quilloutils::FileUtils::getMediumAvatar64Identifier()) : nullptr;
  if (!photo || photo->getDataSize() == 0 || !m_avatarImage) return;
  if (photo->isPlaceholder()) {
    ShowInitialsAvatar();
    // This must follow ShowInitialsAvatar, because it replaces what that just drew. It applies
    // only to a contact with neither an id nor initials of its own.
    if (m_contact && m_contact->getId().empty() && m_contact->getInitials().empty())
      m_avatarImage->setImage(photo->getData().data(), photo->getDataSize(), photo->getFileType(), 0);
    return;
  }
  showPhoto(*m_avatarImage, *photo, Dpi());
}

void ProfileWindow::ShowInitialsAvatar() {
  if (!m_avatarImage || !m_contact) return;
  // Set before the service is asked for, so that the default avatar remains when there is no
  // service.
  m_avatarImage->setDefaultAvatarImage(kDefaultAvatarPicture);
  auto service = ApiWrappers::getContactService(m_context);
  if (!service) return;
  std::string initials = m_contact->getInitials();
  std::uint32_t colour = 0;
  if (initials.empty()) {
    // Without initials of its own, the contact's initials and colour both derive from one
    // upper-cased key: the id, or the display name when the id is empty.
    std::string name = m_contact->getId().empty() ? m_contact->getDisplayName() : m_contact->getId();
    name = quilloutils::toUppercase(name);
    initials = service->getInitials(name);
    colour = service->getInitialsColor(name);
  } else {
    colour = service->getInitialsColor(m_contact->getDisplayName());
    initials = quilloutils::toUppercase(initials);
  }
  m_avatarImage->setInitialAndColor(quilloutils::toWideString(initials), colour);
}

void ProfileWindow::OnContactPhotoRetrieved(const std::shared_ptr<OndraUnified::Contact>&,
                                            const std::shared_ptr<OndraUnified::ContactPhoto>& photo) {
  // Photos of another representation are ignored, so they cannot replace the size this window
  // shows.
  if (!photo || photo->getRepresentationId() != quilloutils::FileUtils::getMediumAvatar64Identifier()) return;
  if (photo->getDataSize() == 0 || !m_avatarImage) return;
  if (photo->isPlaceholder()) {
    ShowInitialsAvatar();
    return;
  }
  showPhoto(*m_avatarImage, *photo, Dpi());
}

void ProfileWindow::OnContactPhotoEvent(const std::shared_ptr<OndraUnified::Contact>& contact) {
  if (contact) contact->handlePhotoEvent();
}

void ProfileWindow::OnDpiNotification() {
  if (m_avatarImage) m_avatarImage->setDefaultAvatarImage(kDefaultAvatarPicture);
}

// Takes back the preview of a rejected file: the initials stand in while the contact is asked to
// handle its photo again.
void ProfileWindow::ShowContactPictureAgain() {
  if (!m_avatarImage) return;
  m_avatarImage->freeImage();
  ShowInitialsAvatar();
  if (m_contact) m_contact->handlePhotoEvent();
}

LRESULT ProfileWindow::OnChangeAvatar() {
  // The filter holds embedded NULs between its parts, so its length is passed explicitly; the 1
  // taken off is the terminator the compiler adds to the literal.
  const std::string path = plexa::WindowUtils::GetImagePathExplorerDialog(
      m_hWnd, std::wstring(kPictureFilter, std::size(kPictureFilter) - 1));
  if (path.empty() || !m_avatarImage) return 0;
  m_avatarImage->setPhotoUri(quilloutils::toWideString(path));
  if (!m_contact || !m_contact->isPropertyEditable(OndraUnified::ContactPropertyTypeEnum::Picture)) return 0;
  auto system = ApiWrappers::getSystemService(m_context);
  const PictureLimits limits =
      PictureLimitsFor(m_contact->isCustomContact() || m_serverTypeFlag, system && system->getModeFlag());
  bool failed = false;
  std::string shrunk = resizePhoto(limits.largestSide, limits.largestFile, limits.format, path, failed);
  if (failed) {
    PLEXA_LOG_ERROR(GetPluginRuntime(), L"ProfileWindow::OnChangeAvatar",
                    L"The chosen picture is not kept: it could not be read or brought within the limits");
    // An earlier choice is dropped too, so Create or Save uploads no picture that the window has
    // stopped showing.
    m_pendingPicturePath.clear();
    ShowContactPictureAgain();
    return 0;
  }
  // An empty result without failure means that the chosen file already fits, so its own path is
  // kept.
  m_pendingPicturePath = shrunk.empty() ? path : shrunk;
  return 0;
}

std::string ProfileWindow::resizePhoto(int largestSide, long long largestFile, int format, const std::string& path,
                                       bool& failed) {
  // Starting from true makes each early return a failure; only the two successful ends clear it.
  // An empty result alone is ambiguous, so callers must read this flag first.
  failed = true;
  const std::wstring widePath = quilloutils::toWideString(path);
  auto bitmap = CWicBitmap::create();
  if (FAILED(bitmap->createFromFile(widePath))) return {};
  if (bitmap->getWidth() != bitmap->getHeight() && FAILED(bitmap->cropImageByCenterIfNotSquare())) return {};
  const long long fileSize = quilloutils::FileUtils::fileSize(widePath);
  const bool tooLarge = largestFile > 0 && fileSize > largestFile;
  // The width is compared after the crop. With limits of 128 and 22000, a square of 100 pixels in
  // 20000 bytes returns here, while the same square in 30000 bytes goes on to be resized and
  // saved.
  if (!tooLarge && bitmap->getWidth() <= static_cast<UINT>(largestSide)) {
    failed = false;
    return {};
  }
  const UINT side = static_cast<UINT>(largestSide);
  const std::wstring copy =
      quilloutils::FileUtils::getUserTempDirectory() + quilloutils::FileUtils::getFileName(widePath);
  if (FAILED(bitmap->resize(side, side)) || FAILED(bitmap->saveToFile(copy, format))) {
    PLEXA_LOG_DETAIL(GetPluginRuntime(), L"ProfileWindow::resizePhoto",
                     L"ProfileWindow::resizePhoto resize photo failed!");
    return {};
  }
  // The preview moves to the copy, so it shows the file that will be uploaded. OnChangeAvatar has
  // checked m_avatarImage before calling.
  m_avatarImage->setPhotoUri(copy);
  failed = false;
  return quilloutils::toString(copy);
}
