/*
 * Replays one UI test command on a control of the plugin's windows. The text is parsed into
 * fields, its control path is walked from the owner's top window down to the target, and the kind
 * then decides what is posted there or handed to the owner's callbacks. Progress goes to the
 * shared test instance as report lines and a processed mark. Texts meant for a window are copied
 * and delivered on a later turn of the UI loop, since the command text itself is released when the
 * handler returns.
 */
#include "core/automationcommand.h"

#include <exception>

#include "core/automationcommandparser.h"
#include "core/automationwindowtree.h"
#include "plexa/log.h"
#include "quilloutils/automationutils.h"
#include "quilloutils/stringutils.h"
#include "win32/uiloop.h"
#include "win32/window.h"

namespace plexa {
namespace {

constexpr const wchar_t* kTag = L"AutomationCommand::HandleAutomationCommand";

// Releases the command text however the handler leaves.
class CommandTextOwner {
 public:
  explicit CommandTextOwner(LPARAM lParam) : m_text(reinterpret_cast<char*>(lParam)) {}
  ~CommandTextOwner() { quilloutils::AutomationUtils::FreeCommandText(m_text); }
  // Copying is ruled out because two owners of one pointer would release the text twice.
  CommandTextOwner(const CommandTextOwner&) = delete;
  CommandTextOwner& operator=(const CommandTextOwner&) = delete;
  const char* get() const { return m_text; }

 private:
  char* m_text;
};

void report(const std::string& text) { quilloutils::AutomationUtils::GetTestInstance().Enqueue(text); }

void markProcessed() { quilloutils::AutomationUtils::GetTestInstance().SetMsgProcessed(true); }

// The target of the path, or null when the walk stopped (and has reported why).
HWND findTarget(HWND start, const std::vector<AutomationPathElement>& path) {
  HWND current = start;
  HWND match = nullptr;
  // The path names the target first, so it is walked backwards: for "12:OK;3:Main", object 3 is
  // looked for from the start window on, then object 12 among the children of that match.
  for (auto element = path.rbegin(); element != path.rend(); ++element) {
    const std::wstring text = quilloutils::toWideString(element->text);
    match = nullptr;
    for (HWND candidate : automation::selfAndFollowingSiblings(current)) {
      // Ids are compared as decimal text, so "7" finds object 7 but "07" does not.
      if (std::to_string(automation::objectId(candidate)) != element->id) continue;
      if (text.empty() || text == automation::windowText(candidate) || text == automation::windowHint(candidate)) {
        match = candidate;
        break;
      }
    }
    if (!match) {
      // The first element visited stands for the top window, hence the different wording of its
      // report.
      const bool topLevel = element == path.rbegin();
      report("[WARNING][" + element->id + ":" + element->text + "]" +
             (topLevel ? " top window not found, maybe duplicate" : " not found, maybe in a wrong window"));
      return nullptr;
    }
    // A hidden control is only reported and the walk goes on; a disabled one ends it.
    if (!automation::isShown(match)) report("[WARNING][" + element->id + "] is not visible");
    if (!automation::isEnabled(match)) {
      report("[ERROR][" + element->id + "] is not enabled");
      // Stopping at a disabled control still sets the processed mark, whereas the not-found exit
      // above leaves it unset.
      markProcessed();
      return nullptr;
    }
    // A match without toolkit children makes current null; the next round then has no candidates
    // and reports its element as not found.
    if (element + 1 != path.rend()) current = automation::firstChild(match);
  }
  return match;
}

// Hands a copy of `text` to the target with the message on a later turn; the receiver releases
// it. When the target is gone by then the copy is released here, so it never leaks.
void postText(HWND target, UINT message, WPARAM wParam, const std::string& text, bool inWParam) {
  if (!IsWindow(target)) return;
  char* copy = quilloutils::AutomationUtils::AllocCommandText(text);
  win32::UiLoop::instance().post([target, message, wParam, copy, inWParam] {
    if (!IsWindow(target)) {
      quilloutils::AutomationUtils::FreeCommandText(copy);
      return;
    }
    // The address of the copy is itself the message parameter: in wParam for the headset message,
    // in lParam for a sign-in, whose wParam carries the command number.
    const auto block = reinterpret_cast<UINT_PTR>(copy);
    if (inWParam) {
      win32::dispatchMessage(target, message, static_cast<WPARAM>(block), 0);
    } else {
      win32::dispatchMessage(target, message, wParam, static_cast<LPARAM>(block));
    }
  });
}

void carryOut(const AutomationOwner& owner, HWND target, const AutomationCommandFields& command) {
  // Packs the point as mouse messages expect it, x in the low word and y in the high word: x 10
  // and y 20 give 0x0014000A. Only the low 16 bits of each are kept.
  const LPARAM point = static_cast<LPARAM>(((command.y & 0xFFFFu) << 16) | (command.x & 0xFFFFu));
  const std::string& kind = command.kind;
  if (kind == "KEYBOARD") {
    automation::post(target, kAutomationKeyboardMessage, command.value, 0);
  } else if (kind == "TOPKEYBOARD") {
    if (owner.topKeyboard) owner.topKeyboard(command.x, command.y);
  } else if (kind == "COMMAND") {
    automation::post(target, WM_COMMAND, command.value, 0);
  } else if (kind == "LEFTCLICK") {
    // An "x:y" parameter leaves value at 0, so it passes this test; a single nonzero number means
    // no click. The three messages go through the owner's callback and not to the target found by
    // the walk.
    if (command.value == 0 && owner.postClick) {
      for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) owner.postClick(message, 0, point);
    }
  } else if (kind == "DOUBLECLICK") {
    if (command.value == 0) automation::post(target, WM_LBUTTONDBLCLK, 0, point);
  } else if (kind == "MESSAGE") {
    // The third field holds the message number and the fourth its wParam, so nothing is posted
    // without a fourth field.
    if (!command.text.empty()) {
      automation::post(target, static_cast<UINT>(command.value),
                       quilloutils::toUnsignedLong(quilloutils::toWideString(command.text)), 0);
    }
  } else if (kind == "SIGNIN") {
    if (!command.text.empty()) postText(target, WM_COMMAND, command.value, command.text, false);
  } else if (kind == "TARVOHEADSETCMD") {
    if (!command.parameter.empty()) postText(target, kAutomationHeadsetMessage, 0, command.parameter, true);
  }
  // Reached for every kind, also one that matched no branch or whose condition was not met.
  markProcessed();
}

}  // namespace

void handleAutomationCommand(const AutomationOwner& owner, LPARAM commandText) {
  if (!owner.runtime || !owner.runtime->isUiAutomationEnabled()) {
    PLEXA_LOG_WARNING(owner.runtime, kTag, L"UI automation is off: automation command ignored");
    return;
  }
  // Declared before the try block, so the text outlives parsing and the walk and is released on
  // the early returns and after an exception alike.
  CommandTextOwner text(commandText);
  if (!text.get()) return;
  try {
    auto command = parseAutomationCommand(text.get());
    if (!command) return;
    HWND target = findTarget(owner.startWindow, command->path);
    if (target) carryOut(owner, target, *command);
  } catch (const std::exception& e) {
    // Called from a window procedure: nothing may escape.
    PLEXA_LOG_ERROR(owner.runtime, kTag, L"automation command failed: " << quilloutils::toWideString(e.what()));
  }
}

// Queues the message and returns without waiting for the window to handle it.
void postAutomationClickToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PostMessageW(window, message, wParam, lParam);
}

void postAutomationClickWhileWindowExists(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsWindow(window)) PostMessageW(window, message, wParam, lParam);
}

}  // namespace plexa
