// The contact tree finds a contact's row in a group through an index, and re-sorts one row by
// binary search. The index must answer exactly what the toolkit's walks answer while rows are
// added, removed, given another contact, moved, and while the tree's window changes; the re-sort
// must put the row where a walk of the group would, with comparisons that grow as log n.
#include <algorithm>
#include <random>

#include "contactlist/rowcomparators.h"
#include "contacttreefixture.h"

namespace {

class ContactTreeIndexTest : public ContactTreeTest {
 protected:
  // Every lookup of the tree against the toolkit's walk, for every contact and scope.
  void expectLookupsAsWalks() {
    std::vector<std::wstring> scopes{L"", L"Nope"};
    for (QX::ITVItem* top = root()->GetChild(); top; top = top->GetNextSibling())
      if (contactViewItemOf(top)->IsGroup()) scopes.push_back(contactViewItemOf(top)->GetGroupID());
    for (const auto& contact : people) {
      for (const std::wstring& scope : scopes) {
        QX::ITVItem* group = scope.empty() ? root() : tree->GetGroupItemByGroupID(root(), scope);
        QX::ITVItem* byObject = group ? tree->GetItemByObject(contact.get(), group) : nullptr;
        QX::ITVItem* byId = group ? tree->GetItem(wide(contact->getId()), group) : nullptr;
        QX::ITVItem* byUnifiedId = group ? tree->GetItem(wide(contact->getUnifiedId()), group) : nullptr;
        SCOPED_TRACE(contact->getId() + " in '" + quilloutils::toString(scope) + "'");
        ASSERT_EQ(tree->GetContactItemInGroup(contact, scope), byObject);
        ASSERT_EQ(tree->FindContactItemInGroup(contact, scope), contactViewItemOf(byObject ? byObject : byUnifiedId));
        ASSERT_EQ(tree->GetItemByJidInGroup(wide(contact->getId()), scope), byId);
      }
    }
  }
  std::shared_ptr<ondrasim::SimContact> somebody(std::mt19937& random) { return people[random() % people.size()]; }

