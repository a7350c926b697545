// One phone number of a contact.
#pragma once

#include <memory>
#include <string>

#include "ondra/notifier.h"

namespace OndraUnified {

namespace PhoneNumberTypeEnum {
enum PhoneNumberType { Work = 0, Home = 1, Mobile = 2 };
}

class PhoneNumberNotifiers : public NotifierSet {
 public:
  PhoneNumberNotifiers() { enroll({&type, &number, &displayNumber}); }
  Notifier<> type;           // 0
  Notifier<> number;         // 1
  Notifier<> displayNumber;  // 2
};

class PhoneNumber {
 public:
  virtual ~PhoneNumber() = default;
  virtual std::string getNumber() const = 0;
  // The number as shown to the user; may be empty.
  virtual std::string getDisplayNumber() const = 0;
  virtual std::string getUri() const = 0;
  // PhoneNumberTypeEnum::PhoneNumberType: 0 work, 1 home, 2 mobile.
  virtual int getType() const = 0;
  virtual bool isEditable() const = 0;
  virtual std::shared_ptr<PhoneNumberNotifiers> getNotifiers() const = 0;
};

}  // namespace OndraUnified
