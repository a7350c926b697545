// The host's UI test-automation facility as plug-ins see it: the test instance (warnings and
// errors about commands, the consumed-command mark, the menu id a script chose, the windows that
// announce themselves) and the client instance (the UI-action records of user actions). Both
// record what they are given, for the facility and for tests. Safe to call from any thread.
//
// Record formats (wide text; queued as UTF-8):
//   UI action  "[Quillo]-[UI_ACTION]-" "[" category "]" chain "-[" control id "]-[" phrase "]"
//              chain: "" or "-[" followed by "id:text;" for the control and each parent, then "]"
//   UI display "[Quillo]-[UI_DISPLAY]-[" "WINDOW_ON" | "WINDOW_OFF" "]-[" window id "]-[" text "]"
// The client instance gets the UI-action text without its leading tag.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace quilloutils {

inline constexpr wchar_t kUiActionTag[] = L"[Quillo]-[UI_ACTION]-";

std::wstring formatUiActionRecord(const std::wstring& category, const std::wstring& chain, long controlId,
                                  const std::wstring& phrase);
std::wstring formatUiDisplayRecord(bool windowOn, const std::wstring& windowId, const std::wstring& text);
// The UI-action record without kUiActionTag (the record itself when it has no such start).
std::wstring stripUiActionTag(const std::wstring& record);

class AutomationInstance {
 public:
  void Enqueue(const std::string& text);
  std::vector<std::string> messages() const;
  void clear();

 protected:
  mutable std::mutex m_lock;
  std::vector<std::string> m_messages;
};

class AutomationTestInstance : public AutomationInstance {
 public:
  // Tells the facility that the current command was consumed.
  void SetMsgProcessed(bool processed);
  bool isMsgProcessed() const;
  // How often the mark was set to true since the last clear.
  std::size_t processedCount() const;
  // The menu command a script chose for the next popup menu (0: none).
  void setGlobalMenuId(unsigned long id);
  unsigned long globalMenuId() const;
  void clear();

 private:
  bool m_processed = false;
  std::size_t m_processedCount = 0;
  unsigned long m_globalMenuId = 0;
};

class AutomationClientInstance : public AutomationInstance {};

class AutomationUtils {
 public:
  static AutomationTestInstance& GetTestInstance();
  static AutomationClientInstance& GetClientInstance();
  static unsigned long GetGlobalMenuId() { return GetTestInstance().globalMenuId(); }

  // The text blocks that travel with automation messages (a command's lParam, the copies posted
  // on for SIGNIN and TARVOHEADSETCMD): NUL-terminated, made by the sender, released by the
  // receiver, both through these two.
  static char* AllocCommandText(std::string_view text);
  static void FreeCommandText(char* text);
};

}  // namespace quilloutils
