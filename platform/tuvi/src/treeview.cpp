// The tree view: items, rows, sub-items and the tree's default input handling and painting.
#include <algorithm>
#include <cmath>

#include "internal.h"
#include "siblingtree.h"
#include "tuvi/tuvi.h"
#include "win32/window.h"

namespace tuvi::detail {

using namespace QX;

// An item belongs to two structures at once: the item tree through m_parent and m_owned, and the
// balanced tree of its siblings through the inherited left, right and up links. `up` is therefore
// a sibling, not the parent item. Whatever changes a row's height, hiding or expansion must end in
// blockChanged, or heights and hit tests go stale.
class TVItemImpl final : public ITVItem, public SiblingNode<TVItemImpl> {
 public:
  using Siblings = SiblingTree<TVItemImpl>;
  TVItemImpl(TreeModel* model, TVItemImpl* parent, std::wstring text)
      : m_model(model), m_parent(parent), m_text(std::move(text)) {}
  ~TVItemImpl() = default;

  TreeModel* m_model;
  // Null for the model's root alone; isRoot rests on this.
  TVItemImpl* m_parent;
  // The children in order (the root of their sibling tree); the item owns them in m_owned, in
  // no order, each knowing its slot there.
  TVItemImpl* m_kids = nullptr;
  std::vector<std::unique_ptr<TVItemImpl>> m_owned;
  // Index of this item in the parent's m_owned, so that release finds the owning pointer without a
  // search.
  std::size_t m_slot = 0;
  std::wstring m_text;
  UINT m_state = 0;
  bool m_hidden = false;
  int m_height = 32;
  LONG_PTR m_data = 0;
  // Owned by the item: SetViewItem replaces it, and it dies with the item.
  std::unique_ptr<CViewItem> m_row;

  bool isRoot() const { return m_parent == nullptr; }
  // The root counts as expanded though it never carries the state bit; otherwise walks would not
  // reach the top level.
  bool expanded() const { return isRoot() || (m_state & TVIS_TUVI_EXPANDED); }
  // Needs the item and its ancestors unhidden, and the ancestors expanded. The item's own
  // expansion does not count: a collapsed group is shown, its children are not.
  bool shown() const {
    if (isRoot()) return false;
    for (const TVItemImpl* p = this; p && !p->isRoot(); p = p->m_parent) {
      if (p->m_hidden) return false;
      if (p != this && !p->expanded()) return false;
    }
    return true;
  }
  // The height this row and its shown descendants take.
  std::int64_t ownBlock() const {
    // A hidden item keeps its place and index among its siblings but takes no height.
    if (m_hidden) return 0;
    // An expanded row of 32 with two plain children of 32 gives 96; collapsed, it gives 32.
    return m_height + (expanded() ? Siblings::sum(m_kids) : 0);
  }
  std::size_t childCount() const { return Siblings::size(m_kids); }
  TVItemImpl* firstChild() const { return Siblings::first(m_kids); }
  TVItemImpl* lastChild() const { return Siblings::last(m_kids); }
  std::size_t indexInParent() const { return Siblings::rank(this); }
  // Only the sign of `delta` counts; the step is one sibling.
  TVItemImpl* sibling(int delta) const {
    if (!m_parent) return nullptr;
    return delta < 0 ? Siblings::prev(this) : Siblings::next(this);
  }
  // This item's block changed: the totals of its siblings and of every ancestor are renewed.
  void blockChanged() {
    // Works from the bottom up, because a parent's ownBlock reads the total at the root of its
    // children's tree, which must be renewed first.
    for (TVItemImpl* it = this; it && !it->isRoot(); it = it->m_parent) Siblings::pullUp(it);
  }
  void adopt(std::unique_ptr<TVItemImpl> child, std::size_t index) {
    TVItemImpl* raw = child.get();
    // The slot is taken before the push, when the size equals the index the child is about to get.
    raw->m_slot = m_owned.size();
    m_owned.push_back(std::move(child));
    Siblings::insertAt(m_kids, raw, index);
    // insertAt has renewed the totals among the siblings; this carries the new height on to the
    // ancestors.
    raw->blockChanged();
  }
  // Takes a child out of the order and deletes it.
  void release(TVItemImpl* child) {
    // Unlinked before it is deleted, since the sibling tree still reads and writes the node while
    // merging.
    Siblings::erase(m_kids, child);
    std::size_t slot = child->m_slot;
    // The last owner fills the gap, so removal does not shift the vector: removing slot 0 of A, B,
    // C leaves C, B. The assignment deletes the child; if the child was last, pop_back does.
    if (slot + 1 != m_owned.size()) {
      m_owned[slot] = std::move(m_owned.back());
      m_owned[slot]->m_slot = slot;
    }
    m_owned.pop_back();
    blockChanged();
  }
  // Pre-order successor; `descend` false skips this item's children.
  TVItemImpl* advance(bool descend, const TVItemImpl* within) const {
    // With `descend` the walk enters collapsed and hidden items too; callers that want shown rows
    // filter the result.
    if (descend && m_kids) return firstChild();
    // Without children to enter, climbs until an ancestor has a next sibling. The climb stops at
    // `within`, so the walk never leaves that subtree; null walks to the end of the whole tree.
    for (const TVItemImpl* it = this; it && it != within && !it->isRoot(); it = it->m_parent) {
      if (TVItemImpl* next = it->sibling(1)) return next;
      if (it->m_parent == within) break;
    }
    return nullptr;
  }

