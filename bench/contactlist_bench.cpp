// The contact list under a large roster: filling it through Login from the framework sim (the
// real panel, tree and window, the pool in manual mode, run until idle) per contact, in one group
// and over ten, without and with photos (every person a small PNG, every fifth a JPEG, decoded
// and cached as avatars); and one presence change at 1,000, 5,000 and 25,000 rows, sorted by name
// and by presence.
// Goals: the fill cost per contact stays flat; a presence change does not grow with the roster.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "contactlist/buddyiteminfo.h"
#include "contactlist/contactlistpanel.h"
#include "contactlist/contacttree.h"
#include "contactlist/rowcomparators.h"
#include "core/configreaders.h"
#include "core/moduleglobals.h"
#include "core/tuviresources.h"
#include "core/ztcontext.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simframework.h"
#include "ondra/sim/simservices.h"
#include "peltocoreutils/threadutils.h"
#include "plexa/avatarcache.h"
#include "quilloutils/stringutils.h"
#include "quilloutils/windowsmessagequeuehelper.h"
#include "tuvi/app.h"
#include "tuvi/render.h"
#include "win32/uiloop.h"
#include "win32/window.h"

namespace {

using peltocoreutils::ThreadUtils;

HINSTANCE module() { return trovialModule().GetResourceInstance(); }

void pump() {
  while (ThreadUtils::runAllTasks() + win32::UiLoop::instance().runUntilIdle() > 0) {
  }
}

// A signed-out panel with its window over a sim roster of `contacts` people in `groups` groups.
struct ListHarness {
  ListHarness(int contacts, int groups, bool photos = false) {
    ThreadUtils::setManualMode(true);
    registerTuviResources(module());
    QX::CTuviApp::GetCurrentSession()->LoadResource(module(), L"TUVIRES.XML", L"");
    win32::WindowCreateInfo info;
    info.className = L"hub";
    info.style = WS_VISIBLE;
    info.rect = {0, 0, 312, 482};
    host = win32::createWindow(info);
    sim = ondrasim::SimFramework::create();
    for (int g = 0; g < groups; ++g) {
      const std::string name = "Group " + std::to_string(g);
      sim->contactService()->seedGroup(name, name, ondrasim::GroupKind::User);
    }
    for (int i = 0; i < contacts; ++i) {
      auto person = sim->contactService()->addPerson("person" + std::to_string(i) + "@example.com");
      person->update(OndraUnified::ContactPropertyTypeEnum::DisplayName,
                     "Person " + std::to_string((i * 7919) % 100000));
      person->simPresence()->seed(1 + i % 5, "Status");
      sim->contactService()->group("Group " + std::to_string(i % groups))->seedMember(person);
      if (photos) {
        person->setPhoto(ondrasim::SimFramework::solidPhotoBytes(
            0x203040u + static_cast<std::uint32_t>(i % 200), 48,
            i % 5 == 0 ? OndraUnified::PhotoFileTypeEnum::Jpeg : OndraUnified::PhotoFileTypeEnum::Png));
      }
    }
    // Large rows show the avatars; every fill decodes its photos anew.
    if (photos) sim->configService()->seed(L"ShowContactPictures", L"true");
    plexa::AvatarCache::instance()->clear();
    context = std::make_shared<ZTContextImpl>(sim.get(), nullptr, module());
    tree = std::make_shared<ContactTree>(context);
    panel = std::make_shared<ContactListPanel>(tree, context,
                                               std::make_shared<quilloutils::WindowsMessageQueueHelperWrapper>());
    panel->CreatePanelWindow(host, 1, 2);
    pump();
  }
  ~ListHarness() {
    panel->Logout();
    panel->DestroyWindows();
    panel.reset();
    tree.reset();
    pump();
    context.reset();
    sim.reset();
    DestroyWindow(host);
    ThreadUtils::setManualMode(false);
    tuvi::resetToolkit();
  }
  void login() {
    panel->Login();
    pump();
  }

