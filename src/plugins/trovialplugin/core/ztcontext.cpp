/*
 * Builds the service wrapper and dialog factory that the plug-in shares, and answers message
 * lookups from the module's resources, the narrow form by converting the wide one.
 */
#include "core/ztcontext.h"

#include "core/grouplessgroupname.h"
#include "quilloutils/stringutils.h"

ZTContextImpl::ZTContextImpl(OndraUnified::ServiceFactory* serviceFactory, IPluginRuntime* runtime,
                             HINSTANCE moduleInstance)
    : m_serviceFactory(std::make_shared<ServiceFactoryWrapperImpl>(serviceFactory)),
      m_runtime(runtime),
      m_moduleInstance(moduleInstance),
      m_factory(std::make_shared<ZTFactoryImpl>()) {}

void ZTContextImpl::closeAllWindows() {
  if (m_factory) m_factory->closeAll();
}

std::wstring ZTContextImpl::loadWString(UINT id, const MessageArgs& args) const {
  return loadResourceString(m_moduleInstance, id, args);
}

std::string ZTContextImpl::loadString(UINT id, const MessageArgs& args) const {
  return quilloutils::toString(loadWString(id, args));
}

std::string ZTContextImpl::getGrouplessGroupName() {
  // Empty means not made yet. shared_from_this() throws std::bad_weak_ptr while no shared_ptr owns
  // the context, so the constructor cannot ask for this name.
  if (m_grouplessGroupName.empty()) {
    // The context lives in shared ownership from its creation on.
    m_grouplessGroupName = makeUniqueGrouplessGroupName(shared_from_this());
  }
  return m_grouplessGroupName;
}
