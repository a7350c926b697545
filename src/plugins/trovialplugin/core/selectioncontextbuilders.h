// Builders that append one entry to a selection context for a framework contact, a voicemail
// contact or a contact-tree row. A text field is set only from a non-empty source; an empty
// source leaves it null.
#pragma once

#include <concepts>
#include <memory>
#include <string>

#include "core/buddyphonenumber.h"
#include "host/selectioncontext.h"
#include "ondra/fwd.h"
#include "tuvi/treeview.h"

// name, jid, email and address from the contact; groupId from `groupId`; attribute
// "ContactType" = "Enterprise" or "Default".
void addContactToSelectionContext(const std::wstring& groupId, bool enterprise,
                                  const std::shared_ptr<OndraUnified::Contact>& contact,
                                  const std::shared_ptr<QuilloSelectionContextStruct>& context);

// name and the three voicemail details; attribute "ContactType" = "VoicemailContact".
void addVoicemailContactToSelectionContext(const std::shared_ptr<OndraUnified::VoicemailContact>& voicemailContact,
                                           const std::shared_ptr<QuilloSelectionContextStruct>& context);

// A contact-tree row: the toolkit row (type, address, group) with the contact-list data that the
// tree keeps on it (the contact, display name, e-mail and phone numbers).
template <class Row>
concept ContactTreeRow = std::derived_from<Row, QX::CViewItem> && requires(const Row& row) {
  { row.GetContact() } -> std::convertible_to<const std::shared_ptr<OndraUnified::Contact>&>;
  { row.m_displayName } -> std::convertible_to<const std::wstring&>;
  { row.m_email } -> std::convertible_to<const std::wstring&>;
  { row.m_phoneNumbers } -> std::convertible_to<const std::shared_ptr<BuddyPhoneNumbers>&>;
};

namespace selection_detail {
struct TreeRowFields {
  const QX::CViewItem& row;
  const std::shared_ptr<OndraUnified::Contact>& contact;
  const std::wstring& displayName;
  const std::wstring& email;
  const std::shared_ptr<BuddyPhoneNumbers>& phoneNumbers;
};
template <ContactTreeRow Row>
TreeRowFields treeRowFields(const Row& row) {
  return {row, row.GetContact(), row.m_displayName, row.m_email, row.m_phoneNumbers};
}
std::wstring itemJid(const TreeRowFields& row);
void addItem(const TreeRowFields& row, const std::shared_ptr<QuilloSelectionContextStruct>& context);
}  // namespace selection_detail

// The id of the row's contact when it holds one, else the row's own address; empty for a null
// row.
template <ContactTreeRow Row>
std::wstring getItemJid(const Row* row) {
  return row ? selection_detail::itemJid(selection_detail::treeRowFields(*row)) : std::wstring();
}

// contact, name, address (getItemJid), jid (the row's own address), email and groupId from the
// row; a contact-less row with phone numbers adds attribute "PhoneNumber" = the first number;
// "ContactType" = "Enterprise" for an enterprise contact row (type 1), else "Default". A null row
// adds nothing.
template <ContactTreeRow Row>
void addItemToSelectionContext(const Row* row, const std::shared_ptr<QuilloSelectionContextStruct>& context) {
  if (row) selection_detail::addItem(selection_detail::treeRowFields(*row), context);
}