  HWND host = nullptr;
  std::shared_ptr<ondrasim::SimFramework> sim;
  std::shared_ptr<ZTContext> context;
  std::shared_ptr<ContactTree> tree;
  std::shared_ptr<ContactListPanel> panel;
};

void BM_FillThroughLogin(benchmark::State& state) {
  const int contacts = static_cast<int>(state.range(0));
  const int groups = static_cast<int>(state.range(1));
  const bool photos = state.range(2) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto harness = std::make_unique<ListHarness>(contacts, groups, photos);
    state.ResumeTiming();
    harness->login();
    state.PauseTiming();
    harness.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * contacts);
  state.counters["per_contact"] = benchmark::Counter(static_cast<double>(state.iterations() * contacts),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FillThroughLogin)
    ->ArgsProduct({{250, 1000, 5000, 25000}, {1, 10}, {0, 1}})
    ->ArgNames({"contacts", "groups", "photos"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_PresenceChange(benchmark::State& state) {
  const int contacts = static_cast<int>(state.range(0));
  ListHarness harness(contacts, 1);
  setSortPreference(harness.context, state.range(1) != 0);
  harness.login();
  harness.panel->OnTabShown();
  auto person = harness.sim->contactService()->person("person" + std::to_string(contacts / 2) + "@example.com");
  int presence = 1;
  for (auto _ : state) {
    presence = presence == 1 ? 5 : 1;
    harness.sim->presenceService()->setPresence(person, presence, "Status");
    pump();
  }
}
BENCHMARK(BM_PresenceChange)
    ->ArgsProduct({{1000, 5000, 25000}, {0, 1}})
    ->ArgNames({"rows", "byPresence"})
    ->Unit(benchmark::kMicrosecond);

// Sorted by presence, the panel's whole change against the tree-level work it stands on, side by
// side at each size: the presence changed in the sim and every posted step run (the row updated,
// the pool hop, the row moved into place, the group known to be in order left unsorted, the
// layout refreshed, the watching passes), against the row looked up in its group, updated,
// shown and moved into place on the same tree. Goals: the panel within 2x the tree, and flat
// from 1,000 to 25,000 rows.
struct SortedListHarness {
  explicit SortedListHarness(int contacts) : harness(contacts, 1) {
    setSortPreference(harness.context, true);
    harness.login();
    harness.panel->OnTabShown();
    person = harness.sim->contactService()->person("person" + std::to_string(contacts / 2) + "@example.com");
  }
  ListHarness harness;
  std::shared_ptr<ondrasim::SimContact> person;
};

void BM_SortedPresenceChange(benchmark::State& state) {
  SortedListHarness h(static_cast<int>(state.range(0)));
  int presence = 1;
  for (auto _ : state) {
    presence = presence == 1 ? 5 : 1;
    h.harness.sim->presenceService()->setPresence(h.person, presence, "Status");
    pump();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortedPresenceChange)->Arg(1000)->Arg(5000)->Arg(25000)->Complexity()->Unit(benchmark::kMicrosecond);

void BM_SortedPresenceChange_Reference(benchmark::State& state) {
  SortedListHarness h(static_cast<int>(state.range(0)));
  const std::wstring group = L"Group 0";
  const std::wstring address = quilloutils::toWideString(h.person->getId());
  ContactTree& tree = *h.harness.tree;
  int presence = 1;
  for (auto _ : state) {
    presence = presence == 1 ? 5 : 1;
    auto record = std::make_shared<tagBuddyItemInfo>();
    record->contact = h.person;
    record->updateMask = kBuddyUpdatePresence;
    record->presenceState = presence;
    QX::ITVItem* header = tree.GetGroupItemByGroupID(tree.QX::CTuviTreeView::GetRootItem(), group);
    tree.UpdateContactItem(group, 0, record, true);
    tree.ShowItem(h.person, group);
    tree.RepositionItem(header, address, compareRowsByPresence);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortedPresenceChange_Reference)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(25000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

// One watching pass over the visible band of the sorted list: a sorted presence change runs
// three of them (after the update, after the re-sort and at its end), which is most of what the
// panel adds to the tree-level change.
void BM_WatchingPass(benchmark::State& state) {
  SortedListHarness h(static_cast<int>(state.range(0)));
  for (auto _ : state) h.harness.panel->UpdateWatchedContacts();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WatchingPass)->Arg(1000)->Arg(5000)->Arg(25000)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
