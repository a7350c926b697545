// The six host commands of the hub's standard box: the host resets or updates the call button's
// dialpad look, switches it to creating a voicemail and allows or forbids that, focuses the box,
// and tells the box that its room-chat tab shows. Each holds a plain reference to the box, which
// takes them away when its window goes.
#pragma once

#include <string>

#include "plexa/command.h"
#include "search/standardsearchboxpanel.h"

// The box's command classes share this: a constant name and the box.
class StandardSearchBoxCommand : public plexa::Command {
 public:
  StandardSearchBoxCommand(StandardSearchBoxPanel& box, const char* name) : m_box(box), m_name(name) {}
  std::string getName() const override { return m_name; }

 protected:
  StandardSearchBoxPanel& m_box;

 private:
  const char* m_name;
};

class StandardSearchBoxPanel::StandardSearchDialpadCommand : public StandardSearchBoxCommand {
 public:
  explicit StandardSearchDialpadCommand(StandardSearchBoxPanel& box)
      : StandardSearchBoxCommand(box, "StandardPanelRestoreDialpadIcon") {}
  void execute(std::shared_ptr<QuilloSelectionContextStruct> context) override;
};

class StandardSearchBoxPanel::StandardSearchPanelCreateVoicemailCommand : public StandardSearchBoxCommand {
 public:
  explicit StandardSearchPanelCreateVoicemailCommand(StandardSearchBoxPanel& box)
      : StandardSearchBoxCommand(box, "StandardSearchPanelCreateVoicemail") {}
  void execute(std::shared_ptr<QuilloSelectionContextStruct>) override { m_box.ToggleVoicemailMode(); }
};

class StandardSearchBoxPanel::StandardSearchPanelDisableCreateVoicemailCommand : public StandardSearchBoxCommand {
 public:
  explicit StandardSearchPanelDisableCreateVoicemailCommand(StandardSearchBoxPanel& box)
      : StandardSearchBoxCommand(box, "StandardSearchPanelDisableCreateVoicemail") {}
  void execute(std::shared_ptr<QuilloSelectionContextStruct>) override { m_box.SetVoicemailEnabled(false); }
};

class StandardSearchBoxPanel::StandardSearchPanelEnableCreateVoicemailCommand : public StandardSearchBoxCommand {
 public:
  explicit StandardSearchPanelEnableCreateVoicemailCommand(StandardSearchBoxPanel& box)
      : StandardSearchBoxCommand(box, "StandardSearchPanelEnableCreateVoicemail") {}
  void execute(std::shared_ptr<QuilloSelectionContextStruct>) override { m_box.SetVoicemailEnabled(true); }
};

class BeginStandardSearchBoxCommand : public StandardSearchBoxCommand {
 public:
  explicit BeginStandardSearchBoxCommand(StandardSearchBoxPanel& box)
      : StandardSearchBoxCommand(box, "SeachHubWindow") {}
  void execute(std::shared_ptr<QuilloSelectionContextStruct>) override {
    if (m_box.IsHubOwnerControlVisible()) m_box.SetFocusToBox(true);
  }
};

class SwitchToRoomChatCommand : public StandardSearchBoxCommand {
 public:
  explicit SwitchToRoomChatCommand(StandardSearchBoxPanel& box)
      : StandardSearchBoxCommand(box, "StandardSearchPanelSwitchToRoomChat") {}
  void execute(std::shared_ptr<QuilloSelectionContextStruct> context) override;
};
