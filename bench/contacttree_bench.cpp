// The contact tree under a large roster: inserting N contact rows into groups and sorting them by
// presence, and one presence change re-sorting a single row in a large group (which must cost
// linear time in the group's size, not quadratic).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "contactlist/contacttree.h"
#include "contactlist/rowcomparators.h"
#include "core/ztcontext.h"
#include "tuvi/app.h"
#include "tuvi/render.h"
#include "tuvi/tuvi.h"

namespace {

constexpr int kGroups = 10;

HINSTANCE benchModule() { return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0xBE7C00)); }

// A tree window from a markup of its own, and a tree over a context without framework services.
struct TreeHarness {
  TreeHarness() {
    dir = std::filesystem::temp_directory_path() / "contacttree-bench";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "TUVIRES.XML") << "<TuviResources><Templates><window Element=\"9000\" Rect=\"0,0,300,600\">"
                                          "<tree Id=\"9001\" Rect=\"0,0,300,600\"/></window></Templates>"
                                          "</TuviResources>";
    QX::setResourceDirectory(benchModule(), dir.wstring());
    QX::CTuviApp::GetCurrentSession()->LoadResource(benchModule(), L"TUVIRES.XML", L"");
    context = std::make_shared<ZTContextImpl>(nullptr, nullptr, benchModule());
    tuviCreateByObjectID(&root, nullptr, benchModule(), 9000, nullptr);
    tree = std::make_shared<ContactTree>(context);
    tree->SubclassWindow(tuviGetDlgItem(root, 9001));
    tree->InitializeAppearance(0);
  }
  ~TreeHarness() {
    tree.reset();
    tuviDestroyWindow(root);
    tuvi::resetToolkit();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::wstring groupId(int g) const { return L"Group " + std::to_wstring(g); }
  // One expanded group holding rows 0 to n-1.
  QX::ITVItem* fillOneGroup(const std::wstring& group, int n) {
    tree->AddGroupItem(group, group, 0, true);
    for (int i = 0; i < n; ++i) addRow(i, group);
    return tree->GetGroupItemByGroupID(nullptr, group);
  }
  std::wstring address(int i) const { return L"person" + std::to_wstring(i) + L"@example.com"; }
  // Row i: a spread of names and presence categories.
  void addRow(int i, const std::wstring& group) {
    ContactViewItem* row =
        tree->AddUser(nullptr, group, group, address(i), address(i), L"Person " + std::to_wstring((i * 7919) % 100000),
                      L"", nullptr, nullptr, false);
    row->m_presenceCategory = (i * 31) % 6;
  }

  std::filesystem::path dir;
  std::shared_ptr<ZTContext> context;
  HTUVIWND root = nullptr;
  std::shared_ptr<ContactTree> tree;
};

void BM_InsertRowsAndSortByPresence(benchmark::State& state) {
  TreeHarness h;
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    h.tree->ResetContent();
    for (int g = 0; g < kGroups; ++g) h.tree->AddGroupItem(h.groupId(g), h.groupId(g), 0, true);
    for (int i = 0; i < n; ++i) h.addRow(i, h.groupId(i % kGroups));
    for (int g = 0; g < kGroups; ++g)
      h.tree->GetGroupItemByGroupID(nullptr, h.groupId(g))->SortChildren(compareRowsByPresence);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InsertRowsAndSortByPresence)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Counts the comparisons of one re-sort, so that the report shows the work per change apart from
// cache effects on the time.
std::size_t g_comparisons = 0;
bool countingLessByPresence(QX::ITVItem* a, QX::ITVItem* b) {
  ++g_comparisons;
  return compareRowsByPresence(a, b);
}

// One presence change in a sorted group of N rows: find the row by address, store its new
// category, move it to its place.
void BM_ReSortOneRowAfterPresenceChange(benchmark::State& state) {
  TreeHarness h;
  const int n = static_cast<int>(state.range(0));
  const std::wstring group = h.groupId(0);
  QX::ITVItem* groupItem = h.fillOneGroup(group, n);
  groupItem->SortChildren(compareRowsByPresence);
  int next = 0;
  g_comparisons = 0;
  for (auto _ : state) {
    const std::wstring address = h.address((next * 104729) % n);
    ContactViewItem* row = contactViewItemOf(h.tree->GetItemByJidInGroup(address, group));
    row->m_presenceCategory = (row->m_presenceCategory + 1) % 6;
    h.tree->RepositionItem(groupItem, address, countingLessByPresence);
    ++next;
  }
  state.counters["comparisons_per_change"] =
      benchmark::Counter(static_cast<double>(g_comparisons), benchmark::Counter::kAvgIterations);
  state.SetComplexityN(n);
}
BENCHMARK(BM_ReSortOneRowAfterPresenceChange)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// Filtering a group of N rows (hide every row, then show it again, as the offline filter does)
// and painting the tree: each is one pass over the rows.
void BM_HideAndShowEveryRow(benchmark::State& state) {
  TreeHarness h;
  const int n = static_cast<int>(state.range(0));
  QX::ITVItem* groupItem = h.fillOneGroup(h.groupId(0), n);
  for (auto _ : state) {
    for (QX::ITVItem* it = groupItem->GetChild(); it; it = it->GetNextSibling()) it->SetVisible(false);
    for (QX::ITVItem* it = groupItem->GetChild(); it; it = it->GetNextSibling()) it->SetVisible(true);
    benchmark::DoNotOptimize(tuvi::paintWindow(h.tree->GetTreeWindow()));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_HideAndShowEveryRow)->Arg(1000)->Arg(4000)->Arg(16000)->Complexity()->Unit(benchmark::kMillisecond);