  std::vector<std::shared_ptr<ondrasim::SimContact>> people;
};

TEST_F(ContactTreeIndexTest, LookupsAnswerAsTheWalksThroughAddsRemovalsNewContactsAndMoves) {
  std::mt19937 random(2612);
  for (int i = 0; i < 24; ++i) {
    people.push_back(person("p" + std::to_string(i) + "@example.com", "Person " + std::to_string(random() % 9)));
    // Some share a unified id, so that the fallback by id finds another person's row.
    people.back()->setUnifiedId("uid-" + std::to_string(i % 8));
  }
  const std::vector<std::wstring> groups{L"A", L"B", L"C"};
  for (const auto& g : groups) tree->AddGroupItem(g, g, 0, true);
  for (int step = 0; step < 300; ++step) {
    const std::wstring& g = groups[random() % groups.size()];
    QX::ITVItem* group = tree->GetGroupItemByGroupID(root(), g);
    switch (random() % 8) {
      case 0:
      case 1:
        // A row in a group, a typed address under the root, sometimes the same contact twice.
        addRow(somebody(random), random() % 5 ? g : L"", static_cast<int>(random() % 6));
        break;
      case 2:
        tree->RemoveUser(random() % 5 ? g : L"", somebody(random));
        break;
      case 3:
        if (ContactViewItem* row = contactViewItemOf(group->GetChildAt(static_cast<int>(random() % 8))))
          row->SetContact(somebody(random));
        break;
      case 4:
        if (QX::ITVItem* item = group->GetChildAt(static_cast<int>(random() % 8)))
          item->MoveToIndex(static_cast<int>(random() % 8));
        break;
      case 5:
        group->SortChildren(random() % 2 ? compareRowsByName : compareRowsByPresence);
        break;
      case 6:
        if (random() % 6 == 0) {
          tree->RemoveGroupItem(g);
          tree->AddGroupItem(g, g, 0, true);
        }
        break;
      default:
        if (random() % 10 == 0) tree->ResetContent();
        if (root()->GetChildCount() == 0)
          for (const auto& name : groups) tree->AddGroupItem(name, name, 0, true);
        break;
    }
    expectLookupsAsWalks();
    if (HasFatalFailure()) return;
  }
}

// A tree made again on a window that still holds rows finds them; the tree it replaced does not
// hear of its rows any more.
TEST_F(ContactTreeIndexTest, ANewTreeOnTheWindowIndexesTheRowsThere) {
  people = {person("a@example.com", "Abe"), person("b@example.com", "Bea")};
  tree->AddGroupItem(L"G", L"G", 0, true);
  ContactViewItem* row = addRow(people[0], L"G");
  addRow(people[1], L"G");
  tree->UnsubclassWindow();
  std::shared_ptr<ContactTree> old = tree;
  makeTree();
  expectLookupsAsWalks();
  row->SetContact(people[1]);
  expectLookupsAsWalks();
  old.reset();
  row->SetContact(people[0]);
  expectLookupsAsWalks();
  tree->ResetContent();
  expectLookupsAsWalks();
}

// Where the old walk put the row: before the first other row that sorts after it, else last.
std::vector<QX::ITVItem*> placedByWalk(std::vector<QX::ITVItem*> rows, QX::ITVItem* item, TreeItemLess less) {
  rows.erase(std::find(rows.begin(), rows.end(), item));
  auto at = std::find_if(rows.begin(), rows.end(), [&](QX::ITVItem* other) { return less(item, other); });
  rows.insert(at, item);
  return rows;
}

std::size_t g_comparisons = 0;
bool countingByPresence(QX::ITVItem* a, QX::ITVItem* b) {
  ++g_comparisons;
  return compareRowsByPresence(a, b);
}

TEST_F(ContactTreeIndexTest, ReSortOfOneRowPlacesItAsTheWalkDidWithLogNComparisons) {
  std::mt19937 random(31);
  tree->AddGroupItem(L"G", L"G", 0, true);
  QX::ITVItem* group = tree->GetGroupItemByGroupID(root(), L"G");
  for (int n : {1, 2, 3, 17, 1000}) {
    tree->RemoveGroupItem(L"G");
    group = tree->AddGroupItem(L"G", L"G", 0, true);
    people.clear();
    for (int i = 0; i < n; ++i) {
      people.push_back(person("r" + std::to_string(n) + "-" + std::to_string(i) + "@example.com",
                              "Person " + std::to_string(random() % 50)));
      addRow(people.back(), L"G", static_cast<int>(random() % 6));
    }
    group->SortChildren(compareRowsByPresence);
    // One comparison per level of the sibling tree's descent: a balanced tree of random shape
    // stays well within three times the depth of a perfect one.
    std::size_t bound = 1;
    while ((std::size_t{1} << bound) < static_cast<std::size_t>(n)) ++bound;
    bound *= 3;
    for (int round = 0; round < 40; ++round) {
      const auto& contact = somebody(random);
      ContactViewItem* row = tree->FindContactItemInGroup(contact, L"G");
      row->m_presenceCategory = static_cast<int>(random() % 6);
      std::vector<QX::ITVItem*> before;
      for (int i = 0; i < group->GetChildCount(); ++i) before.push_back(group->GetChildAt(i));
      g_comparisons = 0;
      tree->RepositionItem(group, wide(contact->getId()), countingByPresence);
      std::vector<QX::ITVItem*> after;
      for (int i = 0; i < group->GetChildCount(); ++i) after.push_back(group->GetChildAt(i));
      ASSERT_EQ(after, placedByWalk(before, row->GetTVItem(), compareRowsByPresence)) << n << " rows, round " << round;
      ASSERT_LE(g_comparisons, bound) << n << " rows";
    }
  }
}

}  // namespace
