// The hub search's Messages page over the module's markup and the framework sim: its list filled
// with one page or pages of 20 (per result), painted at the top and the middle, scrolled with its
// 500 ms visible-row pass, a presence change of a sender of many rows once every row was bound,
// and emptied. Goal: paint and pass flat in N, append flat per result.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ztcontext.h"
#include "ondra/sim/simcontactservice.h"
#include "ondra/sim/simframework.h"
#include "ondra/sim/simpresenceservice.h"
#include "ondra/sim/simservices.h"
#include "search/messagelistbox.h"
#include "search/searchmessageview.h"
#include "tuvi/render.h"
#include "tuvi/tuvi.h"
#include "uibenchhost.h"
#include "win32/uiloop.h"
#include "win32/window.h"

namespace {

constexpr int kSenders = 50;
using Results = std::vector<std::shared_ptr<OndraUnified::MessageSearchResult>>;

// A Messages page in a host window with `count` results from 50 senders (in turn), none listed.
struct MessagePageHarness : HubPageBench<SearchMessageView, OndraUnified::MessageSearchResult> {
  explicit MessagePageHarness(int count) : HubPageBench({0, 0, 236, 507}) {
    for (int i = 0; i < kSenders; ++i) {
      const std::string id = "p" + std::to_string(i) + "@example.com";
      auto person = sim->contactService()->addPerson(id);
      person->setUri("sip:" + id);
    }
    for (int i = 0; i < count; ++i) {
      const std::string sender = "p" + std::to_string(i % kSenders) + "@example.com";
      results.push_back(std::make_shared<OndraUnified::MessageSearchResult>(
          "room" + std::to_string(i % 7), "the release note " + std::to_string(i), sender, sender,
          1'700'000'000'000'000LL + i * 60'000'000LL));
    }
    showPage(L"release", std::weak_ptr<SearchBoxPanel>(), context);
  }
  void appendInPages(std::size_t size) {
    for (std::size_t first = 0; first < results.size(); first += size) {
      auto pageOf =
          std::make_shared<Results>(results.begin() + static_cast<long>(first),
                                    results.begin() + static_cast<long>(std::min(results.size(), first + size)));
      page->OnMessageSearchResultsReturned(pageOf, true, first + size < results.size());
    }
  }
  MessageListBox& list() const { return *page->GetMessageList(); }
  HTUVIWND listWindow() const { return list(); }
  void scrollTo(float position) {
    tuviSendMessage(listWindow(), TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&position));
  }
};

void MessagesAppend(benchmark::State& state, std::size_t pageSize) {
  const int n = static_cast<int>(state.range(0));
  MessagePageHarness harness(n);
  for (auto _ : state) {
    state.PauseTiming();
    harness.list().Clear();
    state.ResumeTiming();
    harness.appendInPages(pageSize == 0 ? harness.results.size() : pageSize);
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
void MessagesAppendOnePage(benchmark::State& state) { MessagesAppend(state, 0); }
void MessagesAppendInPages(benchmark::State& state) { MessagesAppend(state, 20); }
BENCHMARK(MessagesAppendOnePage)->Arg(50)->Arg(2000)->Arg(20000)->Complexity(benchmark::oN);
BENCHMARK(MessagesAppendInPages)->Arg(50)->Arg(2000)->Arg(20000)->Complexity(benchmark::oN);

void MessagesPaint(benchmark::State& state, bool middle) {
  const int n = static_cast<int>(state.range(0));
  MessagePageHarness harness(n);
  harness.appendInPages(20);
  harness.scrollTo(middle ? MessageListBox::kRowHeight * static_cast<float>(n / 2) : 0.0f);
  win32::UiLoop::instance().advance(MessageListBox::kVisibleRowsDelayMs);
  for (auto _ : state) benchmark::DoNotOptimize(tuvi::paintWindow(harness.listWindow()).size());
  state.SetComplexityN(n);
}
void MessagesPaintTop(benchmark::State& state) { MessagesPaint(state, false); }
void MessagesPaintMiddle(benchmark::State& state) { MessagesPaint(state, true); }
BENCHMARK(MessagesPaintTop)->Arg(50)->Arg(2000)->Arg(20000)->Complexity();
BENCHMARK(MessagesPaintMiddle)->Arg(50)->Arg(2000)->Arg(20000)->Complexity();

// A scroll a screen further each time, and the pass its pause runs (new rows bound, the senders
// that left unsubscribed). The sim's photo answers are left queued, as a host would run them later.
void MessagesScrollAndPass(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  MessagePageHarness harness(n);
  harness.appendInPages(20);
  float position = 0;
  for (auto _ : state) {
    position += MessageListBox::kRowHeight * 8;
    if (position > MessageListBox::kRowHeight * static_cast<float>(n - 8)) position = 0;
    harness.scrollTo(position);
    win32::UiLoop::instance().advance(MessageListBox::kVisibleRowsDelayMs);
  }
  state.SetComplexityN(n);
}
BENCHMARK(MessagesScrollAndPass)->Arg(50)->Arg(2000)->Arg(20000)->Complexity();

// Every row bound by scrolling through the list; then one sender (of n / 50 rows) changes
// presence: each of its rows' bindings redraws the list.
void MessagesSenderPresenceChange(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  MessagePageHarness harness(n);
  harness.appendInPages(20);
  for (int row = 0; row < n; row += 7)
    harness.list().UpdateVisibleRows(MessageListBox::kRowHeight * static_cast<float>(row));
  auto sender = harness.sim->contactService()->person("p0@example.com");
  int presence = 0;
  for (auto _ : state) harness.sim->presenceService()->setPresence(sender, (presence ^= 2));
  state.SetComplexityN(n);
}
BENCHMARK(MessagesSenderPresenceChange)->Arg(50)->Arg(2000)->Arg(20000)->Complexity();

void MessagesClear(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  MessagePageHarness harness(n);
  for (auto _ : state) {
    state.PauseTiming();
    harness.appendInPages(20);
    state.ResumeTiming();
    harness.list().Clear();
  }
  state.SetComplexityN(n);
}
BENCHMARK(MessagesClear)->Arg(50)->Arg(2000)->Arg(20000)->Complexity(benchmark::oN);

}  // namespace
