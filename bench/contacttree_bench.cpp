// The contact tree under a large roster: inserting N contact rows into groups and sorting them by
// presence; one presence change in a large group through the tree's calls the contact list makes
// (find the row, update it, show it, and in presence order move it to its place), which must not
// grow with the group beyond its binary search; one rename re-sorting a row by name; painting a
// tree with its group expanded, whose cost is set by the rows in view.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "contactlist/contacttree.h"
#include "contactlist/rowcomparators.h"
#include "core/ztcontext.h"
#include "ondra/sim/simcontact.h"
#include "ondra/sim/simframework.h"
#include "ondra/sim/simservices.h"
#include "quilloutils/stringutils.h"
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
    sim = ondrasim::SimFramework::create();
    context = std::make_shared<ZTContextImpl>(nullptr, nullptr, benchModule());
    tuviCreateByObjectID(&root, nullptr, benchModule(), 9000, nullptr);
    tree = std::make_shared<ContactTree>(context);
    tree->SubclassWindow(tuviGetDlgItem(root, 9001));
    tree->InitializeAppearance(0);
  }
  ~TreeHarness() {
    tree.reset();
    contacts.clear();
    sim.reset();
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
        tree->AddUser(nullptr, group, group, address(i), address(i), nameOf(i), L"", nullptr, nullptr, false);
    row->m_presenceCategory = (i * 31) % 6;
  }

  // One expanded group of rows 0 to n-1 for contacts of the sim, as the contact list adds them.
  QX::ITVItem* fillOneGroupWithContacts(const std::wstring& group, int n) {
    tree->AddGroupItem(group, group, 0, true);
    for (int i = 0; i < n; ++i) {
      auto contact = sim->contactService()->addPerson(quilloutils::toString(address(i)));
      ContactViewItem* row = tree->AddUser(contact, group, group, address(i), address(i), nameOf(i), L"",
                                           std::make_shared<BuddyPhoneNumbers>(), nullptr, true);
      row->m_presenceCategory = (i * 31) % 6;
      contacts.push_back(contact);
    }
    return tree->GetGroupItemByGroupID(nullptr, group);
  }
  static std::wstring nameOf(int i) { return L"Person " + std::to_wstring((i * 7919LL) % 100000); }

  std::filesystem::path dir;
  std::shared_ptr<ondrasim::SimFramework> sim;
  std::vector<std::shared_ptr<ondrasim::SimContact>> contacts;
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
bool countingLessByName(QX::ITVItem* a, QX::ITVItem* b) {
  ++g_comparisons;
  return compareRowsByName(a, b);
}

// One presence change in a sorted group of N rows, through the calls the contact list makes:
// the group and the row looked up, the row's rectangle, the update that stores the new
// category, the row shown, and in presence order the re-sort of that one row.
void BM_PresenceChange(benchmark::State& state) {
  TreeHarness h;
  const int n = static_cast<int>(state.range(0));
  const bool byPresence = state.range(1) != 0;
  const std::wstring group = h.groupId(0);
  QX::ITVItem* groupItem = h.fillOneGroupWithContacts(group, n);
  groupItem->SortChildren(byPresence ? compareRowsByPresence : compareRowsByName);
  int next = 0;
  g_comparisons = 0;
  for (auto _ : state) {
    const int i = static_cast<int>((static_cast<long long>(next) * 104729) % n);
    const auto& contact = h.contacts[static_cast<std::size_t>(i)];
    auto record = std::make_shared<tagBuddyItemInfo>();
    record->contact = contact;
    record->updateMask = kBuddyUpdatePresence;
    record->presenceState =
        (contactViewItemOf(h.tree->GetContactItemInGroup(contact, group))->m_presenceCategory + 1) % 6;
    QX::ITVItem* header = h.tree->GetGroupItemByGroupID(h.tree->QX::CTuviTreeView::GetRootItem(), group);
    QX::ITVItem* item = header ? h.tree->GetContactItemInGroup(contact, group) : nullptr;
    QXRectF rect{};
    item->GetRect(&rect);
    h.tree->UpdateContactItem(group, 0, record, true);
    h.tree->ShowItem(contact, group);
    if (byPresence) h.tree->RepositionItem(item->GetParent(), h.address(i), countingLessByPresence);
    ++next;
  }
  state.counters["comparisons_per_change"] =
      benchmark::Counter(static_cast<double>(g_comparisons), benchmark::Counter::kAvgIterations);
  state.SetComplexityN(n);
}
BENCHMARK(BM_PresenceChange)
    ->ArgsProduct({{1000, 5000, 25000}, {0, 1}})
    ->ArgNames({"rows", "byPresence"})
    ->Unit(benchmark::kMicrosecond);

// One rename in a group of N rows sorted by name: the update that stores the new name, then the
// re-sort of that row by name.
void BM_RenameReSortsOneRow(benchmark::State& state) {
  TreeHarness h;
  const int n = static_cast<int>(state.range(0));
  const std::wstring group = h.groupId(0);
  QX::ITVItem* groupItem = h.fillOneGroupWithContacts(group, n);
  groupItem->SortChildren(compareRowsByName);
  int next = 0;
  g_comparisons = 0;
  for (auto _ : state) {
    const int i = static_cast<int>((static_cast<long long>(next) * 104729) % n);
    auto record = std::make_shared<tagBuddyItemInfo>();
    record->contact = h.contacts[static_cast<std::size_t>(i)];
    record->updateMask = kBuddyUpdateName;
    record->displayName = TreeHarness::nameOf(i * 13 + next % 1000);
    h.tree->UpdateContactItem(group, 0, record, true);
    h.tree->RepositionItem(groupItem, h.address(i), countingLessByName);
    ++next;
  }
  state.counters["comparisons_per_change"] =
      benchmark::Counter(static_cast<double>(g_comparisons), benchmark::Counter::kAvgIterations);
  state.SetComplexityN(n);
}
BENCHMARK(BM_RenameReSortsOneRow)->Arg(1000)->Arg(5000)->Arg(25000)->Unit(benchmark::kMicrosecond);

// Painting the tree with its one group expanded: the rows in view are drawn, however many the
// group holds.
void BM_PaintExpandedGroup(benchmark::State& state) {
  TreeHarness h;
  const int n = static_cast<int>(state.range(0));
  h.fillOneGroupWithContacts(h.groupId(0), n);
  benchmark::DoNotOptimize(tuvi::paintWindow(h.tree->GetTreeWindow()));
  for (auto _ : state) benchmark::DoNotOptimize(tuvi::paintWindow(h.tree->GetTreeWindow()));
  state.SetComplexityN(n);
}
BENCHMARK(BM_PaintExpandedGroup)->Arg(1000)->Arg(25000)->Unit(benchmark::kMicrosecond);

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
