/*
 * Acts as the host that a plug-in talks to. Through QueryInterface() the plug-in reaches the
 * services held here as members, such as prompts, hub and toolbar, while the settings supply the
 * answers about product, language and logging. Log lines, host method calls, directories and
 * activated selections are stored rather than acted on, so that a caller can inspect afterwards
 * what the plug-in did.
 */
#include "hostsim/pluginruntime.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "host/selectioncontext.h"
#include "quilloutils/stringutils.h"
#include "win32/interfacetable.h"

namespace hostsim {

PluginRuntime::PluginRuntime(HostSettings settings)
    : m_settings(std::move(settings)),
      m_toolbar(m_loadedPlugins),
      m_toolbarEvents(m_loadedPlugins, m_toolbar, [this] { return allocateId(); }),
      m_shellMenu(m_loadedPlugins, m_shellMenuEvents),
      m_shellMenuEvents(m_loadedPlugins) {
  // The two menu objects refer to each other, so this link is set once both exist.
  m_shellMenuEvents.setMenus(&m_shellMenu);
  m_prompts.setReporter([this](const std::wstring& text) {
    // Shown prompts enter the log as level 2 records, so logMessages(2) returns them among the
    // plug-in's own.
    writeLog(2, L"hostsim", L"hostsim", 0, L"PromptService::showPrompt", text.c_str());
  });
}

bool PluginRuntime::offered(REFIID iid) const {
  return std::none_of(m_withdrawn.begin(), m_withdrawn.end(), [&](const IID& w) { return w == iid; });
}

void PluginRuntime::setInterfaceAvailable(REFIID iid, bool available) {
  // Removing the id first keeps it in the list at most once, so a single call with true restores
  // an interface however often it was withdrawn.
  m_withdrawn.erase(std::remove_if(m_withdrawn.begin(), m_withdrawn.end(), [&](const IID& w) { return w == iid; }),
                    m_withdrawn.end());
  if (!available) m_withdrawn.push_back(iid);
}

HRESULT PluginRuntime::QueryInterface(REFIID riid, void** ppvObject) {
  // A withdrawn interface is refused here, before the table is asked. Pointers handed out earlier
  // keep working, and a null ppvObject is left to the table.
  if (ppvObject && !offered(riid)) {
    *ppvObject = nullptr;
    return E_NOINTERFACE;
  }
  // The host's services are members; the reference answered belongs to the caller, who releases it.
  using R = PluginRuntime;
  return win32::InterfaceTable<
      IPluginRuntime, win32::InterfaceOfMember<IQuilloPrompt, &R::m_prompts>,
      win32::InterfaceOfMember<IQuilloHub, &R::m_hub>,
      win32::InterfaceOfMember<IQuilloNotifications, &R::m_notifications>,
      win32::InterfaceOfMember<IQuilloToolbar, &R::m_toolbar>,
      win32::InterfaceOfMember<IQuilloToolbarEvents, &R::m_toolbarEvents>,
      win32::InterfaceOfMember<IQuilloShellMenu, &R::m_shellMenu>,
      win32::InterfaceOfMember<IQuilloShellMenuEvents, &R::m_shellMenuEvents>,
      win32::InterfaceOfMember<IQuilloSearchArea, &R::m_searchArea>,
      win32::InterfaceOfMember<IQuilloSearchAreaEvents, &R::m_searchAreaEvents>>::answer(*this, riid, ppvObject);
}

void PluginRuntime::record(LogRecord r) {
  if (!m_settings.logFilePath.empty() || m_settings.echoLog) {
    // Fields are separated by tabs. A shown prompt gives LOG, 2, PromptService::showPrompt, its
    // text, hostsim(0) and hostsim, in that order.
    std::wstring line = (r.kind == LogRecord::Kind::UiAction ? L"UI\t" : L"LOG\t") + std::to_wstring(r.level) + L"\t" +
                        r.tag + L"\t" + r.message + L"\t" + r.sourcePath + L"(" + std::to_wstring(r.line) + L")\t" +
                        r.modulePath;
    std::string utf8 = quilloutils::toString(line);
    if (!m_settings.logFilePath.empty()) {
      // Opened in append mode and closed again for each record, so lines already written survive a
      // later crash of the program and earlier runs are kept.
      std::ofstream out(m_settings.logFilePath, std::ios::app | std::ios::binary);
      out << utf8 << '\n';
    }
    if (m_settings.echoLog) std::printf("%s\n", utf8.c_str());
  }
  // The move comes last because the line above is built from the same record.
  m_records.push_back(std::move(r));
}

HRESULT PluginRuntime::writeLog(LONG level, LPCWSTR sourcePath, LPCWSTR modulePath, LONG line, LPCWSTR tag,
                                LPCWSTR message) {
  // Null strings become empty, since a std::wstring must not be built from null. The texts are
  // copied, so the caller's buffers may go. The level is not checked against maxLogLevel here; a
  // caller asks isLogLevelEnabled() for that.
  record({LogRecord::Kind::Log, level, sourcePath ? sourcePath : L"", modulePath ? modulePath : L"", line,
          tag ? tag : L"", message ? message : L""});
  return S_OK;
}

HRESULT PluginRuntime::writeUiActionLog(LONG level, LPCWSTR sourcePath, LPCWSTR modulePath, LONG line, LPCWSTR tag,
                                        LPCWSTR text) {
  record({LogRecord::Kind::UiAction, level, sourcePath ? sourcePath : L"", modulePath ? modulePath : L"", line,
          tag ? tag : L"", text ? text : L""});
  return S_OK;
}

// Levels start at 1: with a maximum of 3, levels 1 to 3 are enabled, while 0 and 4 are not.
BOOL PluginRuntime::isLogLevelEnabled(LONG level) { return level >= 1 && level <= m_settings.maxLogLevel; }
BOOL PluginRuntime::isUiAutomationEnabled() { return m_settings.uiAutomation; }

ULONG PluginRuntime::allocateId() {
  constexpr ULONG kLimit = 1u << 24;
  // Ids stay below 2^24; the host would never hand out that many.
  if (m_nextId >= kLimit) m_nextId = 1;
  return m_nextId++;
}

BOOL PluginRuntime::isImSupported() { return m_settings.imSupported; }

HRESULT PluginRuntime::answer(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  // An out BSTR: the caller owns and frees it.
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  // The length is passed along, so a null character inside the text does not cut it short; a null
  // result can then only mean that memory ran out.
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT PluginRuntime::getProductMode(BSTR* mode) { return answer(m_settings.productMode, mode); }
HRESULT PluginRuntime::getProductName(BSTR* name) { return answer(m_settings.productName, name); }
HRESULT PluginRuntime::getUiLanguage(BSTR* language) { return answer(m_settings.uiLanguage, language); }
HRESULT PluginRuntime::getMarkupLoadParameter(BSTR* value) { return answer(m_settings.markupLoadParameter, value); }

HRESULT PluginRuntime::getIconResource(LPCWSTR name, UINT_PTR* resource) {
  if (!resource) return E_POINTER;
  *resource = 0;
  // The comparison is exact, including case. The output is already 0 at this point, so a caller
  // that ignores the failure gets no leftover value.
  if (!name || std::wstring(name) != L"MainIcon") return E_FAIL;
  *resource = 31;  // the host's main icon resource
  return S_OK;
}

HRESULT PluginRuntime::registerDirectory(LPCWSTR path, LPCWSTR name) {
  if (!path || !name) return E_POINTER;
  // Registering a name again replaces its path.
  m_directories[name] = path;
  return S_OK;
}

HRESULT PluginRuntime::invokeHostMethod(LPCWSTR method, const HostMethodParameters& parameters,
                                        HostMethodParameters& /*results*/) {
  if (!method) return E_POINTER;
  // The call is only recorded; the results parameter stays as the caller passed it.
  m_hostCalls.push_back({method, parameters});
  return S_OK;
}

HRESULT PluginRuntime::activateSelection(std::shared_ptr<QuilloSelectionContextStruct> context, LONG /*flag*/) {
  // The host keeps a copy of its own: the plug-in's object is freed by the plug-in's code, which
  // may be unloaded before the record goes.
  std::shared_ptr<QuilloSelectionContextStruct> copy;
  if (context) {
    // Made here, so the object and the code that frees it belong to the host. Flag, properties,
    // entries and window handles are carried over one by one; a field added to the struct needs
    // its own line here.
    copy = std::make_shared<QuilloSelectionContextStruct>(context->constructionFlag);
    for (const auto& [key, value] : context->properties) copy->SetProperty(key.get(), value.get());
    for (const auto& entry : context->entries) copy->AddEntry(entry->Clone());
    copy->windowHandles = context->windowHandles;
  }
  // A null context is recorded as a null entry, so the list still has one entry for each call.
  m_activations.push_back(std::move(copy));
  return S_OK;
}

std::vector<std::wstring> PluginRuntime::logMessages(long level) const {
  std::vector<std::wstring> out;
  for (const auto& r : m_records) {
    // Level 0 selects messages of all levels. UI action records are left out in either case.
    if (r.kind == LogRecord::Kind::Log && (level == 0 || r.level == level)) out.push_back(r.message);
  }
  return out;
}

}  // namespace hostsim
