// Validators of the custom-contact fields the profile window edits. A row asks its validator on
// every change (Validate) and reads the code right after (GetErrorCode); the window turns the
// codes of its rows into error bars. Three validators also ask the edited contact whether another
// contact already uses the value. UI thread only.
#pragma once

#include <memory>
#include <string>

namespace OndraUnified {
class Contact;
}

// Outcome codes of Validate (the group row adds NoGroup of its own).
namespace ProfileErrorCode {
inline constexpr int Valid = 0;
inline constexpr int NoGroup = 1;
inline constexpr int InvalidAddress = 2;
inline constexpr int DuplicateAddress = 4;
inline constexpr int DuplicateNumber = 5;
}  // namespace ProfileErrorCode

class ProfileItemValidator {
 public:
  explicit ProfileItemValidator(std::shared_ptr<OndraUnified::Contact> contact) : m_contact(std::move(contact)) {}
  virtual ~ProfileItemValidator() = default;
  ProfileItemValidator(const ProfileItemValidator&) = delete;
  ProfileItemValidator& operator=(const ProfileItemValidator&) = delete;

  // Sets the error code for the UTF-8 text; true when it is Valid.
  virtual bool Validate(std::string text) = 0;
  // The code of the last Validate (Valid before any).
  virtual int GetErrorCode() { return m_errorCode; }
  // Whether the row must not be left empty.
  virtual bool IsRequired() { return false; }

 protected:
  // Whether another contact has the value; false without a contact.
  bool isDuplicate(const std::string& value, int kind) const;

  int m_errorCode = ProfileErrorCode::Valid;
  std::shared_ptr<OndraUnified::Contact> m_contact;
};

// The IM address: empty or a valid address, and no other contact's.
class CustomContacUriValidator : public ProfileItemValidator {
 public:
  using ProfileItemValidator::ProfileItemValidator;
  bool Validate(std::string text) override;
};

// The e-mail address: empty, or a valid address that is neither the user's own nor another
// contact's.
class CustomContactEmailValidator : public ProfileItemValidator {
 public:
  CustomContactEmailValidator(std::shared_ptr<OndraUnified::Contact> contact, std::string ownEmailAddress)
      : ProfileItemValidator(std::move(contact)), m_ownEmailAddress(std::move(ownEmailAddress)) {}
  bool Validate(std::string text) override;

 private:
  std::string m_ownEmailAddress;
};

// A phone number: any form, but no other contact's.
class CustomContacNumberValidator : public ProfileItemValidator {
 public:
  using ProfileItemValidator::ProfileItemValidator;
  bool Validate(std::string text) override;
};

// The display name: always valid; it only marks the row as required.
class CustomContactDisplayNameValidator : public ProfileItemValidator {
 public:
  using ProfileItemValidator::ProfileItemValidator;
  bool Validate(std::string text) override;
  bool IsRequired() override { return true; }
};
