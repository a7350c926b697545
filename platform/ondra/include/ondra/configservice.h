// The configuration service: text values by key (keys and values wide), with a change notifier
// per key.
#pragma once

#include <memory>
#include <string>

#include "ondra/notifier.h"
#include "ondra/unified.h"

namespace OndraUnified {

class ConfigValueNotifiers : public NotifierSet {
 public:
  ConfigValueNotifiers() { enroll({&valueChanged}); }
  Notifier<> valueChanged;  // 0: written or removed
};

class ConfigValue {
 public:
  virtual ~ConfigValue() = default;
  virtual std::wstring getKey() const = 0;
  // Empty when not set.
  virtual std::wstring getValue() const = 0;
  virtual bool isSet() const = 0;
  // The store that supplied the value ("TFTPConfigStore", a user store...); empty when not set.
  virtual std::string getStoreName() const = 0;
  virtual std::shared_ptr<ConfigValueNotifiers> getNotifiers() const = 0;
};

class ConfigService : public UnifiedService {
 public:
  std::string getServiceTypeName() const override { return serviceTypeName<ConfigService>(); }
  // Answers a value object for every key (not set when the key has no value); the same object
  // for the same key, so that its notifier stays with the key.
  virtual std::shared_ptr<ConfigValue> getConfigValue(const std::wstring& key) = 0;
  virtual void setConfigValue(const std::wstring& key, const std::wstring& value) = 0;
  virtual void removeConfigValue(const std::wstring& key) = 0;
};

}  // namespace OndraUnified