  ITVItem* GetChild() override { return firstChild(); }
  ITVItem* GetNextSibling() override { return sibling(1); }
  ITVItem* GetPrevSibling() override { return sibling(-1); }
  ITVItem* GetParent() override { return m_parent; }
  ITVItem* GetNextVisible() override {
    const TVItemImpl* it = this;
    bool descend = expanded() && !m_hidden;
    while ((it = it->advance(descend, nullptr)) != nullptr) {
      if (!it->m_hidden) return const_cast<TVItemImpl*>(it);
      // A hidden item is passed over with its subtree, so the next step must not enter its
      // children.
      descend = false;
    }
    return nullptr;
  }
  ITVItem* GetPrevVisible() override {
    if (!shown()) return nullptr;
    // Builds the list of shown rows and searches it, so the cost grows with the number of rows,
    // unlike GetPrevSibling.
    std::vector<TVItemImpl*> shownList = m_model->shownItems();
    auto at = std::find(shownList.begin(), shownList.end(), this);
    return at == shownList.begin() || at == shownList.end() ? nullptr : *(at - 1);
  }
  ITVItem* GetNext(ITVItem* within) override { return advance(true, static_cast<TVItemImpl*>(within)); }
  // A negative `where` appends, and a place past the end is clamped by insertAt. The new item
  // belongs to the tree; the caller gets a pointer it must not delete.
  ITVItem* AddChild(const wchar_t* text, int where) override {
    auto child = std::make_unique<TVItemImpl>(m_model, this, text ? text : L"");
    TVItemImpl* raw = child.get();
    adopt(std::move(child), where < 0 ? childCount() : static_cast<std::size_t>(where));
    m_model->invalidate();
    return raw;
  }
  const std::wstring& GetText() const override { return m_text; }
  void SetText(const wchar_t* text) override {
    m_text = text ? text : L"";
    m_model->invalidate();
  }
  UINT GetState() const override { return m_state; }
  void SetState(UINT value, UINT mask) override {
    UINT old = m_state;
    // Bits outside `mask` keep their old value.
    UINT next = (m_state & ~mask) | (value & mask);
    // A change of the SELECT bit is carried over to SELECTED, the bit that painting and the
    // selection queries read.
    if (mask & TVIS_TUVI_SELECT) {
      if (value & TVIS_TUVI_SELECT) {
        next |= TVIS_TUVI_SELECTED;
      } else {
        next &= ~TVIS_TUVI_SELECTED;
      }
    }
    // Applied after the selection bits are set, so a request to select such an item has no effect.
    if (next & TVIS_TUVI_NOTSELECTABLE) next &= ~(TVIS_TUVI_SELECTED | TVIS_TUVI_SELECT);
    // Nothing is announced when nothing changed, which also ends the chain when a handler sets the
    // same state again.
    if (next == old) return;
    // Stored before the callbacks run, so they already read the new state through GetState.
    m_state = next;
    if ((old ^ next) & TVIS_TUVI_EXPANDED) {
      // Expansion changes the block's height, so the totals are renewed; other bits need only a
      // repaint.
      m_model->layoutChanged(this);
    } else {
      m_model->invalidate();
    }
    if (m_row && ((old ^ next) & TVIS_TUVI_SELECTED)) m_row->OnSelectedItem((next & TVIS_TUVI_SELECTED) != 0);
    if (m_model->events) m_model->events->OnStateChanged(this, old, next);
  }
  void Expand(UINT value, UINT mask) override {
    // The bit is compared before and after SetState, so the sink hears of real changes only:
    // expanding an expanded item tells it nothing.
    bool was = (m_state & TVIS_TUVI_EXPANDED) != 0;
    SetState(value, mask);
    bool now = (m_state & TVIS_TUVI_EXPANDED) != 0;
    if (was != now && m_model->sink) {
      if (now) {
        m_model->sink->OnItemExpanded(this);
      } else {
        m_model->sink->OnItemCollapsed(this);
      }
    }
    // A collapsed item may leave the content shorter than the scroll position allows, so the
    // position has to be brought back in range.
    if (!now) m_model->clampScrollLater();
  }
  void Select(UINT code) override { m_model->select(this, code, 0); }
  bool IsVisible() const override { return !m_hidden; }
  void SetVisible(bool visible) override {
    if (m_hidden == !visible) return;
    m_hidden = !visible;
    m_model->clampScrollLater();
    m_model->layoutChanged(this);
  }
  int GetHeight() const override { return m_height; }
  void SetHeight(int height) override {
    // Heights must not be negative: the descents by height rely on totals that never shrink from
    // one sibling to the next.
    m_height = std::max(0, height);
    m_model->layoutChanged(this);
  }
  LONG_PTR GetItemData() const override { return m_data; }
  void SetItemData(LONG_PTR data) override { m_data = data; }
  CViewItem* GetViewItem() const override { return m_row.get(); }
  void SetViewItem(CViewItem* row) override;
  void SortChildren(const std::function<bool(ITVItem*, ITVItem*)>& less) override {
    if (!less) return;
    std::vector<TVItemImpl*> order;
    order.reserve(childCount());
    // Gathered into a vector first, because the inserts below rewrite the links that `next`
    // follows.
    for (TVItemImpl* c = firstChild(); c; c = Siblings::next(c)) order.push_back(c);
    // Stable, so children that compare equal keep their present order.
    std::stable_sort(order.begin(), order.end(), [&](TVItemImpl* a, TVItemImpl* b) { return less(a, b); });
    m_kids = nullptr;
    // insertAt sets all three links of a node, so the old ones need no clearing. The index
    // order.size() is never below the number already inserted, so each child goes to the end.
    for (TVItemImpl* c : order) Siblings::insertAt(m_kids, c, order.size());
    m_model->layoutChanged(this);
  }
  BOOL Move(ITVItem* target, int code) override {
    auto* other = static_cast<TVItemImpl*>(target);
    // Only a sibling can be the target; an item never changes its parent this way.
    if (!other || other == this || other->m_parent != m_parent || !m_parent) return FALSE;
    if (code != TVMOVE_TUVI_BEFORE && code != TVMOVE_TUVI_AFTER) return FALSE;
    std::size_t from = indexInParent();
    std::size_t to = other->indexInParent() + (code == TVMOVE_TUVI_AFTER ? 1 : 0);
    // For A, B, C, D with A moved after C, `from` is 0 and `to` is 3. Once A is out, the place is
    // 2, which gives B, C, A, D.
    if (to > from) --to;  // the place once this item has left its own
    moveWithinSiblings(from, to);
    return TRUE;
  }
  int GetChildCount() const override { return static_cast<int>(childCount()); }
  ITVItem* GetChildAt(int index) const override {
    if (index < 0) return nullptr;
    return Siblings::at(m_kids, static_cast<std::size_t>(index));
  }
  int GetIndex() const override { return m_parent ? static_cast<int>(indexInParent()) : -1; }
  BOOL MoveToIndex(int index) override {
    if (!m_parent) return FALSE;
    // The count includes this item, so it is at least 1 and the subtraction cannot wrap. Indexes
    // outside the range are clamped to the first or last place.
    std::size_t last = m_parent->childCount() - 1;
    std::size_t to = index < 0 ? 0 : std::min(static_cast<std::size_t>(index), last);
    moveWithinSiblings(indexInParent(), to);
    return TRUE;
  }
  // Needs the other siblings to be sorted by `less` already. The item lands after its equals: a 20
  // among 10, 20, 30 gets index 2, as 30 is the first it is less than.
  int MoveToSortedPlace(const std::function<bool(ITVItem*, ITVItem*)>& less) override {
    if (!m_parent) return -1;
    if (!less) return static_cast<int>(indexInParent());
    // Out of the order first, so that the descent meets only the siblings that are in order.
    TVItemImpl*& kids = m_parent->m_kids;
    const std::size_t from = indexInParent();
    Siblings::erase(kids, this);
    const std::size_t to = Siblings::partitionPoint(
        kids, [&](const TVItemImpl* other) { return less(this, const_cast<TVItemImpl*>(other)); });
    Siblings::insertAt(kids, this, to);
    // `from` counts the siblings before the item, as `to` does after the erase, so equal values
    // mean that it went back to its old place.
    if (to != from) m_model->invalidate();
    return static_cast<int>(to);
  }
  // Takes this item out of its siblings and puts it back at `to`; the parent's block keeps its
  // height, so only the sibling tree's totals are renewed.
  void moveWithinSiblings(std::size_t from, std::size_t to) {
    if (from != to) {
      Siblings::erase(m_parent->m_kids, this);
      Siblings::insertAt(m_parent->m_kids, this, to);
    }
    m_model->invalidate();
  }
  void EnsureVisible() override { m_model->ensureVisible(this); }
  void Redraw() override { m_model->invalidate(); }
  BOOL GetRect(QXRectF* rect) const override {
    if (!rect) return FALSE;
    return m_model->rectOf(this, *rect) ? TRUE : FALSE;
  }
  int GetLevel() const override {
    // Starting at -1 makes the top level 0 and the root itself -1.
    int level = -1;
    for (const TVItemImpl* p = this; p && !p->isRoot(); p = p->m_parent) ++level;
    return level;
  }
  CTuviTreeView* GetTreeView() const override { return m_model->view; }
};

}  // namespace tuvi::detail

namespace QX {
// Gives the tree items access to the private back pointer of their rows.
class TVItemAccess {
 public:
  static void attach(CViewItem* row, ITVItem* item) { row->m_item = item; }
  static ITVItem* itemOf(const CViewItem& row) { return row.m_item; }
};

void CViewItem::SetObject(const void* object) {
  const void* before = m_object;
  m_object = object;
  // A row not yet given to an item has nothing to index; SetViewItem enters its object when it is
  // attached. For an attached row, skipping this would leave GetItemByObject with the old object.
  if (m_item && before != object) {
    auto* item = static_cast<tuvi::detail::TVItemImpl*>(m_item);
    item->m_model->indexRow(item, before, object);
  }
}
}  // namespace QX

