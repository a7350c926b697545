// The hub's search box: a 10-character query typed key by key into the real box (markup, edit,
// debounce on the manual clock, the framework sim's contact search), keys 50 and 400 ms apart,
// counting the searches that reach the service and timing the UI-thread work per key; one
// keystroke at growing text lengths; and a contact completion of 21 and 500 contacts turned
// into rows with their change subscriptions and photo listeners.
// Goals: one search per pause, not per key; the work per key does not grow with the text; the
// cost per completed contact stays flat.
//
// The results overlay (the box's real overlay window, its list and tree, the sim's photos): a
// completion of 21 and 500 contacts until the rows, headers and size exist (goal: under 1 ms of
// UI-thread work at 21, the cost per record flat to 500); a second batch appended to 500 kept
// records; ten keys typed with the rows shown (text to the tree, action rows, hide: the work per
// key must not grow with the square of the rows); one presence recomputation over the rows,
// which costs the visible band only.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tests/search/recordingoverlay.h"
#include "core/moduleglobals.h"
#include "core/tuviresources.h"
#include "core/ztcontext.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simframework.h"
#include "ondra/sim/simservices.h"
#include "search/overlaywindow.h"
#include "search/searchoverlaypanel.h"
#include "search/standardsearchboxpanel.h"
#include "tuvi/app.h"
#include "tuvi/render.h"
#include "uibenchhost.h"
#include "win32/uiloop.h"
#include "win32/window.h"

namespace {

HINSTANCE module() { return benchModule(); }

// The hub's box in a host window over a sim directory of `people` people named "Person N".
struct BoxHarness {
  // With `realOverlay` the box keeps the overlay window it made; else a recording one stands in.
  explicit BoxHarness(int people, bool realOverlay = false) {
    host = startUiBench({0, 0, 312, 40});
    sim = ondrasim::SimFramework::create();
    sim->signIn();
    sim->configService()->seed(L"PresenceServerType", L"0");
    for (int i = 0; i < people; ++i) {
      auto person = sim->contactService()->addPerson("person" + std::to_string(i) + "@example.com");
      person->update(OndraUnified::ContactPropertyTypeEnum::DisplayName, "Person " + std::to_string(i));
      person->setRecent(i % 2 == 0);
    }
    context = std::make_shared<ZTContextImpl>(sim.get(), nullptr, module());
    context->setLoggedIn(true);
    box =
        std::make_shared<StandardSearchBoxPanel>(context, 101, L"HubSearchArea", 0, L"Search contacts", nullptr, false);
    box->Initialize(nullptr, host);
    if (realOverlay) {
      window = std::static_pointer_cast<OverlayWindow>(box->GetOverlay());
    } else {
      overlay = std::make_shared<RecordingOverlay>();
      box->SetOverlayWindow(overlay);
    }
    box->RegisterForServiceEvents();
    edit = tuviGetDlgItem(*box, StandardSearchBoxPanel::kEditId);
    SetFocus(tuviGetHWND(edit));
  }
  ~BoxHarness() {
    box->UnregisterForServiceEvents();
    box->Destroy();
    box.reset();
    win32::UiLoop::instance().runUntilIdle();
    DestroyWindow(host);
    context.reset();
    sim.reset();
  }
  void key(wchar_t c) { tuvi::typeText(edit, std::wstring(1, c)); }
  void clear() {
    tuviSetWindowText(edit, L"");
    if (overlay) overlay->calls.clear();
  }
  // The sim's first `count` people as a completion's list.
  OndraUnified::SharedList<OndraUnified::Contact> people(int count, int from = 0) const {
    auto contacts = OndraUnified::makeList<OndraUnified::Contact>();
    for (int i = from; i < from + count; ++i) {
      contacts->push_back(sim->contactService()->person("person" + std::to_string(i) + "@example.com"));
    }
    return contacts;
  }
  // The overlay emptied as a new search empties it.
  void resetOverlay() {
    box->ClearContactSubscriptions();
    window->ResetSearchState();
    window->ClearSearchResults();
    window->ResetContents();
  }
  std::size_t searches() const { return sim->searchLog().size(); }

