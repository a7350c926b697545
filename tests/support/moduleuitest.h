// The base of the module's UI tests: UiTestBase with the module's own markup loaded for the
// module instance, and (when m_withServices) the framework sim, the recording host runtime and a
// service context over both. The module's process-wide registries (the card and details
// controllers) are reset before and after each test.
#pragma once

#include <memory>

#include "contactcard/contactcardcontroller.h"
#include "contactcard/contactdetailscontroller.h"
#include "core/moduleglobals.h"
#include "core/tuviresources.h"
#include "core/ztcontext.h"
#include "hostsim/pluginruntime.h"
#include "ondra/sim/simframework.h"
#include "ondra/sim/simservices.h"
#include "uitestbase.h"

class ModuleUiTest : public UiTestBase {
 protected:
  ModuleUiTest() {
    m_loadMarkup = true;
    m_markupModule = resourceModule();
  }
  void SetUp() override {
    resetModuleRegistries();
    UiTestBase::SetUp();
    if (HasFatalFailure()) return;
    if (m_withServices) {
      sim = ondrasim::SimFramework::create();
      context = std::make_shared<ZTContextImpl>(sim.get(), &runtime, m_contextModule);
    }
  }
  void TearDown() override {
    context.reset();
    sim.reset();
    resetModuleRegistries();
    UiTestBase::TearDown();
  }

  // The hub window on one 1920 x 1080 monitor at `dpi`, as the hover card needs to find room.
  HWND placeHubOnMonitor(RECT hubRect = {600, 100, 912, 900}, UINT dpi = 96) {
    win32::setMonitors({win32::MonitorLayout{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, dpi}});
    win32::WindowCreateInfo info;
    info.className = L"hub";
    info.style = WS_VISIBLE;
    info.rect = hubRect;
    HWND hub = win32::createWindow(info);
    if (context) context->setHubWindow(hub);
    return hub;
  }

  void prepareMarkup() override {
    if (m_markupDirectory.empty()) registerTuviResources(m_markupModule);
  }
  static void resetModuleRegistries() {
    ContactCardController::s_instance.reset();
    ContactDetailsController::s_instance.reset();
  }

  // The module's resource instance (the markup and the context are made for it).
  static HINSTANCE resourceModule() { return trovialModule().GetResourceInstance(); }
  ondrasim::SimConfigService& config() { return *sim->configService(); }

  // What SetUp builds, beside UiTestBase's settings.
  bool m_withServices = true;
  HINSTANCE m_contextModule = resourceModule();

  hostsim::PluginRuntime runtime;
  std::shared_ptr<ondrasim::SimFramework> sim;
  std::shared_ptr<ZTContext> context;
};
