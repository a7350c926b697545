/*
 * Keeps an image control in step with one contact: its photo, a presence badge and an overlay.
 * Connecting drops the previous contact, subscribes to photo and presence changes, draws the
 * current presence and then requests the photo. Photos arrive through a listener object that
 * points back to the binding, while presence signals redraw badge and overlay. Disconnecting
 * undoes all of this and also runs on destruction, because the subscriptions refer to the binding
 * by raw pointer.
 */
#include "plexa/tuvicroppedimagebinding.h"

#include "ondra/contactphoto.h"
#include "ondra/presence.h"
#include "tuvi/app.h"
#include "tuvi/controls.h"
#include "tuvi/tuvi.h"

namespace plexa::bindings {

// The photo callback the contact holds weakly; the binding owns it. `m_binding` is cleared when
// the binding lets the contact go, so a late photo changes nothing.
class TuviCroppedImageBinding::PhotoListener : public OndraUnified::ContactPhotoCallback {
 public:
  explicit PhotoListener(TuviCroppedImageBinding* binding) : m_binding(binding) {}
  void OnContactPhotoRetrieved(const std::shared_ptr<OndraUnified::Contact>&,
                               const std::shared_ptr<OndraUnified::ContactPhoto>& photo) override {
    if (!m_binding || !photo || photo->shouldBeIgnored()) return;
    // Photos of another representation, such as a different size, are passed over so they cannot
    // replace the requested one.
    if (photo->getRepresentationId() != m_binding->m_avatarIdentifier) return;
    QX::TuviCroppedImage& control = *m_binding->m_control;
    // With no real picture to show, the old image is released so that it does not linger.
    if (photo->isPlaceholder() || photo->getData().empty()) {
      control.freeImage();
    } else {
      control.setImage(photo->getData().data(), photo->getDataSize());
    }
  }
  void OnContactPhotoEvent(const std::shared_ptr<OndraUnified::Contact>& contact) override {
    if (m_binding && contact) contact->handlePhotoEvent();
  }
  TuviCroppedImageBinding* m_binding;
};

TuviCroppedImageBinding::TuviCroppedImageBinding(std::shared_ptr<QX::TuviCroppedImage> control,
                                                 std::string avatarIdentifier, BadgeCallback badge,
                                                 OverlayCallback overlay,
                                                 std::shared_ptr<OndraUnified::ContactService> contactService)
    : m_control(std::move(control)),
      m_avatarIdentifier(std::move(avatarIdentifier)),
      m_badge(std::move(badge)),
      m_overlay(std::move(overlay)),
      m_contactService(std::move(contactService)) {}

TuviCroppedImageBinding::~TuviCroppedImageBinding() { disconnect(); }

void TuviCroppedImageBinding::connectContact(const std::shared_ptr<OndraUnified::Contact>& contact) {
  // Runs before the null check, so connecting a null contact simply detaches the control, and
  // reconnecting never leaves doubled subscriptions.
  disconnect();
  if (!contact || !m_control) return;
  m_contact = contact;
  m_photoListener = std::make_shared<PhotoListener>(this);
  contact->addPhotoCallback(m_photoListener);
  if (auto presence = contact->getPresence()) {
    if (auto notifiers = presence->getNotifiers()) {
      // The callback holds the contact weakly, because a strong reference stored in the contact's
      // own presence notifiers could keep the contact alive in a cycle.
      std::weak_ptr<OndraUnified::Contact> weak = contact;
      OndraUnified::Notifier<>* watched[] = {&notifiers->presence,         &notifiers->outOfOffice,
                                             &notifiers->meetingIndicator, &notifiers->secondMeetingIndicator,
                                             &notifiers->callIndicator,    &notifiers->presentingIndicator};
      for (OndraUnified::Notifier<>* notifier : watched) {
        m_connections.push_back(notifier->connectSignal([this, weak] {
          if (auto shown = weak.lock()) applyPresence(shown);
        }));
      }
    }
  }
  // Shows the present state at once instead of waiting for the first signal.
  applyPresence(contact);
  // Requested last, when the listener is already in place to receive the answer.
  contact->requestPhoto(m_avatarIdentifier);
}

void TuviCroppedImageBinding::disconnect() {
  for (auto& weak : m_connections) {
    // Connections are held weakly, so one may already be gone or disconnected.
    if (auto connection = weak.lock(); connection && connection->isConnected()) connection->disconnect();
  }
  m_connections.clear();
  if (m_photoListener) {
    // Cleared before removal, because someone else may still hold the listener and call it
    // afterwards.
    m_photoListener->m_binding = nullptr;
    if (auto contact = m_contact.lock()) contact->removePhotoCallback(m_photoListener);
    m_photoListener.reset();
  }
  m_contact.reset();
}

void TuviCroppedImageBinding::applyPresence(const std::shared_ptr<OndraUnified::Contact>& contact) {
  std::shared_ptr<OndraUnified::Presence> presence = contact->getPresence();
  // The presence may be null here and is passed on as it is, so both callbacks must accept that. A
  // missing callback or a null picture gives id 0.
  QX::ITuviPic* badge = m_badge ? m_badge(presence, true) : nullptr;
  QX::ITuviPic* overlay = m_overlay ? m_overlay(presence) : nullptr;
  m_control->setBadge(badge ? badge->GetId() : 0);
  m_control->setOverlay(overlay ? overlay->GetId() : 0);
  tuviInvalidateRect(m_control->GetWindow(), nullptr, TRUE);
}

}  // namespace plexa::bindings
