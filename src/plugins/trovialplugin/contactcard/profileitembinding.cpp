/*
 * Copies contact and phone number values into profile rows, once when a binding is made and again
 * from notifier callbacks. Bind connects first and reads afterwards, and the callbacks go through
 * the same read methods, so first fill and later changes share one path. The connections are kept
 * as weak handles that Unbind cuts. Rows are plain pointers here, so a binding has to be unbound
 * before its row is deleted.
 */
#include "contactcard/profileitembinding.h"

#include "contactcard/profileitem.h"
#include "ondra/contact.h"
#include "ondra/phonenumber.h"
#include "plexa/commonstringresources.h"
#include "quilloutils/stringutils.h"

namespace {
// Filters out a null row and a row whose window is gone. It calls into the row to find out, so the
// pointer must still lead to a living row.
bool hasWindow(const ProfileItem* row) { return row && tuviIsWindow(row->GetTuviWindow()); }
}  // namespace

// The callables hold the contact or phone number whose notifier holds them: a binding that ends
// connected would keep both alive.
ProfileItemBinding::~ProfileItemBinding() { Unbind(); }

void ProfileItemBinding::Bind(ProfileItem* row, std::shared_ptr<OndraUnified::Contact> contact,
                              OndraUnified::NotifierBase& notifier, Getter getter, int propertyType) {
  // The callable keeps the row, its own reference to the contact and the binding weakly.
  std::weak_ptr<ProfileItemBinding> self = weak_from_this();
  m_connections.push_back(notifier.connectSignal([self, row, contact, getter, propertyType] {
    // The lock keeps the binding alive for the length of the call; once the binding has ended, the
    // callback does nothing. This needs a binding owned by a shared_ptr, as weak_from_this is
    // empty otherwise.
    if (std::shared_ptr<ProfileItemBinding> binding = self.lock()) binding->Refresh(row, contact, getter, propertyType);
  }));
  ReadEditable(row, contact, propertyType);
  ReadValue(row, contact, getter);
}

void ProfileItemBinding::Unbind() {
  for (const auto& handle : m_connections) {
    // A handle may have expired or been disconnected already. Both are skipped, so the destructor
    // can call Unbind again after the panel did.
    if (auto connection = handle.lock(); connection && connection->isConnected()) connection->disconnect();
  }
  m_connections.clear();
}

void ProfileItemBinding::Refresh(ProfileItem* row, const std::shared_ptr<OndraUnified::Contact>& contact, Getter getter,
                                 int propertyType) {
  ReadEditable(row, contact, propertyType);
  ReadValue(row, contact, getter);
}

void ProfileItemBinding::ReadValue(ProfileItem* row, const std::shared_ptr<OndraUnified::Contact>& contact,
                                   Getter getter) {
  // A null getter leaves the row's text untouched; the editability is still read, since
  // ReadEditable does not depend on the getter.
  if (!contact || !getter) return;
  std::wstring value = quilloutils::toWideString((contact.get()->*getter)());
  if (hasWindow(row)) row->SetValue(value);
}

void ProfileItemBinding::ReadEditable(ProfileItem* row, const std::shared_ptr<OndraUnified::Contact>& contact,
                                      int propertyType) {
  if (contact && hasWindow(row)) row->SetEditable(contact->isPropertyEditable(propertyType));
}

// The connections go into the base's m_connections, so the inherited Unbind cuts these too.
void ProfilePhoneItemBinding::Bind(ProfileItem* row, std::shared_ptr<OndraUnified::PhoneNumber> phoneNumber) {
  if (phoneNumber) {
    auto notifiers = phoneNumber->getNotifiers();
    std::weak_ptr<ProfileItemBinding> self = weak_from_this();
    auto bound = [self, row, phoneNumber](void (ProfilePhoneItemBinding::*member)(
                     ProfileItem*, std::shared_ptr<OndraUnified::PhoneNumber>)) {
      return [self, row, phoneNumber, member] {
        // The static cast holds because self was taken from this very object.
        if (auto binding = std::static_pointer_cast<ProfilePhoneItemBinding>(self.lock()))
          (binding.get()->*member)(row, phoneNumber);
      };
    };
    m_connections.push_back(notifiers->type.connectSignal(bound(&ProfilePhoneItemBinding::UpdateLabel)));
    // Listens to the field whose text is shown at this moment: the plain number when the display
    // number is empty, otherwise the display number.
    OndraUnified::NotifierBase& numberNotifier = phoneNumber->getDisplayNumber().empty()
                                                     ? static_cast<OndraUnified::NotifierBase&>(notifiers->number)
                                                     : notifiers->displayNumber;
    m_connections.push_back(numberNotifier.connectSignal(bound(&ProfilePhoneItemBinding::UpdateNumber)));
  }
  // With a null phone number nothing was connected, and these three calls return without touching
  // the row.
  UpdateLabel(row, phoneNumber);
  UpdateNumber(row, phoneNumber);
  UpdateEditable(row, phoneNumber);
}

void ProfilePhoneItemBinding::UpdateLabel(ProfileItem* row, std::shared_ptr<OndraUnified::PhoneNumber> phoneNumber) {
  if (!phoneNumber || !hasWindow(row)) return;
  row->SetLabel(CommonStringResources::PhoneNumberTypesStrings::GetPhoneTypeString(phoneNumber->getType()) + L":");
}

void ProfilePhoneItemBinding::UpdateNumber(ProfileItem* row, std::shared_ptr<OndraUnified::PhoneNumber> phoneNumber) {
  if (!phoneNumber || !hasWindow(row)) return;
  std::string display = phoneNumber->getDisplayNumber();
  row->SetValue(quilloutils::toWideString(display.empty() ? phoneNumber->getNumber() : display));
}

void ProfilePhoneItemBinding::UpdateEditable(ProfileItem* row, std::shared_ptr<OndraUnified::PhoneNumber> phoneNumber) {
  if (phoneNumber && hasWindow(row)) row->SetEditable(phoneNumber->isEditable());
}
