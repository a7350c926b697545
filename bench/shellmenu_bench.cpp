// The shell menu of a roster with G user groups: the "Move to group" and "Copy to group" submenus
// list every other group, so an update hands the host about 2G items and a close removes each of
// them again. Goal: update and close linear in G (the complexity report's growth per N near 1.00)
// and in the selected contacts S, never S times G.
//
// The reference lines are the host's share of the same work, without the module's: an update's
// two submenus of G items handed to the host ready-made, and a close's removals asked of a menu
// that holds none of them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/plugin/trovialplugin.h"
#include "host/selectioncontext.h"
#include "hostsim/simhost.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simservices.h"
#include "peltocoreutils/threadutils.h"
#include "plexa/menuitemsstruct.h"
#include "win32/scopedbstr.h"
#include "win32/uiloop.h"

namespace {

constexpr LONG kHubMenu = 1000;
constexpr LONG kContactMenu = 55;

struct MenuHarness {
  MenuHarness(int contacts, int groups) {
    peltocoreutils::ThreadUtils::setManualMode(true);
    host = std::make_unique<hostsim::SimHost>();
    auto service = host->framework()->contactService();
    auto first = service->seedGroup("Group0", "Group0", ondrasim::GroupKind::User);
    // Seeded out of name order, so that the menu's sort has work to do.
    for (int g = groups - 1; g >= 1; --g) {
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
    win32::ScopedBstr hub = win32::ScopedBstr::copyOf(L"HubWindowMenu");
    plugin->onShellMenuCreated(kHubMenu, hub.get(), std::make_shared<QuilloSelectionContextStruct>());
  }
  ~MenuHarness() {
    plugin->destroy(0);
    plugin->Release();
    win32::UiLoop::instance().runUntilIdle();
    host.reset();
    peltocoreutils::ThreadUtils::setManualMode(false);
  }

  hostsim::HostShellMenu& hostMenu() { return host->runtime().shellMenu(); }
  void update() { plugin->onShellMenuUpdate(kContactMenu, name.get(), selection); }
  void close() { plugin->onShellMenuClosed(kContactMenu); }
  // What the host keeps of the last round goes, outside the timing.
  void forget() {
    hostMenu().clearCalls();
    hostMenu().resetMenu(kContactMenu);
    hostMenu().resetMenu(kHubMenu);
  }

  std::unique_ptr<hostsim::SimHost> host;
  TrovialPlugin* plugin = nullptr;
  std::shared_ptr<QuilloSelectionContextStruct> selection;
  win32::ScopedBstr name = win32::ScopedBstr::copyOf(L"ContactListMenu");
};

void complexityCounters(benchmark::State& state) {
  state.SetComplexityN(state.range(0));
  state.counters["groups"] = static_cast<double>(state.range(0));
}

// Updates timed; each followed, untimed, by the close and the host forgetting the round.
void timeUpdates(benchmark::State& state, MenuHarness& harness) {
  for (auto _ : state) {
    harness.update();
    state.PauseTiming();
    harness.close();
    harness.forget();
    state.ResumeTiming();
  }
}

// Closes timed; before each, untimed, an update whose menu the host keeps (or, with `emptied`,
// forgets, so that every removal finds nothing).
void timeCloses(benchmark::State& state, MenuHarness& harness, bool emptied) {
  for (auto _ : state) {
    state.PauseTiming();
    harness.update();
    if (emptied) harness.forget();
    harness.hostMenu().clearCalls();
    state.ResumeTiming();
    harness.close();
    state.PauseTiming();
    harness.forget();
    state.ResumeTiming();
  }
}

void BM_ShellMenuUpdate(benchmark::State& state) {
  MenuHarness harness(1, static_cast<int>(state.range(0)));
  timeUpdates(state, harness);
  complexityCounters(state);
}
BENCHMARK(BM_ShellMenuUpdate)
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// Two submenus of G items made once, handed to the host as the update hands them.
void BM_ShellMenuUpdate_Reference(benchmark::State& state) {
  MenuHarness harness(1, static_cast<int>(state.range(0)));
  auto items = std::make_shared<MenuItemsStruct>();
  for (LONG i = 0; i < state.range(0); ++i)
    items->AddItem(5000 + i, (L"Group" + std::to_wstring(i)).c_str(), false, true);
  win32::ScopedBstr move = win32::ScopedBstr::copyOf(L"MoveToCommand");
  win32::ScopedBstr copy = win32::ScopedBstr::copyOf(L"CopyToCommand");
  for (auto _ : state) {
    harness.hostMenu().addUpdateMenuItems(kContactMenu, harness.name.get(), move.get(), move.get(), 0, 1, items, 0,
                                          nullptr, 0);
    harness.hostMenu().addUpdateMenuItems(kContactMenu, harness.name.get(), copy.get(), copy.get(), 0, 1, items, 0,
                                          nullptr, 0);
    state.PauseTiming();
    harness.forget();
    state.ResumeTiming();
  }
  complexityCounters(state);
}
BENCHMARK(BM_ShellMenuUpdate_Reference)->RangeMultiplier(10)->Range(10, 1000)->Unit(benchmark::kMicrosecond);

void BM_ShellMenuClose(benchmark::State& state) {
  MenuHarness harness(1, static_cast<int>(state.range(0)));
  timeCloses(state, harness, false);
  complexityCounters(state);
}
BENCHMARK(BM_ShellMenuClose)
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// The same removals asked of a menu that holds none of the items: what each call costs the host.
void BM_ShellMenuClose_Reference(benchmark::State& state) {
  MenuHarness harness(1, static_cast<int>(state.range(0)));
  timeCloses(state, harness, true);
  complexityCounters(state);
}
BENCHMARK(BM_ShellMenuClose_Reference)->RangeMultiplier(10)->Range(10, 1000)->Unit(benchmark::kMicrosecond);

// S selected contacts over 100 groups: the selection's own groups are gathered once per submenu.
void BM_ShellMenuUpdateSelection(benchmark::State& state) {
  MenuHarness harness(static_cast<int>(state.range(0)), 100);
  timeUpdates(state, harness);
  state.counters["contacts"] = static_cast<double>(state.range(0));
}
// No complexity fit: the 100 groups' fixed share dominates, and the point is that 1,000 contacts
// cost about what one does.
BENCHMARK(BM_ShellMenuUpdateSelection)->RangeMultiplier(10)->Range(1, 1000)->Unit(benchmark::kMicrosecond);

}  // namespace
