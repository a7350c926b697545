// UI test automation: the host's automation facility sends a window WM_COMMAND with the control
// id 0x8BB8 and a command text (see core/automationcommandparser.h) in lParam; the window's
// message map hands it to HandleAutomationCommand, which finds the addressed control below the
// owner's top window, replays a key, command, click or message on it, and reports to the
// automation test instance.
//
// Commands are acted on only while the runtime says UI automation is on. Otherwise the message
// is logged as a warning and left alone: its lParam is then not known to be a command text, so
// it is neither read nor released. While automation is on, the text is released on every path.
//
// The owner T provides:
//   IPluginRuntime* GetAutomationRuntime();
//   HWND GetAutomationStartWindow();                      // the owner's top window; the tree's own window
//   void PostAutomationClick(UINT msg, WPARAM, LPARAM);   // LEFTCLICK delivery, see below
// and may override OnTopKeyboard. LEFTCLICK goes to the owner window, by one of the two helpers
// postAutomationClickToWindow (dialogs, overlay) or postAutomationClickWhileWindowExists (search
// boxes, the tree).
#pragma once

#include <functional>
#include <string>

#include "host/pluginruntime.h"
#include "win32/types.h"

namespace plexa {

inline constexpr WORD kAutomationCommandId = 0x8BB8;
inline constexpr UINT kAutomationKeyboardMessage = 0x8BBC;
inline constexpr UINT kAutomationHeadsetMessage = 0x86AB;

struct AutomationOwner {
  IPluginRuntime* runtime = nullptr;
  HWND startWindow = nullptr;
  std::function<void(UINT, WPARAM, LPARAM)> postClick;
  std::function<void(unsigned long, unsigned long)> topKeyboard;
};

// The walk and the carrying out, for any owner. `commandText` is the message's lParam.
void handleAutomationCommand(const AutomationOwner& owner, LPARAM commandText);

void postAutomationClickToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void postAutomationClickWhileWindowExists(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

template <class T>
class AutomationCommand {
 public:
  // Answers 0 and leaves `handled` as the message map set it.
  virtual LRESULT HandleAutomationCommand(WORD /*notifyCode*/, WORD /*id*/, LPARAM lParam, BOOL& /*handled*/) {
    T* owner = static_cast<T*>(this);
    AutomationOwner callbacks;
    callbacks.runtime = owner->GetAutomationRuntime();
    callbacks.startWindow = owner->GetAutomationStartWindow();
    // Both run within this call, while the owner handles the message.
    callbacks.postClick = [owner](UINT message, WPARAM wParam, LPARAM l) {
      owner->PostAutomationClick(message, wParam, l);
    };
    callbacks.topKeyboard = [this](unsigned long x, unsigned long y) { OnTopKeyboard(x, y); };
    handleAutomationCommand(callbacks, lParam);
    return 0;
  }
  virtual void OnTopKeyboard(unsigned long /*x*/, unsigned long /*y*/) {}

 protected:
  virtual ~AutomationCommand() = default;
};

}  // namespace plexa
