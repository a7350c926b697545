// The overlay's result list: one presence recomputation over lists of 21 to 2,000 rows (the real
// panel and contact tree over the module's markup and the framework sim), the list scrolled by a
// few rows between two recomputations so that each one watches the newcomers and unwatches the
// rows that left.
// Goal: the cost is that of the visible band only, flat in the number of rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "contactlist/buddyiteminfo.h"
#include "contactlist/contacttree.h"
#include "core/moduleglobals.h"
#include "core/tuviresources.h"
#include "core/ztcontext.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simframework.h"
#include "ondra/sim/simservices.h"
#include "quilloutils/stringutils.h"
#include "search/searchoverlaypanel.h"
#include "tuvi/app.h"
#include "tuvi/tuvi.h"
#include "uibenchhost.h"
#include "win32/uiloop.h"
#include "win32/window.h"

namespace {

HINSTANCE module() { return benchModule(); }

// A result list of `rows` found people under one header, in a host window.
struct ListHarness {
  explicit ListHarness(int rows) {
    host = startUiBench({0, 0, 312, 482});
    sim = ondrasim::SimFramework::create();
    sim->signIn();
    context = std::make_shared<ZTContextImpl>(sim.get(), nullptr, module());
    context->setLoggedIn(true);
    tree = std::make_shared<ContactTree>(context);
    panel = std::make_shared<SearchOverlayPanel>(tree, std::weak_ptr<SearchBoxPanel>(), L"HubSearchArea", context);
    panel->Initialize(host);
    panel->AddGroupHeader(L"Contacts");
    for (int i = 0; i < rows; ++i) {
      const std::string id = "person" + std::to_string(i) + "@example.com";
      auto contact = sim->contactService()->addPerson(id);
      auto record = std::make_shared<tagBuddyItemInfo>();
      record->contact = contact;
      record->jid = quilloutils::toWideString(id);
      record->displayName = L"Person " + std::to_wstring(i);
      record->sectionId = L"Contacts";
      panel->AddContactItem(L"Contacts", record->jid, record, false, L"Contacts", contact, false);
    }
  }
  ~ListHarness() {
    panel->stopWatchAllContacts();
    panel.reset();
    tree.reset();
    win32::UiLoop::instance().runUntilIdle();
    DestroyWindow(host);
    context.reset();
    sim.reset();
  }
  void scrollTo(float position) {
    tuviSendMessage(tree->GetTreeWindow(), TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&position));
  }

  HWND host = nullptr;
  std::shared_ptr<ondrasim::SimFramework> sim;
  std::shared_ptr<ZTContext> context;
  std::shared_ptr<ContactTree> tree;
  std::shared_ptr<SearchOverlayPanel> panel;
};

// One recomputation after a scroll of three rows (down, then back up).
void BM_PresenceRecomputation(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  ListHarness list(rows);
  list.panel->subscribeForPresence();
  bool down = false;
  for (auto _ : state) {
    state.PauseTiming();
    down = !down;
    list.scrollTo(down ? 3 * 48 : 0);
    state.ResumeTiming();
    list.panel->subscribeForPresence();
  }
  state.counters["watched"] = static_cast<double>(list.panel->WatchedContactCount());
  state.SetComplexityN(rows);
}
BENCHMARK(BM_PresenceRecomputation)
    ->Arg(21)
    ->Arg(100)
    ->Arg(500)
    ->Arg(2000)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
