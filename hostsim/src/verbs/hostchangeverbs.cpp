// What changes around the module while it runs and nothing else in a scenario reaches: the hub's
// DPI, the presence service's location capability, the framework's mode flag, the host's product
// mode, and the host asking the module to add a contact by its address.
#include <string>
#include <vector>

#include "host/addcontactwindow.h"
#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"
#include "ondra/sim/simpresenceservice.h"
#include "ondra/sim/simsystemservice.h"
#include "quilloutils/stringutils.h"
#include "tuvi/tuvi.h"
#include "verbhelpers.h"
#include "win32/comptr.h"
#include "win32/messages.h"
#include "win32/scopedbstr.h"
#include "win32/window.h"

namespace hostsim {

namespace {

using namespace verbs;

// The lowest and highest DPI a screen gives (100% to 500%).
constexpr long long kMinDpi = 96;
constexpr long long kMaxDpi = 480;

std::optional<bool> onOrOff(const std::string& word) {
  if (word == "on") return true;
  if (word == "off") return false;
  return std::nullopt;
}

// The toolkit's top windows among the hub's windows: toolkit windows whose parent is none.
std::vector<HWND> toolkitRoots(HWND hub) {
  std::vector<HWND> roots;
  std::vector<HWND> todo{hub};
  while (!todo.empty()) {
    HWND window = todo.back();
    todo.pop_back();
    if (tuviFromHWND(window)) {
      roots.push_back(window);
      continue;
    }
    for (HWND child : win32::childWindows(window)) todo.push_back(child);
  }
  return roots;
}

// The system tells the hub of its new DPI; the toolkit passes it on to each of its windows.
VerbResult dpi(VerbCall& call) {
  std::optional<long long> value = parseNumber(call.args[0], 3);
  if (!value || *value < kMinDpi || *value > kMaxDpi) {
    return VerbResult::badArguments("\"" + call.args[0] + "\" is not a DPI from " + std::to_string(kMinDpi) + " to " +
                                    std::to_string(kMaxDpi));
  }
  HWND hub = call.session.host().runtime().hub().openHubWindow();
  if (!hub) return VerbResult::failed("the hub is not open (signin first)");
  const auto newDpi = static_cast<WORD>(*value);
  for (HWND root : toolkitRoots(hub)) SendMessageW(root, WM_DPICHANGED, MAKEWPARAM(newDpi, newDpi), 0);
  call.print("the hub is at " + call.args[0] + " DPI");
  return VerbResult::ok();
}

VerbResult location(VerbCall& call) {
  std::optional<bool> enabled = onOrOff(call.args[0]);
  if (!enabled) return VerbResult::badArguments("\"" + call.args[0] + "\" is neither on nor off");
  call.session.framework().presenceService()->location()->setEnabled(*enabled);
  call.print("the location capability is " + call.args[0]);
  return VerbResult::ok();
}

VerbResult modeFlag(VerbCall& call) {
  std::optional<bool> flag = onOrOff(call.args[0]);
  if (!flag) return VerbResult::badArguments("\"" + call.args[0] + "\" is neither on nor off");
  call.session.framework().systemService()->setModeFlag(*flag);
  call.print("the framework's mode flag is " + call.args[0]);
  return VerbResult::ok();
}

VerbResult productMode(VerbCall& call) {
  call.session.host().runtime().settings().productMode = quilloutils::toWideString(call.args[0]);
  call.print("the host's product mode is " + call.args[0]);
  return VerbResult::ok();
}

// The host's own request, as its chat window's "add" makes it: the module opens its add-contact
// dialog for the address (lines after this one act inside the dialog).
VerbResult addContact(VerbCall& call) {
  win32::ComPtr<IQuilloAddContactWindow> window =
      win32::comCast<IQuilloAddContactWindow>(call.session.plugin().plugin());
  if (!window) return VerbResult::failed("the plug-in does not add contacts for the host");
  call.print("the host asks to add " + (call.args[0].empty() ? std::string("nobody") : call.args[0]));
  win32::ScopedBstr address = win32::ScopedBstr::copyOf(quilloutils::toWideString(call.args[0]).c_str());
  HRESULT h = window->addContact(address.get());
  if (FAILED(h)) return VerbResult::failed("the plug-in refused it (" + hex(h) + ")");
  return VerbResult::ok();
}

}  // namespace

void registerHostChangeVerbs(VerbTable& table) {
  table.add({"dpi", "dpi DPI",
             "change the hub's DPI (96 to 480): the toolkit tells its windows, the list asks for photos of that size",
             1, 1, dpi});
  table.add({"location", "location on|off", "the presence service's location capability changes (after sign-in)", 1, 1,
             location});
  table.add(
      {"modeflag", "modeflag on|off", "set the framework's mode flag, which menus and the list read", 1, 1, modeFlag});
  table.add({"productmode", "productmode MODE",
             "set the product mode the host reports (full_mode, phone_mode, im_mode or a number)", 1, 1, productMode});
  table.add({"addcontact", "addcontact ADDRESS",
             "the host asks the plug-in to add ADDRESS: its add-contact dialog opens for that person", 1, 1,
             addContact});
}

}  // namespace hostsim
