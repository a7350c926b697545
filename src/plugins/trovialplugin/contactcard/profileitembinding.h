// Bindings keep a profile row in step with the framework while the profile window is open: a
// property row with one property of the contact, a phone row with one of its phone numbers.
// Each reads the value and the editability at once and again on every change the framework
// reports; writing back is the row's (its setter) and the phone row's type model.
//
// Protocol: made in shared ownership by the panel, bound at once, kept under the row, unbound
// when the row goes or the panel unbinds all; a binding that ends unbinds itself. UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ondra/notifier.h"

namespace OndraUnified {
class Contact;
class PhoneNumber;
}  // namespace OndraUnified
class ProfileItem;

class ProfileItemBinding : public std::enable_shared_from_this<ProfileItemBinding> {
 public:
  // A contact getter of a UTF-8 text (members of the contact's bases work too).
  using Getter = std::string (OndraUnified::Contact::*)() const;

  virtual ~ProfileItemBinding();

  void Bind(ProfileItem* row, std::shared_ptr<OndraUnified::Contact> contact, OndraUnified::NotifierBase& notifier,
            Getter getter, int propertyType);
  // Cuts every connection that still lives; later changes no longer reach the row.
  void Unbind();

  virtual void Refresh(ProfileItem* row, const std::shared_ptr<OndraUnified::Contact>& contact, Getter getter,
                       int propertyType);
  virtual void ReadValue(ProfileItem* row, const std::shared_ptr<OndraUnified::Contact>& contact, Getter getter);
  virtual void ReadEditable(ProfileItem* row, const std::shared_ptr<OndraUnified::Contact>& contact, int propertyType);

 protected:
  std::vector<std::weak_ptr<OndraUnified::Connection>> m_connections;
};

class ProfilePhoneItemBinding : public ProfileItemBinding {
 public:
  void Bind(ProfileItem* row, std::shared_ptr<OndraUnified::PhoneNumber> phoneNumber);

  void UpdateLabel(ProfileItem* row, std::shared_ptr<OndraUnified::PhoneNumber> phoneNumber);
  void UpdateNumber(ProfileItem* row, std::shared_ptr<OndraUnified::PhoneNumber> phoneNumber);
  void UpdateEditable(ProfileItem* row, std::shared_ptr<OndraUnified::PhoneNumber> phoneNumber);
};
