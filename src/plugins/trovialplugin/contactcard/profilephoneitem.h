// A phone row of the profile window: a profile row whose label names the number's type. While a
// custom contact is edited the label gives way to a drop-down of the three phone types, and typed
// numbers and chosen types go into the contact's pending edits at once. The first character typed
// into the row's empty number asks the panel (posted) for another empty phone row.
//
// Protocol: made by ProfileItemPanel::addPhoneItem, which calls InitPhoneItem and binds the row to
// its phone number (ProfilePhoneItemBinding). UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "contactcard/profileitem.h"

namespace OndraUnified {
class PhoneNumber;
}

// Phone rows are neither added nor dropped, and show no type drop-down, while this holds: the
// presence server type is 0 and the system mode flag is off.
bool isPhoneEditingOff(const std::shared_ptr<ZTContext>& context);

// What the type model tells its row.
class ProfilePhoneItemModelEvents {
 public:
  virtual void OnPhoneItemFilled() = 0;
  // Never raised by the model: emptied rows stay until the commit drops their numbers.
  virtual void OnPhoneItemEmptied() = 0;
  virtual void OnPhoneTypesChanged(const std::vector<std::string>& typeNames) = 0;
  virtual void OnPhoneTypeSelected(int index) = 0;

 protected:
  ~ProfilePhoneItemModelEvents() = default;
};

// The number text and the chosen type of one phone row, written to the contact as they change.
class ProfilePhoneItemModel {
 public:
  // The framework's phone types in the order the drop-down lists them: work, mobile, home.
  static constexpr int kTypeIds[] = {0, 2, 1};

  void Initialize(ProfilePhoneItemModelEvents* events, const std::string& workName, const std::string& mobileName,
                  const std::string& homeName, bool loadNow, std::shared_ptr<OndraUnified::PhoneNumber> phoneNumber,
                  std::shared_ptr<OndraUnified::Contact> contact);
  // Tells the row the type names and the number's type.
  void PublishTypes();
  // A typed number; ignored for a phone number the framework does not let edit.
  void SetNumber(const std::string& number);
  // Writes the number with the current type into the contact.
  void StoreNumber();

  bool AreTypesLoaded() const { return m_typesLoaded; }
  void SetTypesLoaded() { m_typesLoaded = true; }
  // Chooses the type at a drop-down index; false (nothing changed) outside the table.
  bool SelectTypeIndex(int index);
  int GetCurrentType() const { return m_currentType; }

 private:
  std::shared_ptr<OndraUnified::Contact> m_contact;
  std::shared_ptr<OndraUnified::PhoneNumber> m_phoneNumber;
  std::string m_number;
  ProfilePhoneItemModelEvents* m_events = nullptr;
  int m_currentType = 0;
  int m_emptied = 0;
  bool m_typesLoaded = false;
  std::vector<int> m_typeIds;
  std::vector<std::string> m_typeNames;
};

class ProfilePhoneItem : public ProfileItem, public ProfilePhoneItemModelEvents {
 public:
  ProfilePhoneItem();
  ~ProfilePhoneItem() override;

  void InitPhoneItem(ProfileItemPanel* panel, std::weak_ptr<ProfileItemOwner> owner,
                     std::shared_ptr<OndraUnified::Contact> contact,
                     std::shared_ptr<OndraUnified::PhoneNumber> phoneNumber, LinkAction linkAction,
                     std::shared_ptr<ProfileItemValidator> validator);
  // Removes the row's number from the contact.
  void RemovePhoneNumber();
  const std::shared_ptr<OndraUnified::PhoneNumber>& GetPhoneNumber() const { return m_phoneNumber; }

  void OnRowCommand(WORD id, WORD code) override;
  void ApplyEditState() override;
  int GetLabelWidth() override;
  void SetColumnWidths(int labelWidth, int valueWidth) override;

  void OnPhoneItemFilled() override;
  void OnPhoneItemEmptied() override;
  void OnPhoneTypesChanged(const std::vector<std::string>& typeNames) override;
  void OnPhoneTypeSelected(int index) override;

 private:
  void OnNumberChanged();
  void OnTypeComboSelected();
  void UpdateTypeAccText();
  // Posts a panel operation on this row; nothing once the panel has ended.
  void PostToPanel(void (ProfileItemPanel::*operation)(ProfilePhoneItem*));

  std::shared_ptr<OndraUnified::PhoneNumber> m_phoneNumber;
  std::shared_ptr<OndraUnified::Contact> m_contact;
  CTuviComboButtonExt m_typeCombo;
  CTuviWindow m_typeHolder;
  ProfilePhoneItemModel m_model;
  std::vector<std::string> m_typeNames;
};
