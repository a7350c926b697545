// The simulated host runtime. Records everything a plug-in writes or asks for; answers from its
// settings; hands out the other host objects through QueryInterface (each can be withdrawn so
// that tests see a plug-in do without it).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/pluginruntime.h"
#include "hostsim/comobject.h"
#include "hostsim/hostinterfaces.h"
#include "hostsim/hostsettings.h"
#include "hostsim/hub.h"
#include "hostsim/notificationservice.h"
#include "hostsim/promptservice.h"

namespace hostsim {

struct LogRecord {
  enum class Kind { Log, UiAction };
  Kind kind = Kind::Log;
  long level = 0;
  std::wstring sourcePath;
  std::wstring modulePath;
  long line = 0;
  std::wstring tag;
  std::wstring message;
};

// The parameters are held by value, while invokeHostMethod receives them by reference; its results
// are not part of the record.
struct HostMethodCall {
  std::wstring method;
  HostMethodParameters parameters;
};

// The prompt service, hub and other host objects are members held by value, so they end with this
// runtime. At least the hub, prompts and notifications keep their own reference counts, so holding
// one of those does not keep the runtime alive: interface pointers must be let go first.
class PluginRuntime : public IPluginRuntime {
 public:
  explicit PluginRuntime(HostSettings settings = {});
  PluginRuntime(const PluginRuntime&) = delete;
  PluginRuntime& operator=(const PluginRuntime&) = delete;
  virtual ~PluginRuntime() = default;

  // IUnknown
  HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
  ULONG AddRef() override { return m_refs.add(); }
  // Passes on the new count and deletes nothing itself; the lifetime belongs to whoever
  // constructed the runtime.
  ULONG Release() override { return m_refs.release(); }

  // IPluginRuntime
  HRESULT writeLog(LONG level, LPCWSTR sourcePath, LPCWSTR modulePath, LONG line, LPCWSTR tag,
                   LPCWSTR message) override;
  HRESULT writeUiActionLog(LONG level, LPCWSTR sourcePath, LPCWSTR modulePath, LONG line, LPCWSTR tag,
                           LPCWSTR record) override;
  BOOL isLogLevelEnabled(LONG level) override;
  BOOL isUiAutomationEnabled() override;
  ULONG allocateId() override;
  BOOL isImSupported() override;
  HRESULT getProductMode(BSTR* mode) override;
  HRESULT getProductName(BSTR* name) override;
  HRESULT getIconResource(LPCWSTR name, UINT_PTR* resource) override;
  HRESULT getUiLanguage(BSTR* language) override;
  HRESULT getMarkupLoadParameter(BSTR* value) override;
  HRESULT registerDirectory(LPCWSTR path, LPCWSTR name) override;
  HRESULT invokeHostMethod(LPCWSTR method, const HostMethodParameters& parameters,
                           HostMethodParameters& results) override;
  HRESULT activateSelection(std::shared_ptr<QuilloSelectionContextStruct> context, LONG flag) override;

  // Settings and the host objects.
  HostSettings& settings() { return m_settings; }
  // Gives the member itself, not a copy. Script answers before the prompt appears: with one answer
  // scripted and two prompts shown, the second ends with 0.
  PromptService& prompts() { return m_prompts; }
  Hub& hub() { return m_hub; }
  NotificationService& notifications() { return m_notifications; }
  HostToolbar& toolbar() { return m_toolbar; }
  HostToolbarEvents& toolbarEvents() { return m_toolbarEvents; }
  HostShellMenu& shellMenu() { return m_shellMenu; }
  HostShellMenuEvents& shellMenuEvents() { return m_shellMenuEvents; }
  HostSearchAreaEvents& searchAreaEvents() { return m_searchAreaEvents; }
  HostSearchArea& searchArea() { return m_searchArea; }
  // The plug-ins whose toolbars and popup menus the host passes edits on to.
  LoadedPlugins& loadedPlugins() { return m_loadedPlugins; }
  // Withdraws (or offers again) an interface from QueryInterface.
  void setInterfaceAvailable(REFIID iid, bool available);

  // Records.
  const std::vector<LogRecord>& logRecords() const { return m_records; }
  // Returns a fresh vector, so the result survives clearLog, unlike the reference from logRecords.
  std::vector<std::wstring> logMessages(long level = 0) const;  // 0: every level
  // Empties only the records in memory; host method calls, activations and registered directories
  // stay.
  void clearLog() { m_records.clear(); }
  const std::map<std::wstring, std::wstring>& registeredDirectories() const { return m_directories; }
  const std::vector<HostMethodCall>& hostMethodCalls() const { return m_hostCalls; }
  const std::vector<std::shared_ptr<QuilloSelectionContextStruct>>& activatedSelections() const {
    return m_activations;
  }
  // Counts references to the runtime alone; a leak check has to ask the hub, prompts and
  // notifications for theirs too.
  ULONG refCount() const { return m_refs.count(); }

 private:
  void record(LogRecord r);
  // Static, so it sees no settings and the text must be passed in. By COM convention the caller
  // frees the returned BSTR.
  static HRESULT answer(const std::wstring& text, BSTR* out);
  bool offered(REFIID iid) const;

  HostSettings m_settings;
  HostRefCount m_refs;
  PromptService m_prompts;
  Hub m_hub;
  NotificationService m_notifications;
  // Declared before the toolbar and menu members, so it is built before them and destroyed after
  // them.
  LoadedPlugins m_loadedPlugins;
  HostToolbar m_toolbar;
  HostToolbarEvents m_toolbarEvents;
  HostShellMenu m_shellMenu;
  HostShellMenuEvents m_shellMenuEvents;
  HostSearchAreaEvents m_searchAreaEvents;
  HostSearchArea m_searchArea;
  // Lists what is withheld, so an empty list withdraws nothing. Pointers a plug-in already holds
  // are not revoked.
  std::vector<IID> m_withdrawn;
  std::vector<LogRecord> m_records;
  // Ids must stay unique: toolbar and menu edits go to every loaded plug-in, and each recognises
  // its own by id.
  ULONG m_nextId = 1;
  std::map<std::wstring, std::wstring> m_directories;
  std::vector<HostMethodCall> m_hostCalls;
  // Shares the structs with the caller, so later changes to one show here too; the flag is not
  // kept.
  std::vector<std::shared_ptr<QuilloSelectionContextStruct>> m_activations;
};

}  // namespace hostsim
