/*
 * Answers both rectangles from the context's hub window, asked anew on each call, so a moved
 * window is followed.
 */
#include "contactcard/contactcardexternalimpl.h"

#include "core/ztcontext.h"
#include "win32/monitor.h"
#include "win32/window.h"

RECT ContactCardExternalImpl::getHubWindowRect() {
  RECT rect{};
  if (m_context) GetWindowRect(m_context->getHubWindow(), &rect);
  return rect;
}

RECT ContactCardExternalImpl::getMonitorRect() {
  // No nearest monitor is substituted, so a hub window off every screen gives zeros.
  HMONITOR monitor = m_context ? MonitorFromWindow(m_context->getHubWindow(), MONITOR_DEFAULTTONULL) : nullptr;
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!monitor || !GetMonitorInfoW(monitor, &info)) return RECT{};
  return info.rcMonitor;
}
