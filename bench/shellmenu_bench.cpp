// The shell menu's update for a selection of S roster contacts with G groups in the roster (the
// move and copy submenus list every other group): S 1 and 500, G 10 and 1,000.
// Goal: the cost grows with S plus G, never with S times G.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/plugin/trovialplugin.h"
#include "host/selectioncontext.h"
#include "hostsim/simhost.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simservices.h"
#include "peltocoreutils/threadutils.h"
#include "win32/uiloop.h"

namespace {

struct MenuHarness {
  MenuHarness(int contacts, int groups) {
    peltocoreutils::ThreadUtils::setManualMode(true);
    host = std::make_unique<hostsim::SimHost>();
    auto service = host->framework()->contactService();
    auto first = service->seedGroup("Group0", "Group0", ondrasim::GroupKind::User);
    for (int g = 1; g < groups; ++g) {
      std::string name = "Group" + std::to_string(g);
      service->seedGroup(name, name, ondrasim::GroupKind::User);
    }
    selection = std::make_shared<QuilloSelectionContextStruct>(false);
    for (int i = 0; i < contacts; ++i) {
      auto person = service->addPerson("person" + std::to_string(i) + "@example.com");
      first->seedMember(person);
      auto entry = std::make_unique<QuilloSelectionContextEntry>();
      entry->groupId = SysAllocString(L"Group0");
      entry->SetAttribute(L"ContactType", L"Default");
      entry->SetContact(person);
      selection->AddEntry(std::move(entry));
    }
    plugin = TrovialPlugin::createObject();
    plugin->AddRef();
    plugin->initPlugin(&host->runtime(), &host->registry());
    plugin->loggedIn();
    BSTR hub = SysAllocString(L"HubWindowMenu");
    plugin->onShellMenuCreated(1000, hub, std::make_shared<QuilloSelectionContextStruct>());
    SysFreeString(hub);
    name = SysAllocString(L"ContactListMenu");
  }
  ~MenuHarness() {
    SysFreeString(name);
    plugin->destroy(0);
    plugin->Release();
    win32::UiLoop::instance().runUntilIdle();
    host.reset();
    peltocoreutils::ThreadUtils::setManualMode(false);
  }

  std::unique_ptr<hostsim::SimHost> host;
  TrovialPlugin* plugin = nullptr;
  std::shared_ptr<QuilloSelectionContextStruct> selection;
  BSTR name = nullptr;
};

void BM_ShellMenuUpdate(benchmark::State& state) {
  MenuHarness harness(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    harness.plugin->onShellMenuUpdate(55, harness.name, harness.selection);
    harness.plugin->onShellMenuClosed(55);
    state.PauseTiming();
    harness.host->runtime().shellMenu().clearCalls();
    harness.host->runtime().shellMenu().resetMenu(55);
    harness.host->runtime().shellMenu().resetMenu(1000);
    state.ResumeTiming();
  }
  state.counters["contacts"] = static_cast<double>(state.range(0));
  state.counters["groups"] = static_cast<double>(state.range(1));
}
BENCHMARK(BM_ShellMenuUpdate)->ArgsProduct({{1, 500}, {10, 1000}})->Unit(benchmark::kMicrosecond);

}  // namespace