namespace tuvi::detail {

void TVItemImpl::SetViewItem(CViewItem* row) {
  // Setting the same row again must stop here, as the code below treats the present row as the one
  // being replaced.
  if (m_row.get() == row) return;
  // The hot sub-item belongs to the row about to be deleted, so the pointer is dropped first.
  if (m_model->hotSubItem && m_row && m_model->hotSubItem->GetOwner() == m_row.get()) m_model->hotSubItem = nullptr;
  // Runs before the reset because it reads the object of the old row.
  m_model->indexRow(this, m_row ? m_row->GetObject() : nullptr, row ? row->GetObject() : nullptr);
  // The item takes ownership of the new row and deletes the old one.
  m_row.reset(row);
  if (row) TVItemAccess::attach(row, this);
  m_model->invalidate();
}

TreeModel::TreeModel(HWND hwnd) : m_hwnd(hwnd), m_root(std::make_unique<TVItemImpl>(this, nullptr, L"")) {}
TreeModel::~TreeModel() = default;

QX::ITVItem* TreeModel::itemAsInterface(TVItemImpl* item) { return item; }

std::vector<TVItemImpl*> TreeModel::shownItems() const {
  std::vector<TVItemImpl*> out;
  for (TVItemImpl* it = firstShown(); it; it = nextShown(it)) out.push_back(it);
  return out;
}

// The root is not a row itself, so the walk starts at its first unhidden child.
TVItemImpl* TreeModel::firstShown() const {
  for (TVItemImpl* it = m_root->firstChild(); it; it = it->sibling(1))
    if (!it->m_hidden) return it;
  return nullptr;
}

// Expects an item that is itself shown: it tests the item's expansion but not whether the item or
// an ancestor is hidden.
TVItemImpl* TreeModel::nextShown(const TVItemImpl* item) const {
  bool descend = item->expanded();
  const TVItemImpl* it = item;
  while ((it = it->advance(descend, nullptr)) != nullptr) {
    if (!it->m_hidden) return const_cast<TVItemImpl*>(it);
    descend = false;
  }
  return nullptr;
}

// Climbs from the item, adding at each level the blocks before it and the parent's own row. With
// rows of 32, the third child of a group that follows one plain row gets 64 + 32 + 32 = 128. `top`
// is in content coordinates, before scrolling.
bool TreeModel::topOf(const TVItemImpl* item, std::int64_t& top) const {
  if (!item || !item->shown()) return false;
  top = 0;
  for (const TVItemImpl* it = item; !it->isRoot(); it = it->m_parent) {
    top += TVItemImpl::Siblings::sumBefore(it);
    if (!it->m_parent->isRoot()) top += it->m_parent->m_height;
  }
  return true;
}

TVItemImpl* TreeModel::rowAtHeight(std::int64_t y, std::int64_t& top) const {
  if (y < 0) return nullptr;
  // Down one level at a time: the child whose block holds y, then its own row or its children.
  std::int64_t base = 0;
  for (TVItemImpl* kids = m_root->m_kids; kids;) {
    std::int64_t inside = y - base;
    // Receives the offset from the start of these siblings and returns with the offset inside the
    // found block.
    TVItemImpl* it = TVItemImpl::Siblings::findByHeight(kids, inside);
    if (!it) return nullptr;
    base = y - inside;  // the top of its block
    // A collapsed item's block is exactly its row, so the search ends here and never enters
    // children that are not shown.
    if (inside < it->m_height) {
      top = base;
      return it;
    }
    // The point lies below the row and so among its children. With a group at 32 and y = 70, the
    // offset 38 passes the row of 32, the base becomes 64, and the first child is hit at 6.
    base += it->m_height;
    kids = it->m_kids;
  }
  return nullptr;
}

void TreeModel::layoutChanged(TVItemImpl* item) {
  // Totals are renewed at once, so a rectangle asked for right after the change is already
  // correct.
  item->blockChanged();
  invalidate();
}

float TreeModel::totalHeight() const { return static_cast<float>(TVItemImpl::Siblings::sum(m_root->m_kids)); }

float TreeModel::extent() const {
  Node* n = node(m_hwnd);
  return n ? n->rect.bottom - n->rect.top : 0;
}

void TreeModel::clampScroll() const {
  scrollClampPending = false;
  // The inner max keeps the upper bound at 0 when the content is shorter than the window, as
  // std::clamp needs its bounds in order: 100 of content in 300 gives the range 0 to 0.
  scrollPos = std::clamp(scrollPos, 0.0f, std::max(0.0f, totalHeight() - extent()));
}

float TreeModel::scrollPosition() const {
  // A pending clamp is done at the first read, so many changes in a row cost a single one. Code
  // that reads scrollPos directly gets the unclamped value.
  if (scrollClampPending) clampScroll();
  return scrollPos;
}

bool TreeModel::rectOf(const TVItemImpl* item, QXRectF& out) const {
  Node* n = node(m_hwnd);
  float width = n ? n->rect.right - n->rect.left : 0;
  float scroll = scrollPosition();
  std::int64_t top = 0;
  // Leaves `out` alone when the item is not shown, so callers that ignore the result start from an
  // empty rectangle.
  if (!topOf(item, top)) return false;
  float y = static_cast<float>(top);
  // In window coordinates: a row scrolled off the top has a negative top, and one below the window
  // lies past its height.
  out = {0, y - scroll, width, y + static_cast<float>(item->m_height) - scroll};
  return true;
}

TVItemImpl* TreeModel::itemAt(POINT pt) const {
  Node* n = node(m_hwnd);
  if (!n || pt.x < 0 || pt.x >= n->rect.right - n->rect.left) return nullptr;
  // Turns the window point into content height, the measure the sibling totals use.
  float y = static_cast<float>(pt.y) + scrollPosition();
  // Rows of no height are never hit, as a point is never inside them.
  std::int64_t top = 0;
  return rowAtHeight(static_cast<std::int64_t>(std::floor(y)), top);
}

// Keeps m_byObject in step with the rows. One object may be shown by several items, so each entry
// is a list, in no tree order; a null object is never entered.
void TreeModel::indexRow(TVItemImpl* item, const void* before, const void* after) {
  if (before == after) return;
  if (before) {
    auto it = m_byObject.find(before);
    if (it != m_byObject.end()) {
      auto& items = it->second;
      items.erase(std::remove(items.begin(), items.end(), item), items.end());
      // Empty lists are dropped, so itemsShowing gives either null or a list with at least one
      // item.
      if (items.empty()) m_byObject.erase(it);
    }
  }
  if (after) m_byObject[after].push_back(item);
}

// The pointer leads into the map itself, so it should be used before rows are changed or removed.
const std::vector<TVItemImpl*>* TreeModel::itemsShowing(const void* object) const {
  auto it = m_byObject.find(object);
  return it == m_byObject.end() ? nullptr : &it->second;
}

TVItemImpl* TreeModel::notePointer(UINT msg, POINT pt) {
  if (msg != WM_LBUTTONDOWN && msg != WM_RBUTTONDOWN && msg != WM_LBUTTONDBLCLK) {
    // Only the pending mark is cleared; the press stays on record so that the release can still be
    // matched to it.
    press.pending = false;
    return itemAt(pt);
  }
  // Every map of the window, and the window itself, records the message as it reaches them;
  // the press is what the first saw, before any handler ran.
  if (press.pending && press.msg == msg && press.pt.x == pt.x && press.pt.y == pt.y) return press.item;
  // A double click is the second press of the spot the first went down on.
  const bool second =
      msg == WM_LBUTTONDBLCLK && press.item && press.msg == WM_LBUTTONDOWN && press.pt.x == pt.x && press.pt.y == pt.y;
  // The second press keeps the first one's item and rectangle, so a double click acts on the row
  // first pressed even if handling the first click moved the rows.
  if (!second) {
    press.item = itemAt(pt);
    press.rect = {};
    // The rectangle is saved with the press, since the row may have moved by the time its sub-item
    // is looked up.
    if (press.item) rectOf(press.item, press.rect);
  }
  press.pt = pt;
  press.msg = msg;
  press.pending = true;
  return press.item;
}

void TreeModel::invalidate() {
  // Counts the request and paints nothing.
  if (Node* n = node(m_hwnd)) n->invalidations++;
}

void TreeModel::ensureVisible(TVItemImpl* item) {
  if (!item || item->isRoot()) return;
  // Collapsed ancestors are opened first, because rectOf finds no place for an item that is not
  // shown. Expand is used rather than SetState so that the sink hears of it.
  for (TVItemImpl* p = item->m_parent; p && !p->isRoot(); p = p->m_parent)
    if (!(p->m_state & TVIS_TUVI_EXPANDED)) p->Expand(TVIS_TUVI_EXPANDED, TVIS_TUVI_EXPANDED);
  QXRectF r{};
  // Opening the ancestors does not unhide anything, so a hidden item ends here without scrolling.
  if (!rectOf(item, r)) return;
  float ext = extent();
  // Scrolls by the least amount needed: in a window of 100, a row whose bottom is at 120 moves the
  // position by 20, and a row already in view moves nothing.
  if (r.top < 0)
    scrollPos += r.top;
  else if (r.bottom > ext)
    scrollPos += r.bottom - ext;
  clampScroll();
}

// Changes the selection and announces it once at the end. `key` is handed on to OnSelChanged: the
// virtual key for keyboard moves, 0 for the mouse and for calls from code.
void TreeModel::select(TVItemImpl* item, UINT code, UINT key) {
  TVItemImpl* old = nullptr;
  // The old selection is looked up before the clearing below, which would otherwise leave nothing
  // to report.
  for (TVItemImpl* it = m_root.get(); (it = it->advance(true, nullptr)) != nullptr;) {
    if (it->m_state & TVIS_TUVI_SELECTED) {
      old = it;
      break;
    }
  }
  // Refused before the others are cleared, so trying to select a row that cannot be selected
  // leaves the present selection alone.
  if (item && (code & TVSEL_TUVI_SELECT) && (item->m_state & TVIS_TUVI_NOTSELECTABLE)) return;
  if (code & TVSEL_TUVI_CLEAROTHERS) {
    for (TVItemImpl* it = m_root.get(); (it = it->advance(true, nullptr)) != nullptr;)
      if (it != item && (it->m_state & (TVIS_TUVI_SELECTED | TVIS_TUVI_SELECT)))
        it->SetState(0, TVIS_TUVI_SELECTED | TVIS_TUVI_SELECT);
  }
  // A null item together with CLEAROTHERS therefore just clears the selection.
  if (!item) return;
  if (code & TVSEL_TUVI_SELECT) item->SetState(TVIS_TUVI_SELECT, TVIS_TUVI_SELECT);
  if (code & TVSEL_TUVI_ENSUREVISIBLE) ensureVisible(item);
  // Comes last, so the handler finds the states and the scroll position already settled. Selecting
  // the same item again is not reported.
  if ((code & TVSEL_TUVI_SELECT) && old != item && events) events->OnSelChanged(old, item, key);
}

// Must run before an item is deleted. It climbs from each remembered item, so a pointer to a
// descendant of `item` is dropped as well.
void TreeModel::forgetPointers(TVItemImpl* item) {
  for (TVItemImpl* p = hot; p; p = p->m_parent)
    if (p == item) hot = nullptr, hotSubItem = nullptr;
  for (TVItemImpl* p = pressed; p; p = p->m_parent)
    if (p == item) pressed = nullptr;
  for (TVItemImpl* p = press.item; p; p = p->m_parent)
    if (p == item) press.item = nullptr;
}

void TreeModel::remove(TVItemImpl* item) {
  if (!item || item->isRoot()) return;
  // Children first, so that every deleted item is announced while its row still exists.
  while (TVItemImpl* last = item->lastChild()) remove(last);
  // With a view attached, the view passes the news on to the events, so the two branches together
  // announce a deletion once.
  if (view) {
    view->OnRemoveItem(item);
  } else if (events) {
    events->OnDeleteItem(item);
  }
  forgetPointers(item);
  // Done while the row still exists, as it supplies the object to look up.
  if (item->m_row) indexRow(item, item->m_row->GetObject(), nullptr);
  // Read before the release, which deletes the item.
  TVItemImpl* parent = item->m_parent;
  parent->release(item);
  // Message handling and painting compare this counter before and after a callback to learn
  // whether the item pointers they hold may be gone.
  ++removals;
  clampScrollLater();
  invalidate();
}

// Empties the tree in one go and, unlike remove, announces no deleted items. The view, the sink
// and the events stay attached.
void TreeModel::reset() {
  hot = nullptr;
  hotSubItem = nullptr;
  pressed = nullptr;
  press = {};
  dragging = false;
  dragArmed = false;
  // Cleared along with the owners, as the sibling tree would otherwise lead to deleted items.
  m_root->m_kids = nullptr;
  m_root->m_owned.clear();
  m_byObject.clear();
  ++removals;
  scrollPos = 0;
  scrollClampPending = false;
}

namespace {

CViewSubItem* subItemAt(TVItemImpl* item, const QXRectF& rowRect, POINT pt) {
  if (!item || !item->m_row) return nullptr;
  const auto& subs = item->m_row->GetSubItemList();
  // Searched backwards: Draw paints the list from front to back, so where two sub-items overlap
  // the last one is on top and gets the hit.
  for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
    if (!(*it)->m_visible) continue;
    QXRectF r = (*it)->CalculateRectByAlignment(rowRect);
    // The right and bottom edges are outside, so sub-items that touch never share a point.
    if (static_cast<float>(pt.x) >= r.left && static_cast<float>(pt.x) < r.right && static_cast<float>(pt.y) >= r.top &&
        static_cast<float>(pt.y) < r.bottom)
      return it->get();
  }
  return nullptr;
}

TVItemImpl* stepSelectable(TreeModel& model, TVItemImpl* from, bool down) {
  std::vector<TVItemImpl*> list = model.shownItems();
  if (list.empty()) return nullptr;
  auto pos = std::find(list.begin(), list.end(), from);
  // When `from` is null or not shown, the search starts just outside the list: down from -1
  // reaches the first row, up from the size reaches the last.
  std::ptrdiff_t i = pos == list.end() ? (down ? -1 : static_cast<std::ptrdiff_t>(list.size())) : pos - list.begin();
  while (true) {
    i += down ? 1 : -1;
    if (i < 0 || i >= static_cast<std::ptrdiff_t>(list.size())) return nullptr;
    TVItemImpl* c = list[static_cast<std::size_t>(i)];
    if (!(c->m_state & TVIS_TUVI_NOTSELECTABLE)) return c;
  }
}

}  // namespace

