// The tree's kept layout and sibling order against a plain model of the same tree walked row by
// row: random inserts, moves, hiding, height changes, collapsing, sorting and removals, checked
// after every step through the tree's own answers (indices, rectangles, hit tests, painting).
#include <algorithm>
#include <memory>
#include <random>
#include <utility>

#include "tuvi/render.h"
#include "tuvi/treeview.h"
#include "tuvifixture.h"

namespace {

using namespace QX;

// What the tree should hold: children in order, the state that decides which rows are shown.
struct Plain {
  // Points to the tree's own item and does not own it. After the tree removes the item, this entry
  // has to go too.
  ITVItem* item = nullptr;
  Plain* parent = nullptr;
  // Held by pointer so that a Plain keeps its address when the vector shifts; the tests and the
  // `parent` links keep raw pointers.
  std::vector<std::unique_ptr<Plain>> kids;
  // Must equal the tree's default row height, because add() sets no height on the new item.
  int height = 32;
  bool hidden = false;
  bool expanded = false;
};

// Positions are measured from the top of the content, before scrolling is subtracted.
struct ShownRow {
  ITVItem* item;
  float top, bottom;
};

class TreeLayoutTest : public TuviTest {
 protected:
  void SetUp() override {
    TuviTest::SetUp();
    panel = build(110);
    ASSERT_TRUE(tree.SubclassWindow(tuviGetDlgItem(panel, 117)));
    top.item = tree.GetRootItem();
    top.expanded = true;
  }

  // The straightforward walk: every shown row in order and its top.
  void walk(const Plain& p, float& y, std::vector<ShownRow>& out) const {
    // A hidden row takes its whole subtree with it, a collapsed one only its children. `y` is
    // shared through the recursion: an expanded row of height 20 ends at 20, its first child of 32
    // covers 20 to 52, and the next row starts where the last descendant ended.
    for (const auto& k : p.kids) {
      if (k->hidden) continue;
      out.push_back({k->item, y, y + static_cast<float>(k->height)});
      y += static_cast<float>(k->height);
      if (k->expanded) walk(*k, y, out);
    }
  }
  // Lists hidden and collapsed items too, each parent before its children, because sibling order
  // must hold for rows that are not shown as well.
  void all(Plain& p, std::vector<Plain*>& out) {
    for (auto& k : p.kids) {
      out.push_back(k.get());
      all(*k, out);
    }
  }
  float scroll() const { return tuvi::scrollPositionOf(tree.GetTreeWindow()); }

  // Compares the tree with the model after a step. The scroll position is read back from the tree,
  // so a position the tree has clamped is no mismatch. The asserts return only from this function;
  // a caller that loops must look for the failure itself.
  void check(const std::string& step) {
    SCOPED_TRACE(step);
    std::vector<ShownRow> rows;
    float total = 0;
    walk(top, total, rows);
    float state[3] = {};
    tuviSendMessage(tree.GetTreeWindow(), TUVIM_GETSCROLLSTATE, 0, reinterpret_cast<LPARAM>(state));
    // state[1] is the height of the whole content, state[0] that of the visible part.
    ASSERT_FLOAT_EQ(state[1], total);
    const float s = scroll();
    const float extent = state[0];

    std::vector<Plain*> items{&top};
    all(top, items);
    for (Plain* p : items) {
      ASSERT_EQ(p->item->GetChildCount(), static_cast<int>(p->kids.size()));
      ASSERT_EQ(p->item->GetChildAt(static_cast<int>(p->kids.size())), nullptr);
      for (std::size_t i = 0; i < p->kids.size(); ++i) {
        ITVItem* k = p->kids[i]->item;
        ASSERT_EQ(p->item->GetChildAt(static_cast<int>(i)), k);
        ASSERT_EQ(k->GetIndex(), static_cast<int>(i));
        ASSERT_EQ(k->GetPrevSibling(), i ? p->kids[i - 1]->item : nullptr);
        ASSERT_EQ(k->GetNextSibling(), i + 1 < p->kids.size() ? p->kids[i + 1]->item : nullptr);
      }
      // The root has children but no row of its own, so it has no rectangle to compare.
      if (p == &top) continue;
      auto at = std::find_if(rows.begin(), rows.end(), [&](const ShownRow& r) { return r.item == p->item; });
      QXRectF r{};
      // A row that is hidden, or lies under a hidden or collapsed one, must report FALSE.
      ASSERT_EQ(p->item->GetRect(&r), at != rows.end() ? TRUE : FALSE);
      if (at == rows.end()) continue;
      ASSERT_FLOAT_EQ(r.top, at->top - s);
      ASSERT_FLOAT_EQ(r.bottom, at->bottom - s);
    }

    // Hit tests at every row's edges and just past the last row.
    for (const ShownRow& row : rows) {
      // A row includes its top and excludes its bottom: with rows of 32, y = 31 still hits the
      // first and y = 32 the second. A row of height 0 can never be hit.
      for (float y : {row.top, row.bottom - 1, row.bottom}) {
        auto want =
            std::find_if(rows.begin(), rows.end(), [&](const ShownRow& r) { return r.top <= y && y < r.bottom; });
        ITVItem* got = tree.GetTVItemByMousePt(POINT{5, static_cast<LONG>(y - s)});
        ASSERT_EQ(got, want == rows.end() ? nullptr : want->item) << "at " << y;
      }
    }
    ASSERT_EQ(tree.GetTVItemByMousePt(POINT{5, static_cast<LONG>(total - s)}), nullptr);

    // Painting draws exactly the rows of the visible band, in order.
    std::vector<std::wstring> want, got;
    // A row that is only partly inside the band counts. Rows with a view item of their own are
    // left out, since their drawing is up to that item.
    for (const ShownRow& row : rows)
      if (row.bottom - s > 0 && row.top - s < extent && !row.item->GetViewItem()) want.push_back(row.item->GetText());
    for (const auto& c : tuvi::paintWindow(tree.GetTreeWindow(), false))
      if (c.kind == tuvi::DrawCall::Kind::Text && c.text.starts_with(L"r")) got.push_back(c.text);
    ASSERT_EQ(got, want);
  }

