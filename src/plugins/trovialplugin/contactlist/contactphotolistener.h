// The photo callback of one contact row: turns a retrieved photo into a square avatar of the
// row's size class, shares it through the process-wide avatar cache and puts it on the row.
//
// Protocol: made (shared ownership) with the row's contact, panel and group key ->
// StartListening -> SetAvatarDpi any number of times -> StopListening -> released. Photos of an
// older representation than the last SetAvatarDpi gave are ignored. UI thread only; the contact
// and the panel are held weakly and locked for each use.
#pragma once

#include <memory>
#include <string>

#include "ondra/contactphoto.h"
#include "win32/types.h"

class ContactTreePanel;

class ContactPhotoListener : public virtual OndraUnified::ContactPhotoCallback,
                             public std::enable_shared_from_this<ContactPhotoListener> {
 public:
  // The size class of the list's avatars.
  static constexpr UINT kAvatarSizeClass = 32;

  ContactPhotoListener(bool unused, std::weak_ptr<OndraUnified::Contact> contact, std::weak_ptr<ContactTreePanel> panel,
                       std::string groupId);

  void StartListening();
  void StopListening();
  // Keeps the representation for the DPI; with `request` also asks the contact for it.
  void SetAvatarDpi(UINT dpi, bool request);
  const std::string& GetAvatarId() const { return m_avatarId; }

  std::string getTypeName() const override { return "ContactPhotoCallback"; }
  void OnContactPhotoRetrieved(const std::shared_ptr<OndraUnified::Contact>& contact,
                               const std::shared_ptr<OndraUnified::ContactPhoto>& photo) override;
  void OnContactPhotoEvent(const std::shared_ptr<OndraUnified::Contact>& contact) override;

 private:
  std::weak_ptr<OndraUnified::Contact> m_contact;
  std::weak_ptr<ContactTreePanel> m_panel;
  std::string m_groupId;
  std::string m_avatarId;
};