// Callbacks made from here may remove rows, so pointers kept across them are checked against
// `removals` and looked up again at the point. The result is 0 throughout; `handled` tells whether
// the message was taken.
LRESULT TreeModel::handleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  constexpr WPARAM kLeftButtonDown = 0x0001;  // MK_LBUTTON of a mouse message's key state
  handled = false;
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  auto rowOf = [](TVItemImpl* it) { return it ? it->m_row.get() : nullptr; };
  auto rectFor = [this](TVItemImpl* it) {
    QXRectF r{};
    rectOf(it, r);
    return r;
  };
  // The press a button message belongs to (`downMsg` the message that began it): noted as the
  // message arrived, before any handler (a window without maps notes it here); a release belongs
  // to the press when it comes at the same spot.
  auto pressOf = [&](UINT downMsg) -> const Press* {
    const bool samePoint = press.pt.x == pt.x && press.pt.y == pt.y;
    if (msg == downMsg) {
      notePointer(msg, pt);  // a window without maps notes its press here
      press.pending = false;
      return &press;
    }
    // The release after a double click also belongs to the left button's press.
    const bool leftPress = press.msg == WM_LBUTTONDOWN || press.msg == WM_LBUTTONDBLCLK;
    const bool sameButton = downMsg == WM_LBUTTONDOWN ? leftPress : press.msg == downMsg;
    // A release away from the press gives null, and pressedAt then uses whatever is under the
    // pointer now.
    return samePoint && sameButton ? &press : nullptr;
  };
  // The row and sub-item a button message acts on: its press's, else the point's now.
  auto pressedAt = [&](UINT downMsg, TVItemImpl*& item, CViewSubItem*& sub) {
    if (const Press* p = pressOf(downMsg)) {
      item = p->item;
      sub = subItemAt(item, p->rect, pt);
    } else {
      item = itemAt(pt);
      sub = subItemAt(item, rectFor(item), pt);
    }
  };
  switch (msg) {
    case WM_MOUSEMOVE: {
      handled = true;
      // SetDragEvent only arms a drag; it begins with the first move made while the left button is
      // down.
      if (dragArmed && (wParam & kLeftButtonDown)) {
        dragArmed = false;
        dragging = true;
      }
      TVItemImpl* item = itemAt(pt);
      if (item != hot) {
        // The old sub-item hears that the pointer left before the hot item changes, while the
        // pointer to it is still at hand.
        if (hotSubItem) hotSubItem->OnMouseLeave();
        hotSubItem = nullptr;
        hot = item;
        invalidate();
        if (item && sink) {
          std::uint64_t before = removals;
          CViewSubItem* sub = subItemAt(item, rectFor(item), pt);
          sink->OnEvent(TVN_TUVI_HOVER, sub ? sub->m_ctrlId : 0, pt, rowOf(item));
          // The hover handler removed rows, so the item under the pointer is looked up afresh
          // before the calls below use it.
          if (removals != before) hot = item = itemAt(pt);
        }
      }
      if (view) {
        // The view keeps hotSubItem up to date, also for moves within one row.
        view->OnMouseMove(pt, item);
      }
      if (sink) sink->OnMouseEvent(msg, pt, rowOf(item));
      return 0;
    }
    case WM_MOUSELEAVE:
      handled = true;
      if (hotSubItem) hotSubItem->OnMouseLeave();
      hotSubItem = nullptr;
      hot = nullptr;
      invalidate();
      if (sink) sink->OnMouseEvent(msg, pt, nullptr);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      handled = true;
      TVItemImpl* item = nullptr;
      CViewSubItem* sub = nullptr;
      pressedAt(msg, item, sub);
      // Taken before SetFocus, which runs the focus handlers of both windows at once; these may
      // remove rows.
      std::uint64_t before = removals;
      if (GetFocus() != m_hwnd) SetFocus(m_hwnd);
      if (removals != before) {
        before = removals;
        item = itemAt(pt);
        sub = subItemAt(item, rectFor(item), pt);
      }
      auto lookAgain = [&] {
        if (removals == before) return;
        // Moves the mark forward, so the next call reacts only to rows removed since this one.
        before = removals;
        item = itemAt(pt);
        sub = subItemAt(item, rectFor(item), pt);
      };
      if (sub) {
        if (msg == WM_LBUTTONDOWN)
          sub->OnLButtonDown(pt);
        else
          sub->OnRButtonDown(pt);
      }
      lookAgain();
      // A right press on a selected row leaves the selection as it is, so several selected rows
      // stay selected.
      if (item && !(msg == WM_RBUTTONDOWN && (item->m_state & TVIS_TUVI_SELECTED))) {
        bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        if (ctrl && msg == WM_LBUTTONDOWN) {
          // Ctrl toggles one item in a multiple selection.
          bool selected = (item->m_state & TVIS_TUVI_SELECTED) != 0;
          if (selected)
            item->SetState(0, TVIS_TUVI_SELECT);
          else
            select(item, TVSEL_TUVI_SELECT, 0);
        } else {
          select(item, TVSEL_TUVI_SINGLE, 0);
        }
      }
      lookAgain();
      // Kept for the release, which counts as a click only when it comes to the same item.
      pressed = item;
      if (msg == WM_LBUTTONDOWN && sink) sink->OnEvent(TVN_TUVI_LDOWN, sub ? sub->m_ctrlId : 0, pt, rowOf(item));
      return 0;
    }
    case WM_LBUTTONUP: {
      handled = true;
      dragArmed = false;
      TVItemImpl* item = nullptr;
      CViewSubItem* sub = nullptr;
      pressedAt(WM_LBUTTONDOWN, item, sub);
      // A release that ends a drag is reported as a drop on the item and never as a click.
      if (dragging) {
        dragging = false;
        pressed = nullptr;
        if (sink) sink->OnEvent(TVN_TUVI_DROP, 0, pt, rowOf(item));
        return 0;
      }
      if (item && item == pressed) {
        std::uint64_t before = removals;
        if (sub) sub->OnLButtonUp(pt);
        // The sub-item's own action may have removed rows, so the click is reported for what lies
        // at the point now.
        if (removals != before) {
          item = itemAt(pt);
          sub = subItemAt(item, rectFor(item), pt);
        }
        if (item && sink) sink->OnEvent(TVN_TUVI_CLICK, sub ? sub->m_ctrlId : 0, pt, rowOf(item));
      }
      pressed = nullptr;
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      handled = true;
      TVItemImpl* item = nullptr;
      CViewSubItem* sub = nullptr;
      pressedAt(WM_LBUTTONDBLCLK, item, sub);
      if (!item) return 0;
      if (sub) sub->OnLButtonDbClick(pt);
      if (sink) sink->OnEvent(TVN_TUVI_DBLCLK, sub ? sub->m_ctrlId : 0, pt, rowOf(item));
      return 0;
    }
    case WM_RBUTTONUP: {
      handled = true;
      TVItemImpl* item = nullptr;
      CViewSubItem* sub = nullptr;
      pressedAt(WM_RBUTTONDOWN, item, sub);
      if (sub) sub->OnRButtonUp(pt);
      if (sink) sink->OnEvent(TVN_TUVI_RCLICK, sub ? sub->m_ctrlId : 0, pt, rowOf(item));
      return 0;
    }
    case WM_SETFOCUS:
      // `handled` stays false for both focus messages, so they count as not taken although the
      // state is updated. The flag selects the drawing state of selected rows.
      focused = true;
      invalidate();
      return 0;
    case WM_KILLFOCUS:
      focused = false;
      invalidate();
      if (sink) sink->OnEvent(TVN_TUVI_KILLFOCUS, 0, POINT{0, 0}, nullptr);
      return 0;
    case WM_KEYDOWN: {
      handled = true;
      ITVItem* current = view ? view->GetSelectedItem() : nullptr;
      auto* item = static_cast<TVItemImpl*>(current);
      UINT vk = static_cast<UINT>(wParam);
      if (item && item->m_row && (vk == VK_TAB || vk == VK_RETURN)) {
        // Read before the row handles the key, since the key may move or clear the focus.
        CViewSubItem* focusedSub = item->m_row->GetFocusedSubItem();
        std::uint64_t before = removals;
        // The row gets Tab and Enter first. If it declines, both reach the default case below and
        // are reported as unhandled, so Tab can leave the tree after the last stop.
        if (item->m_row->OnKeyDown(vk)) {
          if (removals != before) return 0;  // the key removed rows: the item may be gone
          if (vk == VK_RETURN && focusedSub && sink)
            sink->OnEvent(TVN_TUVI_CLICK, focusedSub->m_ctrlId, POINT{0, 0}, item->m_row.get());
          return 0;
        }
      }
      switch (vk) {
        case VK_UP:
        case VK_DOWN:
          if (TVItemImpl* next = stepSelectable(*this, item, vk == VK_DOWN)) select(next, TVSEL_TUVI_SINGLE, vk);
          return 0;
        case VK_HOME:
        case VK_END: {
          auto list = shownItems();
          if (!list.empty()) select(vk == VK_HOME ? list.front() : list.back(), TVSEL_TUVI_SINGLE, vk);
          return 0;
        }
        case VK_LEFT:
          if (!item) return 0;
          // Left closes an open group first; on a closed or childless row it selects the parent.
          // At the top level the parent is the root, so nothing happens.
          if (item->m_kids && (item->m_state & TVIS_TUVI_EXPANDED)) {
            item->Expand(0, TVIS_TUVI_EXPANDED);
          } else if (item->m_parent && !item->m_parent->isRoot()) {
            select(item->m_parent, TVSEL_TUVI_SINGLE, vk);
          }
          return 0;
        case VK_RIGHT:
          if (item && item->m_kids && !(item->m_state & TVIS_TUVI_EXPANDED))
            item->Expand(TVIS_TUVI_EXPANDED, TVIS_TUVI_EXPANDED);
          return 0;
        default:
          handled = false;
          return 0;
      }
    }
    default:
      return 0;
  }
}

