/*
 * Turns a profile address into a visible dialog page. showProfile tests the address before it
 * makes anything, so a refused one leaves an open dialog as it was. An accepted one passes through
 * dialog, window and navigation in that order, and the window is raised last.
 */
#include "contactcard/marvistomgr.h"

#include "contactcard/marvistodialog.h"
#include "core/constants.h"
#include "plexa/log.h"
#include "quilloutils/stringutils.h"
#include "win32/messages.h"
#include "win32/window.h"

MarvistoMgr::MarvistoMgr(IPluginRuntime* runtime, std::shared_ptr<OndraUnified::TelemetryService> telemetry)
    : m_runtime(runtime), m_telemetry(std::move(telemetry)) {}

MarvistoMgr::~MarvistoMgr() = default;

bool MarvistoMgr::isWebAddress(const std::wstring& address) {
  const std::wstring lower = quilloutils::toLowercase(address);
  for (const wchar_t* scheme : {L"http://", L"https://"}) {
    const std::wstring prefix = scheme;
    if (lower.rfind(prefix, 0) != 0) continue;
    // A host: at least one character before the path, query or fragment begins.
    const std::size_t hostStart = prefix.size();
    const std::size_t hostEnd = lower.find_first_of(L"/?#", hostStart);
    return (hostEnd == std::wstring::npos ? lower.size() : hostEnd) > hostStart;
  }
  return false;
}

// The address comes from directory data: only a web page may reach the embedded browser.
void MarvistoMgr::showProfile(const std::wstring& address) {
  if (!isWebAddress(address)) {
    PLEXA_LOG_ERROR(m_runtime, L"MarvistoMgr::showProfile",
                    L"ContactCard: The colleague profile address is not a web address; nothing was opened");
    return;
  }
  if (!m_dialog) {
    m_dialog =
        std::make_shared<MarvistoDialog>(m_runtime, m_telemetry, std::wstring(kMarvistoServiceHost) + L"/a/editor");
  }
  // A later profile reuses the window while either check still reports one.
  if (!m_dialog->hasWindow() && !m_dialog->isCreated()) m_dialog->createWindow();
  m_dialog->navigate(address);
  if (m_dialog->hasWindow()) {
    ShowWindow(m_dialog->m_hWnd, SW_SHOW);
    BringWindowToTop(m_dialog->m_hWnd);
  }
}
