/*
 * Builds a presence sub-item through the tree, draws it into a display list instead of onto a
 * screen, and checks the recorded calls. make() needs the group first, since the contact row is
 * added to it and the sub-item hangs on that row. The tests then change the item's fields directly
 * between draws, so an expectation also rests on the fields set earlier in the same test.
 */
#include "contactlist/presencesubitem.h"

#include "contacttreefixture.h"
#include "tuvi/gx.h"

namespace {

class PresenceSubItemTest : public ContactTreeTest {
 protected:
  PresenceSubItem* make(const std::wstring& text, int state) {
    tree->AddGroupItem(L"G", L"G", 0, true);
    ContactViewItem* row = addRow(person("a@example.com", "A"), L"G");
    return tree->AddPresenceSubItem(row, text, 0, 28, state, 1, 1, 66, 2);
  }
  std::vector<tuvi::DrawCall> draw(PresenceSubItem* item, QXRectF rect, UINT state) {
    tuvi::DisplayList list;
    QX::CTuviDC dc(list);
    item->DrawLabel(dc, rect, state);
    return list;
  }
  static std::vector<int> pictures(const std::vector<tuvi::DrawCall>& calls) {
    std::vector<int> ids;
    for (const auto& c : calls)
      if (c.kind == tuvi::DrawCall::Kind::Picture) ids.push_back(c.picture);
    return ids;
  }
};

TEST_F(PresenceSubItemTest, MadeByTheTreeWithItsPictures) {
  PresenceSubItem* item = make(L"Available", 5);
  EXPECT_EQ(item->m_ctrlId, kSubItemStatus);
  EXPECT_EQ(item->m_accText, L"Available");
  EXPECT_EQ(item->m_presenceState, 5);
  ASSERT_TRUE(item->m_mobilePicture && item->m_selectedMobilePicture);
  EXPECT_EQ(item->m_mobilePicture->GetId(), 3748);
  EXPECT_EQ(item->m_selectedMobilePicture->GetId(), 3749);
  EXPECT_TRUE(item->m_lowPosition);
  EXPECT_FALSE(item->m_showMobileIcon);
}

TEST_F(PresenceSubItemTest, MobileIconAndBadgeBoxes) {
  PresenceSubItem* item = make(L"Away", 5);
  item->m_showMobileIcon = true;
  loadTuviPic(item->m_badgePicture, 4324, 96, module());
  QXRectF rect{66, 10, 166, 30};
  auto calls = draw(item, rect, 2);
  ASSERT_EQ(pictures(calls), (std::vector<int>{
                                 3748,
                                 4324,
                             }));
  // The expected boxes come from the measured text, not from fixed pixels. With w = 30 the icon's
  // left edge would be 66 + 30 + 6 = 102 and its right edge 110; it is 8 wide and 12 high.
  int w = tuvi::textWidth(L"Away", item->m_font);
  int h = tuvi::textHeight(L"Away", item->m_font);
  int left = static_cast<int>(66 + w + 6.0f);
  int base = static_cast<int>(10 + h * 0.5f);
  EXPECT_EQ(calls[0].rect.left, left);
  EXPECT_EQ(calls[0].rect.right, left + 8);
  EXPECT_EQ(calls[0].rect.top, base + 20);
  EXPECT_EQ(calls[0].rect.bottom, base + 32);
  // The badge: right + 4, top truncate(6.5 + 11) = 17, 7 by 7.
  EXPECT_EQ(calls[1].rect.left, 170);
  EXPECT_EQ(calls[1].rect.top, 17);
  EXPECT_EQ(calls[1].rect.bottom, 24);
  EXPECT_EQ(calls[1].mode, 4u);
  EXPECT_EQ(calls.back().kind, tuvi::DrawCall::Kind::Text);
  EXPECT_EQ(calls.back().text, L"Away");

  // Without the low position the icon's top rises from base + 20 to base + 3. The higher bits in
  // 0x1001 and 0x3004 do not change the choice of the selected picture; state 2 keeps the normal
  // one.
  item->m_lowPosition = false;
  for (UINT state : {1u, 4u, 0x1001u, 0x3004u}) EXPECT_EQ(pictures(draw(item, rect, state)).front(), 3749) << state;
  EXPECT_EQ(draw(item, rect, 1)[0].rect.top, base + 3);
  EXPECT_EQ(pictures(draw(item, rect, 2)).front(), 3748);
}

TEST_F(PresenceSubItemTest, NothingWithoutTextAndNoBadgeWithoutPicture) {
  PresenceSubItem* item = make(L"", 5);
  item->m_showMobileIcon = true;
  loadTuviPic(item->m_badgePicture, 4324, 96, module());
  EXPECT_TRUE(draw(item, {0, 10, 100, 30}, 0).empty());
  item->m_text = L"Busy";
  // There is text now, but top and bottom are both 10: a box without height draws nothing either.
  EXPECT_TRUE(draw(item, {0, 10, 100, 10}, 0).empty());
  item->m_showMobileIcon = false;
  item->m_badgePicture.Reset(nullptr);
  auto calls = draw(item, {0, 10, 100, 30}, 0);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, tuvi::DrawCall::Kind::Text);
}

}  // namespace
