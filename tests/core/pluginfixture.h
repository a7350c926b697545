// The plug-in object in the simulated host: the framework sim behind the registry, the recording
// runtime with its host objects, the manual pool, and a plug-in made through its own factory
// function and held by one COM reference. Each test resets the process-wide state the plug-in
// touches (commands, card controllers, toolkit, pool).
#pragma once

#include "core/plugin/trovialplugin.h"
#include "hostsim/simhost.h"
#include "moduleuitest.h"

class PluginTest : public ModuleUiTest {
 protected:
  PluginTest() {
    m_loadMarkup = false;
    m_withServices = false;
    m_manualPool = true;
  }
  void SetUp() override {
    ModuleUiTest::SetUp();
    host = std::make_unique<hostsim::SimHost>();
    plugin = TrovialPlugin::createObject();
    plugin->AddRef();
  }
  void TearDown() override {
    if (plugin) plugin->Release();
    plugin = nullptr;
    host->runtime().hub().destroyWindows();
    // The controllers may still reach the host's runtime.
    resetModuleRegistries();
    plexa::CommandManager::instance().reset();
    host.reset();
    ModuleUiTest::TearDown();
  }

  // The simulated host stands in for the base's own runtime and sim (names hidden on purpose).
  hostsim::PluginRuntime& runtime() { return host->runtime(); }
  ondrasim::SimFramework& sim() { return *host->framework(); }
  ondrasim::SimConfigService& config() { return *sim().configService(); }

  HRESULT init() { return plugin->initPlugin(&runtime(), &host->registry()); }
  // initPlugin, loggedIn, onHubLoaded and onTabAreaRegistered (with a details area).
  void startSession(bool withDetails = true) {
    ASSERT_EQ(init(), S_OK);
    ASSERT_EQ(plugin->loggedIn(), S_OK);
    ASSERT_EQ(plugin->onHubLoaded(1, 0, runtime().hub().hubWindow()), S_OK);
    ASSERT_EQ(plugin->onTabAreaRegistered(plugin->tabId(), 0, runtime().hub().tabArea(plugin->tabId()),
                                          withDetails ? runtime().hub().detailsArea() : nullptr),
              S_OK);
    runUntilIdle();
  }
  bool hasCommand(const char* name) { return plexa::CommandManager::instance().hasCommand(name); }
  std::vector<std::wstring> infoLog() { return runtime().logMessages(4); }

  std::unique_ptr<hostsim::SimHost> host;
  TrovialPlugin* plugin = nullptr;
};

#include "../search/stubsearchbox.h"
#include "contactlist/contacttreepanel.h"

// A search box as the search code will make it: an overlay panel with a popup menu named after
// the box's area; records what the plug-in asks of it.
class RecordingSearchBox : public StubSearchBox {
 public:
  RecordingSearchBox(ULONG areaId, const std::wstring& areaName)
      : StubSearchBox(areaId), m_areaName(areaName), m_panel(std::make_shared<ContactTreePanel>(nullptr, nullptr)) {
    m_panel->CreatePopupMenuHost(nullptr, static_cast<LONG>(100 + areaId), areaName);
  }
  bool IsHubSearchArea() const override { return m_areaName == L"HubSearchArea"; }
  void HideOverlay() override { calls.push_back("HideOverlay"); }
  void ResetOverlayContent() override { calls.push_back("ResetOverlayContent"); }
  void ClearSearchBox() override { calls.push_back("ClearSearchBox"); }
  void UpdatePromptText() override { calls.push_back("UpdatePromptText"); }
  std::shared_ptr<ContactTreePanel> GetSearchOverlayPanel() const override { return m_panel; }
  std::shared_ptr<ContactTreePanel> GetBotsOverlayPanel() const override { return nullptr; }

  std::vector<std::string> calls;

 private:
  std::wstring m_areaName;
  std::shared_ptr<ContactTreePanel> m_panel;
};
