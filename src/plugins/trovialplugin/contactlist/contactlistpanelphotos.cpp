// ContactListPanel: the rows' photo listeners, avatars and default photo, and their size class.
#include "contactlist/contactlistpanel.h"
#include "contactlist/contactphotolistener.h"
#include "contactlist/icontacttree.h"
#include "core/serviceaccessors.h"
#include "ondra/contact.h"
#include "ondra/contactservice.h"
#include "plexa/avatarcache.h"
#include "quilloutils/fileutils.h"

// Gives contact rows their pictures, from the avatar cache when it has one and otherwise by asking
// the contact, whose photo then arrives at the row's listener. There is one listener for each
// contact key. The DPI, 96 while there is no window, is turned into an avatar identifier that
// requests and listeners share, and a listener refuses photos with a different one.
UINT ContactListPanel::PanelDpi() const { return m_hWnd ? GetDPI() : 96; }

std::string ContactListPanel::AvatarIdentifier() const {
  return quilloutils::FileUtils::getDpiAppropriateAvatarIdentifier(PanelDpi(), ContactPhotoListener::kAvatarSizeClass);
}

void ContactListPanel::AttachPhotoListener(const std::shared_ptr<OndraUnified::Contact>& contact,
                                           const std::string& groupId, const ContactKey& key) {
  // A row inserted again keeps one listener: the one for the object it shows now.
  if (auto old = m_photoListeners.find(key); old != m_photoListeners.end()) {
    // emplace below leaves an existing entry untouched, so the old listener has to be erased
    // first, and stopped before that so the contact no longer calls it.
    old->second->StopListening();
    m_photoListeners.erase(old);
  }
  auto listener = std::make_shared<ContactPhotoListener>(true, contact, weak_from_this(), groupId);
  // Registration uses shared_from_this, so it can only follow make_shared and cannot move into the
  // listener's constructor.
  listener->StartListening();
  // With false only the identifier is set; no photo is requested here.
  listener->SetAvatarDpi(PanelDpi(), false);
  m_photoListeners.emplace(key, std::move(listener));
}

void ContactListPanel::DropPhotoListener(const ContactKey& key) {
  if (auto it = m_photoListeners.find(key); it != m_photoListeners.end()) {
    it->second->StopListening();
    m_photoListeners.erase(it);
  }
}

void ContactListPanel::StopPhotoListeners() {
  for (auto& [key, listener] : m_photoListeners) listener->StopListening();
  m_photoListeners.clear();
}

void ContactListPanel::SetPhotoListenersDpi(UINT dpi) {
  for (auto& [key, listener] : m_photoListeners) listener->SetAvatarDpi(dpi, false);
}

void ContactListPanel::RequestContactPhoto(const std::shared_ptr<OndraUnified::Contact>& contact,
                                           const std::string& avatarId) {
  if (contact->usesPrimaryPhotoRequest()) {
    contact->requestPhoto(avatarId);
  } else {
    contact->requestPhotoAlternate(avatarId);
  }
}

void ContactListPanel::ApplyRowAvatar(const std::shared_ptr<OndraUnified::Contact>& contact, QX::CViewItem* row) {
  const std::string avatarId = AvatarIdentifier();
  const std::string id = contact->getId();
  if (row && !id.empty() && m_tree) {
    const UINT size = quilloutils::FileUtils::getImageSizeFromRepresentation(avatarId);
    // The cache is asked by pixel size and contact id together. A hit ends the method without a
    // request; a missing row, id or tree goes straight to the request.
    if (auto cached = plexa::AvatarCache::instance()->getAvatar(size, id)) {
      m_tree->SetAvatarBitmap(row, cached);
      return;
    }
  }
  // The photo comes later, through the row's listener.
  RequestContactPhoto(contact, avatarId);
}

std::shared_ptr<OndraUnified::ContactPhoto> ContactListPanel::DefaultContactPhoto() const {
  auto service = m_context ? ApiWrappers::getContactService(m_context) : nullptr;
  return service ? service->getDefaultContactPhoto(AvatarIdentifier()) : nullptr;
}

void ContactListPanel::RequestPhotosForDpi(UINT dpi) {
  // The listeners change over before the requests go out: a photo of the new size that reached a
  // listener still on the old identifier would be ignored.
  SetPhotoListenersDpi(dpi);
  const std::string avatarId =
      quilloutils::FileUtils::getDpiAppropriateAvatarIdentifier(dpi, ContactPhotoListener::kAvatarSizeClass);
  for (auto& [key, contact] : m_registeredContacts) {
    if (contact) RequestContactPhoto(contact, avatarId);
  }
}