  HWND host = nullptr;
  std::shared_ptr<ondrasim::SimFramework> sim;
  std::shared_ptr<ZTContext> context;
  std::shared_ptr<StandardSearchBoxPanel> box;
  std::shared_ptr<RecordingOverlay> overlay;
  std::shared_ptr<OverlayWindow> window;
  HTUVIWND edit = nullptr;
};

// Ten keys `gap` ms apart, then the pause: the searches asked per query, the time per key.
void BM_TypeQueryKeyByKey(benchmark::State& state) {
  const auto gap = static_cast<std::int64_t>(state.range(0));
  BoxHarness harness(50);
  const std::wstring query = L"person 123";
  std::size_t searched = 0;
  std::size_t queries = 0;
  for (auto _ : state) {
    const std::size_t before = harness.searches();
    for (wchar_t c : query) {
      harness.key(c);
      win32::UiLoop::instance().advance(gap);
    }
    win32::UiLoop::instance().advance(400);
    state.PauseTiming();
    searched += harness.searches() - before;
    ++queries;
    harness.clear();
    win32::UiLoop::instance().advance(400);
    state.ResumeTiming();
  }
  state.counters["searches_per_query"] = static_cast<double>(searched) / static_cast<double>(queries);
  state.counters["per_key"] = benchmark::Counter(static_cast<double>(queries * query.size()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypeQueryKeyByKey)->Arg(50)->Arg(400)->Unit(benchmark::kMicrosecond);

// One key added to (and taken from) a text of N characters: the debounce restarts, no search.
void BM_KeystrokeAtLength(benchmark::State& state) {
  BoxHarness harness(50);
  harness.clear();
  for (int i = 0; i < state.range(0); ++i) harness.key(L'a' + static_cast<wchar_t>(i % 26));
  for (auto _ : state) {
    harness.key(L'z');
    tuvi::keyPress(harness.edit, VK_BACK);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_KeystrokeAtLength)->Arg(8)->Arg(32)->Arg(126)->Complexity();

// A completion of N contacts into rows, subscriptions and photo listeners.
void BM_CompletionRows(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BoxHarness harness(count);
  harness.key(L'p');
  auto contacts = OndraUnified::makeList<OndraUnified::Contact>();
  for (int i = 0; i < count; ++i) {
    contacts->push_back(harness.sim->contactService()->person("person" + std::to_string(i) + "@example.com"));
  }
  for (auto _ : state) {
    harness.box->OnContactSearchResultsAdded(0, contacts, true, false, count);
    state.PauseTiming();
    if (harness.overlay->kept.size() != static_cast<std::size_t>(count)) state.SkipWithError("rows lost");
    harness.box->ClearContactSubscriptions();
    harness.overlay->ClearSearchResults();
    harness.overlay->calls.clear();
    state.ResumeTiming();
  }
  state.SetComplexityN(count);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CompletionRows)->Arg(21)->Arg(500)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

// ---- the results overlay ----------------------------------------------------------------------

// A completion of N contacts until the overlay's rows, headers and size exist.
void BM_OverlayCompletion(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BoxHarness harness(count, true);
  harness.key(L'p');
  const auto contacts = harness.people(count);
  for (auto _ : state) {
    harness.box->OnContactSearchResultsAdded(0, contacts, true, false, count);
    state.PauseTiming();
    if (harness.window->GetPanel()->GetItemCount() < count || harness.window->GetContentHeight() == 0) {
      state.SkipWithError("rows lost");
    }
    harness.resetOverlay();
    state.ResumeTiming();
  }
  state.SetComplexityN(count);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_OverlayCompletion)->Arg(21)->Arg(100)->Arg(500)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

// A second batch of 21 appended to N kept records (every batch redraws all rows so far).
void BM_OverlaySecondBatch(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BoxHarness harness(count + 21, true);
  harness.key(L'p');
  const auto first = harness.people(count);
  const auto second = harness.people(21, count);
  for (auto _ : state) {
    state.PauseTiming();
    harness.resetOverlay();
    harness.box->OnContactSearchResultsAdded(0, first, false, true, count + 21);
    state.ResumeTiming();
    harness.box->OnContactSearchResultsAdded(0, second, true, false, count + 21);
  }
  state.SetComplexityN(count);
}
BENCHMARK(BM_OverlaySecondBatch)->Arg(100)->Arg(500)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

// Ten keys typed while N rows are shown: the text reaches the tree and the action rows each time.
void BM_OverlayKeysWithRowsShown(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BoxHarness harness(count, true);
  harness.key(L'p');
  harness.box->OnContactSearchResultsAdded(0, harness.people(count), true, false, count);
  const std::wstring keys = L"erson 1234";
  for (auto _ : state) {
    for (wchar_t c : keys) harness.key(c);
    state.PauseTiming();
    for (std::size_t i = 0; i < keys.size(); ++i) tuvi::keyPress(harness.edit, VK_BACK);
    state.ResumeTiming();
  }
  state.SetComplexityN(count);
}
BENCHMARK(BM_OverlayKeysWithRowsShown)->Arg(100)->Arg(500)->Complexity()->Unit(benchmark::kMicrosecond);

// One presence recomputation (the 500 ms after a show, size or scroll) over N shown rows.
void BM_OverlayPresenceRecompute(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BoxHarness harness(count, true);
  harness.key(L'p');
  harness.box->OnContactSearchResultsAdded(0, harness.people(count), true, false, count);
  const auto panel = harness.window->GetPanel();
  for (auto _ : state) {
    panel->startWatchContact();
    win32::UiLoop::instance().advance(500);
  }
  state.SetComplexityN(count);
}
BENCHMARK(BM_OverlayPresenceRecompute)->Arg(100)->Arg(500)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