void TreeModel::paint(CTuviDC& dc) {
  Node* n = node(m_hwnd);
  float height = n ? n->rect.bottom - n->rect.top : 0;
  float width = n ? n->rect.right - n->rect.left : 0;
  float scroll = scrollPosition();
  // Only the rows of the visible band; copied, as a row's drawing may change the tree.
  std::vector<std::pair<TVItemImpl*, QXRectF>> band;
  std::int64_t top = 0;
  TVItemImpl* it = nullptr;
  if (scroll < 0) {
    it = firstShown();
  } else {
    // Starts at the row under the upper edge, so the cost depends on the rows in view and not on
    // the size of the tree. `top` becomes that row's content height.
    it = rowAtHeight(static_cast<std::int64_t>(std::floor(scroll)), top);
  }
  for (; it; it = nextShown(it)) {
    QXRectF r{0, static_cast<float>(top) - scroll, width, static_cast<float>(top + it->m_height) - scroll};
    top += it->m_height;
    // Rows come in order of height, so the first one below the window ends the walk.
    if (r.top >= height) break;
    if (r.bottom <= 0) continue;
    band.emplace_back(it, r);
  }
  const std::uint64_t before = removals;
  for (auto& [it, r] : band) {
    if (removals != before) break;  // a drawing removed rows: the rest may be gone
    // Selection wins over hover: a selected row gives 4 with the focus and 1 without it, an
    // unselected one 2 when hot and 0 otherwise.
    UINT state = (it->m_state & TVIS_TUVI_SELECTED) ? (focused ? 4u : 1u) : (it == hot ? 2u : 0u);
    if (it->m_row) {
      it->m_row->Draw(dc, r, state);
    } else {
      // An item without a row object is drawn as its plain text.
      dc.DrawText(it->m_text, r, n ? n->font : GXFont{14, 0, L"Segoe UI"}, 0xFF000000, 0x8824);
    }
  }
}

