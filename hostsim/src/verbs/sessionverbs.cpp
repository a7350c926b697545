// The plug-in's life as the host drives it: sign in and out, destroy, show and hide tabs, time.
#include "hostsim/shell/scenariosession.h"
#include "hostsim/shell/verbtable.h"
#include "ondra/sim/simservices.h"
#include "verbhelpers.h"

namespace hostsim {

namespace {

using namespace verbs;

// Gives, for example, `the plug-in refused the hub (0x80004005)`; `what` has to read on after
// `refused`.
VerbResult refused(const char* what, HRESULT h) {
  return VerbResult::failed(std::string("the plug-in refused ") + what + " (" + hex(h) + ")");
}

// The tab by its type ("ContactList") or its title ("Contacts"), in any case.
const HubTab* findTab(ScenarioSession& session, const std::string& name) {
  for (const auto& tab : session.host().runtime().hub().tabs()) {
    // Type and title are tested tab by tab, so the first tab that matches either one wins. The
    // pointer returned leads into the hub's own list and holds only while that list is unchanged.
    if (equalsIgnoringCase(narrow(tab.tabType), name) || equalsIgnoringCase(narrow(tab.info.title), name)) return &tab;
  }
  return nullptr;
}

VerbResult signIn(VerbCall& call) {
  ScenarioSession& s = call.session;
  if (s.destroyed()) return VerbResult::failed("the plug-in was destroyed");
  if (s.signedIn()) return VerbResult::failed("already signed in");
  HRESULT h = s.plugin().signIn();
  if (FAILED(h)) return refused("the sign-in", h);
  // Set before the hub is loaded: if a later step is refused, the session still counts as signed
  // in, `signout` works and a second `signin` is turned down.
  s.setSignedIn(true);
  // The self contact may be null, in which case the line says `(nobody)`.
  auto self = s.framework().contactService()->getSelfContact();
  call.print("signed in as " + (self ? self->getDisplayName() : std::string("(nobody)")));
  // The steps run in order and stop at the first refusal, so no tab areas are registered when the
  // hub did not load.
  if (FAILED(h = s.plugin().loadHub())) return refused("the hub", h);
  if (FAILED(h = s.plugin().registerTabAreas())) return refused("its tab areas", h);
  for (const auto& tab : s.host().runtime().hub().tabs()) {
    call.print("tab " + narrow(tab.tabType) + " \"" + narrow(tab.info.title) + "\" in the hub");
  }
  return VerbResult::ok();
}

VerbResult signOut(VerbCall& call) {
  ScenarioSession& s = call.session;
  if (!s.signedIn()) return VerbResult::failed("not signed in");
  HRESULT h = s.plugin().signOut();
  // Cleared before the result is examined, so a refused sign-out also leaves the session signed
  // out and cannot be tried again.
  s.setSignedIn(false);
  if (FAILED(h)) return refused("the sign-out", h);
  call.print("signed out; tabs left in the hub: " + std::to_string(s.host().runtime().hub().tabs().size()));
  return VerbResult::ok();
}

VerbResult destroy(VerbCall& call) {
  ScenarioSession& s = call.session;
  if (s.destroyed()) return VerbResult::failed("already destroyed");
  HRESULT h = s.plugin().destroy();
  // Marked whatever the result, so a plug-in that returns an error from destroy is not destroyed
  // twice or signed in again.
  s.setDestroyed();
  s.setSignedIn(false);
  if (FAILED(h)) return refused("destroy", h);
  call.print("plug-in destroyed");
  return VerbResult::ok();
}

VerbResult showOrHide(VerbCall& call, bool show) {
  const HubTab* tab = findTab(call.session, call.args[0]);
  if (!tab) return VerbResult::badArguments("no tab \"" + call.args[0] + "\"");
  // A copy, because the plug-in may change the hub's tabs during the call, and the type is still
  // needed for the printed line.
  std::wstring type = tab->tabType;
  HRESULT h = show ? call.session.plugin().showTab(type) : call.session.plugin().hideTab(type);
  if (FAILED(h)) return refused(show ? "to show the tab" : "to hide the tab", h);
  call.print("tab " + narrow(type) + (show ? " shown" : " hidden"));
  return VerbResult::ok();
}

VerbResult advance(VerbCall& call) {
  // The defaults allow up to nine digits and no minus sign, so the clock cannot be moved back and
  // one step is at most 999999999 ms.
  std::optional<long long> ms = parseNumber(call.args[0]);
  if (!ms) return VerbResult::badArguments("\"" + call.args[0] + "\" is not a number of milliseconds");
  call.session.advance(*ms);
  return VerbResult::ok();
}

}  // namespace

void registerSessionVerbs(VerbTable& table) {
  table.add(
      {"signin", "signin", "sign in: the plug-in is told, the hub loaded and its tab areas registered", 0, 0, signIn});
  table.add({"signout", "signout", "sign out", 0, 0, signOut});
  table.add({"destroy", "destroy", "destroy the plug-in, as the host does before it releases it", 0, 0, destroy});
  table.add({"show", "show TAB", "show a hub tab (by type or title: ContactList, Contacts)", 1, 1,
             [](VerbCall& c) { return showOrHide(c, true); }});
  table.add({"hide", "hide TAB", "hide a hub tab", 1, 1, [](VerbCall& c) { return showOrHide(c, false); }});
  table.add(
      {"advance", "advance MS", "move the clock MS milliseconds on, running the timers that fall due", 1, 1, advance});
}

}  // namespace hostsim
