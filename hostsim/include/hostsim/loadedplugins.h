// The plug-ins the host has loaded, as the host's toolbar and menu sides reach them to pass on
// what one plug-in (or the host itself) did to a plug-in's toolbar or popup menu. Not counted:
// a session adds its plug-in once it is made and removes it before its last release. The host
// cannot tell which plug-in called it, so what concerns one plug-in's toolbar or menu goes to
// every plug-in: ids are the host's and unique, and a plug-in ignores the ids it does not own.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "win32/com.h"
#include "win32/comptr.h"

namespace hostsim {

class LoadedPlugins {
 public:
  void add(IUnknown* plugin);
  void remove(IUnknown* plugin);
  std::size_t count() const { return m_plugins.size(); }

  // Calls `each` with every loaded plug-in's interface, in load order (a snapshot: a plug-in
  // removed meanwhile is still called); plug-ins without the interface are left out. The snapshot
  // holds a reference to each, so one let go during the pass lives until the pass is done.
  template <class Interface>
  void forEach(const std::function<void(Interface&)>& each) const {
    std::vector<win32::ComPtr<IUnknown>> snapshot(m_plugins.begin(), m_plugins.end());
    for (const win32::ComPtr<IUnknown>& plugin : snapshot) {
      if (win32::ComPtr<Interface> found = plugin.template As<Interface>()) each(*found);
    }
  }

  // Runs `work` on a later turn of the UI loop, unless this object has ended by then.
  void later(std::function<void()> work) const;

 private:
  std::vector<IUnknown*> m_plugins;
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace hostsim
