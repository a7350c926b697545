/*
 * Sets one error code per checked text and returns true just when that code is Valid. Where the
 * format is tested, it comes before the duplicate lookup, so a malformed text is reported as
 * invalid without asking the contact. The lookup itself goes through the edited contact.
 */
#include "contactcard/profileitemvalidator.h"

#include "ondra/contact.h"
#include "quilloutils/addressutils.h"

namespace {
using OndraUnified::DuplicateKindEnum::ChatAddress;
using OndraUnified::DuplicateKindEnum::EmailAddress;
using OndraUnified::DuplicateKindEnum::PhoneNumber;
}  // namespace

bool ProfileItemValidator::isDuplicate(const std::string& value, int kind) const {
  return m_contact && m_contact->findDuplicateContact(value, kind);
}

bool CustomContacUriValidator::Validate(std::string text) {
  m_errorCode = ProfileErrorCode::Valid;
  if (!text.empty() && !quilloutils::isValidJid(text)) {
    m_errorCode = ProfileErrorCode::InvalidAddress;
  } else if (isDuplicate(text, ChatAddress)) {
    // The empty text is asked too: the framework decides what an empty address matches.
    m_errorCode = ProfileErrorCode::DuplicateAddress;
  }
  return m_errorCode == ProfileErrorCode::Valid;
}

bool CustomContactEmailValidator::Validate(std::string text) {
  m_errorCode = ProfileErrorCode::Valid;
  // The code was reset above, so emptying the field also clears an earlier error.
  if (text.empty()) return true;
  if (!quilloutils::isValidEmail(text)) {
    m_errorCode = ProfileErrorCode::InvalidAddress;
  } else if (text == m_ownEmailAddress || isDuplicate(text, EmailAddress)) {
    m_errorCode = ProfileErrorCode::DuplicateAddress;
  }
  return m_errorCode == ProfileErrorCode::Valid;
}

bool CustomContacNumberValidator::Validate(std::string text) {
  m_errorCode = isDuplicate(text, PhoneNumber) ? ProfileErrorCode::DuplicateNumber : ProfileErrorCode::Valid;
  return m_errorCode == ProfileErrorCode::Valid;
}

bool CustomContactDisplayNameValidator::Validate(std::string) {
  m_errorCode = ProfileErrorCode::Valid;
  return true;
}
