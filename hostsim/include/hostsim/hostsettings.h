// What the simulated host says about itself.
#pragma once

#include <string>
#include <vector>

namespace hostsim {

struct HostSettings {
  std::wstring productMode = L"full_mode";
  std::wstring productName = L"Quillo";
  std::wstring uiLanguage = L"en-US";
  std::wstring markupLoadParameter = L"SKIN_DEFAULT";
  bool imSupported = true;
  bool uiAutomation = false;
  // Levels up to this one are enabled (2 error ... 5 detail); 0 turns logging off.
  long maxLogLevel = 5;
  // When set, every log and UI-action record is appended to this file (UTF-8, one per line).
  std::string logFilePath;
  // Echo records to stdout as well (the interactive shell).
  bool echoLog = false;
  // Addresses the host's search result filter refuses (the hub's search area's filter).
  std::vector<std::wstring> refusedResults;
  // The hub's search in team-messaging mode: its area is "HubSearchArea" of type 7, with a result
  // area after the hub's own content (`host hubsearch messaging`, before signin).
  bool hubSearchMessaging = false;
};

}  // namespace hostsim
