// Binds a cropped avatar control to one contact at a time: the contact's photo of one
// representation goes into the control, and the badge and overlay pictures the owner's callbacks
// choose are set on it at once and at every change of the contact's presence. UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ondra/contact.h"
#include "ondra/contactservice.h"

namespace QX {
class ITuviPic;
class TuviCroppedImage;
}  // namespace QX

namespace plexa::bindings {

class TuviCroppedImageBinding {
 public:
  // Each callback answers a picture the caller keeps, or null for none.
  using BadgeCallback = std::function<QX::ITuviPic*(const std::shared_ptr<OndraUnified::Presence>&, bool)>;
  using OverlayCallback = std::function<QX::ITuviPic*(const std::shared_ptr<OndraUnified::Presence>&)>;

  TuviCroppedImageBinding(std::shared_ptr<QX::TuviCroppedImage> control, std::string avatarIdentifier,
                          BadgeCallback badge, OverlayCallback overlay,
                          std::shared_ptr<OndraUnified::ContactService> contactService);
  ~TuviCroppedImageBinding();
  TuviCroppedImageBinding(const TuviCroppedImageBinding&) = delete;
  TuviCroppedImageBinding& operator=(const TuviCroppedImageBinding&) = delete;

  // Ends the binding to the previous contact, then asks this one for its photo and follows it.
  void connectContact(const std::shared_ptr<OndraUnified::Contact>& contact);
  // Stops following the contact: later photos and presence changes leave the control alone.
  void disconnect();
  bool isConnected() const { return m_photoListener != nullptr; }

 private:
  class PhotoListener;
  void applyPresence(const std::shared_ptr<OndraUnified::Contact>& contact);

  std::shared_ptr<QX::TuviCroppedImage> m_control;
  std::string m_avatarIdentifier;
  BadgeCallback m_badge;
  OverlayCallback m_overlay;
  std::shared_ptr<OndraUnified::ContactService> m_contactService;
  std::weak_ptr<OndraUnified::Contact> m_contact;
  std::shared_ptr<PhotoListener> m_photoListener;
  std::vector<std::weak_ptr<OndraUnified::Connection>> m_connections;
};

}  // namespace plexa::bindings
