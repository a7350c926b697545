// The hub search's Files page over the module's markup and the framework sim: its list filled in
// pages of 20 (per result) and painted at the top and the middle. Goal: append flat per result,
// paint flat in N (only the rows on screen are drawn).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ztcontext.h"
#include "ondra/sim/simframework.h"
#include "search/filelistbox.h"
#include "search/searchfileview.h"
#include "tuvi/render.h"
#include "tuvi/tuvi.h"
#include "uibenchhost.h"
#include "win32/uiloop.h"
#include "win32/window.h"

namespace {

const char* const kFileNames[] = {"Q3 report.pdf",    "report photo.png", "report notes.md", "REPORT.XLSX",
                                  "report deck.pptx", "report logs.7z",   "report call.m4a", "report"};

// A Files page in a host window with `files` results ready, appended in pages of 20.
struct PageHarness : HubPageBench<SearchFileView, OndraUnified::FileSearchResult> {
  explicit PageHarness(int files) : HubPageBench({0, 0, 236, 611}) {
    for (int i = 0; i < files; ++i) {
      results.push_back(std::make_shared<OndraUnified::FileSearchResult>(
          "room" + std::to_string(i % 40), kFileNames[i % 8], "Sender " + std::to_string(i % 25),
          static_cast<std::int64_t>(i) * 60'000'000));
    }
    showPage(L"report", std::weak_ptr<SearchBoxPanel>(), context);
  }
  void appendAll() {
    deliverInPages(results, 20,
                   [this](const auto& pageOf, bool more) { page->OnFileSearchResultsReturned(pageOf, true, more); });
  }
  HTUVIWND listWindow() const { return *page->GetFileList(); }
};

void FilesAppendInPages(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PageHarness harness(n);
  for (auto _ : state) {
    state.PauseTiming();
    harness.page->clearResutls();
    state.ResumeTiming();
    harness.appendAll();
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(FilesAppendInPages)->Arg(50)->Arg(2000)->Complexity(benchmark::oN);

void FilesPaint(benchmark::State& state, bool middle) {
  const int n = static_cast<int>(state.range(0));
  PageHarness harness(n);
  harness.appendAll();
  float position = middle ? FileListBox::kRowHeight * static_cast<float>(n / 2) : 0.0f;
  tuviSendMessage(harness.listWindow(), TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&position));
  for (auto _ : state) benchmark::DoNotOptimize(tuvi::paintWindow(harness.listWindow()).size());
  state.SetComplexityN(n);
}
void FilesPaintTop(benchmark::State& state) { FilesPaint(state, false); }
void FilesPaintMiddle(benchmark::State& state) { FilesPaint(state, true); }
BENCHMARK(FilesPaintTop)->Arg(50)->Arg(2000)->Complexity();
BENCHMARK(FilesPaintMiddle)->Arg(50)->Arg(2000)->Complexity();

}  // namespace
