/*
 * Keeps one shared value object per key, created when first asked for. Removing a value only
 * unsets that object, so notifiers held by a listener go on working when the key is set again.
 * Writes and removals are counted, while seeding neither counts nor notifies.
 */
#include "ondra/sim/simconfigservice.h"

namespace ondrasim {

std::shared_ptr<SimConfigValue> SimConfigService::entry(const std::wstring& key) {
  auto& value = m_values[key];
  if (!value) value = std::make_shared<SimConfigValue>(key);
  return value;
}

void SimConfigService::setConfigValue(const std::wstring& key, const std::wstring& value) {
  setValueFromStore(key, value, kUserStore);
}

void SimConfigService::setValueFromStore(const std::wstring& key, const std::wstring& value, const std::string& store) {
  auto e = entry(key);
  // Counted even if the value stays the same.
  ++m_writes;
  // Compared before assign overwrites the old state; moving a value to another store also counts
  // as a change.
  const bool changed = !e->isSet() || e->getValue() != value || e->getStoreName() != store;
  e->assign(value, store);
  if (changed) e->getNotifiers()->valueChanged.notify();
}

void SimConfigService::removeConfigValue(const std::wstring& key) {
  auto it = m_values.find(key);
  if (it == m_values.end() || !it->second->isSet()) return;
  ++m_writes;
  auto e = it->second;
  e->unset();
  e->getNotifiers()->valueChanged.notify();
}

void SimConfigService::seed(const std::wstring& key, const std::wstring& value, const std::string& store) {
  entry(key)->assign(value, store);
}

}  // namespace ondrasim
