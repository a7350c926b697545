// The row orderings compare collation keys kept on the rows; they must order rows exactly as
// comparing the names themselves does (the locale's collation without regard to case, an empty
// name last), in both sort modes, including after renames.
#include <algorithm>
#include <random>

#include "contactlist/rowcomparators.h"
#include "contacttreefixture.h"
#include "core/cstringt.h"

namespace {

// The orderings as they read before keys: each comparison collates the two names.
int collateNames(const std::wstring& a, const std::wstring& b) {
  int result = CStringW(a).CompareNoCase(b.empty() ? nullptr : b.c_str());
  if (result == -2) return 0;
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}
bool collatedByName(QX::ITVItem* a, QX::ITVItem* b) {
  ContactViewItem* rowA = contactViewItemOf(a);
  ContactViewItem* rowB = contactViewItemOf(b);
  if (!rowA || !rowB || rowA == rowB) return false;
  return collateNames(rowA->m_displayName, rowB->m_displayName) < 0;
}
int rank(int category) { return category == 5 ? 3 : category; }
bool collatedByPresence(QX::ITVItem* a, QX::ITVItem* b) {
  ContactViewItem* rowA = contactViewItemOf(a);
  ContactViewItem* rowB = contactViewItemOf(b);
  if (!rowA || !rowB) return false;
  if (rank(rowA->m_presenceCategory) != rank(rowB->m_presenceCategory))
    return rank(rowA->m_presenceCategory) < rank(rowB->m_presenceCategory);
  return collateNames(rowA->m_displayName, rowB->m_displayName) < 0;
}

// A name from pieces that collation treats specially: case, accents, digits (compared as text),
// spaces and punctuation, letters beyond Latin; often a name that another row has too.
std::wstring randomName(std::mt19937& random) {
  static const std::vector<std::wstring> pieces{
      L"anna", L"Anna", L"ANNA",   L"émile", L"Émile", L"emile", L"zoë", L"Zoe",   L"10", L"9", L"2", L" ",
      L"-",    L"o'",   L"Łukasz", L"ñ",     L"Ñu",    L"ß",     L"ss",  L"Ωmega", L"李", L"x", L"X"};
  std::wstring name;
  for (int n = static_cast<int>(random() % 4); n >= 0; --n) name += pieces[random() % pieces.size()];
  return random() % 12 == 0 ? std::wstring() : name;
}

class RowSortKeyTest : public ContactTreeTest {
 protected:
  void SetUp() override {
    ContactTreeTest::SetUp();
    tree->AddGroupItem(L"G", L"G", 0, true);
    group = tree->GetGroupItemByGroupID(root(), L"G");
  }
  QX::ITVItem* addNamed(const std::wstring& name, int category) {
    auto* row = tree->AddUser(nullptr, L"G", L"G", L"", L"", name, L"", nullptr, nullptr, false);
    row->m_presenceCategory = category;
    return row->GetTVItem();
  }
  // Every pair compares alike, and a stable sort gives the same sequence.
  void expectSameOrder(std::vector<QX::ITVItem*> rows, TreeItemLess keyed, TreeItemLess collated) {
    for (QX::ITVItem* a : rows)
      for (QX::ITVItem* b : rows)
        ASSERT_EQ(keyed(a, b), collated(a, b))
            << "'" << contactViewItemOf(a)->m_displayName << "' < '" << contactViewItemOf(b)->m_displayName << "'";
    std::vector<QX::ITVItem*> byKeys = rows;
    std::stable_sort(byKeys.begin(), byKeys.end(), keyed);
    std::stable_sort(rows.begin(), rows.end(), collated);
    EXPECT_EQ(byKeys, rows);
  }

  QX::ITVItem* group = nullptr;
};

TEST_F(RowSortKeyTest, KeyedAndCollatedOrdersAgreeOnRandomRowsAndAfterRenames) {
  std::mt19937 random(1226);
  std::vector<QX::ITVItem*> rows;
  for (int i = 0; i < 120; ++i) rows.push_back(addNamed(randomName(random), static_cast<int>(random() % 6)));
  struct Mode {
    TreeItemLess keyed, collated;
  };
  for (const Mode& mode : {Mode{compareRowsByName, collatedByName}, Mode{compareRowsByPresence, collatedByPresence}}) {
    expectSameOrder(rows, mode.keyed, mode.collated);
    // Renamed rows: each key is made again from the new name.
    for (int i = 0; i < 40; ++i) {
      ContactViewItem* row = contactViewItemOf(rows[random() % rows.size()]);
      row->m_displayName = randomName(random);
    }
    expectSameOrder(rows, mode.keyed, mode.collated);
  }
}

TEST_F(RowSortKeyTest, KeysFollowCaseAccentsDigitsAndEmptyNames) {
  struct Case {
    std::wstring a, b;
    bool less;
  };
  for (const Case& c : {Case{L"anna", L"ANNA", false}, Case{L"ANNA", L"anna", false}, Case{L"emile", L"émile", true},
                        Case{L"Émile", L"emile", false}, Case{L"émile", L"Emilie", true}, Case{L"10", L"9", true},
                        Case{L"", L"zed", false}, Case{L"zed", L"", true}, Case{L"", L"", false}}) {
    QX::ITVItem* a = addNamed(c.a, 1);
    QX::ITVItem* b = addNamed(c.b, 1);
    EXPECT_EQ(compareRowsByName(a, b), c.less) << "'" << c.a << "' < '" << c.b << "'";
    EXPECT_EQ(compareRowsByPresence(a, b), c.less) << "'" << c.a << "' < '" << c.b << "'";
  }
}

}  // namespace
