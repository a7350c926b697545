/*
 * Turns host commands into calls on the hub's search box and manages their registration. The box
 * adds the commands when its window is created and removes them by name when the window is
 * destroyed, because each command keeps a plain reference to the box. Two commands read their
 * orders from the selection context, either from the presence of a property or from its
 * construction flag. The room-chat state set here decides whether the box searches itself or
 * leaves keys and text to the host.
 */
#include "search/standardsearchboxcommands.h"

#include "host/selectioncontext.h"
#include "plexa/commandmanager.h"
#include "plexa/log.h"
#include "win32/window.h"

namespace {

// A property the context lacks counts as false.
bool hasProperty(const std::shared_ptr<QuilloSelectionContextStruct>& context, const wchar_t* key) {
  // Only the presence of the property matters; its value is not looked at.
  return context && context->GetProperty(key) != nullptr;
}

}  // namespace

void StandardSearchBoxPanel::StandardSearchDialpadCommand::execute(
    std::shared_ptr<QuilloSelectionContextStruct> context) {
  // A reset request wins over the construction flag. A null context has no property and no flag,
  // so it marks the dialpad tab as inactive.
  if (hasProperty(context, L"needResetDialpad")) {
    m_box.ResetDialpadIcon();
  } else {
    m_box.SetDialpadTabActive(context && context->constructionFlag);
  }
}

void SwitchToRoomChatCommand::execute(std::shared_ptr<QuilloSelectionContextStruct> context) {
  m_box.setIsInRoomChatTab(hasProperty(context, L"RoomChatTabShow"));
}

void StandardSearchBoxPanel::AddHubCommands() {
  auto& commands = plexa::CommandManager::instance();
  commands.addCommand(std::make_shared<StandardSearchDialpadCommand>(*this));
  commands.addCommand(std::make_shared<StandardSearchPanelCreateVoicemailCommand>(*this));
  commands.addCommand(std::make_shared<StandardSearchPanelDisableCreateVoicemailCommand>(*this));
  commands.addCommand(std::make_shared<StandardSearchPanelEnableCreateVoicemailCommand>(*this));
  commands.addCommand(std::make_shared<BeginStandardSearchBoxCommand>(*this));
  commands.addCommand(std::make_shared<SwitchToRoomChatCommand>(*this));
}

void StandardSearchBoxPanel::RemoveHubCommands() {
  auto& commands = plexa::CommandManager::instance();
  // Each name must match the one its class passes to the base constructor. A command missed here
  // would stay registered with a reference to a destroyed box.
  for (const char* name : {"StandardSearchPanelSwitchToRoomChat", "SeachHubWindow",
                           "StandardSearchPanelEnableCreateVoicemail", "StandardSearchPanelDisableCreateVoicemail",
                           "StandardSearchPanelCreateVoicemail", "StandardPanelRestoreDialpadIcon"}) {
    commands.removeCommandByName(name);
  }
}

void StandardSearchBoxPanel::setIsInRoomChatTab(bool inRoomChat) {
  PLEXA_LOG_DETAIL(LogRuntime(), L"StandardSearchBoxPanel::setIsInRoomChatTab",
                   L"setIsInRoomChatTab:" << (inRoomChat ? 1 : 0));
  m_isInRoomChatTab = inRoomChat;
}

// A missing window, owner or control counts as not visible, so the focus command then does
// nothing. IsWindowVisible also takes hidden parent windows into account.
bool StandardSearchBoxPanel::IsHubOwnerControlVisible() const {
  if (!m_hWnd) return false;
  HTUVIWND owner = tuviGetWindow(m_hWnd, TUVI_GW_OWNER);
  if (!owner) return false;
  HWND control = ::GetDlgItem(tuviToHwnd(owner), kHubOwnerControlId);
  return control && ::IsWindowVisible(control);
}
