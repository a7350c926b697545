// The colleague profile's one dialog: made on the first profile and kept, its window made again
// for a profile after the user closed it. Only a web page is shown: an address that is not an
// absolute http or https address with a host (a script, a local file, inline data, a relative
// path) opens nothing. Owned by the "ViewMarvisto" command; at its end (log-out) an open dialog
// window goes with it. UI thread only.
#pragma once

#include <memory>
#include <string>

struct IPluginRuntime;
class MarvistoDialog;
namespace OndraUnified {
class TelemetryService;
}

class MarvistoMgr {
 public:
  MarvistoMgr(IPluginRuntime* runtime, std::shared_ptr<OndraUnified::TelemetryService> telemetry);
  ~MarvistoMgr();
  MarvistoMgr(const MarvistoMgr&) = delete;
  MarvistoMgr& operator=(const MarvistoMgr&) = delete;

  void showProfile(const std::wstring& address);
  // Whether the address is a web page: "http" or "https" in any letter case, "://" and a host.
  static bool isWebAddress(const std::wstring& address);

  const std::shared_ptr<MarvistoDialog>& dialog() const { return m_dialog; }

 private:
  IPluginRuntime* m_runtime;
  std::shared_ptr<OndraUnified::TelemetryService> m_telemetry;
  std::shared_ptr<MarvistoDialog> m_dialog;
};
