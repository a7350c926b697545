// The simulated hub's windows and the host's recording interfaces.
#include <gtest/gtest.h>

#include "host/selectioncontext.h"
#include "hostsim/pluginruntime.h"
#include "uiloopfixture.h"
#include "win32/window.h"

namespace {

// A new fixture object is built for each test, so every test starts with a runtime and hub of its
// own.
class HubTest : public UiLoopTest {
 protected:
  // The hub's windows go while the UI loop fixture is still set up. The runtime member outlives
  // TearDown and ends only with the fixture object, which would be too late for that order.
  void TearDown() override {
    runtime.hub().destroyWindows();
    UiLoopTest::TearDown();
  }
  hostsim::PluginRuntime runtime;
};

TEST_F(HubTest, WindowsAreMadeOnceAndDestroyedTogether) {
  auto& hub = runtime.hub();
  HWND hubWindow = hub.hubWindow();
  ASSERT_TRUE(IsWindow(hubWindow));
  EXPECT_EQ(hub.hubWindow(), hubWindow);
  // The number is the key: 3 asked twice gives one window, 4 gives another.
  HWND tab = hub.tabArea(3);
  EXPECT_EQ(hub.tabArea(3), tab);
  EXPECT_NE(hub.tabArea(4), tab);
  HWND details = hub.detailsArea();
  EXPECT_EQ(GetParent(tab), hubWindow);
  EXPECT_EQ(GetParent(details), hubWindow);
  hub.destroyWindows();
  // The handles kept above are tested, since asking the hub again would make new windows instead
  // of showing that the old ones are gone.
  EXPECT_FALSE(IsWindow(hubWindow));
  EXPECT_FALSE(IsWindow(tab));
  EXPECT_FALSE(IsWindow(details));
  EXPECT_NE(hub.hubWindow(), nullptr) << "made again on the next use";
}

TEST_F(HubTest, TabsByType) {
  auto& hub = runtime.hub();
  BSTR type = SysAllocString(L"ContactList");
  // The third argument, 9, comes back as tabId and is what removeHubTab takes. The type string is
  // freed right after the call, so the lookups below need the hub to hold its own copy.
  hub.addHubTab(1, 0, 9, type, HubTabInfo{}, TRUE, 0);
  SysFreeString(type);
  ASSERT_NE(hub.findTab(L"ContactList"), nullptr);
  EXPECT_EQ(hub.findTab(L"ContactList")->tabId, 9u);
  // Types are matched by exact case.
  EXPECT_EQ(hub.findTab(L"contactlist"), nullptr);
  hub.removeHubTab(1, 9);
  EXPECT_EQ(hub.findTab(L"ContactList"), nullptr);
}

TEST_F(HubTest, RuntimeHandsOutTheRecordingHostInterfaces) {
  struct Case {
    IID iid;
    hostsim::CallRecorder* recorder;
  } cases[] = {{IID_IQuilloToolbar, &runtime.toolbar()},
               {IID_IQuilloToolbarEvents, &runtime.toolbarEvents()},
               {IID_IQuilloShellMenu, &runtime.shellMenu()},
               {IID_IQuilloShellMenuEvents, &runtime.shellMenuEvents()},
               {IID_IQuilloSearchAreaEvents, &runtime.searchAreaEvents()}};
  for (const auto& c : cases) {
    IUnknown* out = nullptr;
    ASSERT_EQ(runtime.QueryInterface(c.iid, reinterpret_cast<void**>(&out)), S_OK);
    // A successful query hands out one reference, so the count goes 0, 1, 0. Reaching zero must
    // not end the recorder, which is called again below.
    EXPECT_EQ(c.recorder->refCount(), 1u);
    out->Release();
    EXPECT_EQ(c.recorder->refCount(), 0u);
    runtime.setInterfaceAvailable(c.iid, false);
    EXPECT_EQ(runtime.QueryInterface(c.iid, reinterpret_cast<void**>(&out)), E_NOINTERFACE);
    // The pointer still held the released object from the first query, so null shows that a
    // refusal clears it.
    EXPECT_EQ(out, nullptr);
  }

  BSTR name = SysAllocString(L"ContactListToolbar");
  // Direct calls are recorded although the loop left these interfaces unavailable to
  // QueryInterface. A record holds the method's name and some arguments: the selection context
  // does not appear in it.
  runtime.toolbarEvents().onToolbarLoaded(4, std::make_shared<QuilloSelectionContextStruct>(), 0, name, 0);
  runtime.shellMenuEvents().onShellMenuUpdate(12, name, nullptr);
  SysFreeString(name);
  runtime.searchAreaEvents().onSearchBoxRemoved(5);
  EXPECT_EQ(runtime.toolbarEvents().calls(), std::vector<std::wstring>{L"onToolbarLoaded 4 ContactListToolbar 0"});
  EXPECT_EQ(runtime.shellMenuEvents().calls(), std::vector<std::wstring>{L"onShellMenuUpdate 12 ContactListToolbar"});
  EXPECT_EQ(runtime.searchAreaEvents().calls(), std::vector<std::wstring>{L"onSearchBoxRemoved 5"});
}

}  // namespace
