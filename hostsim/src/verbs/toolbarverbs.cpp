// The plug-ins' own toolbars as the host knows them: each toolbar a plug-in loaded (the list's
// row toolbars, the cards' toolbars) with the buttons the host and the plug-ins put on it, such
// as the host's call and chat answer to a one-contact context.
#include <string>

#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"
#include "hostsim/simhost.h"
#include "quilloutils/stringutils.h"
#include "verbhelpers.h"

namespace hostsim {

namespace {

using namespace verbs;

// "CallButton "Call", ChatButton "Chat"", or "no buttons".
std::string buttonsText(const HostToolbar& toolbar, ULONG toolbarId) {
  auto held = toolbar.buttons().find(toolbarId);
  if (held == toolbar.buttons().end() || held->second.empty()) return "no buttons";
  std::string text;
  for (const HostToolbar::Button& button : held->second)
    text += (text.empty() ? "" : ", ") + narrow(button.name) + " \"" + narrow(button.tooltip) + "\"" +
            (button.enabled ? "" : " (disabled)");
  return text;
}

VerbResult toolbarsVerb(VerbCall& call) {
  const HostToolbar& toolbar = call.session.host().runtime().toolbar();
  if (toolbar.pluginToolbars().empty()) call.print("no plug-in toolbars");
  for (const auto& [id, name] : toolbar.pluginToolbars()) call.print(toolbarLine(toolbar, id));
  return VerbResult::ok();
}

}  // namespace

std::string verbs::toolbarLine(const HostToolbar& toolbar, ULONG toolbarId) {
  auto it = toolbar.pluginToolbars().find(toolbarId);
  return narrow(it == toolbar.pluginToolbars().end() ? std::wstring() : it->second) + ": " +
         buttonsText(toolbar, toolbarId);
}

void registerToolbarVerbs(VerbTable& table) {
  table.add({"toolbars", "toolbars",
             "print each toolbar a plug-in loaded, with the buttons the host and the plug-ins put on it", 0, 0,
             toolbarsVerb});
}

}  // namespace hostsim
