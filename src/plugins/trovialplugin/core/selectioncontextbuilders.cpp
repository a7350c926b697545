/*
 * Turns a contact, a voicemail contact or a tree row into a new selection entry and moves it into
 * the caller's context. The three builders return at once on a null context, fill the entry
 * through setText, set ContactType and pass the entry on last, since it is moved away there. A
 * null contact or voicemail contact still yields an entry, only with fewer fields.
 */
#include "core/selectioncontextbuilders.h"

#include "core/bstrtext.h"
#include "ondra/contact.h"
#include "ondra/voicemailcontact.h"
#include "quilloutils/stringutils.h"

namespace {

void setText(BSTR& field, const std::wstring& text) {
  if (!text.empty()) assignBstrText(field, text);
}

// Tests for empty before converting, so a missing text costs no conversion; the wide overload then
// tests the converted text again.
void setText(BSTR& field, const std::string& utf8) {
  if (!utf8.empty()) setText(field, quilloutils::toWideString(utf8));
}

}  // namespace

void addContactToSelectionContext(const std::wstring& groupId, bool enterprise,
                                  const std::shared_ptr<OndraUnified::Contact>& contact,
                                  const std::shared_ptr<QuilloSelectionContextStruct>& context) {
  if (!context) return;
  auto entry = std::make_unique<QuilloSelectionContextEntry>();
  entry->SetContact(contact);
  if (contact) {
    // Converted once because jid and address both take this id; when it is empty, neither is set.
    const std::wstring id = quilloutils::toWideString(contact->getId());
    setText(entry->name, contact->getDisplayName());
    setText(entry->jid, id);
    setText(entry->email, contact->getEmail());
    if (!id.empty()) entry->SetAddress(id.c_str());
  }
  setText(entry->groupId, groupId);
  entry->SetAttribute(L"ContactType", enterprise ? L"Enterprise" : L"Default");
  context->AddEntry(std::move(entry));
}

void addVoicemailContactToSelectionContext(const std::shared_ptr<OndraUnified::VoicemailContact>& voicemailContact,
                                           const std::shared_ptr<QuilloSelectionContextStruct>& context) {
  if (!context) return;
  auto entry = std::make_unique<QuilloSelectionContextEntry>();
  entry->voicemailContact = voicemailContact;
  if (voicemailContact) {
    setText(entry->name, voicemailContact->getName());
    setText(entry->voicemailDetail1, voicemailContact->getDetail1());
    setText(entry->voicemailDetail2, voicemailContact->getDetail2());
    setText(entry->voicemailDetail3, voicemailContact->getDetail3());
  }
  entry->SetAttribute(L"ContactType", L"VoicemailContact");
  context->AddEntry(std::move(entry));
}

namespace selection_detail {

// A contact decides alone: if its id is empty the result is empty, with no fallback to the row's
// address.
std::wstring itemJid(const TreeRowFields& row) {
  if (row.contact) return quilloutils::toWideString(row.contact->getId());
  return row.row.GetJid();
}

void addItem(const TreeRowFields& row, const std::shared_ptr<QuilloSelectionContextStruct>& context) {
  if (!context) return;
  auto entry = std::make_unique<QuilloSelectionContextEntry>();
  entry->SetContact(row.contact);
  setText(entry->name, row.displayName);
  // Address and jid can differ: a contact with id "a" on a row with address "b" gives address "a"
  // and jid "b".
  const std::wstring address = itemJid(row);
  if (!address.empty()) entry->SetAddress(address.c_str());
  setText(entry->jid, row.row.GetJid());
  setText(entry->email, row.email);
  setText(entry->groupId, row.row.GetGroupID());
  if (!row.contact && row.phoneNumbers && !row.phoneNumbers->empty()) {
    entry->SetAttribute(L"PhoneNumber", quilloutils::toWideString(row.phoneNumbers->front().number).c_str());
  }
  entry->SetAttribute(L"ContactType", row.row.GetType() == QX::VIEWITEM_DIRECTORY_CONTACT ? L"Enterprise" : L"Default");
  context->AddEntry(std::move(entry));
}

}  // namespace selection_detail
