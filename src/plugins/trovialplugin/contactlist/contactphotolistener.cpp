/*
 * Turns the photos a contact delivers into square avatars and passes them to the contact's row in
 * one group. The panel creates a listener, registers it with StartListening and sets the DPI that
 * decides which photo size it accepts. An accepted photo is taken from the shared avatar cache or
 * decoded into it, then sent to the panel as a record that updates only the avatar. Contact and
 * panel are held weakly, so a listener keeps neither alive.
 */
#include "contactlist/contactphotolistener.h"

#include "contactlist/buddyiteminfo.h"
#include "contactlist/contacttreepanel.h"
#include "core/cstreamt.h"
#include "ondra/contact.h"
#include "plexa/avatarcache.h"
#include "plexa/log.h"
#include "quilloutils/fileutils.h"
#include "quilloutils/stringutils.h"

namespace {

// The framework's file type that the list never decodes itself.
constexpr int kUndecodedFileType = 3;

// A square bitmap of `size` pixels from the photo's bytes, the cached one when it came from the
// same bytes; null when the bytes do not decode.
std::shared_ptr<CWicBitmap> avatarBitmapOf(const OndraUnified::ContactPhoto& photo, UINT size,
                                           const std::string& address) {
  auto* cache = plexa::AvatarCache::instance();
  // The byte count stands for the photo's identity: a bitmap made from 5120 bytes is used again
  // for a photo of 5120 bytes, while one of 6000 is decoded anew.
  if (auto cached = cache->getAvatar(size, address); cached && cached->getSourceByteCount() == photo.getDataSize()) {
    return cached;
  }
  auto bitmap = CWicBitmap::create();
  // Stored with the bitmap so that the comparison above works the next time.
  bitmap->setSourceByteCount(photo.getDataSize());
  CStreamT<CMemBufT<unsigned char>> stream(CMemBufT<unsigned char>(const_cast<unsigned char*>(photo.getData().data()),
                                                                   static_cast<ULONG>(photo.getDataSize())));
  if (FAILED(bitmap->createFromStream(&stream))) return nullptr;
  // Size 0 means no target size: the bitmap goes back as decoded, neither cropped, scaled nor
  // cached.
  if (size == 0) return bitmap;
  // Cropping comes before scaling, as a 300 by 200 photo resized straight to a square would be
  // squeezed.
  if (bitmap->getWidth() != bitmap->getHeight()) bitmap->cropImageByCenterIfNotSquare();
  bitmap->resize(size, size);
  return cache->updateAvatar(size, address, bitmap);
}

}  // namespace

ContactPhotoListener::ContactPhotoListener(bool, std::weak_ptr<OndraUnified::Contact> contact,
                                           std::weak_ptr<ContactTreePanel> panel, std::string groupId)
    : m_contact(std::move(contact)), m_panel(std::move(panel)), m_groupId(std::move(groupId)) {
  // Gives the listener an identifier to compare with until the panel sets its own DPI.
  SetAvatarDpi(96, false);
}

void ContactPhotoListener::StartListening() {
  if (auto contact = m_contact.lock()) contact->addPhotoCallback(shared_from_this());
}

void ContactPhotoListener::StopListening() {
  if (auto contact = m_contact.lock()) contact->removePhotoCallback(shared_from_this());
}

void ContactPhotoListener::SetAvatarDpi(UINT dpi, bool request) {
  // From here on, photos still arriving for the previous identifier are refused.
  m_avatarId = quilloutils::FileUtils::getDpiAppropriateAvatarIdentifier(dpi, kAvatarSizeClass);
  if (!request) return;
  if (auto contact = m_contact.lock()) contact->requestPhoto(m_avatarId);
}

void ContactPhotoListener::OnContactPhotoRetrieved(const std::shared_ptr<OndraUnified::Contact>& contact,
                                                   const std::shared_ptr<OndraUnified::ContactPhoto>& photo) {
  if (!contact || !photo || photo->shouldBeIgnored() || photo->getRepresentationId() != m_avatarId ||
      photo->getData().empty()) {
    return;
  }
  const UINT size = quilloutils::FileUtils::getImageSizeFromRepresentation(m_avatarId);
  const std::string address = contact->getId();
  auto panel = m_panel.lock();
  std::shared_ptr<CWicBitmap> bitmap;
  if (!address.empty() && photo->getFileType() != kUndecodedFileType) {
    // An empty id or the undecoded file type skips this step and leaves the bitmap null, which is
    // no failure: the record then carries the photo alone.
    bitmap = avatarBitmapOf(*photo, size, address);
    if (!bitmap) {
      // The row keeps the picture it has.
      if (panel) {
        PLEXA_LOG_ERROR(panel->GetPluginRuntime(), L"ContactPhotoListener::OnContactPhotoRetrieved",
                        L"ContactPhotoListener::OnContactPhotoRetrieved, failed to create image from stream for uuid:"
                            << quilloutils::toWideString(address));
      }
      return;
    }
  }
  // Tested only after decoding, so the cache gains the avatar even when the panel has gone.
  if (!panel) return;
  auto record = std::make_shared<tagBuddyItemInfo>();
  record->contact = contact;
  record->photo = photo;
  record->avatarBitmap = bitmap;
  record->updateMask = kBuddyUpdateAvatar;
  // A row that has gone answers -1; nothing to do then.
  panel->UpdateContactItem(quilloutils::toWideString(m_groupId), 0, record, true);
  panel->RefreshLayout();
}

void ContactPhotoListener::OnContactPhotoEvent(const std::shared_ptr<OndraUnified::Contact>& contact) {
  if (contact) contact->handlePhotoEvent();
}