std::vector<tuvi::TreeRowView> TreeModel::rowViews() {
  Node* n = node(m_hwnd);
  const float width = n ? n->rect.right - n->rect.left : 0;
  std::vector<tuvi::TreeRowView> out;
  for (TVItemImpl* it : shownItems()) {
    tuvi::TreeRowView view;
    view.level = it->GetLevel();
    view.expandable = !it->m_owned.empty() || (it->m_row && it->m_row->IsGroup());
    view.expanded = (it->m_state & TVIS_TUVI_EXPANDED) != 0;
    view.selected = (it->m_state & TVIS_TUVI_SELECTED) != 0;
    view.hot = it == hot;
    // Counts the direct children that are not hidden, whether or not the item is expanded.
    view.childCount = static_cast<int>(
        std::count_if(it->m_owned.begin(), it->m_owned.end(), [](const auto& c) { return !c->m_hidden; }));
    rectOf(it, view.rect);
    if (it->m_row) {
      for (const auto& sub : it->m_row->GetSubItemList()) {
        if (sub->m_visible && !sub->m_text.empty()) view.texts.push_back(sub->m_text);
      }
      view.toolbarButtons = toolbarButtonViews(*it->m_row);
      CTuviDC dc(view.drawing, effectiveDpi(m_hwnd));
      // Drawn at the origin instead of at its place, so the recorded drawing does not depend on
      // scrolling. Only the selection is passed on; hover and focus are left out.
      it->m_row->Draw(dc, QXRectF{0, 0, width, view.rect.bottom - view.rect.top}, view.selected ? 1u : 0u);
    } else {
      view.texts.push_back(it->m_text);
    }
    out.push_back(std::move(view));
  }
  return out;
}

void TreeModel::render(std::wstring& out, int indent) const {
  for (TVItemImpl* it : shownItems()) {
    // Two spaces per level on top of the given indent: with an indent of 2, a child of a top-level
    // group starts after 4 spaces.
    std::wstring line(static_cast<std::size_t>(indent + 2 * it->GetLevel()), L' ');
    bool expandable = it->m_kids || (it->m_row && it->m_row->IsGroup());
    if (expandable)
      line += (it->m_state & TVIS_TUVI_EXPANDED) ? L"v " : L"> ";
    else
      line += L"- ";
    std::wstring text;
    if (it->m_row) {
      for (const auto& sub : it->m_row->GetSubItemList()) {
        if (!sub->m_visible || sub->m_text.empty()) continue;
        if (!text.empty()) text += L" | ";
        text += sub->m_text;
      }
    }
    // The item's own text stands in when there is no row or its visible sub-items have no text.
    if (text.empty()) text = it->m_text;
    line += text;
    if (it->m_state & TVIS_TUVI_SELECTED) line += L" [selected]";
    out += line + L"\n";
  }
}

}  // namespace tuvi::detail

