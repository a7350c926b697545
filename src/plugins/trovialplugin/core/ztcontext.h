// The service context: one per plug-in, shared by everything the plug-in makes. Through it every
// part of the module reaches the framework's services, the host runtime, the module's messages
// and the dialog factory.
//
// Made by initPlugin over (framework service factory, runtime, module instance) and held in
// shared ownership at once; the plug-in sets the hub window at hub load and the logged-in flag
// at log-in and log-out. UI thread only.
#pragma once

#include <memory>
#include <string>

#include "core/messageformat.h"
#include "core/servicefactorywrapper.h"
#include "core/ztfactory.h"
#include "host/pluginruntime.h"

class ZTContext : public std::enable_shared_from_this<ZTContext> {
 public:
  virtual ~ZTContext() = default;
  virtual std::shared_ptr<ServiceFactoryWrapper> getServiceFactory() const = 0;
  virtual std::shared_ptr<ZTFactory> getFactory() const = 0;
  // Borrowed: the host keeps the runtime alive. Null when the context was made without one.
  virtual IPluginRuntime* getPluginRuntime() const = 0;
  // The hub window; null before the hub has loaded.
  virtual HWND getHubWindow() const = 0;
  virtual void closeAllWindows() = 0;
  virtual HINSTANCE getModuleInstance() const = 0;
  // Message `id`, formatted with `args` when given (see messageformat.h); empty when unknown.
  virtual std::string loadString(UINT id, const MessageArgs& args = {}) const = 0;
  virtual std::wstring loadWString(UINT id, const MessageArgs& args = {}) const = 0;
  // The name shown for the group of contacts without a group; computed once, then cached.
  virtual std::string getGrouplessGroupName() = 0;
  virtual bool isLoggedIn() const = 0;

  // Written by the plug-in only: at hub load, and at log-in / log-out.
  virtual void setHubWindow(HWND hubWindow) = 0;
  virtual void setLoggedIn(bool loggedIn) = 0;
};

class ZTContextImpl : public ZTContext {
 public:
  ZTContextImpl(OndraUnified::ServiceFactory* serviceFactory, IPluginRuntime* runtime, HINSTANCE moduleInstance);

  std::shared_ptr<ServiceFactoryWrapper> getServiceFactory() const override { return m_serviceFactory; }
  std::shared_ptr<ZTFactory> getFactory() const override { return m_factory; }
  IPluginRuntime* getPluginRuntime() const override { return m_runtime; }
  HWND getHubWindow() const override { return m_hubWindow; }
  void closeAllWindows() override;
  HINSTANCE getModuleInstance() const override { return m_moduleInstance; }
  std::string loadString(UINT id, const MessageArgs& args = {}) const override;
  std::wstring loadWString(UINT id, const MessageArgs& args = {}) const override;
  std::string getGrouplessGroupName() override;
  bool isLoggedIn() const override { return m_loggedIn; }
  void setHubWindow(HWND hubWindow) override { m_hubWindow = hubWindow; }
  void setLoggedIn(bool loggedIn) override { m_loggedIn = loggedIn; }

 private:
  std::shared_ptr<ServiceFactoryWrapper> m_serviceFactory;
  IPluginRuntime* m_runtime;
  HINSTANCE m_moduleInstance;
  std::shared_ptr<ZTFactory> m_factory;
  HWND m_hubWindow = nullptr;
  std::string m_grouplessGroupName;
  bool m_loggedIn = false;
};

// The context's runtime; null without a context.
inline IPluginRuntime* runtimeOf(const std::shared_ptr<ZTContext>& context) {
  return context ? context->getPluginRuntime() : nullptr;
}

// The base of the plug-in and its manager mix-ins: how they reach the context.
class ZTContextGetter {
 public:
  virtual ~ZTContextGetter() = default;
  virtual std::shared_ptr<ZTContext> getContext() = 0;
};