  Plain* add(Plain* parent, int where) {
    auto p = std::make_unique<Plain>();
    p->parent = parent;
    // The running number makes each name unique, so the painted texts identify the rows.
    std::wstring name = L"r" + std::to_wstring(++made);
    p->item = parent->item->AddChild(name.c_str(), where);
    // A negative place appends and one past the end is clamped, as the tree is expected to do: 5
    // among three children becomes 3.
    std::size_t at = where < 0 ? parent->kids.size() : std::min<std::size_t>(where, parent->kids.size());
    Plain* raw = p.get();
    parent->kids.insert(parent->kids.begin() + static_cast<std::ptrdiff_t>(at), std::move(p));
    return raw;
  }
  // Needs a parent, so it must not be called for the top entry.
  static std::size_t indexOf(Plain* p) {
    auto& s = p->parent->kids;
    return static_cast<std::size_t>(std::find_if(s.begin(), s.end(), [&](const auto& k) { return k.get() == p; }) -
                                    s.begin());
  }
  // `to` counts places after the entry has been taken out: moving the first of a, b, c to 2 gives
  // b, c, a.
  static void moveTo(Plain* p, std::size_t to) {
    auto& s = p->parent->kids;
    std::size_t from = indexOf(p);
    auto keep = std::move(s[from]);
    s.erase(s.begin() + static_cast<std::ptrdiff_t>(from));
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(std::min(to, s.size())), std::move(keep));
  }
  void setScroll(float pos) {
    tuviSendMessage(tree.GetTreeWindow(), TUVIM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&pos));
  }

  HTUVIWND panel = nullptr;
  CTuviTreeView tree;
  Plain top;
  int made = 0;
};

TEST_F(TreeLayoutTest, EmptyTreeAndOneRow) {
  check("empty");
  EXPECT_EQ(tree.GetTVItemByMousePt(POINT{5, 0}), nullptr);
  Plain* only = add(&top, -1);
  check("one row");
  // The item and its model entry are always changed in pairs; changing one alone would make the
  // next check fail.
  only->item->SetHeight(0);
  only->height = 0;
  check("one row of no height");
  tree.RemoveItem(only->item);
  top.kids.clear();
  check("empty again");
}

TEST_F(TreeLayoutTest, GroupCollapsedInTheMiddleAndMovesToBothEnds) {
  std::vector<Plain*> groups;
  for (int g = 0; g < 3; ++g) {
    Plain* group = add(&top, -1);
    group->item->SetHeight(20);
    group->height = 20;
    group->item->Expand(TVIS_TUVI_EXPANDED, TVIS_TUVI_EXPANDED);
    group->expanded = true;
    for (int i = 0; i < 5; ++i) add(group, -1);
    groups.push_back(group);
  }
  // Each group is 20 + 5 * 32 = 180 high, so 150 lies near the end of the first group and the
  // collapse happens below the top edge of the view.
  setScroll(150);
  check("three groups");
  // The second argument is the mask of bits to change, so 0 with this mask clears the expanded
  // bit.
  groups[1]->item->Expand(0, TVIS_TUVI_EXPANDED);
  groups[1]->expanded = false;
  check("middle group collapsed");
  Plain* mid = groups[2]->kids[2].get();
  mid->item->MoveToIndex(0);
  moveTo(mid, 0);
  check("moved to the front");
  mid->item->MoveToIndex(1000);
  moveTo(mid, 4);
  check("moved to the end (clamped)");
  // After the step before, `mid` is the last of its five siblings, so this carries it across the
  // whole group.
  mid->item->Move(groups[2]->kids[0]->item, TVMOVE_TUVI_BEFORE);
  moveTo(mid, 0);
  check("moved before the first");
  groups[1]->item->Expand(TVIS_TUVI_EXPANDED, TVIS_TUVI_EXPANDED);
  groups[1]->expanded = true;
  groups[1]->kids[0]->item->SetVisible(false);
  groups[1]->kids[0]->hidden = true;
  check("middle group expanded again with its first row hidden");
}

