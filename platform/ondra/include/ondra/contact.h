// A contact: a person of the directory or of the user's roster, or a custom contact.
#pragma once

#include <memory>
#include <string>

#include "ondra/contactphoto.h"
#include "ondra/fwd.h"
#include "ondra/notifier.h"
#include "ondra/phonenumber.h"
#include "ondra/presence.h"
#include "ondra/unified.h"

namespace OndraUnified {

namespace ContactPropertyTypeEnum {
enum ContactPropertyType {
  ChatAddress = 0,
  DisplayName = 2,
  FirstName = 3,
  MiddleName = 4,
  LastName = 5,
  JobTitle = 6,
  Company = 8,
  Street = 9,
  EmailAddress = 10,
  State = 11,
  Country = 12,
  ZipCode = 13,
  City = 14,
  EmployeeId = 15,
  Picture = 16,
};
constexpr int kPropertyCount = 17;
}  // namespace ContactPropertyTypeEnum

// Kinds of value that findDuplicateContact compares.
namespace DuplicateKindEnum {
enum DuplicateKind { ChatAddress = 0, EmailAddress = 1, PhoneNumber = 2 };
}

class ContactNotifiers : public NotifierSet {
 public:
  ContactNotifiers() {
    enroll({&displayName, &email, &phoneNumbers, &firstDetail, &secondDetail, &marvistoAddress, &photo, &type,
            &membership});
    for (auto& n : m_properties) enroll({&n});
    enroll({&presence});
  }
  Notifier<> displayName;                          // 0
  Notifier<> email;                                // 1
  Notifier<SharedList<PhoneNumber>> phoneNumbers;  // 2: the new list
  Notifier<> firstDetail;                          // 3
  Notifier<> secondDetail;                         // 4
  Notifier<> marvistoAddress;                      // 5
  Notifier<> photo;                                // 6
  Notifier<> type;                                 // 7
  Notifier<> membership;                           // 8: joined or left the contact list
  Notifier<> presence;                             // after the property notifiers: the presence changed
  // One change notifier per ContactPropertyType (9 + the type's number in the numbered set).
  Notifier<>& property(int propertyType) { return m_properties[clamp(propertyType)]; }

 private:
  static int clamp(int t) { return t < 0 || t >= ContactPropertyTypeEnum::kPropertyCount ? 1 : t; }
  Notifier<> m_properties[ContactPropertyTypeEnum::kPropertyCount];
};

class Contact {
 public:
  virtual ~Contact() = default;

  // Identity and texts (UTF-8).
  virtual std::string getId() const = 0;         // the chat address
  virtual std::string getUnifiedId() const = 0;  // stable across address changes
  virtual std::string getUri() const = 0;        // presence address; empty for a contact without one
  // 0 a normal contact, 1 a chat-only contact whose display name is its address, 2 a custom contact.
  virtual int getType() const = 0;
  virtual std::string getDisplayName() const = 0;
  virtual std::string getEmail() const = 0;
  virtual std::string getEmailAddress() const = 0;
  virtual std::string getFirstDetail() const = 0;   // job title line
  virtual std::string getSecondDetail() const = 0;  // company or location line
  virtual std::string getMarvistoAddress() const = 0;
  virtual std::string getInitials() const = 0;
  // Any property of ContactPropertyTypeEnum; inside an edit session the pending value.
  virtual std::string getProperty(int propertyType) const = 0;

  virtual std::shared_ptr<Presence> getPresence() const = 0;
  virtual SharedList<PhoneNumber> getPhoneNumbers() const = 0;
  virtual std::shared_ptr<ContactNotifiers> getNotifiers() const = 0;

  // Tests.
  virtual bool isInContactList() const = 0;
  virtual bool isAddableA() const = 0;
  virtual bool isAddableB() const = 0;
  virtual bool allowsProfileEdit() const = 0;
  virtual bool isCustomContact() const = 0;
  virtual bool isBot() const = 0;
  // The contact's kind for the search boxes' result headers: a recent contact (talked to
  // lately), a contact of the user's address book, a directory contact (found outside the
  // user's contact list). A contact of the contact list may be recent too.
  virtual bool isRecentContact() const = 0;
  virtual bool isAddressBookContact() const = 0;
  virtual bool isDirectoryContact() const = 0;
  virtual bool isPropertyEditable(int propertyType) const = 0;
  // True when some other contact has the value (DuplicateKindEnum). An empty value finds nothing.
  virtual bool findDuplicateContact(const std::string& value, int kind) const = 0;
  virtual void setModeFlag(bool modeFlag) = 0;

