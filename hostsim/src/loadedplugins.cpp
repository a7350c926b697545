/*
 * Keeps the list of loaded plug-in objects, without nulls or duplicates, and posts work to the UI
 * loop on their behalf.
 */
#include "hostsim/loadedplugins.h"

#include <algorithm>

#include "win32/uiloop.h"

namespace hostsim {

void LoadedPlugins::add(IUnknown* plugin) {
  if (plugin && std::find(m_plugins.begin(), m_plugins.end(), plugin) == m_plugins.end()) m_plugins.push_back(plugin);
}

void LoadedPlugins::remove(IUnknown* plugin) { std::erase(m_plugins, plugin); }

void LoadedPlugins::later(std::function<void()> work) const {
  // Holding m_alive only weakly lets queued work be skipped once this object is gone.
  std::weak_ptr<int> alive = m_alive;
  win32::UiLoop::instance().post([alive, work = std::move(work)] {
    if (alive.lock()) work();
  });
}

}  // namespace hostsim
