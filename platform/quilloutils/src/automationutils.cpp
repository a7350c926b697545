/*
 * Formats UI events as bracketed text records, and keeps queued messages in order until they are
 * cleared. One test instance and one client instance serve the whole process, each created on
 * first use. Access to their state is taken under m_lock, and readers get copies. Command texts
 * are plain character blocks that pass to the caller.
 */
#include "quilloutils/automationutils.h"

#include <cstring>

namespace quilloutils {

std::wstring formatUiActionRecord(const std::wstring& category, const std::wstring& chain, long controlId,
                                  const std::wstring& phrase) {
  // The chain goes in without brackets of its own: category "Click", chain "A-B", id 42 and phrase
  // "ok" give the tag followed by "[Click]A-B-[42]-[ok]".
  return std::wstring(kUiActionTag) + L"[" + category + L"]" + chain + L"-[" + std::to_wstring(controlId) + L"]-[" +
         phrase + L"]";
}

std::wstring formatUiDisplayRecord(bool windowOn, const std::wstring& windowId, const std::wstring& text) {
  return std::wstring(L"[Quillo]-[UI_DISPLAY]-[") + (windowOn ? L"WINDOW_ON" : L"WINDOW_OFF") + L"]-[" + windowId +
         L"]-[" + text + L"]";
}

std::wstring stripUiActionTag(const std::wstring& record) {
  const std::wstring tag = kUiActionTag;
  // A record shorter than the tag compares unequal and comes back unchanged.
  return record.compare(0, tag.size(), tag) == 0 ? record.substr(tag.size()) : record;
}

void AutomationInstance::Enqueue(const std::string& text) {
  std::lock_guard guard(m_lock);
  m_messages.push_back(text);
}

std::vector<std::string> AutomationInstance::messages() const {
  std::lock_guard guard(m_lock);
  return m_messages;
}

void AutomationInstance::clear() {
  std::lock_guard guard(m_lock);
  m_messages.clear();
}

void AutomationTestInstance::SetMsgProcessed(bool processed) {
  std::lock_guard guard(m_lock);
  m_processed = processed;
  // The count only grows: passing false lowers the flag but leaves the count alone.
  if (processed) ++m_processedCount;
}

bool AutomationTestInstance::isMsgProcessed() const {
  std::lock_guard guard(m_lock);
  return m_processed;
}

std::size_t AutomationTestInstance::processedCount() const {
  std::lock_guard guard(m_lock);
  return m_processedCount;
}

void AutomationTestInstance::setGlobalMenuId(unsigned long id) {
  std::lock_guard guard(m_lock);
  m_globalMenuId = id;
}

unsigned long AutomationTestInstance::globalMenuId() const {
  std::lock_guard guard(m_lock);
  return m_globalMenuId;
}

void AutomationTestInstance::clear() {
  // Messages and counters are cleared in two separate locked steps, so another thread may run
  // between them.
  AutomationInstance::clear();
  std::lock_guard guard(m_lock);
  m_processed = false;
  m_processedCount = 0;
  m_globalMenuId = 0;
}

AutomationTestInstance& AutomationUtils::GetTestInstance() {
  static AutomationTestInstance instance;
  return instance;
}

AutomationClientInstance& AutomationUtils::GetClientInstance() {
  static AutomationClientInstance instance;
  return instance;
}

char* AutomationUtils::AllocCommandText(std::string_view text) {
  // The view need not end in a zero, so room for one is added. The caller owns the block and must
  // return it through FreeCommandText, whose delete[] matches this new[].
  char* block = new char[text.size() + 1];
  std::memcpy(block, text.data(), text.size());
  block[text.size()] = '\0';
  return block;
}

void AutomationUtils::FreeCommandText(char* text) { delete[] text; }

}  // namespace quilloutils