  // Photos: requested by representation identifier, answered later through the callbacks.
  // Callbacks are held weakly.
  virtual void addPhotoCallback(const std::shared_ptr<ContactPhotoCallback>& callback) = 0;
  virtual void removePhotoCallback(const std::shared_ptr<ContactPhotoCallback>& callback) = 0;
  virtual bool usesPrimaryPhotoRequest() const = 0;
  virtual void requestPhoto(const std::string& representationId) = 0;
  virtual void requestPhotoAlternate(const std::string& representationId) = 0;
  virtual void setPhotoRefreshFlag(bool refresh) = 0;
  virtual void handlePhotoEvent() = 0;
  virtual void setPhotoFromFile(const std::string& path) = 0;

  // Edit session: setters and phone changes touch pending values only and notify nothing;
  // commitEdit applies them and fires each changed notifier once; cancelEdit drops them.
  virtual void beginEdit() = 0;
  virtual bool isEditing() const = 0;
  virtual void setProperty(int propertyType, const std::string& value) = 0;
  virtual std::shared_ptr<PhoneNumber> addPhoneNumber(const std::string& number, int type) = 0;
  virtual void updatePhoneNumber(const std::shared_ptr<PhoneNumber>& phone, int type, const std::string& number) = 0;
  virtual void removePhoneNumber(const std::shared_ptr<PhoneNumber>& phone) = 0;
  virtual void commitEdit() = 0;
  virtual void cancelEdit() = 0;
  // Commits a new custom contact into the group (reported through the group's contacts notifier).
  virtual void CommitChanges(const std::shared_ptr<ContactGroup>& group) = 0;

  // Named accessors over getProperty / setProperty.
  std::string getChatAddress() const { return getProperty(ContactPropertyTypeEnum::ChatAddress); }
  std::string getFirstName() const { return getProperty(ContactPropertyTypeEnum::FirstName); }
  std::string getMiddleName() const { return getProperty(ContactPropertyTypeEnum::MiddleName); }
  std::string getLastName() const { return getProperty(ContactPropertyTypeEnum::LastName); }
  std::string getJobTitle() const { return getProperty(ContactPropertyTypeEnum::JobTitle); }
  std::string getCompany() const { return getProperty(ContactPropertyTypeEnum::Company); }
  std::string getStreet() const { return getProperty(ContactPropertyTypeEnum::Street); }
  std::string getStateProvince() const { return getProperty(ContactPropertyTypeEnum::State); }
  std::string getCountry() const { return getProperty(ContactPropertyTypeEnum::Country); }
  std::string getZipCode() const { return getProperty(ContactPropertyTypeEnum::ZipCode); }
  std::string getCity() const { return getProperty(ContactPropertyTypeEnum::City); }
  std::string getEmployeeId() const { return getProperty(ContactPropertyTypeEnum::EmployeeId); }
  void setDisplayName(const std::string& v) { setProperty(ContactPropertyTypeEnum::DisplayName, v); }
  void setChatAddress(const std::string& v) { setProperty(ContactPropertyTypeEnum::ChatAddress, v); }
  void setFirstName(const std::string& v) { setProperty(ContactPropertyTypeEnum::FirstName, v); }
  void setMiddleName(const std::string& v) { setProperty(ContactPropertyTypeEnum::MiddleName, v); }
  void setLastName(const std::string& v) { setProperty(ContactPropertyTypeEnum::LastName, v); }
  void setJobTitle(const std::string& v) { setProperty(ContactPropertyTypeEnum::JobTitle, v); }
  void setCompany(const std::string& v) { setProperty(ContactPropertyTypeEnum::Company, v); }
  void setStreet(const std::string& v) { setProperty(ContactPropertyTypeEnum::Street, v); }
  void setEmailAddress(const std::string& v) { setProperty(ContactPropertyTypeEnum::EmailAddress, v); }
  void setStateProvince(const std::string& v) { setProperty(ContactPropertyTypeEnum::State, v); }
  void setCountry(const std::string& v) { setProperty(ContactPropertyTypeEnum::Country, v); }
  void setZipCode(const std::string& v) { setProperty(ContactPropertyTypeEnum::ZipCode, v); }
  void setCity(const std::string& v) { setProperty(ContactPropertyTypeEnum::City, v); }
  void setEmployeeId(const std::string& v) { setProperty(ContactPropertyTypeEnum::EmployeeId, v); }
};

}  // namespace OndraUnified
