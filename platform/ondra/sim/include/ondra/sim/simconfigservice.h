// The sim's configuration: values by key in named stores, with change notification.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "ondra/ondra.h"

namespace ondrasim {

class SimConfigValue : public OndraUnified::ConfigValue {
 public:
  explicit SimConfigValue(std::wstring key)
      : m_key(std::move(key)), m_notifiers(std::make_shared<OndraUnified::ConfigValueNotifiers>()) {}
  std::wstring getKey() const override { return m_key; }
  std::wstring getValue() const override { return m_value; }
  bool isSet() const override { return m_set; }
  std::string getStoreName() const override { return m_set ? m_store : std::string(); }
  std::shared_ptr<OndraUnified::ConfigValueNotifiers> getNotifiers() const override { return m_notifiers; }

  void assign(const std::wstring& value, const std::string& store) {
    m_value = value;
    m_store = store;
    m_set = true;
  }
  void unset() {
    m_value.clear();
    m_store.clear();
    m_set = false;
  }

 private:
  std::wstring m_key;
  std::wstring m_value;
  std::string m_store;
  bool m_set = false;
  std::shared_ptr<OndraUnified::ConfigValueNotifiers> m_notifiers;
};

// Values written by the module land in the user's store; tests may name another store.
class SimConfigService : public OndraUnified::ConfigService {
 public:
  static constexpr const char* kUserStore = "UserConfigStore";

  std::shared_ptr<OndraUnified::ConfigValue> getConfigValue(const std::wstring& key) override { return entry(key); }
  // A change notifies the key's listeners at once, on the writer's turn.
  void setConfigValue(const std::wstring& key, const std::wstring& value) override;
  void removeConfigValue(const std::wstring& key) override;

  // --- Sim controls -------------------------------------------------------------------------
  void setValueFromStore(const std::wstring& key, const std::wstring& value, const std::string& store);
  // Seeding without notifications.
  void seed(const std::wstring& key, const std::wstring& value, const std::string& store = kUserStore);
  std::size_t writeCount() const { return m_writes; }
  void clear() { m_values.clear(); }

 private:
  std::shared_ptr<SimConfigValue> entry(const std::wstring& key);
  std::map<std::wstring, std::shared_ptr<SimConfigValue>> m_values;
  std::size_t m_writes = 0;
};

}  // namespace ondrasim
