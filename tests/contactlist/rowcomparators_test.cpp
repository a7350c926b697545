/*
 * Checks the orderings that sort contact rows, group rows and the groups in pickers. The fixture
 * hangs real tree items with hand-filled view items under the root, and the tests compare pairs in
 * both directions or sort whole lists. Two rows count as equivalent when neither is less than the
 * other, which is how ties are proved here. The last test puts the three row comparators through
 * the rules that std::sort relies on, using mixed random rows.
 */
#include "contactlist/rowcomparators.h"

#include <algorithm>
#include <random>

#include "contacttreefixture.h"

namespace {

class RowOrderingTest : public ContactTreeTest {
 protected:
  // A contact row under the root with a name and a presence category.
  QX::ITVItem* row(const std::wstring& name, int category = 0) {
    QX::ITVItem* item = root()->AddChild(name.c_str(), -1);
    auto* r = new ContactViewItem(QX::VIEWITEM_CONTACT);
    r->m_displayName = name;
    r->m_presenceCategory = category;
    item->SetViewItem(r);
    return item;
  }
  // The read-only flag picks the view item's type, a directory group or a user's group, and that
  // type is what compareGroupRows tells apart when names tie.
  QX::ITVItem* group(const std::wstring& name, bool readOnly) {
    QX::ITVItem* item = root()->AddChild(name.c_str(), -1);
    auto* r = new ContactViewItem(readOnly ? QX::VIEWITEM_DIRECTORY_GROUP : QX::VIEWITEM_GROUP);
    r->SetGroup(name, name);
    item->SetViewItem(r);
    return item;
  }
  // Takes the items by value, so the caller's order survives, and sorts stably, so equivalent rows
  // would keep their input order.
  std::vector<std::wstring> sortedNames(std::vector<QX::ITVItem*> items, TreeItemLess less) {
    std::stable_sort(items.begin(), items.end(), less);
    std::vector<std::wstring> names;
    for (auto* item : items) names.push_back(item->GetText());
    return names;
  }
};

TEST_F(RowOrderingTest, ByNameIgnoresCaseAndPutsEmptyNamesLast) {
  std::vector<QX::ITVItem*> rows{row(L""), row(L"Bob"), row(L"anna")};
  EXPECT_EQ(sortedNames(rows, compareRowsByName), (std::vector<std::wstring>{L"anna", L"Bob", L""}));

  struct Case {
    std::wstring a, b;
    bool less;
  };
  // False in both directions, as for "anna" and "ANNA", means a tie; a single direction could not
  // tell a tie from "greater".
  for (const Case& c :
       {Case{L"anna", L"Bob", true}, Case{L"Bob", L"anna", false}, Case{L"anna", L"ANNA", false},
        Case{L"ANNA", L"anna", false}, Case{L"", L"a", false}, Case{L"a", L"", true}, Case{L"", L"", false}}) {
    EXPECT_EQ(compareRowsByName(row(c.a), row(c.b)), c.less) << "'" << c.a << "' < '" << c.b << "'";
  }
  // A row against itself, a null item and an item without a view item all give false instead of
  // failing.
  QX::ITVItem* same = row(L"Same");
  EXPECT_FALSE(compareRowsByName(same, same));
  EXPECT_FALSE(compareRowsByName(nullptr, same));
  EXPECT_FALSE(compareRowsByName(same, root()->AddChild(L"no row", -1)));
}

TEST_F(RowOrderingTest, ByPresenceRanksFiveWithThreeThenName) {
  // Categories 3 and 5 share a rank, so Bea (3) and Carl (5) are ordered by name and both precede
  // Dora (4). Ranked by its plain number, Carl would come after Dora.
  std::vector<QX::ITVItem*> rows{row(L"Dora", 4), row(L"Carl", 5), row(L"Bea", 3),
                                 row(L"Abe", 0),  row(L"Eve", 1),  row(L"Fay", 2)};
  EXPECT_EQ(sortedNames(rows, compareRowsByPresence),
            (std::vector<std::wstring>{L"Abe", L"Eve", L"Fay", L"Bea", L"Carl", L"Dora"}));
  // Same category: names that differ only in case are equivalent, empty names come last.
  EXPECT_FALSE(compareRowsByPresence(row(L"ann", 1), row(L"ANN", 1)));
  EXPECT_FALSE(compareRowsByPresence(row(L"ANN", 1), row(L"ann", 1)));
  EXPECT_TRUE(compareRowsByPresence(row(L"zed", 1), row(L"", 1)));
  EXPECT_FALSE(compareRowsByPresence(row(L"", 1), row(L"zed", 1)));
}

TEST_F(RowOrderingTest, GroupRowsUserGroupFirstThenExactText) {
  struct Case {
    std::wstring a;
    bool aReadOnly;
    std::wstring b;
    bool bReadOnly;
    bool less;
  };
  // The name decides before the kind: read-only "Alpha" precedes the user's "beta". The kind
  // matters only when names match without regard to case, and an empty name does not come before
  // "Zoo".
  for (const Case& c :
       {Case{L"Friends", false, L"Friends", true, true}, Case{L"Friends", true, L"Friends", false, false},
        Case{L"Friends", false, L"Friends", false, false},
        // Names equal but for case: the user's group still comes first.
        Case{L"friends", true, L"Friends", false, false}, Case{L"Friends", false, L"friends", true, true},
        // Same kind: the exact text decides, so the order is total.
        Case{L"Work", false, L"work", false, true}, Case{L"work", false, L"Work", false, false},
        Case{L"Alpha", true, L"beta", false, true}, Case{L"", false, L"Zoo", false, false}}) {
    EXPECT_EQ(compareGroupRows(group(c.a, c.aReadOnly), group(c.b, c.bReadOnly)), c.less)
        << c.a << (c.aReadOnly ? "(ro)" : "") << " < " << c.b << (c.bReadOnly ? "(ro)" : "");
  }
}

// These comparisons take the contact service's group objects, not tree rows. "family" and "Family"
// tie in both directions, and a null group gives false.
TEST_F(RowOrderingTest, GroupsByNameForPickers) {
  auto& service = *sim->contactService();
  auto a = service.seedGroup("a", "family", ondrasim::GroupKind::User);
  auto b = service.seedGroup("b", "Family", ondrasim::GroupKind::User);
  auto c = service.seedGroup("c", "Work", ondrasim::GroupKind::User);
  EXPECT_FALSE(compareGroupsByName(a, b));
  EXPECT_FALSE(compareGroupsByName(b, a));
  EXPECT_TRUE(compareGroupsByName(a, c));
  EXPECT_FALSE(compareGroupsByName(c, a));
  EXPECT_FALSE(compareGroupsByName(a, a));
  EXPECT_FALSE(compareGroupsByName(nullptr, a));
}

// Each comparator must be a strict weak ordering on any rows it may be handed.
TEST_F(RowOrderingTest, EveryComparatorIsAStrictWeakOrderingOnRandomRows) {
  // A fixed seed gives the same rows on each run, so a failure can be repeated.
  std::mt19937 random(20261226);
  const std::vector<std::wstring> names{L"",    L"anna", L"Anna", L"ANNA",  L"bob",
                                        L"Bob", L"Zoë",  L"zoe",  L"émile", L"Émile"};
  std::vector<QX::ITVItem*> rows;
  for (int i = 0; i < 28; ++i) {
    const std::wstring& name = names[random() % names.size()];
    int category = static_cast<int>(random() % 6);
    bool readOnly = random() % 2 == 0;
    QX::ITVItem* item = random() % 2 ? row(name, category) : group(name, readOnly);
    // Contacts and groups are mixed, and both get a name, a category and group text, so that each
    // comparator has real values to read on either kind of row.
    contactViewItemOf(item)->m_displayName = name;
    contactViewItemOf(item)->m_presenceCategory = category;
    if (!contactViewItemOf(item)->IsGroup()) contactViewItemOf(item)->SetGroup(name, name);
    rows.push_back(item);
  }
  for (TreeItemLess less : {compareRowsByName, compareRowsByPresence, compareGroupRows}) {
    // Equivalence must carry over too: if a ties with b and b with c, then a must tie with c.
    // Without that, std::sort has undefined behaviour, even if "less" itself is transitive.
    auto equivalent = [&](QX::ITVItem* a, QX::ITVItem* b) { return !less(a, b) && !less(b, a); };
    for (auto* a : rows) {
      EXPECT_FALSE(less(a, a));
      for (auto* b : rows) {
        if (less(a, b)) {
          EXPECT_FALSE(less(b, a));
        }
        for (auto* c : rows) {
          if (less(a, b) && less(b, c)) {
            EXPECT_TRUE(less(a, c));
          }
          if (equivalent(a, b) && equivalent(b, c)) {
            EXPECT_TRUE(equivalent(a, c));
          }
        }
      }
    }
    std::vector<QX::ITVItem*> sorted = rows;
    std::sort(sorted.begin(), sorted.end(), less);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), less));
  }
}

}  // namespace
