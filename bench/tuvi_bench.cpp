// The toolkit's tree view alone: painting an expanded tree, moving one row among its siblings, the
// layout questions after a move (a row's rectangle, the row under a point), at 1,000 and 25,000
// rows, and finding a row by the object it shows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tuvi/app.h"
#include "tuvi/render.h"
#include "tuvi/treeview.h"
#include "tuvi/tuvi.h"

namespace {

HINSTANCE benchModule() { return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0xBE7D00)); }

// A tree window from a markup of its own with one expanded group of n labelled rows.
struct TreeHarness {
  explicit TreeHarness(int n) : objects(static_cast<std::size_t>(n)) {
    dir = std::filesystem::temp_directory_path() / "tuvi-bench";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "TUVIRES.XML") << "<TuviResources><Templates><window Element=\"9100\" Rect=\"0,0,300,600\">"
                                          "<tree Id=\"9101\" Rect=\"0,0,300,600\"/></window></Templates>"
                                          "</TuviResources>";
    QX::setResourceDirectory(benchModule(), dir.wstring());
    QX::CTuviApp::GetCurrentSession()->LoadResource(benchModule(), L"TUVIRES.XML", L"");
    tuviCreateByObjectID(&root, nullptr, benchModule(), 9100, nullptr);
    tree.SubclassWindow(tuviGetDlgItem(root, 9101));
    group = tree.GetRootItem()->AddChild(L"Group", -1);
    group->Expand(QX::TVIS_TUVI_EXPANDED, QX::TVIS_TUVI_EXPANDED);
    for (int i = 0; i < n; ++i) {
      std::wstring name = L"Person " + std::to_wstring((i * 7919) % 100000);
      QX::ITVItem* item = group->AddChild(name.c_str(), -1);
      auto* row = new QX::CViewItem(QX::VIEWITEM_CONTACT);
      auto* label = new QX::CViewSubItem();
      label->m_ctrlId = 2002;
      label->m_text = name;
      row->AddSubItem(label);
      row->SetObject(&objects[static_cast<std::size_t>(i)]);
      item->SetViewItem(row);
      rows.push_back(item);
    }
  }
  ~TreeHarness() {
    tuviDestroyWindow(root);
    tuvi::resetToolkit();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  std::filesystem::path dir;
  HTUVIWND root = nullptr;
  QX::CTuviTreeView tree;
  QX::ITVItem* group = nullptr;
  std::vector<int> objects;  // one object shown per row
  std::vector<QX::ITVItem*> rows;
};

void BM_PaintExpandedTree(benchmark::State& state) {
  TreeHarness h(static_cast<int>(state.range(0)));
  HTUVIWND wnd = tuviGetDlgItem(h.root, 9101);
  for (auto _ : state) benchmark::DoNotOptimize(tuvi::paintWindow(wnd, false).size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PaintExpandedTree)->Arg(1000)->Arg(25000)->Complexity();

// One row moved from the middle to the front and back again, then painted, as a re-sort does.
void BM_MoveOneRowAmongSiblings(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TreeHarness h(n);
  HTUVIWND wnd = tuviGetDlgItem(h.root, 9101);
  QX::ITVItem* moving = h.rows[static_cast<std::size_t>(n / 2)];
  bool toFront = true;
  for (auto _ : state) {
    QX::ITVItem* first = h.group->GetChild();
    if (toFront) {
      moving->Move(first, QX::TVMOVE_TUVI_BEFORE);
    } else {
      moving->Move(h.rows[static_cast<std::size_t>(n / 2 + 1)], QX::TVMOVE_TUVI_BEFORE);
    }
    toFront = !toFront;
    benchmark::DoNotOptimize(tuvi::paintWindow(wnd, false).size());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_MoveOneRowAmongSiblings)->Arg(1000)->Arg(25000)->Complexity();

// A row moved to a spread of places by index, then its rectangle and the row under a point at
// its old place asked for, as the list does after a re-sort.
void BM_MoveToIndexThenAskTheLayout(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TreeHarness h(n);
  int next = 0;
  for (auto _ : state) {
    QX::ITVItem* moving = h.rows[static_cast<std::size_t>((static_cast<long long>(next) * 104729) % n)];
    QXRectF before{};
    moving->GetRect(&before);
    moving->MoveToIndex(static_cast<int>((static_cast<long long>(next) * 7919) % n));
    QXRectF after{};
    moving->GetRect(&after);
    benchmark::DoNotOptimize(h.tree.GetTVItemByMousePt(POINT{10, static_cast<LONG>(before.top)}));
    benchmark::DoNotOptimize(after.top + static_cast<float>(moving->GetIndex()));
    ++next;
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_MoveToIndexThenAskTheLayout)->Arg(1000)->Arg(25000)->Complexity();

// A row found by the object it shows, from the root and from its group, at spread positions.
// Goal: flat in the number of rows (the tree keeps an index by object).
void BM_FindRowByObject(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TreeHarness h(n);
  int next = 0;
  for (auto _ : state) {
    const auto at = static_cast<std::size_t>((static_cast<long long>(next++) * 104729) % n);
    benchmark::DoNotOptimize(h.tree.GetItemByObject(&h.objects[at], nullptr));
    benchmark::DoNotOptimize(h.tree.GetItemByObject(&h.objects[at], h.group));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_FindRowByObject)->Arg(1000)->Arg(5000)->Arg(25000)->Complexity();

}  // namespace