TEST_F(TreeLayoutTest, RandomChangesAgreeWithAPlainWalk) {
  // The seed is fixed, so a failing step number can be reproduced in the next run.
  std::mt19937 rng(1234);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  for (int step = 0; step < 600; ++step) {
    // Collected anew at each step, because a removal frees the model entries of a whole subtree.
    std::vector<Plain*> items{&top};
    all(top, items);
    Plain* p = items[pick(items.size())];
    std::string what;
    switch (pick(9)) {
      case 0:
      case 1: {
        // Two of the nine choices add, so the tree tends to grow; this bound keeps the full check
        // after each step affordable. A choice that does nothing leaves `what` empty and is not
        // checked.
        if (items.size() > 60) break;
        // Reaches one past the append position, so the clamping is exercised too.
        int where = pick(3) == 0 ? -1 : static_cast<int>(pick(p->kids.size() + 2));
        add(p, where);
        what = "add";
        break;
      }
      case 2: {
        if (p == &top) break;
        std::size_t to = pick(p->parent->kids.size() + 1);
        p->item->MoveToIndex(static_cast<int>(to));
        moveTo(p, to);
        what = "move to index";
        break;
      }
      case 3: {
        if (p == &top || p->parent->kids.size() < 2) break;
        Plain* other = p->parent->kids[pick(p->parent->kids.size())].get();
        if (other == p) break;
        bool after = pick(2) == 1;
        p->item->Move(other->item, after ? TVMOVE_TUVI_AFTER : TVMOVE_TUVI_BEFORE);
        // The place is found with `p` still in the list, but moveTo counts without it. Moving a
        // after c in a, b, c, d gives 2 + 1 = 3, less 1 because a stood before it, so 2: b, c, a,
        // d.
        std::size_t to = indexOf(other) + (after ? 1 : 0);
        if (to > indexOf(p)) --to;
        moveTo(p, to);
        what = "move next to a sibling";
        break;
      }
      case 4:
        if (p == &top) break;
        p->hidden = !p->hidden;
        p->item->SetVisible(!p->hidden);
        what = "hide or show";
        break;
      case 5:
        if (p == &top) break;
        p->expanded = !p->expanded;
        p->item->Expand(p->expanded ? TVIS_TUVI_EXPANDED : 0, TVIS_TUVI_EXPANDED);
        what = "expand or collapse";
        break;
      case 6:
        if (p == &top) break;
        // Heights are 0, 10, 20 or 30; rows of no height are part of the test.
        p->height = static_cast<int>(pick(4) * 10);
        p->item->SetHeight(p->height);
        what = "height";
        break;
      case 7: {
        // The top entry cannot be removed; when it is picked, one time in four its children are
        // sorted instead.
        if (p == &top && pick(4) != 0) break;
        if (p == &top) {
          // Sorting the top level backwards by name.
          auto byName = [](ITVItem* a, ITVItem* b) { return a->GetText() > b->GetText(); };
          p->item->SortChildren(byName);
          std::stable_sort(p->kids.begin(), p->kids.end(),
                           [&](const auto& a, const auto& b) { return byName(a->item, b->item); });
          what = "sort";
          break;
        }
        tree.RemoveItem(p->item);
        auto& s = p->parent->kids;
        // Erasing destroys `p` and the model of its whole subtree, so `p` must not be used after
        // this.
        s.erase(s.begin() + static_cast<std::ptrdiff_t>(indexOf(p)));
        what = "remove";
        break;
      }
      case 8:
        setScroll(static_cast<float>(pick(600)));
        what = "scroll";
        break;
    }
    if (what.empty()) continue;
    check(std::to_string(step) + ": " + what);
    // Without this the loop would go on after a failed check and report the same mismatch at each
    // later step.
    if (HasFatalFailure()) return;
  }
}

// A row whose drawing removes the rows after it: the paint stops at the removal, and the kept
// layout answers for what is left.
struct RemovingRow : CViewItem {
  CTuviTreeView* tree = nullptr;
  ITVItem* victim = nullptr;
  void Draw(CTuviDC& dc, const QXRectF& rect, UINT state) override {
    CViewItem::Draw(dc, rect, state);
    // Clears `victim` before the removal, so drawing the row again cannot remove the same item
    // twice.
    if (victim) tree->RemoveItem(std::exchange(victim, nullptr));
  }
};

TEST_F(TreeLayoutTest, RemovalWhilePaintingLeavesTheLayoutSound) {
  Plain* first = add(&top, -1);
  add(&top, -1);
  Plain* third = add(&top, -1);
  auto* row = new RemovingRow;
  row->tree = &tree;
  row->victim = third->item;
  first->item->SetViewItem(row);
  tuvi::paintWindow(tree.GetTreeWindow(), false);
  // The paint has removed the third item from the tree, so the model drops its last entry before
  // the comparison.
  top.kids.pop_back();
  check("after the paint");
}

}  // namespace