namespace QX {

using tuvi::detail::TreeModel;
using tuvi::detail::TVItemImpl;

void CViewSubItem::OnDrawItem(CTuviDC& dc, const QXRectF& rowRect, UINT drawState) {
  QXRectF r = CalculateRectByAlignment(rowRect);
  DrawSkin(dc, r, drawState);
  DrawLabel(dc, r, drawState);
}

void CViewSubItem::DrawLabel(CTuviDC& dc, const QXRectF& rect, UINT) {
  if (m_text.empty()) return;
  dc.DrawText(m_text, rect, m_font, m_textColor, 0x8824u | ((m_labelFlags & 2) ? 0x2u : 0u));
}

void CViewSubItem::DrawSkin(CTuviDC& dc, const QXRectF& rect, UINT) {
  if (m_bkPic) dc.DrawPicId(m_bkPic, rect);
}

// Places a sub-item within its row. Painting and hit testing both use it, so what is drawn and
// what is hit stay the same.
QXRectF CViewSubItem::CalculateRectByAlignment(const QXRectF& row) const {
  float rowW = row.right - row.left, rowH = row.bottom - row.top;
  // A width of 0 or less fills the row, and a larger one is cut to the row's width. The height has
  // no such limit.
  float w = m_width > 0 ? std::min(static_cast<float>(m_width), rowW) : rowW;
  float h = m_height > 0 ? static_cast<float>(m_height) : rowH;
  float x = row.left + static_cast<float>(m_offsetX);
  // From the right edge the offset counts inwards: in a row from 0 to 200, a width of 20 and an
  // offset of 10 give 170 to 190.
  if (m_alignH == SUBITEM_ALIGN_RIGHT) x = row.right - static_cast<float>(m_offsetX) - w;
  if (m_alignH == SUBITEM_ALIGN_CENTER) x = row.left + (rowW - w) / 2 + static_cast<float>(m_offsetX);
  // Centred unless top or bottom is set: a height of 16 in a row of 32 starts 8 below the top,
  // plus the offset.
  float y = row.top + (rowH - h) / 2 + static_cast<float>(m_offsetY);
  if (m_alignV == SUBITEM_ALIGN_TOP) y = row.top + static_cast<float>(m_offsetY);
  if (m_alignV == SUBITEM_ALIGN_BOTTOM) y = row.bottom - static_cast<float>(m_offsetY) - h;
  return {x, y, x + w, y + h};
}

void CViewSubImageItem::SetImage(const BYTE* data, std::size_t size, int photoType, int pixelSize) {
  // Null data gives an empty buffer whatever `size` says. The bytes are copied, so the caller may
  // free its own.
  m_data.assign(data, data ? data + size : data);
  // A photo and a picture id replace each other; both setters clear the other source.
  m_picture = 0;
  m_photoType = photoType;
  m_pixelSize = pixelSize;
}

void CViewSubImageItem::SetImage(int pictureId) {
  m_data.clear();
  m_picture = pictureId;
}

void CViewSubImageItem::FreeImage() {
  m_data.clear();
  m_picture = 0;
}

void CViewSubImageItem::OnDrawItem(CTuviDC& dc, const QXRectF& rowRect, UINT drawState) {
  QXRectF r = CalculateRectByAlignment(rowRect);
  DrawSkin(dc, r, drawState);
  DrawImage(dc, r);
  ITVItem* item = GetOwner() ? GetOwner()->GetTVItem() : nullptr;
  TreeModel* model = item ? static_cast<TVItemImpl*>(item)->m_model : nullptr;
  // A row outside a tree, or a tree without a sink, gets no presence picture.
  if (!model || !model->sink) return;
  if (int presence = model->sink->GetPresencePicture(GetOwner())) {
    // The mark is a square a third of the image's width, in its lower right corner and drawn over
    // it: an image 30 wide gets a mark of 10.
    const float side = (r.right - r.left) / 3;
    dc.DrawPicId(presence, QXRectF{r.right - side, r.bottom - side, r.right, r.bottom}, 4, 255);
  }
}

void CViewSubImageItem::DrawImage(CTuviDC& dc, const QXRectF& r) {
  if (!m_data.empty()) {
    // The bytes are not decoded here. The call is added to the list directly, with picture 0 and
    // the word photo in place of an id.
    tuvi::DrawCall c;
    c.kind = tuvi::DrawCall::Kind::Picture;
    c.rect = r;
    c.picture = 0;  // a decoded photo
    c.mode = 4;
    c.opacity = m_alpha;
    c.text = L"photo";
    dc.list().push_back(c);
  } else if (m_picture) {
    dc.DrawPicId(m_picture, r, 4, m_alpha);
  }
}

void CViewSubExpandItem::OnLButtonUp(POINT) {
  CViewItem* row = GetOwner();
  ITVItem* item = row ? row->GetTVItem() : nullptr;
  if (!item) return;
  // Toggles: the value is the opposite of the present state, and the mask keeps the other bits out
  // of it. Going through Expand tells the sink.
  item->Expand(item->GetState() & TVIS_TUVI_EXPANDED ? 0 : TVIS_TUVI_EXPANDED, TVIS_TUVI_EXPANDED);
}

void CViewSubExpandItem::OnDrawItem(CTuviDC& dc, const QXRectF& rowRect, UINT) {
  CViewItem* row = GetOwner();
  ITVItem* item = row ? row->GetTVItem() : nullptr;
  bool expanded = item && (item->GetState() & TVIS_TUVI_EXPANDED);
  // Two frames: collapsed, expanded.
  dc.DrawPicId(m_bkPic, CalculateRectByAlignment(rowRect), expanded ? 1 : 0);
}

void CViewSubItemButtonIcon::OnDrawItem(CTuviDC& dc, const QXRectF& rowRect, UINT drawState) {
  QXRectF r = CalculateRectByAlignment(rowRect);
  DrawSkin(dc, r, drawState);
}

// The row takes ownership, so the caller must not delete the sub-item or add it to a second row.
// The returned pointer is for setting it up further.
CViewSubItem* CViewItem::AddSubItem(CViewSubItem* subItem) {
  if (!subItem) return nullptr;
  subItem->m_owner = this;
  m_subItems.emplace_back(subItem);
  Invalidate();
  return subItem;
}

CViewSubItem* CViewItem::GetItemByCtrlID(int ctrlId) const {
  // If several sub-items share an id, the first one added is found.
  for (const auto& s : m_subItems)
    if (s->m_ctrlId == ctrlId) return s.get();
  return nullptr;
}

void CViewItem::RemoveSubItem(int ctrlId) {
  for (auto it = m_subItems.begin(); it != m_subItems.end(); ++it) {
    if ((*it)->m_ctrlId != ctrlId) continue;
    if (m_item) {
      // The tree may still hold this sub-item as the hot one, so the pointer is cleared before the
      // erase deletes it.
      if (TreeModel* model = static_cast<TVItemImpl*>(m_item)->m_model; model->hotSubItem == it->get())
        model->hotSubItem = nullptr;
    }
    m_subItems.erase(it);
    // The focus is a position among the tab stops, and removing one may shift the others, so it is
    // cleared.
    m_focusIndex = -1;
    Invalidate();
    // The erase made the iterator invalid, so the loop must end here; one call removes one
    // sub-item.
    return;
  }
}

BOOL CViewItem::GetRect(QXRectF* rect) const { return m_item ? m_item->GetRect(rect) : FALSE; }

void CViewItem::Invalidate() {
  if (m_item) m_item->Redraw();
}

CViewSubItem* CViewItem::GetFocusedSubItem() const {
  std::vector<CViewSubItem*> stops;
  for (const auto& s : m_subItems)
    if (s->m_tabStop && s->m_visible) stops.push_back(s.get());
  // The stops are gathered anew each time, so an index left too high after a stop was hidden gives
  // null.
  if (m_focusIndex < 0 || m_focusIndex >= static_cast<int>(stops.size())) return nullptr;
  return stops[static_cast<std::size_t>(m_focusIndex)];
}

BOOL CViewItem::OnKeyDown(UINT virtualKey) {
  int stops = 0;
  for (const auto& s : m_subItems)
    if (s->m_tabStop && s->m_visible) ++stops;
  if (virtualKey == VK_TAB) {
    bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // -1 means no focus. With three stops Tab goes from -1 to 0, 1 and 2; Shift+Tab enters at 2
    // and goes down.
    m_focusIndex = back ? (m_focusIndex < 0 ? stops - 1 : m_focusIndex - 1) : m_focusIndex + 1;
    if (m_focusIndex < 0 || m_focusIndex >= stops) {
      // Past either end the focus leaves the row, and FALSE tells the tree that the key was not
      // used. A row without stops comes here at once.
      m_focusIndex = -1;
      Invalidate();
      return FALSE;
    }
    Invalidate();
    return TRUE;
  }
  if (virtualKey == VK_RETURN) {
    CViewSubItem* sub = GetFocusedSubItem();
    if (!sub) return FALSE;
    // Enter runs the same action as a mouse release on the focused sub-item, with (0, 0) in place
    // of a pointer position.
    sub->OnLButtonUp(POINT{0, 0});
    return TRUE;
  }
  return FALSE;
}

void CViewItem::Draw(CTuviDC& dc, const QXRectF& rowRect, UINT drawState) {
  if (m_bkPic) dc.DrawPicId(m_bkPic, rowRect);
  // Painted in the order they were added, later ones on top; subItemAt searches the other way
  // round to match.
  for (const auto& s : m_subItems)
    if (s->m_visible) s->OnDrawItem(dc, rowRect, drawState);
}

CTuviTreeView::CTuviTreeView() = default;

// Clears the model's pointer to this view, which would otherwise outlive it.
CTuviTreeView::~CTuviTreeView() { UnsubclassWindow(); }

TreeModel* CTuviTreeView::model() const { return m_wnd ? tuvi::detail::treeOf(tuviToHwnd(m_wnd)) : nullptr; }

BOOL CTuviTreeView::SubclassWindow(HTUVIWND wnd) {
  TreeModel* m = tuvi::detail::treeOf(tuviToHwnd(wnd));
  if (!m) return FALSE;
  // A view serves one window at a time, so it lets go of the previous one first.
  if (m_wnd) UnsubclassWindow();
  if (!tuviSubclassWindow(wnd, this)) return FALSE;
  m->view = this;
  // The sink and the events may have been set before there was a window; they reach the model
  // here.
  m->sink = m_sink;
  m->events = m_events;
  return TRUE;
}

void CTuviTreeView::UnsubclassWindow() {
  if (!m_wnd) return;
  // The model is cleared only while it still names this view, so a view attached later is not cut
  // off. This must come before m_wnd is cleared, as model() needs it.
  if (TreeModel* m = model(); m && m->view == this) {
    m->view = nullptr;
    m->sink = nullptr;
    m->events = nullptr;
  }
  HTUVIWND wnd = m_wnd;
  m_wnd = nullptr;
  tuviUnsubclassWindow(wnd, this);
}

void CTuviTreeView::SetTuviWindow(HTUVIWND wnd) { m_wnd = wnd; }

void CTuviTreeView::SetEventSink(IEventSink* sink) {
  // Kept in the view as well, so that it is handed to the model of a window attached later.
  m_sink = sink;
  if (TreeModel* m = model()) m->sink = sink;
}

void CTuviTreeView::SetTVEvent(ITVEvent* events) {
  m_events = events;
  if (TreeModel* m = model()) m->events = events;
}

ITVItem* CTuviTreeView::GetRootItem() const {
  TreeModel* m = model();
  return m ? m->root() : nullptr;
}

ITVItem* CTuviTreeView::GetSelectedItem() const {
  TreeModel* m = model();
  if (!m) return nullptr;
  // The first selected item in tree order, which may lie in a collapsed group or be hidden.
  for (TVItemImpl* it = m->root(); (it = it->advance(true, nullptr)) != nullptr;)
    if (it->m_state & TVIS_TUVI_SELECTED) return it;
  return nullptr;
}

void CTuviTreeView::SelectItem(ITVItem* item, UINT code) {
  if (TreeModel* m = model()) m->select(static_cast<TVItemImpl*>(item), code, 0);
}

std::vector<CViewItem*> CTuviTreeView::GetSelectedItems(bool includeGroups) const {
  std::vector<CViewItem*> out;
  TreeModel* m = model();
  if (!m) return out;
  for (TVItemImpl* it = m->root(); (it = it->advance(true, nullptr)) != nullptr;) {
    // Selected items without a row are left out, as the result is made of rows.
    if (!(it->m_state & TVIS_TUVI_SELECTED) || !it->m_row) continue;
    if (!includeGroups && it->m_row->IsGroup()) continue;
    out.push_back(it->m_row.get());
  }
  return out;
}

ITVItem* CTuviTreeView::GetGroupItemByGroupID(ITVItem* parent, const std::wstring& groupId) const {
  if (!parent) parent = GetRootItem();
  if (!parent) return nullptr;
  // Looks at direct children only; a group inside another needs the outer one passed as `parent`.
  for (ITVItem* c = parent->GetChild(); c; c = c->GetNextSibling()) {
    CViewItem* row = c->GetViewItem();
    // A result list's header rows hold their results as a group row holds its contacts.
    if (row && (row->IsGroup() || row->GetType() == VIEWITEM_HEADER) && row->GetGroupID() == groupId) return c;
  }
  return nullptr;
}

namespace {

// The items from the root down to `item` (the root not included).
std::vector<const TVItemImpl*> pathOf(const TVItemImpl* item) {
  std::vector<const TVItemImpl*> path;
  for (; item && !item->isRoot(); item = item->m_parent) path.push_back(item);
  std::reverse(path.begin(), path.end());
  return path;
}

// True when `a` comes before `b` in the tree's order (an item before its descendants).
bool comesBefore(const TVItemImpl* a, const TVItemImpl* b) {
  const auto pa = pathOf(a);
  const auto pb = pathOf(b);
  for (std::size_t i = 0; i < pa.size() && i < pb.size(); ++i) {
    // Above the first difference the paths agree, so these two items are siblings and their
    // indexes can be compared.
    if (pa[i] != pb[i]) return pa[i]->indexInParent() < pb[i]->indexInParent();
  }
  // One path is the start of the other: the shorter one is the ancestor and comes first.
  return pa.size() < pb.size();
}

// Strictly below: an item is not below itself, so GetItemByObject never returns the scope it was
// given.
bool isBelow(const TVItemImpl* item, const TVItemImpl* ancestor) {
  for (const TVItemImpl* p = item->m_parent; p; p = p->m_parent)
    if (p == ancestor) return true;
  return false;
}

}  // namespace

// Looks only at the rows indexed for the object, so the cost depends on how many show it and not
// on the size of the tree.
ITVItem* CTuviTreeView::GetItemByObject(const void* object, ITVItem* parent) const {
  if (!object) return nullptr;
  TreeModel* m = model();
  if (!parent) parent = GetRootItem();
  if (!m || !parent) return nullptr;
  const auto* scope = static_cast<const TVItemImpl*>(parent);
  const auto* items = m->itemsShowing(object);
  if (!items) return nullptr;
  // The first in tree order of the object's rows below the scope: the walk's answer.
  TVItemImpl* first = nullptr;
  for (TVItemImpl* item : *items) {
    if (isBelow(item, scope) && (!first || comesBefore(item, first))) first = item;
  }
  return first;
}

ITVItem* CTuviTreeView::GetItem(const std::wstring& text, ITVItem* parent) const {
  // Collects the matches first, so the cost is that of GetItems even when the first item fits.
  std::vector<ITVItem*> all = GetItems(text, parent);
  return all.empty() ? nullptr : all.front();
}

std::vector<ITVItem*> CTuviTreeView::GetItems(const std::wstring& text, ITVItem* parent) const {
  std::vector<ITVItem*> out;
  if (text.empty()) return out;
  if (!parent) parent = GetRootItem();
  if (!parent) return out;
  // Passing `parent` on each step keeps the walk inside its subtree; collapsed and hidden items
  // are searched too.
  for (ITVItem* it = parent->GetNext(parent); it; it = it->GetNext(parent)) {
    CViewItem* row = it->GetViewItem();
    // Compares the whole JID or contact id, not the text on screen, and leaves out group rows.
    if (row && !row->IsGroup() && (row->GetJid() == text || row->GetUnifiedContactId() == text)) out.push_back(it);
  }
  return out;
}

BOOL CTuviTreeView::RemoveItem(ITVItem* item) {
  TreeModel* m = model();
  auto* impl = static_cast<TVItemImpl*>(item);
  // The root stays for the life of the model, and an item of another tree is refused, since this
  // model's totals and pointers do not cover it.
  if (!m || !impl || impl->isRoot() || impl->m_model != m) return FALSE;
  m->remove(impl);
  return TRUE;
}

BOOL CTuviTreeView::HideItem(ITVItem* item) {
  if (!item || !model()) return FALSE;
  // The item stays in the tree with its index and state, and ShowItem brings it back.
  item->SetVisible(false);
  return TRUE;
}

BOOL CTuviTreeView::ShowItem(ITVItem* item) {
  if (!item || !model()) return FALSE;
  item->SetVisible(true);
  return TRUE;
}

void CTuviTreeView::SetSubItemText(ITVItem* item, int ctrlId, const wchar_t* text, const wchar_t* accText) {
  CViewItem* row = item ? item->GetViewItem() : nullptr;
  CViewSubItem* sub = row ? row->GetItemByCtrlID(ctrlId) : nullptr;
  if (!sub) return;
  sub->m_text = text ? text : L"";
  // Null leaves the accessible text as it was, whereas a null `text` empties the label.
  if (accText) sub->m_accText = accText;
  row->Invalidate();
}

// Removes the top-level items one by one, so that each item is announced as deleted, descendants
// before their parent; TreeModel::reset announces none.
void CTuviTreeView::ResetContent() {
  TreeModel* m = model();
  if (!m) return;
  while (m->root()->GetChild()) m->remove(static_cast<TVItemImpl*>(m->root()->GetChild()));
  m->scrollPos = 0;
}

ITVItem* CTuviTreeView::GetTVItemByMousePt(POINT pt) const {
  TreeModel* m = model();
  return m ? m->itemAt(pt) : nullptr;
}

void CTuviTreeView::SetDragEvent() {
  // Arms a drag only when something is selected; the next move with the left button down starts
  // it, and a button release disarms it.
  if (TreeModel* m = model(); m && !GetSelectedItems(true).empty()) m->dragArmed = true;
}

bool CTuviTreeView::IsDragging() const {
  TreeModel* m = model();
  return m && m->dragging;
}

BOOL CTuviTreeView::ProcessWindowMessage(HTUVIWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) { return FALSE; }

void CTuviTreeView::OnMouseMove(POINT pt, ITVItem* item) {
  TreeModel* m = model();
  if (!m) return;
  auto* impl = static_cast<TVItemImpl*>(item);
  QXRectF r{};
  if (impl) m->rectOf(impl, r);
  // A null item gives no sub-item, so moving off the rows also sends the leave below.
  CViewSubItem* sub = tuvi::detail::subItemAt(impl, r, pt);
  if (sub != m->hotSubItem) {
    // Leave goes to the old sub-item before the new one gets its move.
    if (m->hotSubItem) m->hotSubItem->OnMouseLeave();
    m->hotSubItem = sub;
  }
  if (sub) sub->OnMouseMove(pt);
}

void CTuviTreeView::OnRemoveItem(ITVItem* item) {
  // TreeModel::remove calls this while the item and its row still exist, so the handler may read
  // both.
  if (m_events) m_events->OnDeleteItem(item);
}

}  // namespace QX
