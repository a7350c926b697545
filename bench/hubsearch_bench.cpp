// The hub search's Spaces page over the module's markup and the framework sim: the spaces list in
// view-more mode filled in pages of 20 (per result), painted at the top and the middle, scrolled
// with its binding pass, and one listed space's change; and the People "More" view over stored
// records. Goal: append, paint and binding pass flat in N.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "contactlist/buddyiteminfo.h"
#include "core/moduleglobals.h"
#include "core/tuviresources.h"
#include "core/ztcontext.h"
#include "ondra/sim/simframework.h"
#include "ondra/sim/siminstantmessageservice.h"
#include "ondra/sim/simservices.h"
#include "search/searchspaceview.h"
#include "search/spacelistbox.h"
#include "tuvi/app.h"
#include "tuvi/render.h"
#include "tuvi/tuvi.h"
#include "uibenchhost.h"
#include "win32/uiloop.h"
#include "win32/window.h"

namespace {

// A Spaces page in a host window, with `spaces` spaces in the sim and `spaces` rows listed in
// view-more mode, appended in pages of 20.
struct PageHarness : HubPageBench<SearchSpaceView, OndraUnified::RoomSearchResult> {
  explicit PageHarness(int spaces) : HubPageBench({0, 0, 236, 485}) {
    for (int i = 0; i < spaces; ++i) {
      ondrasim::SpaceSeed seed;
      seed.roomId = "room" + std::to_string(i);
      seed.title = "Quillo space " + std::to_string(i);
      seed.subtitle = std::to_string(i % 40) + " members";
      sim->instantMessageService()->addSpace(seed);
      results.push_back(std::make_shared<OndraUnified::RoomSearchResult>(seed.roomId, seed.title, seed.subtitle));
    }
    showPage(L"quillo", std::weak_ptr<SearchBoxPanel>(), L"HubSearchArea", context);
    page->OnSpacesViewMoreClick();
  }
  void appendAll() {
    deliverInPages(results, 20,
                   [this](const auto& pageOf, bool more) { page->OnRoomSearchResultsReturned(pageOf, true, more); });
  }
  HTUVIWND listWindow() const { return *page->GetSpaceList(); }
};

void SpacesAppendInPages(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PageHarness harness(n);
  for (auto _ : state) {
    state.PauseTiming();
    harness.page->GetSpaceList()->Clear();
    state.ResumeTiming();
    harness.appendAll();
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(SpacesAppendInPages)->Arg(50)->Arg(2000)->Arg(20000)->Complexity(benchmark::oN);

void SpacesPaint(benchmark::State& state, bool middle) {
  const int n = static_cast<int>(state.range(0));
  PageHarness harness(n);
  harness.appendAll();
  float position = middle ? 56.0f * static_cast<float>(n / 2) : 0.0f;
  tuviSendMessage(harness.listWindow(), TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&position));
  for (auto _ : state) benchmark::DoNotOptimize(tuvi::paintWindow(harness.listWindow()).size());
  state.SetComplexityN(n);
}
void SpacesPaintTop(benchmark::State& state) { SpacesPaint(state, false); }
void SpacesPaintMiddle(benchmark::State& state) { SpacesPaint(state, true); }
BENCHMARK(SpacesPaintTop)->Arg(50)->Arg(2000)->Arg(20000)->Complexity();
BENCHMARK(SpacesPaintMiddle)->Arg(50)->Arg(2000)->Arg(20000)->Complexity();

// A scroll of a screen (eight rows) as the list hears it, then the pause after it: the 500 ms
// timer's binding pass binds the new rows on screen. At the end of the list the rows are listed
// again (not timed), so every pass finds rows still unbound.
void SpacesScrollAndBind(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PageHarness harness(n);
  harness.appendAll();
  auto list = harness.page->GetSpaceList();
  float position = 0;
  for (auto _ : state) {
    position += 56.0f * 8;
    if (position > 56.0f * static_cast<float>(n - 8)) {
      state.PauseTiming();
      list->Clear();
      harness.appendAll();
      position = 0;
      state.ResumeTiming();
    }
    tuviSendMessage(harness.listWindow(), TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&position));
    win32::UiLoop::instance().advance(SpaceListBox::kBindingDelayMs);
  }
  state.SetComplexityN(n);
}
BENCHMARK(SpacesScrollAndBind)->Arg(50)->Arg(2000)->Arg(20000)->Complexity();

// One listed space changes: the list asks whether it shows that space and redraws.
void ListedSpaceChange(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PageHarness harness(n);
  harness.appendAll();
  harness.page->GetSpaceList()->BindVisibleRows(0);
  auto bookmark = std::static_pointer_cast<ondrasim::SimBookmark>(
      harness.sim->instantMessageService()->getPersistentChatBookmark("room0"));
  for (auto _ : state) bookmark->getNotifiers()->properties.notify();
  state.SetComplexityN(n);
}
BENCHMARK(ListedSpaceChange)->Arg(50)->Arg(2000)->Arg(20000)->Complexity();

// People "More": every stored record listed again under its header.
void PeopleMore(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PageHarness harness(0);
  harness.page->OnBackClick();
  BuddyItemRecords records;
  for (int i = 0; i < n; ++i) {
    auto r = std::make_shared<tagBuddyItemInfo>();
    r->displayName = L"Person " + std::to_wstring(i);
    r->jid = L"p" + std::to_wstring(i) + L"@example.com";
    r->sectionId = i % 2 ? L"Directory" : L"Contacts and recents";
    records.push_back(r);
  }
  harness.page->AddBuddies(0, records, true, false);
  for (auto _ : state) {
    harness.page->OnPeopleViewMoreClick();
    state.PauseTiming();
    harness.page->OnBackClick();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(PeopleMore)->Arg(50)->Arg(1000)->Complexity(benchmark::oN);

}  // namespace
